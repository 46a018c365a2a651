/*
 * Shows a number with its unit, or a text, and keeps the display's record and settings. A new
 * value, unit or format runs through UpdateText, which formats it, compares it with the previous
 * text character by character and invalidates only what differs; Paint later draws from the same
 * valueText_ with the same cell steps, so both walks must stay in line. The LED variant uses the
 * same path but skips the base drawing: the TextChanged hook hands its text to a child label,
 * which draws segments. Reading and writing a record must go through the same fields in the same
 * order.
 */
#include "panel/displays/FP_NumDisplay.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "core/Gradient.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Stream.h"
#include "panel/InputCommon.h"
#include "panel/displays/DisplayCommon.h"
#include "platform/Ansi.h"

// Static objects, so the three classes are registered before main runs; each name equals what the
// class returns from ClassName().
static TFPElementRegistrar<TNumDisplay> g_regNum("TNumDisplay");
static TFPElementRegistrar<TTDisplay> g_regText("TTDisplay");
static TFPElementRegistrar<TLEDDisplay> g_regLed("TLEDDisplay");

// The size is tested on |v| but the result is scaled from v, so the sign survives: -0.0047 passes
// the n, µ and m tests and ends as -4.7 with "m".
TAutoRange ComputeAutoRange(double v) {
  // Each later step wins when its condition holds.
  const double a = std::fabs(v);
  TAutoRange r{v / 1e-12, "p"};
  if (a >= 1e-9) r = {v / 1e-9, "n"};
  // The micro sign is one single byte here, since the text is drawn one byte per cell; SegmentsOf
  // knows the same byte.
  if (a >= 1e-6) r = {v / 1e-6, "\xB5"};
  if (a >= 0.001) r = {v / 0.001, "m"};
  if (a >= 1) r = {v, ""};
  if (a >= 1000) r = {v / 1000, "k"};
  if (a >= 1e6) r = {v / 1e6, "M"};
  if (a >= 1e9) r = {v / 1e9, "G"};
  // Stands last to override the starting p range: without it a rounding residue such as 3e-13
  // would read 0.3 p instead of 0.
  if (a <= 1e-12) r = {0, ""};
  return r;
}

// ---- TNumDisplay ------------------------------------------------------------------------------

TNumDisplay::TNumDisplay(QWidget* owner) : TFP_Element(owner) {
  Format.Options = TFormatOptions{TFormatOption::Float};
  Format.Digits = 6;
  Format.Decimals = 2;
  SetHintergrundFarbe(0xC0C0C0);
  SetBevelOuter(bvLowered);
  SetBevelWidth(2);
  Font.SetName("Arial");
  Font.SetColor(0);
  Font.SetHeight(-20);
  Font.SetStyle(fsBold);
  setGeometry(x(), y(), 160, 32);
  static const std::string hints[3] = {"Anzeige", "Display", "Afficheur"};
  Hint = ByLanguage(hints);
  // Until its first value a new display shows a zero, written the chosen language's way.
  valueText_ = LocalizeDecimal(" 0,00000");
  // Measured only after the font is set, because the cell width comes from that font.
  MeasureCell();
}

// There is no test for an equal value: if the formatted text and unit stay the same, UpdateText
// invalidates nothing.
void TNumDisplay::SetNDValue(double v) {
  value_ = v;
  UpdateText();
}

// The cut to 255 bytes is the limit writeToStream uses for the unit, so a stored unit comes back
// whole.
void TNumDisplay::SetNDEinheit(const std::string& unit) {
  unit_ = unit.substr(0, 255);
  MeasureCell();
  UpdateText();
}

// The full update is needed because an unformatted display draws userText_, which the cell
// comparison in UpdateText does not look at.
void TNumDisplay::SetNDFormat(TFormatOptions o) {
  Format.Options = o;
  update();
  UpdateText();
}

// Kept for the record only; formatting uses Format.Digits. Values above 12 are cut to 12.
void TNumDisplay::SetNDVorKomma(int v) {
  legacyDigits_ = static_cast<std::int16_t>(std::min(v, 12));
  MeasureCell();
}

void TNumDisplay::SetNDNachKomma(int v) {
  legacyDecimals_ = static_cast<std::int16_t>(std::min(v, 12));
  MeasureCell();
}

