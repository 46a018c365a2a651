// The string display component is model code and cannot see panel elements; this hands it the
// text of its text display element.
#include "components/strings/Strings.h"
#include "panel/displays/FP_NumDisplay.h"

namespace {

bool GetText(const TFP_Element& element, std::string& text) {
  const auto* d = dynamic_cast<const TTDisplay*>(&element);
  if (!d) return false;
  text = d->NDUserText();
  return true;
}

void SetText(TFP_Element& element, const std::string& text) {
  if (auto* d = dynamic_cast<TTDisplay*>(&element)) d->SetNDUserText(text);
}

const bool installed = [] {
  SetTextDisplayAccess({&GetText, &SetText});
  return true;
}();

}  // namespace
