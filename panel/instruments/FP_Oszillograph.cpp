/*
 * Puts a docked oscilloscope window under the control of the panel: hotkeys, saved settings and
 * web requests all end in that window's lists, trigger settings and handlers. They reach it
 * through window_, a QPointer that turns null when the window is destroyed, so the code tests it
 * before use or hands it to a helper. List indexes are set silently with SetComboIndex, and the
 * hotkey and web paths then call the window's own change handler. WriteHtmlPage and WebSetValue
 * form a pair: the letters given to the lists there are the ones told apart here. writeToStream
 * and readFromStream must keep the same field order.
 */
#include "panel/instruments/FP_Oszillograph.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <charconv>
#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/instruments/InstrumentElement.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TFP_Scope> g_regScope("TFP_Scope");

int WebValueIndex(const std::string& text) {
  // A single character is only the code letter, so "A" gives 0 just as an empty text does.
  if (text.size() < 2) return 0;
  std::string t = text.substr(1, 1000);
  // Blanks around the number are allowed, as the class library's conversion allows them.
  const auto b = t.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  t = t.substr(b, t.find_last_not_of(' ') - b + 1);
  int v = 0;
  const char* first = t.data();
  // std::from_chars takes a minus sign but no plus sign, so "A+2" would be refused without this
  // step.
  if (*first == '+') ++first;
  const auto res = std::from_chars(first, t.data() + t.size(), v);
  // The whole rest has to be a number: "A12x" stops at the x and gives 0, not 12. A number too
  // large for int gives 0 as well.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return 0;
  return v;
}

void SetComboIndex(QComboBox* c, int index) {
  // setCurrentIndex emits currentIndexChanged. Signals stay blocked until this function returns,
  // so a caller that wants the change to take effect must call the window's handler itself.
  const QSignalBlocker block(c);
  c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

std::vector<std::string> ComboItems(const QComboBox* c) {
  std::vector<std::string> v;
  for (int i = 0; i < c->count(); ++i) v.push_back(OwnText(c->itemText(i)));
  return v;
}

TFP_Scope::TFP_Scope(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  static const std::string hints[3] = {"2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux"};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) {
    THotkey& h = AddHotkey();
    h.OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
    h.OnKeyUp = [this](THotkey& k) { HotkeyRelease(k); };
  }
  // A hotkey's Action is a position in this list: 0 does nothing, 1 to 9 are served by
  // HotkeyAction and 10 by HotkeyRelease. A new entry needs a case in one of the two.
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
      " ---", "= A+", "= A-", "= B+", "= B-", "= T+", "= T-", "= TGS", "= TGD", "= TRG", "= PRT"});
  resize(320, 192);
}

void TFP_Scope::SetWindow(TOscillograph* w) {
  instrument_element::Dock(*this, window_, w, [](TOscillograph&) {});
}

void TFP_Scope::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  // The size follows the base record as two 16-bit numbers, width first; readFromStream relies on
  // that order.
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
}

void TFP_Scope::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.RawI16(), h = r.RawI16();
  resize(ClampRecordSize(w), ClampRecordSize(h));
}

// ---- hotkeys ------------------------------------------------------------------------------------

void TFP_Scope::HotkeyAction(THotkey& h) {
  TOscillograph* o = window_.data();
  if (!o) return;
  // Moves by one entry and stops at the ends: with five entries, +1 leaves index 4 alone and -1
  // leaves index 0 alone. With nothing selected (-1), +1 selects entry 0.
  auto step = [](QComboBox* c, int delta) {
    const int i = c->currentIndex();
    if (delta < 0 ? i != 0 : i != c->count() - 1) SetComboIndex(c, i + delta);
  };
  switch (h.Action) {
    case 1: step(o->RangeACombo, -1); o->RangeAComboChange(); break;
    case 2: step(o->RangeACombo, +1); o->RangeAComboChange(); break;
    case 3: step(o->RangeBCombo, -1); o->RangeBComboChange(); break;
    case 4: step(o->RangeBCombo, +1); o->RangeBComboChange(); break;
    case 5: step(o->CB_TimeBase, -1); o->CB_TimeBaseChange(); break;
    case 6: step(o->CB_TimeBase, +1); o->CB_TimeBaseChange(); break;
    case 7: {
      const int i = o->TriggerCombo->currentIndex();
      // Unlike the stepped lists this one wraps round: with four entries, 3 is followed by 0. No
      // selection (-1) also leads to 0.
      SetComboIndex(o->TriggerCombo, i + 1 >= o->TriggerCombo->count() ? 0 : i + 1);
      o->TriggerComboChange();
      break;
    }
    case 8: o->TriggerBtnClick(); break;
    case 9: o->SB_StartClick(); break;
    default: break;
  }
}