// Switching does not change the formatted text, so UpdateText alone may invalidate nothing and the
// full update repaints. UpdateText is still needed for its TextChanged call, which blanks the LED
// caption.
void TNumDisplay::SetNDEingeschaltet(bool on) {
  if (on == on_) return;
  on_ = on;
  UpdateText();
  update();
}

void TNumDisplay::SetNDUserText(const std::string& text) {
  userText_ = text;
  // The next update redraws everything, even for the same text.
  prevUnit_ = std::string(7, '\xA7');
  // An empty previous text differs in length from the next value text, which makes UpdateText
  // invalidate the whole inner area.
  prevText_.clear();
  update();
  TextChanged();
}

void TNumDisplay::SetAutoRange(bool on) {
  autoRange_ = on;
  UpdateText();
}

void TNumDisplay::SetHintergrundFarbe(TColor value) {
  if (value == HintergrundFarbe()) return;
  TFP_Element::SetHintergrundFarbe(value);
  update();
}

void TNumDisplay::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  MeasureCell();
}

// The cell is the widest digit plus ten percent, rounded down: 11 pixels give 12.1 and so 12.
// Hexadecimal letters count with their bare width. One width for all characters keeps the digits
// in place while the value changes.
void TNumDisplay::MeasureCell() {
  int cell = 0;
  for (char ch = '0'; ch <= '9'; ++ch)
    cell = std::max(cell, static_cast<int>(1.1 * MeasureTextWidth(Font, std::string(1, ch))));
  if (Format.Options.Has(TFormatOption::Hexadecimal))
    for (char ch = 'A'; ch <= 'F'; ++ch) cell = std::max(cell, MeasureTextWidth(Font, std::string(1, ch)));
  cellWidth_ = cell;
}

void TNumDisplay::Invalidate(const QRect& r) {
  invalidated_.push_back(r);
  update(r);
}

// Walks the cells as Paint does to find the changed ones. It must run after each change of value,
// unit, format or auto range, because Paint only draws the text computed here.
void TNumDisplay::UpdateText() {
  if (autoRange_) {
    const TAutoRange ar = ComputeAutoRange(value_);
    rangeValue_ = ar.value;
    rangeUnitText_ = ar.prefix + unit_;
    valueText_ = Format.FormatValue(rangeValue_);
  } else {
    valueText_ = Format.FormatValue(value_);
  }
  invalidated_.clear();
  const int fw = FrameWidth();
  // QRect includes its bottom right corner, hence the -1: with width 160 and a frame of 4 it spans
  // 4 to 155, the same pixels as Paint's clip from 4 to 156, whose end is excluded.
  const QRect inner(QPoint(fw, fw), QPoint(width() - fw - 1, height() - fw - 1));
  // The loop adds a cell before it uses x, so the first character lands a quarter cell inside the
  // frame: with frame 4 and cell 12, 4 - 9 + 12 = 7.
  int x = fw - (3 * cellWidth_) / 4;
  // With another length the old and new characters no longer pair up by position, so everything is
  // redrawn.
  if (prevText_.size() != valueText_.size()) {
    Invalidate(inner);
  } else {
    // One and a half cells to each side of the character's left edge, 18 pixels for a cell of 12,
    // cover the glyph and the parts of its neighbours that reach into it.
    const int r = static_cast<int>(std::nearbyint(1.5 * cellWidth_));
    for (std::size_t i = 0; i < valueText_.size(); ++i) {
      x += cellWidth_;
      const bool plus = valueText_[i] == '+';
      // A plus wider than its cell moves left by the excess, so that its right edge keeps to the
      // grid; the step is undone below for the characters after it. The width is the one Paint
      // last measured.
      if (plus) x -= plusWidth_ - cellWidth_;
      if (valueText_[i] != prevText_[i]) Invalidate(QRect(QPoint(x - r, inner.top()), QPoint(x + r, inner.bottom())));
      if (plus) x += plusWidth_ - cellWidth_;
    }
  }
  // After the walk x is the last character's position, and the unit begins two cells on, as in
  // Paint. After a change of length x is still at its start, which does no harm, as the inner area
  // is already invalidated.
  const std::string& shownUnit = ShownUnit();
  if (shownUnit != prevUnit_) Invalidate(QRect(QPoint(x + 2 * cellWidth_, inner.top()), inner.bottomRight()));
  prevText_ = valueText_;
  prevUnit_ = shownUnit;
  // Called even when nothing changed; the LED label ignores an equal caption.
  TextChanged();
}

