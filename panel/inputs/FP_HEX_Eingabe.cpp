/*
 * Shows one decimal or hexadecimal digit on the front panel and lets the user step it with two
 * buttons, keys, the wheel, hotkeys or a web page. These paths all end in SetStand, which wraps
 * the value, picks the character and requests a repaint. The element's record holds the preset,
 * colours and range, while the settings file holds the current value. Reading a record therefore
 * resets the value to the preset, and settings have to be loaded after it to have an effect.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "core/Props.h"
#include "platform/Ansi.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/FP_Registry.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/VirtualKeys.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<THexInput> g_regHex("THexInput");

THexInput::THexInput(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  SetHintergrundFarbe(0);
  static const std::string hints[3] = {"Einsteller (HEX)", "HEX selector", "Sélecteur HEX"_a};
  Hint = ByLanguage(hints);
  setFocusPolicy(Qt::TabFocus);
  auto button = [this](const char* caption) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromLatin1(caption));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // The buttons take no keyboard focus, so keys are not diverted from the element's own
    // keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  plus_ = button("+");
  minus_ = button("-");
  plus_->setGeometry(0, 27, 14, 14);
  minus_->setGeometry(13, 27, 14, 14);
  connect(plus_, &QToolButton::clicked, this, [this] { PlusClick(); });
  connect(minus_, &QToolButton::clicked, this, [this] { MinusClick(); });
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  // The order has to match the case numbers in HotkeyAction: "= MIN" is 1 and "= DEC" is 5.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= MIN", "= MAX", "= RST", "= INC", "= DEC"});
  resize(27, 41);
  LayoutButtons();
  ButtonColors();
}

THexInput::~THexInput() = default;

// Only a single step past either end wraps: with 16 digits 15 + 1 gives 0 and 0 - 1 gives 15, with
// Dezimal 9 + 1 gives 0. Other values are stored as they come, so Dezimal must be set before the
// call.
void THexInput::SetStand(std::int32_t value) {
  const int limit = Dezimal ? 10 : 16;
  if (value == -1) value = limit - 1;
  else if (value == limit) value = 0;
  stand_ = value;
  // A value outside the range (from a settings file) keeps the character shown before.
  if (value >= 0 && value <= 9) shown_ = static_cast<char>('0' + value);
  else if (value >= 10 && value <= 15) shown_ = static_cast<char>('A' + value - 10);
  update();
}

void THexInput::PlusClick() {
  FocusOnClick();
  SetStand(stand_ + 1);
}

void THexInput::MinusClick() {
  FocusOnClick();
  SetStand(stand_ - 1);
}

void THexInput::SetzeVorgabe() { SetStand(Vorgabe); }

// Steps through SetStand rather than PlusClick and MinusClick, so a hotkey does not call
// FocusOnClick. Action 0 and unknown numbers do nothing.
void THexInput::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: SetStand(0); break;
    case 2: SetStand(Maximum()); break;
    case 3: SetStand(Vorgabe); break;
    case 4: SetStand(stand_ + 1); break;
    case 5: SetStand(stand_ - 1); break;
    default: break;
  }
}

// Codes 4 and 5 are those WriteHtmlMap gives to the two button areas; code 0 of the whole client
// area has no effect.
void THexInput::WebAction(int code) {
  if (code == 4) PlusClick();
  else if (code == 5) MinusClick();
}

void THexInput::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  WriteHtmlMapImage(lines);
  // The buttons' areas come first, so a browser gives them the click over the client area.
  lines.push_back(HtmlAreaRect(4, ChildRect(plus_), LossyFromQ(plus_->toolTip())));
  lines.push_back(HtmlAreaRect(5, ChildRect(minus_), LossyFromQ(minus_->toolTip())));
  lines.push_back(HtmlAreaRect(0, TRect{0, 0, width(), height()}, Hint));
  lines.push_back("</map>");
}

void THexInput::WriteHtmlPage(std::vector<std::string>& lines) { WriteHtmlMapPage(*this, lines); }

void THexInput::keyPressEvent(QKeyEvent* e) {
  switch (VirtualKeyOf(e)) {
    case 33: SetStand(stand_ + 1); break;
    case 34: SetStand(stand_ - 1); break;
    case 35: SetStand(Maximum()); break;
    case 36: SetStand(0); break;
    // Other keys go to the base class, and returning here leaves it to decide whether the event is
    // accepted.
    default: TFP_Element::keyPressEvent(e); return;
  }
  e->accept();
}

void THexInput::wheelEvent(QWheelEvent* e) {
  // One event makes one step, however large its delta. A purely horizontal movement changes
  // nothing but is still accepted.
  const int dy = e->angleDelta().y();
  if (dy > 0) PlusClick();
  else if (dy < 0) MinusClick();
  e->accept();
}

void THexInput::mousePressEvent(QMouseEvent* e) {
  FocusOnClick();
  e->accept();
}

// ---- look -----------------------------------------------------------------------------------

void THexInput::LayoutButtons() {
  // Puts two square buttons side by side at the bottom edge. For 27 x 41 and a frame of 1 the side
  // is (27 - 2) / 2 - 1 = 11, with minus at x = 2, plus at x = 14 and both at y = 29. The lower
  // limit of 1 keeps sizes and the font's pixel size positive on tiny elements.
  const int f = FrameWidth();
  const int bw = std::max((width() - 2 * f) / 2 - 1, 1);
  const int room = height() - 2 * f;
  const int bh = std::max(bw < room ? bw : room, 1);
  minus_->setGeometry(f + 1, height() - f - bh, bw, bh);
  plus_->setGeometry(f + bw + 2, height() - f - bh, bw, bh);
  for (QToolButton* b : {plus_, minus_}) {
    QFont font = b->font();
    font.setPixelSize(bh);
    b->setFont(font);
  }
}

// Has to be called again whenever ZeichenFarbe or the transparency changes, since the palettes
// hold a copy of the colour.
void THexInput::ButtonColors() {
  const QColor c = GetBisteTransparent() ? TColorToQColor(ZeichenFarbe) : QColor(Qt::black);
  for (QToolButton* b : {plus_, minus_}) {
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, c);
    b->setPalette(p);
  }
}

void THexInput::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  LayoutButtons();
}

void THexInput::SetBisteTransparent(bool value) {
  TFP_Element::SetBisteTransparent(value);
  plus_->setAutoRaise(value);
  minus_->setAutoRaise(value);
  ButtonColors();
}

void THexInput::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int f = FrameWidth();
  const int bh = plus_->height();
  const bool focused = hasFocus();
  // A transparent element is filled only while focused, to show the highlight. The filled area
  // ends above the buttons.
  if (focused || !GetBisteTransparent()) {
    c.Pen.SetStyle(psClear);
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(focused ? clHighlight : HintergrundFarbe());
    c.FillRect(Rect(f, f, width() - f, height() - bh - f - 1));
  }
  const std::string ch(1, shown_);
  c.Font.SetName("Arial");
  c.Font.SetStyle(fsBold);
  c.Font.SetHeight(std::max(height() - 2 * f - bh, 1));
  c.Font.SetColor(focused ? clHighlightText : ZeichenFarbe);
  c.Brush.SetStyle(bsClear);
  const TSize ext = c.TextExtent(ch);
  const int area = height() - bh - f;
  c.TextOut((width() - ext.cx) / 2, (area - ext.cy) / 2, ch);
  c.Brush.SetStyle(bsSolid);
}

// ---- record, run-time value and dialog --------------------------------------------------------

void THexInput::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI32(ZeichenFarbe);
  w.RawI32(HintergrundFarbe());
  w.Integer(Vorgabe);
  w.Boolean(Dezimal);
}

void THexInput::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const TColor fore = r.RawI32(), back = r.RawI32();
  const std::int32_t preset = r.Integer();
  // Records with a low version byte below 3 lack this flag and are read as hexadecimal. All fields
  // are read into locals first, so a failed read here leaves these members unchanged.
  const bool dez = (version & 0xFF) >= 3 ? r.Boolean() : false;
  ZeichenFarbe = fore;
  SetHintergrundFarbe(back);
  Vorgabe = preset;
  Dezimal = dez;
  // Comes after Dezimal because the wrapping depends on it: a preset of 10 becomes 0 in decimal
  // but shows A in hexadecimal.
  SetStand(Vorgabe);
  ButtonColors();
}

void THexInput::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteInteger(prefix + "." + ElementName, "Value", stand_);
}

bool THexInput::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  // Only reports whether a value is stored and leaves the element as it is. In a real load a
  // missing value falls back to the preset.
  if (checkOnly) return ini.ValueExists(section, "Value");
  SetStand(ini.ReadInteger(section, "Value", Vorgabe));
  return true;
}

int THexInput::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18120);
  std::int32_t fore = ZeichenFarbe, back = HintergrundFarbe();
  rows.AddColorProp(Translate("Farbe"), fore);
  if (!HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  // The number is the position in the list below, so 0 stands for 0..9, the reverse of the Dezimal
  // flag.
  std::int32_t range = Dezimal ? 0 : 1;
  rows.AddComboProp(Translate("Bereich"), range, 64, {"0..9", "0..15"});
  rows.AddSpinProp(Translate("Vorgabe"), Vorgabe, 64, 15, 0);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  // The locals are written back whatever ShowModal returned. The current digit stays as it is,
  // even if the preset or range was changed.
  ZeichenFarbe = fore;
  SetHintergrundFarbe(back);
  Dezimal = range == 0;
  ButtonColors();
  update();
  return result;
}
