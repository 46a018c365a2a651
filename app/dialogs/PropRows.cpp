#include "app/dialogs/PropRows.h"

#include "app/dialogs/Props.h"

// TEMPORARY until the font and hotkey types land.
std::unique_ptr<TProp> NewFontNameProp(TPropScrollbox& box, const std::string& name, TFont&) {
  return std::make_unique<TProp>(box, TPropKind::FontName, name);
}
std::unique_ptr<TProp> NewFontStyleProp(TPropScrollbox& box, const std::string& name, TFont&) {
  return std::make_unique<TProp>(box, TPropKind::FontStyle, name);
}
std::unique_ptr<TProp> NewHotkeyProp(TPropScrollbox& box, const std::string& name, THotkey&, const std::vector<std::string>*) {
  return std::make_unique<TProp>(box, TPropKind::Hotkey, name);
}