void TFP_Scope::HotkeyRelease(THotkey& h) {
  // Printing is bound to letting the key go; HotkeyAction has no case for 10, so one keystroke
  // prints once.
  if (h.Action == 10 && window_) window_->PrintDirect();
}

// ---- settings ------------------------------------------------------------------------------------

int TFP_Scope::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  // The colour style belongs to the window, so a local copy carries it through the dialog. Without
  // a window the row starts at 0 and the choice is dropped.
  std::int32_t style = window_ ? window_->FarbStil() : 0;
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddComboProp(Translate("Anzeige"), style, 80, {Translate("Blau"), Translate("Gr\xFCn"), Translate("Gelb")});
  AddHotkeyRows(*this, rows);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Hinweistext"), Hint, 200, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  if (window_) window_->SetFarbStil(static_cast<TOscillograph::TFarbStil>(style));
  return result;
}

void TFP_Scope::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  if (!window_) return;
  // Prefix and element name form the section: "Run" and "S1" give "Run.S1". EinstellungenLaden has
  // to build the same text.
  const std::string s = prefix + "." + ElementName;
  ini.WriteInteger(s, "TimebaseIndex", window_->CB_TimeBase->currentIndex());
  ini.WriteInteger(s, "TriggerSignal", window_->TriggerIndex());
  ini.WriteBool(s, "TriggerPositiv", window_->TriggerPositiv());
  ini.WriteInteger(s, "RangeAIndex", window_->RangeACombo->currentIndex());
  ini.WriteInteger(s, "RangeBIndex", window_->RangeBCombo->currentIndex());
  ini.WriteBool(s, "ToolsVisible", window_->ToolsVisible());
  ini.WriteFloat(s, "Triggervoltage", window_->Threshold);
}

bool TFP_Scope::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  if (checkOnly) {
    // The check needs all seven keys that EinstellungenSpeichern writes, and it changes nothing. A
    // key added there belongs in this list too.
    for (const char* k :
         {"TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex", "RangeBIndex", "ToolsVisible", "Triggervoltage"})
      if (!ini.ValueExists(s, k)) return false;
    return true;
  }
  TOscillograph* o = window_.data();
  if (!o) return true;
  // The current value serves as the default for each read, so a missing key leaves that setting as
  // it is.
  SetComboIndex(o->CB_TimeBase, ini.ReadInteger(s, "TimebaseIndex", o->CB_TimeBase->currentIndex()));
  o->SetTriggerIndex(ini.ReadInteger(s, "TriggerSignal", o->TriggerIndex()));
  o->SetTriggerPositiv(ini.ReadBool(s, "TriggerPositiv", o->TriggerPositiv()));
  SetComboIndex(o->RangeACombo, ini.ReadInteger(s, "RangeAIndex", o->RangeACombo->currentIndex()));
  SetComboIndex(o->RangeBCombo, ini.ReadInteger(s, "RangeBIndex", o->RangeBCombo->currentIndex()));
  o->SetToolsVisible(ini.ReadBool(s, "ToolsVisible", o->ToolsVisible()));
  o->Threshold = ini.ReadFloat(s, "Triggervoltage", o->Threshold);
  // SetComboIndex has silenced the lists, so the ranges that belong to the new indexes are handed
  // to the window here.
  o->SetRangeA(TOscillograph::RangeValue(o->RangeACombo->currentIndex()));
  o->SetRangeB(TOscillograph::RangeValue(o->RangeBCombo->currentIndex()));
  return true;
}

