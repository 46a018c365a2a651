#include <cmath>
#include <span>

#include "components/digital/Clocks.h"
#include "components/digital/DigitalCommon.h"
#include "platform/Canvas.h"

namespace digital {

void PaintSquareWave(Canvas& c, const TIOBauteil& b) {
  int cx = (b.Body.Left + b.Body.Right) / 2, t = b.Body.Top + 20, bo = b.Body.Top + 40;
  const TPoint pts[] = {{cx - 25, t},  {cx - 20, t},  {cx - 20, bo}, {cx - 10, bo}, {cx - 10, t},  {cx, t},
                        {cx, bo},      {cx + 10, bo}, {cx + 10, t},  {cx + 20, t},  {cx + 20, bo}, {cx + 25, bo}};
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(MarkColor(b, clBlack));
  c.Polyline(std::span<const TPoint>(pts));
}

std::int64_t HalfPeriodTicks(long double f, std::int64_t counterFrequency) {
  long double t = std::nearbyint(1.0L / (2.0L * f) * static_cast<long double>(counterFrequency));
  // A counter slower than the clock would give no time at all: the wave would stand still.
  return t < 1.0L ? 1 : static_cast<std::int64_t>(t);
}

}  // namespace digital
