/*
 * Places the logic analyser's window on the front panel and lets hotkeys, the settings dialog, the
 * ini file and the web page operate it. The state they share is window_: clock mode, time bases,
 * trigger, names and colours are read from and written to the window's own controls, so no second
 * copy is kept here. SetWindow has to dock a window first; without one these paths return early,
 * show placeholders or fall back to the plain element. Size and background belong to the element
 * and work without a window.
 */
#include "panel/instruments/FP_Analyser.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/instruments/InstrumentElement.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TFP_Analyser> g_regAnalyser("TFP_Analyser");

TFP_Analyser::TFP_Analyser(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  SetHintergrundFarbe(0);
  // Ten hotkey slots share the same two handlers; which command runs is decided by the Action
  // number of the slot, not by its position.
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyPressed(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyReleased(k); };
  }
  // The position in this list is the Action number the handlers switch on: "= T+" is 1, "= TRG" is
  // 8, and 0 stands for no action. Inserting an entry in the middle would shift the commands of
  // the cases behind it.
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
      " ---", "= T+", "= T-", "= SYS", "= TME", "= EXT", "= TGD", "= TGS", "= TRG", "= PRT"});
  Hint = OwnText(objectName());
  resize(320, 192);
}

// The callback passes on the element's present background, because a colour set while no window
// was docked has reached the element alone.
void TFP_Analyser::SetWindow(TMyAnalyser* w) {
  instrument_element::Dock(*this, window_, w, [this](TMyAnalyser& a) { a.SetDisplayColour(HintergrundFarbe()); });
}

// A QPointer reads as null once its window is destroyed, so the colour is then kept by the element
// without touching the window.
void TFP_Analyser::SetHintergrundFarbe(TColor value) {
  if (window_) window_->SetDisplayColour(value);
  TFP_Element::SetHintergrundFarbe(value);
}

void TFP_Analyser::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  // Width and height follow the base record as two 16-bit values; readFromStream takes them back
  // in the same order.
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
}

void TFP_Analyser::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  int w = 400, h = 300;
  // The low byte of the version decides: 0x0103 gives 3 and reads the size, while a record below 3
  // has none and gets 400 by 300. Reading it anyway would consume bytes that belong to whatever
  // follows.
  if ((version & 0xFF) >= 3) {
    w = r.RawI16();
    h = r.RawI16();
  }
  resize(ClampRecordSize(w), ClampRecordSize(h));
}

// ---- hotkeys --------------------------------------------------------------------------------------

void TFP_Analyser::HotkeyPressed(THotkey& h) {
  TMyAnalyser* a = window_.data();
  if (!a) return;
  // The list that "= T+" and "= T-" step through belongs to the checked clock mode. With the
  // external clock it is null, and both actions do nothing.
  QComboBox* list = a->RB_System->isChecked() ? a->CB_Systemtakt : a->RB_Time->isChecked() ? a->CB_TimeBase : nullptr;
  switch (h.Action) {
    case 1:
      // Stepping stops at the last entry and, in the next case, at the first; unlike the trigger
      // list it does not wrap.
      if (list && list->currentIndex() < list->count() - 1) SetComboIndex(list, list->currentIndex() + 1);
      break;
    case 2:
      if (list && list->currentIndex() > 0) SetComboIndex(list, list->currentIndex() - 1);
      break;
    case 3: a->SetRadio(a->RB_System, true); break;
    case 4: a->SetRadio(a->RB_Time, true); break;
    case 5: a->SetRadio(a->RB_Ext, true); break;
    case 6: a->TriggerBtnClick(); break;
    case 7: {
      // The trigger choice wraps: with 8 entries, index 7 gives 8 >= 8 and returns to 0.
      // TriggerComboChange is then called by hand, as WebSetValue does for the same list.
      const int i = a->TriggerCombo->currentIndex();
      SetComboIndex(a->TriggerCombo, i + 1 >= a->TriggerCombo->count() ? 0 : i + 1);
      a->TriggerComboChange();
      break;
    }
    case 8: a->SB_StartClick(); break;
    default: break;
  }
}

// Printing waits for the key to be released; HotkeyPressed lets action 9 fall into its default
// case.
void TFP_Analyser::HotkeyReleased(THotkey& h) {
  if (h.Action == 9 && window_) window_->PrintNow();
}

// ---- settings ---------------------------------------------------------------------------------------

