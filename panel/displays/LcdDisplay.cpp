/*
 * Draws seven-segment digits and wraps a single one as a panel element. The display renders its
 * digit images ahead and copies them onto the control when painting. Size, colour and mode setters
 * mark those images stale, and the next paint rebuilds them before drawing. In segment mode image
 * 0 shows seven individually switched segments, while number mode keeps an image for each of the
 * ten digits. The element owns the display as a child widget, derives the digit's measures from
 * its own size, passes its background colour down and stores size and colours in its record.
 */
#include "panel/displays/LcdDisplay.h"

#include <QResizeEvent>
#include <cstdio>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Paint.h"
#include "panel/FP_Registry.h"
#include "panel/InputCommon.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/qt/QtCanvas.h"

static TFPElementRegistrar<T7Segment> g_reg7("T7Segment");

namespace {
// Segments lit per digit of number mode, bit k = segment a..g.
constexpr std::uint8_t kFont[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110, 0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};
// Drawing order by segment index: a, f, b, g, e, c, d.
constexpr int kDrawOrder[7] = {0, 5, 1, 6, 4, 2, 3};
}  // namespace

TLcdDisplay::TLcdDisplay(QWidget* owner) : QWidget(owner) {
  resize(168, 36);
  SetBisteSeg7(true);
}

// At least 1, because Paint divides the width by this count.
void TLcdDisplay::SetNumDigits(int v) {
  numDigits_ = v < 1 ? 1 : v;
  update();
}
void TLcdDisplay::SetValue(int v) {
  value_ = v;
  update();
}
// Marking instead of rebuilding lets several changes in a row, such as the three calls in
// FitDigit, cost one rebuild at the next Paint.
void TLcdDisplay::SetDigitHeight(int v) {
  digitHeight_ = v;
  digitsDirty_ = true;
  update();
}
void TLcdDisplay::SetDigitWidth(int v) {
  digitWidth_ = v;
  digitsDirty_ = true;
  update();
}
void TLcdDisplay::SetDigitLineWidth(int v) {
  digitLineWidth_ = v;
  digitsDirty_ = true;
  update();
}
void TLcdDisplay::SetLightOnColor(TColor c) {
  lightOnColor_ = c;
  digitsDirty_ = true;
  update();
}
void TLcdDisplay::SetLightOffColor(TColor c) {
  lightOffColor_ = c;
  digitsDirty_ = true;
  update();
}
// Requests no repaint, unlike its neighbours: T7Segment::Paint calls this while painting, and the
// new colour is used when the display next paints.
void TLcdDisplay::SetBackgroundColor(TColor c) {
  backgroundColor_ = c;
  digitsDirty_ = true;
}
void TLcdDisplay::SetBisteSeg7(bool v) {
  seg7Mode_ = v;
  digitsDirty_ = true;
  update();
}

// Rebuilds at once, but only on a real change; an index outside 0..6 is ignored.
void TLcdDisplay::SetSeg(int k, bool on) {
  if (k < 0 || k > 6 || Segments[static_cast<std::size_t>(k)] == on) return;
  Segments[static_cast<std::size_t>(k)] = on;
  BuildDigits();
}

// Fills table_ with colours in drawing order, not in segment order, since BuildOne walks its
// shapes that way. Digit 1 has bits 1 and 2 set, segments b and c, which light drawing positions 2
// and 5.
void TLcdDisplay::BuildDigits() {
  ++buildCount_;
  digitsDirty_ = false;
  // Segment mode uses image 0 alone, the one Paint picks through its fixed text "0". The other
  // nine keep their old content, so a change of mode has to mark the images stale.
  if (seg7Mode_) {
    for (int i = 0; i < 7; ++i)
      table_[0][static_cast<std::size_t>(i)] = Segments[static_cast<std::size_t>(kDrawOrder[i])] ? lightOnColor_ : lightOffColor_;
    BuildOne(0);
    return;
  }
  for (int d = 0; d < 10; ++d) {
    for (int i = 0; i < 7; ++i)
      table_[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)] = (kFont[d] >> kDrawOrder[i]) & 1 ? lightOnColor_ : lightOffColor_;
    BuildOne(d);
  }
}

