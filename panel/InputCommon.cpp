/*
 * Builds dialog rows and web page lines for panel elements. The row functions pass the element's
 * own fields to the row list. The HTML functions append to the caller's lines in page order, so
 * what is already there stays in front.
 */
#include "panel/InputCommon.h"

#include <algorithm>

#include "core/Limits.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "panel/FP_Element.h"
#include "panel/web/FP_Web.h"


int ClampRecordSize(int v) { return limits::Extent(v); }

void AddHotkeyRows(TFP_Element& e, TPropRows& rows) {
  rows.AddCaptionProp(Translate("Hotkeys"));
  // Labels count from 1, so Hotkeys[0] is shown as number 1. Each entry is dereferenced and must
  // not be null.
  for (std::size_t i = 0; i < e.Hotkeys.size(); ++i)
    rows.AddHotkeyProp(Translate("Hotkey") + " " + std::to_string(i + 1), *e.Hotkeys[i], e.ActionNames.get());
}

void AddOptionRows(TFP_Element& e, TPropRows& rows) {
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), e.Hint, 190, 0);
  if (e.userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), e.Einstellbar);
}

void WriteHtmlWholeMap(TFP_Element& e, std::vector<std::string>& lines) {
  e.SaveWebSnapshot();
  e.WriteHtmlMapImage(lines);
  // The area spans the whole element: a size of 120 by 40 gives 0, 0, 120, 40.
  lines.push_back(e.HtmlAreaRect(1, TRect{0, 0, e.width(), e.height()}, e.Hint));
  lines.push_back("</map>");
}

void WriteHtmlMapPage(TFP_Element& e, std::vector<std::string>& lines) {
  e.WriteHtmlTitle(lines);
  lines.insert(lines.end(), e.HtmlHead.begin(), e.HtmlHead.end());
  lines.push_back("<meta http-equiv=\"refresh\" content=\"3\">");
  e.WriteHtmlMap(lines);
  lines.insert(lines.end(), e.HtmlFoot.begin(), e.HtmlFoot.end());
}

std::string HtmlSubmitButton() {
  return "<input type=\"submit\" value=\"" + HtmlEscape(Translate("Absenden")) + "\">";
}