int TFP_Analyser::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  TMyAnalyser* a = window_.data();
  // The rows edit these local copies, which reach the window after mrOK, so a cancelled dialog
  // leaves its names and colours as they were. Without a window the rows show placeholders such as
  // "Data 0" in green, and nothing is written back for them.
  std::string names[8];
  std::int32_t colours[8];
  for (int i = 0; i < 8; ++i) {
    names[i] = a ? a->Labels[i]->Text() : "Data " + std::to_string(i);
    colours[i] = a ? a->Traces[i]->Colour : 0x00FF00;
  }
  std::int32_t back = HintergrundFarbe();
  rows.AddCaptionProp(Translate("Name"));
  for (int i = 0; i < 8; ++i) rows.AddEditProp(Translate("Kanal") + " " + std::to_string(i), names[i], 100, 0);
  rows.AddCaptionProp(Translate("Farbe"));
  for (int i = 0; i < 8; ++i) rows.AddColorProp(Translate("Kanal") + " " + std::to_string(i), colours[i]);
  // The same flag guards the row and the later write, so a background taken from the panel or a
  // transparent one is not changed here.
  const bool withBack = !HintergrundWieFrontplatte && !GetBisteTransparent();
  if (withBack) rows.AddColorProp(Translate("Hintergrund"), back);
  AddHotkeyRows(*this, rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 200, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    if (withBack && back != HintergrundFarbe()) SetHintergrundFarbe(back);
    if (a) {
      for (int i = 0; i < 8; ++i) {
        a->Labels[i]->SetText(names[i]);
        a->Traces[i]->Colour = colours[i];
        // A channel's label carries the colour of its trace, so both are set together.
        a->Labels[i]->SetFontColour(colours[i]);
        a->Traces[i]->update();
      }
    }
  }
  return result;
}

void TFP_Analyser::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  TMyAnalyser* a = window_.data();
  if (!a) return;
  // The section is prefix and element name joined by a dot, and EinstellungenLaden builds the same
  // one; two elements with the same name under one prefix would share their values.
  const std::string s = prefix + "." + ElementName;
  ini.WriteBool(s, "TriggerPositiv", a->TriggerPositiv());
  ini.WriteBool(s, "ToolsVisible", a->ToolsVisible());
  ini.WriteInteger(s, "TriggerSignal", a->TriggerIndex());
  ini.WriteBool(s, "SysClock", a->RB_System->isChecked());
  ini.WriteBool(s, "TimeClock", a->RB_Time->isChecked());
  ini.WriteBool(s, "ExtClock", a->RB_Ext->isChecked());
  ini.WriteInteger(s, "SysClockIndex", a->CB_Systemtakt->currentIndex());
  ini.WriteInteger(s, "TimeClockIndex", a->CB_TimeBase->currentIndex());
  for (int i = 0; i < 8; ++i) ini.WriteString(s, "ChName" + std::to_string(i), a->Labels[i]->Text());
  for (int i = 0; i < 8; ++i) ini.WriteInteger(s, "ChColour" + std::to_string(i), a->Traces[i]->Colour);
}

bool TFP_Analyser::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  // The check changes nothing and needs no window: it returns true when the eight general keys and
  // the name and colour of the eight channels, 24 keys in total, exist.
  if (checkOnly) {
    for (const char* k : {"TriggerPositiv", "ToolsVisible", "TriggerSignal", "SysClock", "TimeClock", "ExtClock",
                          "SysClockIndex", "TimeClockIndex"})
      if (!ini.ValueExists(s, k)) return false;
    for (int i = 0; i < 8; ++i)
      if (!ini.ValueExists(s, "ChName" + std::to_string(i)) || !ini.ValueExists(s, "ChColour" + std::to_string(i)))
        return false;
    return true;
  }
  TMyAnalyser* a = window_.data();
  // Having no window counts as success, since there is nothing to apply the values to.
  if (!a) return true;
  // The present setting serves as the default of each read, so a missing key leaves its control as
  // it is.
  a->SetTriggerPositiv(ini.ReadBool(s, "TriggerPositiv", a->TriggerPositiv()));
  a->SetToolsVisible(ini.ReadBool(s, "ToolsVisible", a->ToolsVisible()));
  a->SetTriggerIndex(ini.ReadInteger(s, "TriggerSignal", a->TriggerIndex()));
  a->SetRadio(a->RB_System, ini.ReadBool(s, "SysClock", a->RB_System->isChecked()));
  a->SetRadio(a->RB_Time, ini.ReadBool(s, "TimeClock", a->RB_Time->isChecked()));
  a->SetRadio(a->RB_Ext, ini.ReadBool(s, "ExtClock", a->RB_Ext->isChecked()));
  SetComboIndex(a->CB_Systemtakt, ini.ReadInteger(s, "SysClockIndex", a->CB_Systemtakt->currentIndex()));
  SetComboIndex(a->CB_TimeBase, ini.ReadInteger(s, "TimeClockIndex", a->CB_TimeBase->currentIndex()));
  for (int i = 0; i < 8; ++i)
    a->Labels[i]->SetText(ini.ReadString(s, "ChName" + std::to_string(i), a->Labels[i]->Text()));
  for (int i = 0; i < 8; ++i) {
    a->Traces[i]->Colour = ini.ReadInteger(s, "ChColour" + std::to_string(i), a->Traces[i]->Colour);
    a->Traces[i]->update();
  }
  // The trigger list is refilled last, after the channel names have been replaced.
  a->FillTriggerList();
  return true;
}