void TNumDisplay::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth();
  // Only a display with a background of its own paints one; otherwise what the base class painted
  // stays visible.
  if (!GetBisteTransparent() && !HintergrundWieFrontplatte)
    GradientRect(c, TRect{fw, fw, width() - fw, height() - fw}, HintergrundFarbe(), true, true,
                 ScaleColor(HintergrundFarbe(), 0.92));
  // Switched off, only frame and background remain. In LED mode the child label draws the text.
  if (!on_ || ledMode_) return;
  c.Save();
  // Keeps a long text or a tall font from being drawn over the frame.
  c.SetClipRect(TRect{fw, fw, width() - fw, height() - fw});
  c.Font = Font;
  c.Brush.SetStyle(bsClear);
  const int y = fw + height() / 10 - 2;
  const bool unformatted = Format.Options.Has(TFormatOption::Unformatted);
  if (textMode_ || unformatted) {
    const std::string text = unformatted ? Format.FormatString(userText_) : userText_;
    // Centred unless the alignment says otherwise; left and right keep the width of an "I" from
    // the frame. With width 160, frame 4, a text of 60 and an "I" of 5, x is 50 centred, 9 left
    // and 91 right.
    int x = width() / 2 - c.TextWidth(text) / 2;
    if (Alignment == naLeft) x = fw + c.TextWidth("I");
    else if (Alignment == naRight) x = width() - fw - c.TextWidth(text) - c.TextWidth("I");
    c.TextOut(x, y, text);
  } else {
    int x = fw - (3 * cellWidth_) / 4;
    for (char ch : valueText_) {
      x += cellWidth_;
      const std::string s(1, ch);
      if (ch == '+') {
        // Measured here with the canvas in use and kept for the cell walk in UpdateText.
        plusWidth_ = c.TextWidth("+");
        x -= plusWidth_ - cellWidth_;
      }
      // The narrow decimal sign is moved a quarter cell to the right, since it would otherwise
      // stick to the digit before it.
      c.TextOut(ch == ',' || ch == '.' ? x + cellWidth_ / 4 : x, y, s);
      if (ch == '+') x += plusWidth_ - cellWidth_;
    }
    // x is still the last character's left edge, so two cells on leaves one blank cell before the
    // unit.
    x += 2 * cellWidth_;
    c.TextOut(x, y, ShownUnit());
  }
  c.Brush.SetStyle(bsSolid);
  c.Restore();
}

// ---- record -----------------------------------------------------------------------------------

void TNumDisplay::writeToStream(TWriter& w) {
  // The order and width of these fields are the record's layout, and readFromStream takes them in
  // the same order. The format block and the alignment at the end are read only from version 40
  // on.
  TFP_Element::writeToStream(w);
  WriteRawFont(w, Font);
  w.RawI32(HintergrundFarbe());
  w.RawU8(autoRange_ ? 1 : 0);
  WriteShortString(w, unit_, 255);
  w.RawU8(Format.Options.Bits());
  w.RawI16(legacyDigits_);
  w.RawI16(legacyDecimals_);
  w.RawI16(static_cast<std::int16_t>(width()));
  w.RawI16(static_cast<std::int16_t>(height()));
  Format.writeToStream(w);
  w.Integer(Alignment);
}

