/*
 * Implements two one-line inputs, one for a number and one for a text, on a shared base with a
 * field and an enter button. The field hands its keys to the element's FieldKey, and typing calls
 * FieldEdited, which shows complementary colours until the commit. Enter, the button and a loss of
 * focus all lead to the virtual SetWert, which takes the field's text into Wert, fires OnSetWert
 * and restores the colours. Presets, hotkeys and web input go through ShowValue, which fills the
 * field first and then commits it. The record stores the preset and the look, while the ini file
 * stores the run-time value.
 */
#include "panel/inputs/FP_NumEingabe.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/Props.h"
#include "platform/Ansi.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/VirtualKeys.h"
#include "platform/IniFile.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"
#include "panel/KeptText.h"

static TFPElementRegistrar<TNumEingabe> g_regNum("TNumEingabe");
static TFPElementRegistrar<TFP_Str_Edit> g_regStr("TFP_Str_Edit");

namespace {

// The enter button's glyph: a return arrow.
QIcon ReturnGlyph() {
  QPixmap pm(11, 9);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(9, 0, 9, 5);
  p.drawLine(9, 5, 2, 5);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({QPoint(0, 5), QPoint(3, 2), QPoint(3, 8)}));
  return QIcon(pm);
}

}  // namespace

// ---- the field ------------------------------------------------------------------------------

TValueEditField::TValueEditField(TValueEdit& owner) : QLineEdit(&owner), owner_(owner) {
  setFrame(false);
}

// The element sees each key first and hands back what it does not use through BaseKey, which calls
// QLineEdit directly and so cannot loop back here.
void TValueEditField::keyPressEvent(QKeyEvent* e) { owner_.FieldKey(e); }

void TValueEditField::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // QLineEdit selects the whole text when the focus comes by Tab; undoing that has to follow the
  // base call.
  deselect();
  owner_.update();
}

// Commits even when nothing was typed, so OnSetWert may fire again with an unchanged value.
void TValueEditField::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Leaving the field commits what was typed.
  if (owner_.isEnabled()) owner_.SetWert();
}

void TValueEditField::mouseDoubleClickEvent(QMouseEvent* e) {
  owner_.OpenSettingsOnDblClick();
  QLineEdit::mouseDoubleClickEvent(e);
}

// ---- shared part ----------------------------------------------------------------------------

TValueEdit::TValueEdit(QWidget* owner, int width) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  SetBorderWidth(0);
  edit_ = new TValueEditField(*this);
  KeepLettersOf(edit_, std::string());
  QFont f(QStringLiteral("Arial"));
  edit_->setFont(f);
  button_ = new QToolButton(this);
  button_->setIcon(ReturnGlyph());
  // The button never takes the focus, so pressing it does not commit through focusOutEvent before
  // the click commits.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setAutoRaise(false);
  connect(button_, &QToolButton::clicked, this, [this] { SetWert(); });
  // textEdited reports only the user's changes; setText does not raise it, so SetFieldText never
  // starts the typing colours.
  connect(edit_, &QLineEdit::textEdited, this, [this] { FieldEdited(); });
  resize(width, 21);
  SetHintergrundFarbe(0);
  // The setter above applies colours only on a change, so a background that was already 0 still
  // needs this call.
  ApplyColors(HintergrundFarbe());
  LayoutField();
}

TValueEdit::~TValueEdit() {
  // The field must not commit into a half-destroyed element when it loses the focus now.
  edit_->blockSignals(true);
  delete edit_;
  // FieldText, SetFieldText, ApplyColors and LayoutField test this pointer, so a late call during
  // destruction does nothing.
  edit_ = nullptr;
}

std::string TValueEdit::FieldText() const { return edit_ ? KeptTextOf(edit_) : std::string(); }

void TValueEdit::SetFieldText(const std::string& text) {
  if (edit_) edit_->setText(ToQ(text));
}

void TValueEdit::SetZeichenFarbe(TColor value) {
  // RestoreColors also ends the typing state, even if the text in the field has not been
  // committed.
  zeichenFarbe_ = value;
  RestoreColors();
}

void TValueEdit::SetHintergrundFarbe(TColor value) {
  // Compared before the base call overwrites the old colour. During typing the complement stays,
  // and the commit brings in the new background.
  const bool changed = value != HintergrundFarbe();
  TFP_Element::SetHintergrundFarbe(value);
  if (changed && !editing_) ApplyColors(HintergrundFarbe());
}

void TValueEdit::StoreColors(TColor fore, TColor back) {
  zeichenFarbe_ = fore;
  // Calls the base version on purpose: the override in this class would show the colour at once.
  TFP_Element::SetHintergrundFarbe(back);
}

void TValueEdit::ApplyColors(TColor background) {
  if (!edit_) return;
  QPalette p = edit_->palette();
  p.setColor(QPalette::Base, TColorToQColor(background));
  p.setColor(QPalette::Window, TColorToQColor(background));
  p.setColor(QPalette::Text, TColorToQColor(zeichenFarbe_));
  edit_->setPalette(p);
}

