#pragma once
// What the analog components share: the options dialog of one number, the hint line of a
// setting, the symbol's number text and the colour of their marks.
#include <string>

#include "core/GrundBT.h"

class Canvas;

namespace analog {

// One text row bound to a value; the value is taken back from the text whatever the dialog's
// result (Cancel leaves the text as shown, so only rounding to 8 digits can change).
int EditValueDialog(TIOBauteil& b, const std::string& rowName, Value& v);

// The base hint text, a line break, "= " and the value.
std::string ValueHint(const TGrundBT& b, Value v);

// The number with 3 significant digits in the general format, the locale's decimal separator.
std::string Short(Value v);

// Red while selected, else black.
std::int32_t Colour(const TIOBauteil& b);

// The centre of the body rectangle.
inline int Mx(const TIOBauteil& b) { return b.Body.Left + (b.Body.Right - b.Body.Left) / 2; }
inline int My(const TIOBauteil& b) { return b.Body.Top + (b.Body.Bottom - b.Body.Top) / 2; }

// "ARIAL" text of the given height on a clear background, centred horizontally on x; its top at
// y, or centred on y too when middle is set.
void CentredText(Canvas& c, const TIOBauteil& b, int x, int y, int height, const std::string& text,
                 bool middle = false);

// Limits v to +-limit.
inline Value Clamp(Value v, Value limit) {
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
  return v;
}

}  // namespace analog