// The display's own fields are read into locals and applied after the last read, so no setter
// works on a half-read record.
void TNumDisplay::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Only the low byte is the version: 0x128 counts as 0x28, which is 40.
  const int v = version & 0xFF;
  TFont font = Font;
  ReadRawFont(r, font);
  const TColor back = r.RawI32();
  const bool autoRange = r.RawU8() != 0;
  std::string unit = ReadShortString(r, 255);
  TFormat format = Format;
  format.Options = TFormatOptions::FromBits(r.RawU8());
  // Declarators in one declaration are evaluated from left to right, so the digits are read before
  // the decimals.
  const std::int16_t digits = r.RawI16(), decimals = r.RawI16();
  const int w = r.RawI16(), h = r.RawI16();
  // Damaged counts must not make the formatter write thousands of digits.
  format.Digits = std::clamp<int>(digits, 0, 12);
  // A stored 300 becomes 12 and a -1 becomes 0; the legacy fields below still keep the numbers as
  // read.
  format.Decimals = std::clamp<int>(decimals, 0, 12);
  std::int32_t alignment = Alignment;
  // Older records end before these two, so they keep the clamped counts from above and the present
  // alignment.
  if (v >= 40) {
    format.readFromStream(r);
    alignment = r.Integer();
  }
  Font = font;
  // A negative stored colour leaves the present background as it is.
  if (back >= 0) SetHintergrundFarbe(back);
  autoRange_ = autoRange;
  legacyDigits_ = digits;
  legacyDecimals_ = decimals;
  Format = format;
  Alignment = (alignment >= naLeft && alignment <= naCenter) ? alignment : naCenter;
  MeasureCell();
  // Comes after font, format and auto range are in place, because it runs UpdateText, which uses
  // them.
  SetNDEinheit(unit);
  resize(ClampRecordSize(w), ClampRecordSize(h));
  update();
}

// ---- settings dialog --------------------------------------------------------------------------

void TNumDisplay::AddDisplayRows(TPropRows& rows, std::string& unit) {
  // Format and autoRange_ are bound directly, the unit through the caller's copy. The caller must
  // pass that copy to SetNDEinheit after the dialog, which also recomputes the text with the new
  // format and range.
  rows.AddCaptionProp(Translate("Anzeige"));
  rows.AddFormatProp(Translate("Format"), Format);
  rows.AddEditProp(Translate("Einheit"), unit, 64, 10);
  rows.AddCheckProp("AutoRange", autoRange_);
}

int TNumDisplay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(textMode_ ? 18042 : 18030);
  std::int32_t fontColor = Font.Color(), back = HintergrundFarbe();
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Text"), fontColor);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp(Translate("Schriftart"));
  rows.AddFontNameProp(Translate("Schriftart"), Font);
  rows.AddFontStyleProp(Translate("Stil"), Font);
  // The drop-down lists left, centre, right; the stored alignment is left, right, centre.
  static constexpr std::int32_t kToStored[3] = {naLeft, naCenter, naRight};
  // A stored naCenter (2) becomes list entry 1 and naRight (1) entry 2; kToStored turns the choice
  // back.
  std::int32_t align = Alignment == naLeft ? 0 : Alignment == naCenter ? 1 : 2;
  std::string unit = unit_;
  if (textMode_) {
    rows.AddComboProp(Translate("Ausrichtung"), align, 80, {Translate("Links"), Translate("Mitte"), Translate("Rechts")});
  } else {
    AddDisplayRows(rows, unit);
  }
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  Font.SetColor(fontColor);
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  SetNDEinheit(unit);
  // The range test also protects the table access when the list returns no valid entry.
  if (align >= 0 && align <= 2) Alignment = kToStored[align];
  update();
  return result;
}

// ---- TLEDDisplay ------------------------------------------------------------------------------

TLEDDisplay::TLEDDisplay(QWidget* owner) : TNumDisplay(owner) {
  textMode_ = true;
  ledMode_ = true;
  Format.Digits = 4;
  valueText_ = LocalizeDecimal(" 0,000");
  // Being the parent, the element deletes the label through Qt.
  label_ = new TLedLabel(this);
  AlignToClient(label_);
  label_->SetLitColor(0xFFFFFF);
  label_->UnlitColor = 0x808080;
  label_->VertSize = 5;
  label_->HorzSize = 8;
  label_->Thickness = 2;
  label_->InnerBorderWidth = 3;
  label_->BorderColor = 0;
  // Set by hand, because the base constructor's SetHintergrundFarbe ran before this class's
  // override could take effect.
  label_->Color = HintergrundFarbe();
  label_->SetCaption(LedCaption());
}

// With auto range, " 4,70" and "kV" become " 4.70 kV"; with a bare "V" the result is " 4.70 V ",
// equally long.
std::string TLEDDisplay::LedCaption() const {
  std::string text = Format.Options.Has(TFormatOption::Unformatted) ? Format.FormatString(userText_) : valueText_;
  if (autoRange_) {
    text += " " + rangeUnitText_;
    // Without a prefix one more blank keeps the caption's width.
    if (rangeUnitText_.size() == unit_.size()) text += " ";
  } else {
    text += " " + unit_;
  }
  // The label draws only a point inside the previous digit's cell, so commas become points.
  // Switched off, every character turns blank and just the unlit segments show.
  for (char& ch : text) {
    if (ch == ',') ch = '.';
    if (!on_) ch = ' ';
  }
  return text;
}