// ---- web ---------------------------------------------------------------------------------------------------

void TFP_Analyser::WriteHtmlPage(std::vector<std::string>& lines) {
  TMyAnalyser* a = window_.data();
  // An element that may not be set at run time, or has no window, gets the plain block instead of
  // the form.
  if (!Einstellbar || !a) {
    WriteHtmlBlock(lines);
    return;
  }
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form action=\"/Submit\">");
  WriteHtmlSelect(lines, a->TriggerCombo->width(), ComboItems(a->TriggerCombo), a->TriggerIndex(),
                  LossyFromQ(a->TriggerCombo->toolTip()), 'T');
  lines.push_back("<select style=\"width:" + std::to_string(static_cast<int>(std::nearbyint(1.5 * a->TriggerCombo->width()))) +
                  "px;\" name=\"" + HtmlEscape(WebFieldName()) + "\">");
  // The checked radio button decides which of the three option lists is written, each with its own
  // entry preselected.
  const bool sys = a->RB_System->isChecked(), time = a->RB_Time->isChecked(), ext = a->RB_Ext->isChecked();
  if (sys) {
    lines.push_back("<option VALUE=\"K0\"selected>Sys");
    lines.push_back("<option VALUE=\"K1\">Time");
    lines.push_back("<option VALUE=\"K2\">Ext");
  }
  if (time) {
    lines.push_back("<option VALUE=\"K0\">Sys");
    lines.push_back("<option VALUE=\"K1\"selected>Time");
    lines.push_back("<option VALUE=\"K2\">Ext");
  }
  if (ext) {
    lines.push_back("<option VALUE=\"K0\">Sys");
    lines.push_back("<option VALUE=\"K1\">Time");
    lines.push_back("<option VALUE=\"K2\"selected>Ext");
  }
  lines.push_back("</select> Clock mode</BR>");
  WriteHtmlSelect(lines, a->CB_Systemtakt->width(), ComboItems(a->CB_Systemtakt), a->CB_Systemtakt->currentIndex(),
                  LossyFromQ(a->CB_Systemtakt->toolTip()), 'S');
  WriteHtmlSelect(lines, a->CB_TimeBase->width(), ComboItems(a->CB_TimeBase), a->CB_TimeBase->currentIndex(),
                  LossyFromQ(a->CB_TimeBase->toolTip()), 'I');
  lines.push_back("<HR>");
  lines.push_back("</BR>");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

void TFP_Analyser::WriteHtmlBody(std::vector<std::string>& lines) { WriteHtmlMap(lines); }

void TFP_Analyser::WriteHtmlMap(std::vector<std::string>& lines) {
  // The snapshot is taken before the map that refers to the picture is written.
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  // Where areas of an HTML image map overlap, the earlier one wins, so the buttons must come
  // before the rectangle that covers the whole element.
  if (TMyAnalyser* a = window_.data()) instrument_element::AddButtonAreas(*this, *a, 0, lines);
  lines.push_back(HtmlAreaRect(1, TRect{0, 0, width(), height()}, Hint));
  lines.push_back("</map>");
}

void TFP_Analyser::WebAction(int code) {
  // Codes that no button of the window accepts go on to the base element.
  if (!instrument_element::ButtonAction(window_.data(), code)) TFP_Element::WebAction(code);
}

void TFP_Analyser::WebSetValue(const std::string& text) {
  TMyAnalyser* a = window_.data();
  if (a && !text.empty()) {
    // The first character names the control and the number picks the entry: "K2" checks the
    // external clock. Other letters, and K with a number above 2, change nothing.
    const int n = WebValueIndex(text);
    switch (text[0]) {
      case 'I': SetComboIndex(a->CB_TimeBase, n); break;
      case 'K':
        if (n == 0) a->SetRadio(a->RB_System, true);
        else if (n == 1) a->SetRadio(a->RB_Time, true);
        else if (n == 2) a->SetRadio(a->RB_Ext, true);
        break;
      case 'S': SetComboIndex(a->CB_Systemtakt, n); break;
      case 'T':
        SetComboIndex(a->TriggerCombo, n);
        a->TriggerComboChange();
        break;
      default: break;
    }
  }
  update();
}
