#pragma once
// A refused record whose message tells more than the reader's plain text: the field, and the
// object of the board that held it. Still a StreamError to every catch.
//
// The field: a reader names the field it is reading with a TRecordField scope (nested scopes
// give a path such as Port "Status" / Pin 2 / Max); every StreamError made while a scope is
// open carries that path in its text, so a wrong tag met by TReader, a failed range check of
// a shared helper and a reader's own refusal all name the field without knowing of it.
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

// The field being read while the scope lives (one per thread). label must outlive the scope;
// index >= 0 is shown after it (the place of a port or pin in its list, from 1), and name,
// when given, in quotes after that.
class TRecordField {
 public:
  explicit TRecordField(const char* label, int index = -1, const std::string* name = nullptr);
  ~TRecordField();
  TRecordField(const TRecordField&) = delete;
  TRecordField& operator=(const TRecordField&) = delete;
  // The scope names the next field of the record.
  void Is(const char* label, int index = -1, const std::string* name = nullptr);
  // Refuses the record at this scope's field; for a check made right after the field is read.
  void Check(bool ok) const {
    if (!ok) throw StreamError(StreamError::InvalidValue);
  }
  int Checked(int v, int lo, int hi) const {
    Check(v >= lo && v <= hi);
    return v;
  }

 private:
  std::size_t depth_;
};

// The open scopes joined, outermost first; empty outside any.
std::string RecordFieldPath();

// Refuses the record at the named field (below the open scopes).
[[noreturn]] void RefuseField(const char* label);
inline void CheckField(bool ok, const char* label) {
  if (!ok) RefuseField(label);
}
// The value when it lies in [lo, hi]; otherwise the record is refused at the named field.
inline int CheckedField(int v, int lo, int hi, const char* label) {
  if (v < lo || v > hi) RefuseField(label);
  return v;
}
// A component whose stored pin counts are not its class's: the wrong count is the field.
inline void CheckPinCountFields(bool inputsOk, bool outputsOk) {
  CheckField(inputsOk, "Inputs");
  CheckField(outputsOk, "Outputs");
}