void TLEDDisplay::TextChanged() {
  if (label_) label_->SetCaption(LedCaption());
}

// Sets the caption again to catch changes made directly to the public Format, which do not call
// TextChanged. An equal caption asks for no repaint, so painting does not trigger itself
// endlessly.
void TLEDDisplay::Paint(Canvas& c) {
  TNumDisplay::Paint(c);
  if (label_) label_->SetCaption(LedCaption());
}

void TLEDDisplay::SetBisteTransparent(bool value) {
  if (label_) label_->Transparent = true;  // the label always lets the element's face show
  TNumDisplay::SetBisteTransparent(value);
}

// The label is served before the base class, which returns early for an equal colour.
void TLEDDisplay::SetHintergrundFarbe(TColor value) {
  if (label_) {
    label_->Color = value;
    label_->update();
  }
  TNumDisplay::SetHintergrundFarbe(value);
}

void TLEDDisplay::writeToStream(TWriter& w) {
  TNumDisplay::writeToStream(w);
  w.Integer(label_->Thickness);
  w.Integer(label_->VertSize);
  w.Integer(label_->HorzSize);
  w.Integer(label_->UnlitColor);
}

void TLEDDisplay::readFromStream(TReader& r, int version) {
  TNumDisplay::readFromStream(r, version);
  // Thickness, height, width: the order in which writeToStream appends them to the base record.
  const int thick = r.Integer(), vert = r.Integer(), horz = r.Integer();
  const TColor unlit = r.Integer();
  // Segment sizes beyond the dialog's 1..255 are damaged data.
  label_->Thickness = std::clamp(thick, 1, 255);
  label_->VertSize = std::clamp(vert, 1, 255);
  label_->HorzSize = std::clamp(horz, 1, 255);
  label_->UnlitColor = unlit;
  label_->SetCaption(LedCaption());
  // The sizes and the unlit colour are plain fields, so a change shows only after an explicit
  // update.
  label_->update();
}

int TLEDDisplay::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18044);
  std::int32_t unlit = label_->UnlitColor, back = HintergrundFarbe();
  std::int32_t vert = label_->VertSize, horz = label_->HorzSize, thick = label_->Thickness;
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Inaktive Segmente"), unlit);
  if (!HintergrundWieFrontplatte && !GetBisteTransparent()) rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddCaptionProp("LED");
  rows.AddSpinProp(Translate("H\xF6he"), vert, 64, 255, 1);
  rows.AddSpinProp(Translate("Breite"), horz, 64, 255, 1);
  rows.AddSpinProp(Translate("Dicke"), thick, 64, 255, 1);
  std::string unit = unit_;
  AddDisplayRows(rows, unit);
  AddOptionRows(*this, rows);
  const int result = dlg.ShowModal();
  label_->UnlitColor = unlit;
  label_->VertSize = std::clamp<int>(vert, 1, 255);
  label_->HorzSize = std::clamp<int>(horz, 1, 255);
  label_->Thickness = std::clamp<int>(thick, 1, 255);
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  // Reaches the label as well, through UpdateText and TextChanged.
  SetNDEinheit(unit);
  label_->update();
  return result;
}

// ---- TTDisplay --------------------------------------------------------------------------------

TTDisplay::TTDisplay(QWidget* owner) : TNumDisplay(owner) {
  // Text mode makes Paint draw userText_ and makes the settings offer an alignment instead of
  // format, unit and auto range.
  textMode_ = true;
  userText_ = Translate("Text");
}

// ---- the LED label ----------------------------------------------------------------------------

TLedLabel::TLedLabel(QWidget* owner) : QWidget(owner) {}

void TLedLabel::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  update();
}

void TLedLabel::SetLitColor(TColor c) {
  if (c == lit_) return;
  lit_ = c;
  update();
}