void TValueEdit::RestoreColors() {
  editing_ = false;
  ApplyColors(HintergrundFarbe());
}

void TValueEdit::FieldEdited() {
  // Until the commit, the field shows that its text is not the value yet.
  editing_ = true;
  // Flips all 24 colour bits of the text colour: the default 0xFFFF00 gets the background
  // 0x0000FF. The stored background is not touched.
  ApplyColors(zeichenFarbe_ ^ 0xFFFFFF);
}

void TValueEdit::FireSetWert() {
  if (OnSetWert) OnSetWert(*this);
}

void TValueEdit::FieldKey(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    SetWert();
    e->accept();
    return;
  }
  edit_->BaseKey(e);
}

void TValueEdit::LayoutField() {
  if (!edit_) return;
  // The button gets its room first, and the field takes the rest. With 96 by 21 and a frame of 1,
  // the button is 17 wide, the field 77, and the font 15 pixels high. The lower bounds keep sizes
  // from going negative and the font size above zero.
  const int f = FrameWidth();
  const int h = std::max(height() - 2 * f, 0);
  const int bw = std::min(17, std::max(width() - 2 * f, 0));
  const int fw = std::max(width() - 2 * f - bw, 0);
  button_->setGeometry(f + fw, f, bw, h);
  edit_->setGeometry(f, f, fw, h);
  QFont font = edit_->font();
  font.setPixelSize(std::max(h - 4, 1));
  edit_->setFont(font);
}

void TValueEdit::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  LayoutField();
}

void TValueEdit::WriteHtmlMap(std::vector<std::string>& lines) { WriteHtmlWholeMap(*this, lines); }

void TValueEdit::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form action=\"/Submit\">");
  // Name and text are escaped so that a quote in them cannot end the attribute early.
  lines.push_back("<input style=\"width:" + std::to_string(width()) + "px;\" name=\"" + HtmlEscape(WebFieldName()) +
                  "\" type=\"text\" size=\"30\" maxlength=\"30\" Value=\"" + HtmlEscape(FieldText()) + "\">");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

// ---- numeric input --------------------------------------------------------------------------

TNumEingabe::TNumEingabe(QWidget* owner) : TValueEdit(owner, 96) {
  static const std::string hints[3] = {"Numerische Eingabe", "Numeric input", "Entrée numérique"_a};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 5; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= NUL", "= RST"});
  SetFieldText(" " + FloatToText(Wert));
}

double TNumEingabe::LeadingNumber(const std::string& text) {
  std::string t = text;
  // Only the first comma is changed, so "1,234,5" reads as 1.234.
  if (size_t c = t.find(','); c != std::string::npos) t[c] = '.';
  size_t i = t.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  // The longest prefix that reads as a decimal number: sign, digits, point, digits, exponent.
  size_t j = i;
  if (t[j] == '+' || t[j] == '-') ++j;
  size_t digits = 0;
  while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++digits;
  if (j < t.size() && t[j] == '.') {
    ++j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, ++digits;
  }
  // A sign or point without a digit, as in "-" or ".", is no number.
  if (digits == 0) return 0;
  if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
    size_t k = j + 1;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    // The exponent counts only with at least one digit: "2e3x" gives 2000, while "5e" gives 5.
    if (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) {
      while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k;
      j = k;
    }
  }
  // strtod gets only the checked part, since by itself it would also accept hexadecimal numbers,
  // "inf" and "nan".
  const std::string num = t.substr(i, j - i);
  const double v = std::strtod(num.c_str(), nullptr);
  // An exponent beyond the double range is no number the field can show.
  return std::isfinite(v) ? v : 0;
}

// Rewrites the field from the number read, so "1,5 V" leaves only the number. Wert is set before
// OnSetWert fires, so a handler already sees the new value.
void TNumEingabe::SetWert() {
  Wert = LeadingNumber(FieldText());
  SetFieldText(" " + FloatToText(Wert));
  FireSetWert();
  RestoreColors();
  ClearOnNextKey = true;
  update();
}

// The closing commit reads Wert back from the shown text and fires OnSetWert a second time. Wert
// therefore ends with the precision FloatToText shows.
void TNumEingabe::ShowValue(double v) {
  Wert = v;
  SetFieldText(" " + FloatToText(Wert));
  FireSetWert();
  SetWert();
}

void TNumEingabe::FieldKey(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Typing replaces the number shown: the first key after a commit empties the field.
  if (!enter && ClearOnNextKey && !e->text().isEmpty() && e->text().at(0).isPrint()) {
    EditField()->clear();
    ClearOnNextKey = false;
  } else if (!enter && ClearOnNextKey && e->key() == Qt::Key_Backspace) {
    EditField()->clear();
    ClearOnNextKey = false;
    // Clearing from code raises no textEdited, and the key is not passed on, so the typing colours
    // are started by hand. For a printable key the base call inserts the character, and that
    // raises the signal.
    FieldEdited();
    e->accept();
    return;
  }
  TValueEdit::FieldKey(e);
}