// ---- web ---------------------------------------------------------------------------------------------

void TFP_Scope::WriteHtmlPage(std::vector<std::string>& lines) {
  TOscillograph* o = window_.data();
  // The form is offered only when the element may be set at run time and has a window; otherwise
  // the page holds the plain block.
  if (!Einstellbar || !o) {
    WriteHtmlBlock(lines);
    return;
  }
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form action=\"/Submit\">");
  WriteHtmlSelect(lines, o->TriggerCombo->width(), ComboItems(o->TriggerCombo), o->TriggerIndex(),
                  LossyFromQ(o->TriggerCombo->toolTip()), 'T');
  // The threshold field is one and a half times as wide as the trigger list: 101 pixels give
  // 151.5, rounded to 152.
  lines.push_back("<input style=\"width:" + std::to_string(static_cast<int>(std::nearbyint(1.5 * o->TriggerCombo->width()))) +
                  "px;\" name=\"" + HtmlEscape(WebFieldName()) +
                  "\" type=\"text\" size=\"30\" maxlength=\"30\" Value=\"" + HtmlEscape(FloatToText(o->Threshold)) +
                  "\"> " + HtmlEscape(LossyFromQ(o->SchwelleBtn->toolTip())) + "</BR>");
  WriteHtmlSelect(lines, o->CB_TimeBase->width(), ComboItems(o->CB_TimeBase), o->CB_TimeBase->currentIndex(),
                  LossyFromQ(o->CB_TimeBase->toolTip()), 'I');
  lines.push_back("<HR>");
  WriteHtmlSelect(lines, o->RangeACombo->width(), ComboItems(o->RangeACombo), o->RangeACombo->currentIndex(),
                  LossyFromQ(o->RangeACombo->toolTip()), 'A');
  WriteHtmlSelect(lines, o->RangeBCombo->width(), ComboItems(o->RangeBCombo), o->RangeBCombo->currentIndex(),
                  LossyFromQ(o->RangeBCombo->toolTip()), 'B');
  lines.push_back("<HR>");
  lines.push_back("</BR>");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

void TFP_Scope::WriteHtmlBody(std::vector<std::string>& lines) { WriteHtmlMap(lines); }

void TFP_Scope::WriteHtmlMap(std::vector<std::string>& lines) {
  // The picture is saved before the lines that show it are written.
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  // In an HTML image map the first matching area wins, so the buttons must come before the
  // rectangle that covers the whole element.
  if (TOscillograph* o = window_.data()) instrument_element::AddButtonAreas(*this, *o, 1, lines);
  lines.push_back(HtmlAreaRect(1, TRect{0, 0, width(), height()}, Hint));
  lines.push_back("</map>");
}

void TFP_Scope::WebAction(int code) {
  // The window's buttons get the code first; only a code they do not take goes on to the base
  // class.
  if (!instrument_element::ButtonAction(window_.data(), code)) TFP_Element::WebAction(code);
}

void TFP_Scope::WebSetValue(const std::string& text) {
  TOscillograph* o = window_.data();
  if (!o) return;
  const char c = text.empty() ? '\0' : text[0];
  if (c == 'A') {
    // An unreadable number arrives as 0 and selects the first entry, while "A7" for a list of five
    // clears the selection.
    SetComboIndex(o->RangeACombo, WebValueIndex(text));
    o->RangeAComboChange();
  } else if (c == 'B') {
    SetComboIndex(o->RangeBCombo, WebValueIndex(text));
    o->RangeBComboChange();
  } else if (c == 'I') {
    SetComboIndex(o->CB_TimeBase, WebValueIndex(text));
    o->CB_TimeBaseChange();
  } else if (c == 'T') {
    SetComboIndex(o->TriggerCombo, WebValueIndex(text));
    o->TriggerComboChange();
  } else {
    // The threshold field of the page carries no code letter, so a text starting with none of the
    // four letters is taken as the trigger voltage.
    o->Threshold = TextToFloat(text);
  }
  update();
}
