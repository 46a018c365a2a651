#pragma once
// A refused record whose message tells more than the reader's plain text: the field, and the
// object of the board that held it. Still a StreamError to every catch.
#include <string>
#include <utility>

#include "core/Stream.h"

class TRecordError : public StreamError {
 public:
  // located: the text names the object already (a macro's inner board named the innermost one).
  TRecordError(Kind k, std::string text, bool located = false)
      : StreamError(k), text_(std::move(text)), located_(located) {}
  const char* what() const noexcept override { return text_.c_str(); }
  bool Located() const { return located_; }

 private:
  std::string text_;
  bool located_;
};