void TNumEingabe::HotkeyAction(THotkey& h) {
  if (h.Action == 1) ShowValue(0);
  else if (h.Action == 2) ShowValue(Vorgabe);
}

void TNumEingabe::SetzeVorgabe() { ShowValue(Vorgabe); }

void TNumEingabe::WebSetValue(const std::string& text) { ShowValue(LeadingNumber(text)); }

void TNumEingabe::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.Raw(&Vorgabe, 8);
  w.RawI32(HintergrundFarbe());
  w.RawI32(ZeichenFarbe());
}

void TNumEingabe::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.Integer(), h = r.Integer();
  double v = 0;
  r.Raw(&v, 8);
  const TColor back = r.RawI32(), fore = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  Vorgabe = std::isfinite(v) ? v : 0;
  SetHintergrundFarbe(back);
  SetZeichenFarbe(fore);
  // Only the text shows the preset; Wert and OnSetWert follow with the next commit.
  SetFieldText(" " + FloatToText(Vorgabe));
  // The low byte holds the record's version. Records below 43 get a bevel one narrower than the
  // base class has read.
  if ((version & 0xFF) < 43) SetBevelWidth(BevelWidth() - 1);
  update();
}

void TNumEingabe::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // Saves the field's text, including typing not yet committed.
  ini.WriteString(prefix + "." + ElementName, "Value", FieldText());
}

bool TNumEingabe::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  bool ok = true;
  if (checkOnly) {
    ok = ini.ValueExists(section, "Value");
  } else {
    // A missing entry counts as 0, not as Vorgabe.
    const std::string text = ini.ReadString(section, "Value", "0");
    SetFieldText(" " + text);
    Wert = LeadingNumber(text);
    FireSetWert();
  }
  SetWert();
  return ok;
}

int TNumEingabe::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18160);
  std::int32_t fore = ZeichenFarbe(), back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), fore);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  std::string preset = FloatToText(Vorgabe);
  rows.AddEditProp(Translate("Vorgabe"), preset, 64, 0);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  if (result == mrOK) {
    SetZeichenFarbe(fore);
    SetHintergrundFarbe(back);
  }
  // The preset is edited as text and read like the field, so text without a number gives 0.
  Vorgabe = LeadingNumber(preset);
  return result;
}

// ---- text input -----------------------------------------------------------------------------

TFP_Str_Edit::TFP_Str_Edit(QWidget* owner) : TValueEdit(owner, 160) {
  static const std::string hints[3] = {"Texteingabe", "Text input", "Entrée texte"_a};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 5; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= CLR", "= RST"});
}

void TFP_Str_Edit::SetWert() {
  // The text is taken as it stands; unlike a number, it is not rewritten.
  Wert = FieldText();
  FireSetWert();
  RestoreColors();
  update();
}

void TFP_Str_Edit::ShowValue(const std::string& v) {
  Wert = v;
  // Must come before SetWert, which takes Wert from the field again.
  SetFieldText(v);
  FireSetWert();
  SetWert();
}

void TFP_Str_Edit::HotkeyAction(THotkey& h) {
  if (h.Action == 1) ShowValue("");
  else if (h.Action == 2) ShowValue(Vorgabe);
}

void TFP_Str_Edit::SetzeVorgabe() { ShowValue(Vorgabe); }

void TFP_Str_Edit::WebSetValue(const std::string& text) { ShowValue(text); }

void TFP_Str_Edit::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.String(Vorgabe);
  w.RawI32(HintergrundFarbe());
  w.RawI32(ZeichenFarbe());
}

void TFP_Str_Edit::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.Integer(), h = r.Integer();
  std::string preset = r.String();
  const TColor back = r.RawI32(), fore = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  Vorgabe = std::move(preset);
  SetHintergrundFarbe(back);
  SetZeichenFarbe(fore);
  // As with the number, Wert stays as it is until a commit.
  SetFieldText(Vorgabe);
  if ((version & 0xFF) < 43) SetBevelWidth(BevelWidth() - 1);
  update();
}

void TFP_Str_Edit::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // Saves the committed text; what is still being typed is left out.
  ini.WriteString(prefix + "." + ElementName, "Value", Wert);
}

bool TFP_Str_Edit::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  bool ok = true;
  if (checkOnly) {
    ok = ini.ValueExists(section, "Value");
  } else {
    Wert = ini.ReadString(section, "Value", "");
    SetFieldText(Wert);
    FireSetWert();
  }
  SetWert();
  return ok;
}

int TFP_Str_Edit::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18180);
  std::int32_t fore = ZeichenFarbe(), back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), fore);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddEditProp(Translate("Vorgabe"), Vorgabe, 190, 0);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  // The new colours show with the next commit.
  if (result == mrOK) StoreColors(fore, back);
  return result;
}