void TLcdDisplay::BuildOne(int d) {
  // M is the middle line and Q half a segment's thickness. With H = 58 and LW = 8, M is 29 and Q
  // is 4, so the middle bar reaches from 25 to 33.
  const int W = digitWidth_, H = digitHeight_, LW = digitLineWidth_, M = H / 2, Q = LW / 2;
  TBitmap& bmp = digits_[static_cast<std::size_t>(d)];
  // A digit smaller than a pixel has nothing to draw.
  bmp = TBitmap(std::max(W, 0), std::max(H, 0), backgroundColor_);
  if (bmp.Empty()) return;
  QtCanvas c(bmp);
  c.Pen.SetWidth(1);
  // The pen keeps the background colour for the polygons below, so their outlines leave a thin gap
  // between adjoining segments.
  c.Pen.SetColor(backgroundColor_);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(backgroundColor_);
  c.Rectangle(0, 0, W - 1, H - 1);
  const std::array<std::array<TPoint, 6>, 7> shapes = {{
      {{{0, 0}, {W - 1, 0}, {W - LW, LW - 1}, {LW - 1, LW - 1}}},                                    // a
      {{{0, 0}, {LW - 1, LW - 1}, {LW - 1, M - Q}, {0, M}}},                                         // f
      {{{W - 1, 0}, {W - 1, M}, {W - LW, M - Q}, {W - LW, LW - 1}}},                                 // b
      {{{0, M}, {LW - 1, M - Q}, {W - LW, M - Q}, {W - 1, M}, {W - LW, M + Q}, {LW - 1, M + Q}}},    // g
      {{{0, M}, {LW - 1, M + Q}, {LW - 1, H - LW}, {0, H - 1}}},                                     // e
      {{{W - 1, M}, {W - 1, H - 1}, {W - LW, H - LW}, {W - LW, M + Q}}},                             // c
      {{{0, H - 1}, {LW - 1, H - LW}, {W - LW, H - LW}, {W - 1, H - 1}}},                            // d
  }};
  for (int i = 0; i < 7; ++i) {
    c.Brush.SetColor(table_[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)]);
    // Only the middle bar has six corners. The other shapes end in two zero points that must not
    // be passed on, or the outline would run to the top left corner.
    const std::size_t n = i == 3 ? 6 : 4;
    c.Polygon(std::span<const TPoint>(shapes[static_cast<std::size_t>(i)].data(), n));
  }
}

std::string TLcdDisplay::NumberText() const {
  char fmt[32];
  // Builds the format first, as width and precision depend on the digit count: 3 digits give
  // "%3.3d", which prints 7 as "007".
  std::snprintf(fmt, sizeof fmt, "%%%d.%dd", numDigits_, numDigits_);
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, value_);
  return std::string(buf);
}

void TLcdDisplay::Paint(Canvas& c) {
  if (digitsDirty_) BuildDigits();
  const std::string text = seg7Mode_ ? std::string("0") : NumberText();
  if (width() <= 0 || height() <= 0) return;
  // Each digit straight onto the control, its background left out: a frame of the control's
  // size in between would be filled and copied at every paint.
  const int cell = width() / numDigits_;
  // Centres the digit in its cell. A width of 168 with 3 digits gives cells of 56; a digit 20 wide
  // then starts at 18, 74 and 130.
  const int y = (height() - digitHeight_) / 2;
  int x = (cell - digitWidth_) / 2;
  for (int p = 0; p < numDigits_ && p < static_cast<int>(text.size()); ++p) {
    const char ch = text[static_cast<std::size_t>(p)];
    // A "-" of a negative number is no digit: its cell stays empty.
    if (ch >= '0' && ch <= '9') {
      TBitmap& d = digits_[static_cast<std::size_t>(ch - '0')];
      if (!d.Empty()) {
        d.Transparent = true;
        // Must be the colour BuildOne filled with. A segment of this same colour is left out too,
        // so the control shows through it.
        d.TransparentColor = backgroundColor_;
        c.Draw(x, y, d);
        d.Transparent = false;
      }
    }
    x += cell;
  }
}

