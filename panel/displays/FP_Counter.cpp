/*
 * Implements a digit counter whose state lives in the digit box, while the element applies the
 * rules. Hotkeys, counting and loading go through SetCount, which wraps the value and has the box
 * repaint the digits that changed. The width is not free: FitWidth derives it from the height and
 * the number of digits, again after each resize. The panel record keeps the preset, and the count
 * itself goes to the settings file.
 */
#include "panel/displays/FP_Counter.h"

#include <QResizeEvent>
#include <charconv>
#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

static TFPElementRegistrar<TCounter> g_regCounter("TCounter");

// ---- digit box --------------------------------------------------------------------------------

TZiffern::TZiffern(TCounter& owner) : QWidget(&owner), owner_(owner) {
  DigitFont.SetName("ARIAL");
  DigitFont.SetStyle(fsBold);
}

int TZiffern::CellX(int i) const {
  const int n = std::max<int>(Digits, 1);
  // Rounding each edge from the full width lets neighbouring cells meet without gaps. For width 50
  // and 4 digits the edges are 0, 12, 25, 38 and 50, as halves round to the even number.
  return static_cast<int>(std::nearbyint(static_cast<double>(width()) / n * i));
}

void TZiffern::ShowCount() {
  std::string text = std::to_string(Count);
  if (static_cast<int>(text.size()) < Digits) text.insert(0, static_cast<std::size_t>(Digits) - text.size(), '0');
  // The shown text is too short on the first call or after digits were added, so there is nothing
  // to compare and the whole box is repainted.
  if (static_cast<int>(ShownText.size()) < Digits) {
    update();
  } else {
    // Going from 0129 to 0130 repaints cells 2 and 3 and leaves the first two alone.
    for (int i = 0; i < Digits; ++i)
      if (static_cast<std::size_t>(i) >= text.size() || text[static_cast<std::size_t>(i)] != ShownText[static_cast<std::size_t>(i)])
        update(QRect(QPoint(CellX(i), 0), QPoint(CellX(i + 1), height())));
  }
  ShownText = text;
}

void TZiffern::Paint(Canvas& c) {
  const std::string text = std::to_string(Count);
  const int L = static_cast<int>(text.size()), n = Digits;
  c.Font = DigitFont;
  c.Font.SetColor(DigitColor);
  c.Brush.SetColor(owner_.HintergrundFarbe());
  if (Transparent) c.Brush.SetStyle(bsClear);
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(1);
  c.Pen.SetColor(owner_.Color());
  for (int i = 0; i < n; ++i) {
    if (!Transparent) c.FillRect(TRect{CellX(i), 0, CellX(i + 1), height()});
    // Aligns the number to the right and fills up with zeros. Count 42 in 4 cells has L = 2: cells
    // 0 and 1 get k = -2 and -1 and show 0, cells 2 and 3 show 4 and 2.
    const int k = i + L - n;
    const char ch = k < 0 ? '0' : text[static_cast<std::size_t>(k)];
    c.TextOut(CellX(i) + 1, 0, std::string(1, ch));
    if (!Transparent && i > 0) {
      // The line lies in the last column of the cell before, which is already filled by now and so
      // cannot cover it.
      c.MoveTo(CellX(i) - 1, 0);
      c.LineTo(CellX(i) - 1, height());
    }
  }
  c.Brush.SetStyle(bsSolid);
}

void TZiffern::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { Paint(c); }); }

// ---- element ----------------------------------------------------------------------------------

TCounter::TCounter(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvLowered);
  SetBevelInner(bvLowered);
  box_ = new TZiffern(*this);
  box_->setEnabled(false);  // mouse input goes to the element
  AlignToClient(box_);
  SetHintergrundFarbe(0);
  static const std::string hints[3] = {"Z\xE4hler", "Counter", "Compteur"};
  Hint = ByLanguage(hints);
  for (int i = 0; i < 10; ++i) AddHotkey().OnKeyDown = [this](THotkey& h) { HotkeyAction(h); };
  // The position in this list is the action number that HotkeyAction switches on, so both must
  // keep the same order.
  ActionNames = std::make_unique<std::vector<std::string>>(
      std::vector<std::string>{" ---", "= NUL", "= RST", "= INC", "= DEC"});
  setGeometry(x(), y(), width(), 32);
  FitWidth();
}

int TCounter::MaxCount() const {
  int m = 1;
  for (int i = 0; i < box_->Digits; ++i) m *= 10;
  return m - 1;
}

void TCounter::SetCount(int value) {
  if (value == box_->Count) return;
  const int max = MaxCount();
  // Wraps to the other end and does not carry the excess over: with 4 digits both 10000 and 10005
  // give 0, and -1 gives 9999.
  if (value > max) value = 0;
  else if (value < 0) value = max;
  box_->Count = value;
  box_->ShowCount();
}

