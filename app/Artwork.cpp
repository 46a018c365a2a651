/*
 * Paints the program's pictures in code with QPainter, so that icons, one cursor and the title
 * picture need no image files. ToolIcon chooses its drawing steps by name and shares the helpers
 * for a blank canvas, a sheet of paper and a lens. TitlePicture first tries a bitmap in the given
 * folder and draws its own picture when that gives nothing. It reads LanguageIndex when called, so
 * a picture made earlier keeps the motto of the language set at that time.
 */
#include "app/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

namespace {

// A new QPixmap holds undefined pixels. The transparent fill keeps them from showing around the
// drawn shape.
QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// Leaves its grey pen and white brush set on the painter, and callers build on that: SLIST rules
// its lines with this pen. Callers pass coordinates ending in .5 so that the 1 wide outline covers
// whole pixels and stays sharp under antialiasing.
void Page(QPainter& p, QRectF r) {
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

// The sign is searched for known characters, and each one found adds its mark inside the lens. An
// empty string matches none and leaves the lens empty, as ZOOM uses it.
void Magnifier(QPainter& p, const char* sign) {
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(QRectF(2, 2, 11, 11));
  p.setPen(QPen(QColor(120, 80, 20), 3));
  p.drawLine(QPointF(12, 12), QPointF(17, 17));
  p.setPen(QPen(QColor(20, 20, 120), 1.5));
  // This bar serves both signs: "-" stops here, while "+" also gets the upright stroke from the
  // next test.
  if (std::strchr(sign, '-') || std::strchr(sign, '+')) p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
  if (std::strchr(sign, '+')) p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
  if (std::strchr(sign, 'o')) p.drawRect(QRectF(5, 5, 5, 5));
  if (std::strchr(sign, 'a')) p.drawRect(QRectF(4, 4, 7, 7));
  if (std::strchr(sign, 'm')) p.fillRect(QRectF(5, 5, 5, 5), QColor(200, 40, 40));
}

}  // namespace

// Names are matched exactly, including case. An unknown name passes every branch and gives a fully
// transparent icon, not a null one. The name must not be null, since a std::string is built from
// it.
QIcon ToolIcon(const char* name) {
  QPixmap pm = Blank(18, 18);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const std::string n = name;
  if (n == "NEU") {
    Page(p, {3.5, 1.5, 11, 15});
  } else if (n == "OPEN") {
    p.setPen(QColor(120, 90, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(1.5, 5.5, 15, 10));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
  } else if (n == "SAVE") {
    p.setPen(QColor(20, 20, 80));
    p.setBrush(QColor(60, 80, 160));
    p.drawRect(QRectF(2.5, 2.5, 13, 13));
    p.fillRect(QRectF(5, 3, 8, 5), Qt::white);
  } else if (n == "PRINT") {
    Page(p, {5.5, 1.5, 7, 6});
    p.setBrush(QColor(150, 150, 150));
    // Painted between the two sheets: the body meets the lower edge of the upper one, and the
    // lower sheet then covers the body from y 11.5 down.
    p.drawRect(QRectF(1.5, 7.5, 15, 6));
    Page(p, {5.5, 11.5, 7, 5});
  } else if (n == "CUT") {
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.drawLine(QPointF(5, 2), QPointF(12, 12));
    p.drawLine(QPointF(13, 2), QPointF(6, 12));
    p.drawEllipse(QRectF(2, 11, 5, 5));
    p.drawEllipse(QRectF(11, 11, 5, 5));
  } else if (n == "COPY" || n == "DUPLIZ") {
    Page(p, {1.5, 1.5, 9, 11});
    Page(p, {7.5, 5.5, 9, 11});
    // Centred on the front sheet at (12, 11); this square is all that tells the two pictures
    // apart.
    if (n == "DUPLIZ") p.fillRect(QRectF(10, 9, 4, 4), QColor(40, 140, 40));
  } else if (n == "PASTE") {
    p.setPen(QColor(90, 60, 20));
    p.setBrush(QColor(200, 160, 90));
    p.drawRect(QRectF(2.5, 2.5, 12, 14));
    Page(p, {7.5, 6.5, 8, 10});
  } else if (n == "DELETE") {
    p.setPen(QPen(QColor(200, 20, 20), 3));
    p.drawLine(QPointF(4, 4), QPointF(14, 14));
    p.drawLine(QPointF(14, 4), QPointF(4, 14));
  } else if (n == "TEXT") {
    QFont f("Liberation Serif", 13, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, "A");
  } else if (n == "RASTER") {
    p.setPen(QColor(60, 60, 60));
    // Both loops run over 3, 7, 11 and 15, which gives 16 dots.
    for (int y = 3; y < 18; y += 4)
      for (int x = 3; x < 18; x += 4) p.drawPoint(x, y);
  } else if (n == "SLIST") {
    Page(p, {3.5, 1.5, 11, 15});
    for (int y = 5; y < 15; y += 3) p.drawLine(6, y, 12, y);
  } else if (n == "ZOOMPLUS") {
    Magnifier(p, "+");
  } else if (n == "ZOOMMINUS") {
    Magnifier(p, "-");
  } else if (n == "ZOOMALL") {
    Magnifier(p, "a");
  } else if (n == "ZOOMOBJECTS") {
    Magnifier(p, "o");
  } else if (n == "ZOOMMARKED") {
    Magnifier(p, "m");
  } else if (n == "COMPILE") {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(230, 200, 60));
    p.drawRect(QRectF(2.5, 6.5, 13, 9));
    p.drawLine(5, 3, 13, 3);
  } else if (n == "CONFIGURE" || n == "CONFIGUREHW") {
    p.setPen(QPen(n == "CONFIGURE" ? QColor(40, 90, 160) : QColor(160, 90, 40), 2));
    p.drawEllipse(QRectF(4, 4, 10, 10));
    for (int a = 0; a < 8; ++a) {
      // The origin moves to the ring's centre, so each tooth runs from the rim at radius 5 out to
      // 8. Without save and restore, the shifts and turns of the eight rounds would add up.
      p.save();
      p.translate(9, 9);
      p.rotate(a * 45);
      p.drawLine(0, 5, 0, 8);
      p.restore();
    }
  } else if (n == "FPL") {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(1.5, 3.5, 15, 11));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(4, 7, 4, 4));
    p.setBrush(QColor(30, 180, 30));
    p.drawEllipse(QRectF(10, 7, 4, 4));
  } else if (n == "START") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 160, 40));
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(16, 9), QPointF(4, 16)}));
  } else if (n == "STOP") {
    p.fillRect(QRectF(3, 3, 12, 12), QColor(200, 30, 30));
  } else if (n == "HILO") {
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(1, 12, 6, 12);
    p.drawLine(6, 12, 6, 5);
    p.drawLine(6, 5, 12, 5);
    p.drawLine(12, 5, 12, 12);
    p.drawLine(12, 12, 17, 12);
  } else if (n == "STATUS") {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(4.5, 2.5, 9, 13));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QRectF(7, 6, 4, 4));
  } else if (n == "STANDARD") {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(4, 1), QPointF(4, 15), QPointF(8, 11), QPointF(11, 17), QPointF(13, 16),
                             QPointF(10, 10), QPointF(15, 10)}));
  } else if (n == "LINE") {
    p.setPen(QPen(QColor(20, 20, 140), 2));
    p.drawLine(2, 4, 10, 4);
    p.drawLine(10, 4, 10, 14);
    p.drawLine(10, 14, 16, 14);
  } else if (n == "ZOOM") {
    Magnifier(p, "");
  } else if (n == "HINT") {
    p.setPen(QColor(100, 100, 40));
    p.setBrush(QColor(255, 255, 200));
    p.drawRect(QRectF(1.5, 3.5, 15, 9));
    p.drawLine(4, 12, 4, 16);
  }
  // The icon is built before the painter's destructor would run, so painting is ended by hand
  // first.
  p.end();
  return QIcon(pm);
}

