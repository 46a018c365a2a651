#pragma once
// The small button pictures of the oscilloscope and the logic analyser, drawn in code.
#include <QIcon>

namespace glyphs {
QIcon RisingEdge();
QIcon FallingEdge();
QIcon ToolsHide();  // the tools are shown: the arrow points right, where they go
QIcon ToolsShow();
QIcon Printer();
QIcon Start();
QIcon Threshold();
}  // namespace glyphs