void TCounter::SetCStellen(int digits) {
  // At most 8 digits keep MaxCount within an int, and at least 1 keeps a cell to draw.
  box_->Digits = static_cast<std::int16_t>(std::clamp(digits, 1, 8));
  SetCount(box_->Count);
  FitWidth();
  box_->update();
}

void TCounter::SetDigitColor(TColor c) {
  box_->DigitColor = c;
  box_->update();
}

void TCounter::FitWidth() {
  // Resizing runs this again; once is enough.
  if (fitting_) return;
  fitting_ = true;
  box_->DigitFont.SetName("ARIAL");
  box_->DigitFont.SetHeight(std::max(box_->height(), 1));
  // Each cell is one digit plus 2 wide. A digit 15 wide, 4 digits and a frame of 3 give 17 * 4 + 6
  // - 1 = 73.
  const int w = (MeasureTextWidth(box_->DigitFont, "5") + 2) * box_->Digits + 2 * FrameWidth() - 1;
  resize(std::max(w, 1), height());
  // The box must be laid out anew before its height is read again for the final font size.
  LayoutClientChildren();
  box_->DigitFont.SetHeight(std::max(box_->height(), 1));
  fitting_ = false;
  box_->update();
}

void TCounter::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  FitWidth();
}

void TCounter::SetBisteTransparent(bool value) {
  TFP_Element::SetBisteTransparent(value);
  if (box_) box_->Transparent = value;
}

void TCounter::HotkeyAction(THotkey& h) {
  switch (h.Action) {
    case 1: SetCount(0); break;
    case 2: SetCount(box_->Preset); break;
    case 3: CountUp(); break;
    case 4: CountDown(); break;
    default: break;
  }
}

void TCounter::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.RawI16(box_->Digits);
  w.RawI32(box_->Preset);
  w.RawI16(static_cast<std::int16_t>(height()));
  w.RawI16(static_cast<std::int16_t>(width()));
  w.Integer(box_->DigitColor);
}

void TCounter::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int digits = r.RawI16();
  const std::int32_t preset = r.RawI32();
  // The digits come before the count because SetCount wraps by them: a preset of 150 with 2 digits
  // starts at 0.
  SetCStellen(digits);
  box_->Preset = preset;
  SetCount(preset);
  const int h = r.RawI16(), w = r.RawI16();
  // Records whose low version byte is below 40 have no colour field; reading one would take bytes
  // that belong to what follows. They get white.
  box_->DigitColor = (version & 0xFF) >= 40 ? r.Integer() : 0xFFFFFF;
  resize(ClampRecordSize(w), ClampRecordSize(h));
  box_->update();
}

void TCounter::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  ini.WriteInteger(prefix + "." + ElementName, "Count", box_->Count);
}

bool TCounter::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string section = prefix + "." + ElementName;
  bool ok = true;
  // A check looks for the key and leaves the count alone. A real load falls back to the preset
  // when the key is missing, and still returns true.
  if (checkOnly) ok = ini.ValueExists(section, "Count");
  else SetCount(ini.ReadInteger(section, "Count", box_->Preset));
  box_->update();
  return ok;
}

int TCounter::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18050);
  std::int32_t digits = box_->Digits, colour = box_->DigitColor, back = HintergrundFarbe();
  std::string preset = std::to_string(box_->Preset);
  rows.AddSpinProp(Translate("Stellen"), digits, 64, 8, 1);
  rows.AddEditProp(Translate("Vorgabe"), preset, 64, 8);
  rows.AddColorProp(Translate("Farbe"), colour);
  if (!HintergrundWieFrontplatte) rows.AddColorProp(Translate("Hintergrund"), back);
  AddHotkeyRows(*this, rows);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  // The colours are taken over before the preset is tested, so they stay even if the preset is
  // refused.
  box_->DigitColor = colour;
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  // A preset that is no whole number is refused with a message; digits and count stay.
  std::int32_t p = 0;
  // Leading blanks are removed because from_chars does not skip them; a text of blanks becomes
  // empty.
  const std::string t = preset.substr(preset.find_first_not_of(' ') == std::string::npos ? preset.size() : preset.find_first_not_of(' '));
  const auto res = std::from_chars(t.data(), t.data() + t.size(), p);
  // The number must use up the whole text: " 12" is accepted, "12a" and "12 " are refused.
  if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    ui::Ui().MessageBox(Hint, "'" + preset + "' " + Translate("ist kein g\xFCltiger Integerwert"), ui::Buttons::OK,
                        ui::Icon::Error);
    box_->update();
    return result;
  }
  box_->Preset = p;
  SetCStellen(digits);
  if (userEdit) SetCount(p);
  // One step up and one down bring the count into the new range. With 2 digits, 1234 goes to 1235,
  // which wraps to 0, and then to -1, which wraps to 99; a count within the range ends where it
  // was.
  SetCount(box_->Count + 1);
  SetCount(box_->Count - 1);
  box_->update();
  return result;
}
