#pragma once
// What the operating elements of the value inputs, lists, wheel, joystick and keyboard share:
// texts by language, sizes from records, and the hotkey and option rows of their dialogs.
#include <string>
#include <vector>

#include "core/Translator.h"

class TFP_Element;
class TPropRows;

// A width or height from an element record: negative sizes are 0, and a damaged record cannot
// make the element (and every image of it) larger than the element limit (core/Limits.h).
int ClampRecordSize(int v);
// Header "Hotkeys" and one row per hotkey of the element ("Hotkey 1", ...) with its actions.
void AddHotkeyRows(TFP_Element& e, TPropRows& rows);
// Header "Optionen", the hint text and, while the panel is being edited, "Zur Laufzeit
// einstellbar".
void AddOptionRows(TFP_Element& e, TPropRows& rows);

// The web map of the fields and lists: the snapshot with one area over the whole element
// that refreshes it (action 1), titled with the hint.
void WriteHtmlWholeMap(TFP_Element& e, std::vector<std::string>& lines);
// The own page of an element whose map carries its actions: title, head lines, a refresh every
// 3 s, the map, foot lines.
void WriteHtmlMapPage(TFP_Element& e, std::vector<std::string>& lines);
// The form's submit button: <input type="submit" value="Absenden"> in the current language.
std::string HtmlSubmitButton();
