/*
 * Shows the state of seven digital inputs as the seven segments of a front panel digit and mirrors
 * that digit on the board symbol. Calculate packs the inputs into a bit pattern and hands it to
 * the element when it differs from pattern_. On the way back, DrawStatus reads the segments from
 * the element itself and repaints the symbol when they differ from drawn_. SetFPElement supplies
 * the element; while seg_ is null the pattern is still tracked, but nothing is handed over.
 */
#include "core/Registry.h"
#include "core/Stream.h"
#include "panel/InputCommon.h"
#include "panel/displays/BT_Displays.h"
#include "panel/displays/LcdDisplay.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBT7Segment);

TBT7Segment::TBT7Segment() {
  FPElementClass = "T7Segment";
  Prefix = "7Seg";
  HelpContext = 18045;
  SetInputCount(7);
}

std::string TBT7Segment::BiboName() const {
  static const std::string names[3] = {"7-Segment-\rAnzeige", "7-Segment \rDisplay", "Afficheur \r7 segments"};
  return ByLanguage(names);
}

// qobject_cast gives null for an element of another type, so the other methods test seg_ before
// they use it.
void TBT7Segment::SetFPElement(TFP_Element* e) {
  TBTFront::SetFPElement(e);
  seg_ = qobject_cast<T7Segment*>(e);
}

void TBT7Segment::NameInputs() {
  static const char* const names[7] = {"a", "b", "c", "d", "e", "f", "g"};
  for (int i = 0; i < InputCount() && i < 7; ++i) Input(i).SetName(names[i]);
}

// Clears the remembered pattern and the element together. If only one were cleared, the comparison
// in Calculate could skip a pattern the element does not show.
void TBT7Segment::SimStart() {
  pattern_ = 0;
  if (!seg_) return;
  for (int k = 0; k < 7; ++k) seg_->Display()->SetSeg(k, false);
  seg_->Display()->update();
}

void TBT7Segment::Calculate() {
  int pattern = 0;
  const int n = InputCount() < 7 ? InputCount() : 7;
  // Bit k stands for input k: a, b and c high give 1 + 2 + 4 = 7, the shape of the digit 7. With
  // fewer than seven inputs the upper bits stay 0.
  for (int k = 0; k < n; ++k) pattern |= GetInputBool(k) ? 1 << k : 0;
  if (pattern == pattern_) return;
  pattern_ = pattern;
  if (!seg_) return;
  // All seven at once, so that a change costs one rebuild.
  TLcdDisplay& d = *seg_->Display();
  for (int k = 0; k < 7; ++k) d.Segments[static_cast<std::size_t>(k)] = (pattern >> k) & 1;
  d.BuildDigits();
  d.update();
}

void TBT7Segment::Paint(Canvas& c) {
  TBTFront::Paint(c);
  const int x = Body.Left + (Body.Right - Body.Left) / 2, y = Body.Top + (Body.Bottom - Body.Top) / 2;
  const TColor frame = Selected ? 0x0000FF : 0x808080;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetMode(pmCopy);
  c.Pen.SetWidth(6);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(30);
  c.Font.SetStyle(0);
  c.Font.SetColor(frame);
  struct Seg {
    int x1, y1, x2, y2, tx, ty;
    const char* letter;
  };
  // Line ends and letter position of each segment as offsets from the centre of the body. The
  // order must stay a to g, since the index is also the bit number in drawn_.
  static const Seg kSegs[7] = {
      {-25, -78, 25, -78, -6, -110, "a"}, {31, -72, 31, -12, 39, -48, "b"}, {31, 0, 31, 60, 39, 12, "c"},
      {-25, 66, 25, 66, -6, 68, "d"},     {-31, 0, -31, 60, -51, 12, "e"},  {-31, -72, -31, -12, -51, -48, "f"},
      {-25, -6, 25, -6, -6, -44, "g"}};
  for (int k = 0; k < 7; ++k) {
    const Seg& s = kSegs[k];
    c.Pen.SetColor(StatusDisplay && ((drawn_ >> k) & 1) ? 0x00FF00 : 0x808080);
    c.MoveTo(x + s.x1, y + s.y1);
    c.LineTo(x + s.x2, y + s.y2);
    c.TextOut(x + s.tx, y + s.ty, s.letter);
  }
  c.Pen.SetWidth(1);
  c.Brush.SetStyle(bsSolid);
}

// drawn_ has to be set before Paint is called, because Paint takes the lit segments from it.
void TBT7Segment::DrawStatus(Canvas& c) {
  int pattern = 0;
  if (seg_)
    for (int k = 0; k < 7; ++k) pattern |= seg_->Display()->Seg(k) ? 1 << k : 0;
  if (pattern != drawn_) {
    drawn_ = static_cast<std::uint8_t>(pattern);
    Paint(c);
  }
  TBTFront::DrawStatus(c);
}
