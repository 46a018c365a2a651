#pragma once
// Drawing shared by the framework's widgets, on the platform canvas.
#include <functional>

class Canvas;
class QWidget;
class TFP_Element;
class TDesign;

// Runs a paint routine on a canvas bound to the widget (inside its paintEvent).
void PaintWidget(QWidget& w, const std::function<void(Canvas&)>& paint);
void PaintElementBase(TFP_Element& e, Canvas& c);
void PaintFocusMark(Canvas& c);
void PaintDesignGrid(TDesign& d, Canvas& c);