void TLcdDisplay::paintEvent(QPaintEvent*) { PaintWidget(*this, [this](Canvas& c) { Paint(c); }); }

// ---- the element ----------------------------------------------------------------------------

T7Segment::T7Segment(QWidget* owner) : TFP_Element(owner) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  display_ = new TLcdDisplay(this);
  display_->SetNumDigits(1);
  display_->SetBackgroundColor(0);
  display_->setEnabled(false);  // clicks reach the element
  AlignToClient(display_);
  SetHintergrundFarbe(0);
  HintergrundWieFrontplatte = false;
  setGeometry(x(), y(), 32, 64);
  setMinimumSize(10, 16);
  static const std::string hints[3] = {"7-Segment-Anzeige", "7 segment display", "Afficheur 7 segments"};
  Hint = ByLanguage(hints);
  // Qt holds back the resize event of a hidden widget until it is shown, so the digit is fitted
  // here directly.
  FitDigit();
}

// Fits the digit inside the frame with four pixels to spare each way. At 32 by 64 with a frame of
// 1 it becomes 26 wide and 58 high, with segments 62 / 10 + 2 = 8 thick. A result below zero is
// caught in BuildOne, which then makes an empty image.
void T7Segment::FitDigit() {
  if (!display_) return;
  const int w = FrameWidth();
  display_->SetDigitHeight(height() - 2 * w - 4);
  display_->SetDigitWidth(width() - 2 * w - 4);
  display_->SetDigitLineWidth((height() - 2 * w) / 10 + 2);
}

void T7Segment::resizeEvent(QResizeEvent* e) {
  TFP_Element::resizeEvent(e);
  FitDigit();
}

void T7Segment::SetHintergrundFarbe(TColor value) {
  if (display_ && value != display_->BackgroundColor()) display_->SetBackgroundColor(value);
  TFP_Element::SetHintergrundFarbe(value);
}

void T7Segment::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  // A background that follows the panel colour is passed on to the digit as well.
  const TColor fill = HintergrundWieFrontplatte ? PanelColor : HintergrundFarbe();
  // Compared first, since setting the colour marks the images stale and would force a rebuild at
  // every paint.
  if (display_ && fill != display_->BackgroundColor()) display_->SetBackgroundColor(fill);
}

// The order and kind of these fields are the record's format; readFromStream must take them back
// in the same sequence.
void T7Segment::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.RawI32(display_->LightOnColor());
  w.RawI32(display_->LightOffColor());
}

void T7Segment::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  // Separate declarators are read left to right. As arguments of one call, the two reads could
  // happen in either order and swap width and height.
  const int w = r.Integer(), h = r.Integer();
  const TColor on = r.RawI32(), off = r.RawI32();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  FitDigit();
  display_->SetLightOnColor(on);
  display_->SetLightOffColor(off);
  // The base record's background reaches the digit with the next paint; give it now.
  if (display_->BackgroundColor() != HintergrundFarbe()) display_->SetBackgroundColor(HintergrundFarbe());
  update();
}

int T7Segment::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(18045);
  // The dialog rows work on these copies; the display gets the colours after the dialog closes,
  // and only where they differ.
  std::int32_t on = display_->LightOnColor(), off = display_->LightOffColor();
  rows.AddColorProp("Segment [H]", on);
  rows.AddColorProp("Segment [L]", off);
  rows.AddEditProp(Translate("Hinweistext"), Hint, 190, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  // The new colours show at once.
  if (on != display_->LightOnColor()) display_->SetLightOnColor(on);
  if (off != display_->LightOffColor()) display_->SetLightOffColor(off);
  return result;
}
