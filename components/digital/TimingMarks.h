#pragma once
// Marks that the timing components draw on their symbols, pen width 2 in the symbol colour (red
// while selected).
#include <initializer_list>

#include "core/Iobt.h"
#include "platform/Graphics.h"

class Canvas;

namespace digital {
void PrepareMarkPen(Canvas& c, const TIOBauteil& b);
// One line through the points.
void DrawMarkLine(Canvas& c, const TIOBauteil& b, std::initializer_list<TPoint> pts);
// The wedge of the edge-triggered input 0, on the body edge of the input side.
void DrawEdgeWedge(Canvas& c, const TIOBauteil& b);
}  // namespace digital
