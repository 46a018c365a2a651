#include <span>

#include "components/digital/DigitalCommon.h"
#include "components/digital/Timing.h"
#include "components/digital/TimingMarks.h"
#include "platform/Canvas.h"

namespace digital {

void PrepareMarkPen(Canvas& c, const TIOBauteil& b) {
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(MarkColor(b, clBlack));
}

void DrawMarkLine(Canvas& c, const TIOBauteil& b, std::initializer_list<TPoint> pts) {
  PrepareMarkPen(c, b);
  c.Polyline(pts);
}

// The edge wedge of the trigger input, narrower than the clock wedge of the flip-flops.
void DrawEdgeWedge(Canvas& c, const TIOBauteil& b) {
  int y = b.Input(0).Y;
  int e = b.Mirrored() ? b.Body.Right : b.Body.Left;
  int d = b.Mirrored() ? -16 : 16;
  DrawMarkLine(c, b, {{e, y - 12}, {e + d, y}, {e, y + 12}});
}

}  // namespace digital
