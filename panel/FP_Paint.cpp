#include "panel/FP_Paint.h"

void PaintWidget(QWidget&, const std::function<void(Canvas&)>&) {}
void PaintElementBase(TFP_Element&, Canvas&) {}
void PaintFocusMark(Canvas&) {}
void PaintDesignGrid(TDesign&, Canvas&) {}
void PaintSizerFrame(TSizer&) {}
