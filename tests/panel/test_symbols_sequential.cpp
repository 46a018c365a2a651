// Symbols of the clocks, timing elements, counters and registers drawn through the Qt canvas,
// one board unit to one pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "components/digital/Timing.h"
#include "core/Registry.h"
#include "platform/qt/QtCanvas.h"

namespace {

constexpr int kOrgX = 150, kOrgY = 200;  // board point drawn at pixel (0, 0)

TColor Px(const QImage& img, int x, int y) {
  QRgb p = img.pixel(x - kOrgX, y - kOrgY);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

int Count(const QImage& img, const TRect& r, TColor c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += Px(img, x, y) == c;
  return n;
}

QImage Render(TBauteil& obj) {
  QImage img(520, 1200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QtCanvas c(&img);
  c.SetWindowOrg(kOrgX, kOrgY);
  obj.Paint(c);
  return img;
}

template <class T>
std::unique_ptr<T> New(const char* cls) {
  return std::unique_ptr<T>(dynamic_cast<T*>(CreateBauteil(cls).release()));
}

int Cx(const TIOBauteil& b) { return (b.Body.Left + b.Body.Right) / 2; }
int Cy(const TIOBauteil& b) { return (b.Body.Top + b.Body.Bottom) / 2; }

TEST(SequentialSymbols, ClockSquareWave) {
  for (const char* cls : {"TBTTaktgeber", "TBTHiTakt", "TBTVCO", "TBTTaktgeber_ES"}) {
    auto g = New<TIOBauteil>(cls);
    QImage img = Render(*g);
    int cx = Cx(*g), t = g->Body.Top + 20, b = g->Body.Top + 40;
    // Tops, bottoms and the edges between them, in black.
    for (auto [x, y] : {std::pair{cx - 23, t}, {cx - 15, b}, {cx - 5, t}, {cx + 5, b}, {cx + 15, t}, {cx + 23, b},
                        {cx - 20, (t + b) / 2}, {cx, (t + b) / 2}, {cx + 20, (t + b) / 2}}) {
      EXPECT_EQ(Px(img, x, y), clBlack) << cls << " at " << x - cx << "," << y - g->Body.Top;
    }
    // No line where the wave is at the other level.
    EXPECT_NE(Px(img, cx - 15, t), clBlack) << cls;
    EXPECT_NE(Px(img, cx - 5, b), clBlack) << cls;
    g->Selected = true;
    EXPECT_EQ(Px(Render(*g), cx - 15, b), clRed) << cls;
  }
}

TEST(SequentialSymbols, GroundBars) {
  auto m = New<TIOBauteil>("TBTMasse");
  QImage img = Render(*m);
  int cx = Cx(*m), cy = Cy(*m);
  EXPECT_EQ(Count(img, {cx - 3, cy - 24, cx + 3, cy + 6}, clBlack), 6 * 30);
  EXPECT_EQ(Count(img, {cx - 25, cy + 6, cx + 25, cy + 22}, clBlack), 50 * 16);
  EXPECT_NE(Px(img, cx - 5, cy - 10), clBlack);  // the post is narrow
}

TEST(SequentialSymbols, MonoflopPulseAndEdgeWedgeOnTheInputSide) {
  auto m = New<TIOBauteil>("TBTMonoFlop");
  QImage img = Render(*m);
  int cx = Cx(*m), t = m->Body.Top, y = m->Input(0).Y;
  EXPECT_EQ(Px(img, cx, t + 24), clBlack);        // pulse top
  EXPECT_EQ(Px(img, cx - 12, t + 40), clBlack);   // its base
  EXPECT_EQ(Px(img, m->Body.Left + 8, y - 6), clBlack);  // the wedge's upper flank
  EXPECT_EQ(Px(img, m->Body.Left + 15, y), clBlack);     // its tip
  m->SetMirrored(true);
  QImage mir = Render(*m);
  y = m->Input(0).Y;
  EXPECT_EQ(Px(mir, m->Body.Right - 15, y), clBlack);
  EXPECT_NE(Px(mir, m->Body.Left + 15, y), clBlack);
}

TEST(SequentialSymbols, CounterClockWedgeAndSymbolText) {
  auto c = New<TBTCounterBase>("TBTCNT8");
  QImage img = Render(*c);
  int y = c->Input(0).Y;
  EXPECT_EQ(Px(img, c->Body.Left + 19, y), clBlack);  // the clock wedge's tip
  TRect mid{Cx(*c) - 20, c->Body.Top + 40, Cx(*c) + 20, c->Body.Bottom - 40};
  EXPECT_GT(Count(img, mid, clBlack), 50);  // the text "Zähler (8)" reading upwards
  c->Selected = true;
  QImage sel = Render(*c);
  EXPECT_GT(Count(sel, mid, clRed), 50);
  EXPECT_EQ(Count(sel, mid, clBlack), 0);
}

}  // namespace
