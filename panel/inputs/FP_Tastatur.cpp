/*
 * A panel element that wraps a plain text field and remembers the last character typed into it.
 * The field hands each typed character to TypeChar, which sets LastChar and KeyPressed, and a key
 * release clears KeyPressed again; the text itself stays in the field. MemoFont and the background
 * colour belong to the element, and ApplyFont has to run after a change to push them into the
 * field. Look and size go through the stream, LastChar through the ini file.
 */
#include <QKeyEvent>
#include <algorithm>

#include "core/Props.h"
#include "platform/Ansi.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/inputs/FP_Raendel.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "platform/IniFile.h"
#include "platform/qt/PickColor.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TTastatur> g_regTastatur("TTastatur");

TTastaturMemo::TTastaturMemo(TTastatur& owner) : QPlainTextEdit(&owner), owner_(owner) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TTastaturMemo::keyPressEvent(QKeyEvent* e) {
  // A typed character, as the keyboard gives it in the system's code page.
  const QString t = e->text();
  if (!t.isEmpty()) {
    // A key the code page has no letter for types nothing (never a "?").
    const std::string a = KeptQ(t.left(1)).value_or(std::string());
    // Going through uint8_t keeps bytes above 127 positive: 0xE4 arrives as 228, not as -28.
    if (!a.empty()) owner_.TypeChar(static_cast<std::uint8_t>(a[0]));
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TTastaturMemo::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats as pairs of release and press. Those releases are skipped so that
  // KeyPressed stays true until the key really goes up.
  if (!e->isAutoRepeat()) owner_.KeyPressed = false;
  QPlainTextEdit::keyReleaseEvent(e);
}

void TTastaturMemo::mouseDoubleClickEvent(QMouseEvent* e) {
  owner_.OpenSettingsOnDblClick();
  QPlainTextEdit::mouseDoubleClickEvent(e);
}

TTastatur::TTastatur(QWidget* owner) : TFP_Element(owner) {
  SetBevelInner(bvLowered);
  SetBevelWidth(2);
  static const std::string hints[3] = {"ASCII-Eingabefeld", "ASCII input field", "Entrée de saisie ASCII"_a};
  Hint = ByLanguage(hints);
  setFocusPolicy(Qt::TabFocus);
  memo_ = new TTastaturMemo(*this);
  AlignToClient(memo_);
  setFocusProxy(memo_);
  MemoFont.SetName("Arial");
  MemoFont.SetHeight(-13);
  MemoFont.SetColor(0);
  for (int i = 0; i < 5; ++i) AddHotkey().OnKeyDown = [this](THotkey& k) { HotkeyAction(k); };
  ActionNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{" ---", "= CLR"});
  resize(128, 32);
  // SetHintergrundFarbe returns early if the base already holds white, so ApplyFont is called on
  // its own to give the field its first font.
  SetHintergrundFarbe(clWhite);
  ApplyFont();
}

TTastatur::~TTastatur() {
  // The field goes before the element base.
  delete memo_;
  // With the pointer cleared, ClearMemo and ApplyFont do nothing if they are still called.
  memo_ = nullptr;
}

void TTastatur::SetZeichenFarbe(TColor c) {
  zeichenFarbe_ = c;
  update();
}

void TTastatur::TypeChar(std::uint8_t c) {
  LastChar = c;
  KeyPressed = true;
}

void TTastatur::ClearMemo() {
  if (memo_) memo_->clear();
}

void TTastatur::ApplyFont() {
  if (!memo_) return;
  const int h = MemoFont.Height();
  // The sign of the height is dropped and 0 is raised to 1: -13 becomes a size of 13.
  memo_->setFont(QtCanvas::MakeQFont(MemoFont, std::max(h < 0 ? -h : h, 1)));
  QPalette p = memo_->palette();
  p.setColor(QPalette::Text, TColorToQColor(MemoFont.Color()));
  p.setColor(QPalette::Base, TColorToQColor(HintergrundFarbe()));
  memo_->setPalette(p);
}

void TTastatur::SetHintergrundFarbe(TColor value) {
  // The base paint sets the colour on every paint; only a change reaches the field.
  if (value == HintergrundFarbe()) return;
  TFP_Element::SetHintergrundFarbe(value);
  ApplyFont();
}

void TTastatur::HotkeyAction(THotkey& h) {
  // Action 1 is the index of "= CLR" in ActionNames; other actions do nothing here.
  if (h.Action == 1) ClearMemo();
}

// readFromStream reads these fields back in the same order and widths, so a change here needs the
// same change there.
void TTastatur::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.String(MemoFont.Name());
  w.Integer(static_cast<std::int16_t>(MemoFont.Height()));
  w.RawU8(static_cast<std::uint8_t>(MemoFont.Style() & 0x0F));
  w.RawI32(MemoFont.Color());
  w.RawI32(HintergrundFarbe());
}

void TTastatur::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.Integer(), h = r.Integer();
  std::string name = r.String();
  const int fh = static_cast<std::int16_t>(r.Integer());
  const std::uint8_t style = r.RawU8();
  const TColor fore = r.RawI32(), back = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  MemoFont.SetName(std::move(name));
  MemoFont.SetHeight(fh);
  MemoFont.SetStyle(style & 0x0F);
  // System colours (negative) are left as they are.
  if (fore >= 0) MemoFont.SetColor(fore);
  if (back >= 0) SetHintergrundFarbe(back);
  ApplyFont();
}

void TTastatur::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteInteger(prefix + "." + ElementName, "Value", LastChar);
}

bool TTastatur::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  // With checkOnly the call just tells whether a value was saved and leaves LastChar alone.
  if (checkOnly) return ini.ValueExists(section, "Value");
  LastChar = static_cast<std::uint8_t>(ini.ReadInteger(section, "Value", 0));
  return true;
}

int TTastatur::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  rows.AddCaptionProp(Translate("Farbe"));
  std::int32_t fore = MemoFont.Color(), back = HintergrundFarbe();
  rows.AddColorProp(Translate("Text"), fore);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp(Translate("Schriftart"));
  rows.AddFontNameProp(Translate("Schriftart"), MemoFont);
  rows.AddFontStyleProp(Translate("Stil"), MemoFont);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  // fore and back are local copies, written back whatever result the dialog returned. If the
  // background row was left out, back still holds the old colour and setting it changes nothing.
  MemoFont.SetColor(fore);
  SetHintergrundFarbe(back);
  ApplyFont();
  update();
  return result;
}