// Upper and lower case share a figure except for C, H, O, U and V; M and N look alike. An unknown
// character gives 0 and still takes up a cell of unlit segments.
int TLedLabel::SegmentsOf(char ch) {
  static constexpr std::uint8_t kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  if (ch >= '0' && ch <= '9') return kDigits[ch - '0'];
  switch (ch) {
    case '-': return 0x40;
    case '_': return 0x08;
    case '=': return 0x48;
    case 'A': case 'a': return 0x77;
    case 'B': case 'b': return 0x7C;
    case 'C': return 0x39;
    case 'c': return 0x58;
    case 'D': case 'd': return 0x5E;
    case 'E': case 'e': return 0x79;
    case 'F': case 'f': return 0x71;
    case 'G': case 'g': return 0x3D;
    case 'H': return 0x76;
    case 'h': return 0x74;
    case 'I': case 'i': return 0x06;
    case 'J': case 'j': return 0x1E;
    case 'L': case 'l': return 0x38;
    case 'N': case 'n': case 'M': case 'm': return 0x54;
    case 'O': return 0x3F;
    case 'o': return 0x5C;
    case 'P': case 'p': return 0x73;
    case 'R': case 'r': return 0x50;
    case 'S': case 's': return 0x6D;
    case 'T': case 't': return 0x78;
    case 'U': case 'V': return 0x3E;
    case 'u': case 'v': case '\xB5': return 0x1C;
    case 'Y': case 'y': return 0x6E;
    case '>': return 0x70;
    default: return 0;
  }
}

void TLedLabel::Paint(Canvas& c) {
  if (!Transparent) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(Color);
    c.FillRect(TRect{0, 0, width(), height()});
  }
  const int T = std::max(Thickness, 1), H = std::max(HorzSize, 1), V = std::max(VertSize, 1);
  // With thickness 2, width 8 and height 5 a cell is 8 + 4 + 2 + 1 = 15 wide and a digit 2 * 5 + 3
  // * 2 = 16 high.
  const int cellW = H + 2 * T + T + 1;  // the digit and a gap for the point
  const int digitH = 2 * V + 3 * T;
  int chars = 0;
  for (char ch : caption_) chars += (ch == '.') ? 0 : 1;
  const int b = InnerBorderWidth;
  // Centres the cells, points not counted: "12.5" takes 3 * 15 = 45 pixels, so a width of 152 with
  // border 3 gives 3 + 101 / 2 = 53. A caption too long for the label starts at the border and
  // runs out on the right.
  int x = b + std::max((width() - 2 * b - chars * cellW) / 2, 0);
  const int y = (height() - digitH) / 2;
  c.Pen.SetStyle(psClear);
  auto seg = [&](int l, int t, int w, int h, bool lit) {
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(lit ? lit_ : UnlitColor);
    c.FillRect(TRect{l, t, l + w, t + h});
  };
  for (char ch : caption_) {
    // x already stands at the next cell: after a digit at 53 it is 68, the digit ends at 65, and
    // the point fills 65 and 66. A point does not advance x.
    if (ch == '.') {
      // The point belongs to the digit before it.
      seg(x - T - 1, y + digitH - T, T, T, true);
      continue;
    }
    // All seven segments are drawn for each cell, lit or unlit, so a blank still shows the dark
    // figure.
    const int s = SegmentsOf(ch);
    seg(x + T, y, H, T, s & 0x01);                  // a
    seg(x + T + H, y + T, T, V, s & 0x02);          // b
    seg(x + T + H, y + 2 * T + V, T, V, s & 0x04);  // c
    seg(x + T, y + 2 * T + 2 * V, H, T, s & 0x08);  // d
    seg(x, y + 2 * T + V, T, V, s & 0x10);          // e
    seg(x, y + T, T, V, s & 0x20);                  // f
    seg(x + T, y + T + V, H, T, s & 0x40);          // g
    x += cellW;
  }
  c.Pen.SetStyle(psSolid);
}

void TLedLabel::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { Paint(c); }); }

// The label lies over the element and gets the double click in its place, so it passes it on.
// Accepting the event keeps Qt from delivering it to the parent as well.
void TLedLabel::mouseDoubleClickEvent(QMouseEvent* e) {
  if (auto* el = qobject_cast<TFP_Element*>(parentWidget())) el->OpenSettingsOnDblClick();
  e->accept();
}
