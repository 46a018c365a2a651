/*
 * Draws the button icons as 16 x 16 pixmaps. Each public function passes its drawing steps to
 * Make, which supplies a transparent pixmap and a painter with a black one-pixel pen, and wraps
 * the result in a new QIcon.
 */
#include "panel/instruments/InstrumentGlyphs.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace glyphs {
namespace {

QIcon Make(const std::function<void(QPainter&)>& draw) {
  QPixmap pm(16, 16);
  // A new QPixmap has undefined content, so it must be filled before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  draw(p);
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pm);
}

}  // namespace

QIcon RisingEdge() {
  return Make([](QPainter& p) { p.drawPolyline(QPolygon({QPoint(1, 13), QPoint(7, 13), QPoint(7, 2), QPoint(14, 2)})); });
}

QIcon FallingEdge() {
  return Make([](QPainter& p) { p.drawPolyline(QPolygon({QPoint(1, 2), QPoint(7, 2), QPoint(7, 13), QPoint(14, 13)})); });
}

QIcon ToolsHide() {
  return Make([](QPainter& p) {
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(11, 8), QPoint(5, 13)}));
  });
}

QIcon ToolsShow() {
  return Make([](QPainter& p) {
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(11, 3), QPoint(5, 8), QPoint(11, 13)}));
  });
}

QIcon Printer() {
  return Make([](QPainter& p) {
    p.setBrush(Qt::white);
    // Later shapes cover earlier ones: paper, then body, then the printed sheet in front.
    p.drawRect(4, 1, 8, 5);
    p.setBrush(Qt::lightGray);
    p.drawRect(1, 6, 14, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);
  });
}

QIcon Start() {
  return Make([](QPainter& p) {
    p.setBrush(QColor(0, 160, 0));
    p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
  });
}

QIcon Threshold() {
  return Make([](QPainter& p) {
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.drawLine(0, 8, 15, 8);
    // Back to solid black, or the letter would come out red.
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRect(0, 0, 16, 9), Qt::AlignCenter, "V");
  });
}

}  // namespace glyphs
