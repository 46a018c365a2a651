/*
 * Declares factories for the two font rows and the hotkey row; the caller owns the returned row
 * and needs TProp's full definition to destroy it.
 */
#pragma once
// The rows that edit a font or a hotkey.
#include <memory>
#include <string>
#include <vector>

class TProp;
class TPropScrollbox;
class TFont;
class THotkey;

std::unique_ptr<TProp> NewFontNameProp(TPropScrollbox& box, const std::string& name, TFont& font);
std::unique_ptr<TProp> NewFontStyleProp(TPropScrollbox& box, const std::string& name, TFont& font);
std::unique_ptr<TProp> NewHotkeyProp(TPropScrollbox& box, const std::string& name, THotkey& hotkey,
                                     const std::vector<std::string>* actions);
