/*
 * Keeps a per-thread stack of the fields being read: scopes push and drop entries, and
 * RecordFieldPath joins them.
 */
#include "core/RecordError.h"

#include <vector>

namespace {
struct Field {
  const char* label;
  int index;
  // Not copied, so the string must outlive the entry.
  const std::string* name;
};
thread_local std::vector<Field> tFields;
}  // namespace

TRecordField::TRecordField(const char* label, int index, const std::string* name) : depth_(tFields.size()) {
  tFields.push_back({label, index, name});
}

// depth_ is this entry's own index, so the cut removes it too.
TRecordField::~TRecordField() { tFields.resize(depth_); }

void TRecordField::Is(const char* label, int index, const std::string* name) { tFields[depth_] = {label, index, name}; }

std::string RecordFieldPath() {
  std::string path;
  for (const Field& f : tFields) {
    if (!path.empty()) path += " / ";
    path += f.label;
    if (f.index >= 0) path += " " + std::to_string(f.index);
    if (f.name) path += " \"" + *f.name + "\"";
  }
  return path;
}

void RefuseField(const char* label) {
  // Open before the error is built, so the path then ends in label.
  TRecordField f(label);
  throw StreamError(StreamError::InvalidValue);
}