// Only number 1 has a drawn picture; the others map to Qt's standard shapes, and several numbers
// share one.
QCursor ScreenCursor(int number) {
  switch (number) {
    case 1: {
      QPixmap pm = Blank(24, 24);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      // The lens is drawn twice: the 2 wide black stroke over the 4 wide white one leaves a white
      // edge of 1 on each side, which keeps it visible on dark ground.
      p.setPen(QPen(Qt::white, 4));
      p.drawEllipse(QRectF(2, 2, 13, 13));
      p.drawLine(QPointF(14, 14), QPointF(21, 21));
      p.setPen(QPen(Qt::black, 2));
      p.drawEllipse(QRectF(2, 2, 13, 13));
      p.drawLine(QPointF(14, 14), QPointF(21, 21));
      p.end();
      // The hot spot lies in the middle of the lens, whose centre is at 8.5, not at the tip of the
      // handle.
      return QCursor(pm, 8, 8);
    }
    case 2: return QCursor(Qt::PointingHandCursor);
    case 3: return QCursor(Qt::CrossCursor);
    case 4: return QCursor(Qt::OpenHandCursor);
    case 14: return QCursor(Qt::CrossCursor);
    case 15: return QCursor(Qt::IBeamCursor);
    case 16: return QCursor(Qt::PointingHandCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

QPixmap TitlePicture(const std::string& programFolder) {
  if (auto f = files::FindNoCase(programFolder, "TITEL.BMP")) {
    QPixmap own;
    // Scaling ignores the aspect ratio, so a picture of other proportions is stretched. One that
    // fails to load falls through to the drawing below.
    if (own.load(PathQ(*f))) return own.scaled(260, 140);
  }
  // No picture of the installation: the program draws its own.
  QPixmap pm(260, 140);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 140);
  g.setColorAt(0, QColor(30, 60, 120));
  g.setColorAt(1, QColor(120, 170, 220));
  // The gradient covers every pixel, so this pixmap needs no transparent fill beforehand.
  p.fillRect(pm.rect(), g);
  // A row of LEDs and a wire under the name.
  p.setPen(QPen(QColor(240, 240, 240), 2));
  p.drawLine(20, 110, 240, 110);
  const QColor leds[] = {QColor(240, 40, 40), QColor(250, 200, 40), QColor(60, 220, 60), QColor(60, 160, 250)};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(leds[i]);
    p.setPen(QPen(Qt::black, 1));
    // The left edges fall at 50, 95, 140 and 185. Each circle spans y 100 to 120, centred on the
    // wire at 110, and hides the piece of wire behind it.
    p.drawEllipse(QRectF(50 + i * 45, 100, 20, 20));
  }
  QFont f("Liberation Sans", 26, QFont::Bold);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 20, 260, 45), Qt::AlignCenter, "Kelvanto 4.0");
  p.setFont(QFont("Liberation Sans", 10));
  static const char* const motto[3] = {"Messen - Steuern - Regeln", "Measure - Control - Automate",
                                       "Mesurer - Commander - Réguler"};
  // The mottos stand in the order of LanguageIndex: 0 German, 1 English, 2 French. An index above
  // 2 falls back to German.
  p.drawText(QRect(0, 62, 260, 24), Qt::AlignCenter, QString::fromUtf8(motto[LanguageIndex <= 2 ? LanguageIndex : 0]));
  p.end();
  return pm;
}
