#pragma once
// A refused record whose message tells more than the reader's plain text: the field, and the
// object of the board that held it. Still a StreamError to every catch.
#include <string>
#include <utility>

#include "core/Stream.h"

class TRecordError : public StreamError {
 public:
  TRecordError(Kind k, std::string text) : StreamError(k), text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};
