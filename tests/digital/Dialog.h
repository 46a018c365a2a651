#pragma once
// The rows of the options dialog shown last, by kind, for checking a dialog's layout.
#include <string>
#include <vector>

#include "core/ScriptedOptionsDialog.h"

inline std::vector<std::string> Kinds(const ScriptedOptionsDialog& d) {
  std::vector<std::string> k;
  for (const auto& r : d.Last().Rows) {
    switch (r->Kind()) {
      case TPropKind::Combo: k.push_back("combo"); break;
      case TPropKind::Caption: k.push_back("caption"); break;
      case TPropKind::Edit: k.push_back("edit"); break;
      case TPropKind::Check: k.push_back("check"); break;
      case TPropKind::Spin: k.push_back("spin"); break;
      case TPropKind::Range: k.push_back("range"); break;
      default: k.push_back("other"); break;
    }
  }
  return k;
}
