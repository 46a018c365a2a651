// Component symbols, wires, labels and macros drawn into an image through the Qt canvas, one
// board unit to one pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <deque>
#include <memory>

#include "components/digital/FlipFlops.h"
#include "components/digital/Gates.h"
#include "components/digital/Mux.h"
#include "core/BT_Makro.h"
#include "core/Gradient.h"
#include "core/GrundBT.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "platform/qt/QtCanvas.h"

namespace {

// A component that writes a given symbol text in blue.
class TTextBlock : public TGrundBT {
  KEL_CLASS(TTextBlock)

 public:
  explicit TTextBlock(int pins) {
    SetInputCount(pins);
    SetOutputCount(1);
  }
  void Paint(Canvas& c) override {
    TGrundBT::Paint(c);
    DrawSymbolText(c, Text, clBlue);
  }
  std::string Text;
};

constexpr int kOrgX = 150, kOrgY = 200;  // board point drawn at pixel (0, 0)

TColor Px(const QImage& img, int x, int y) {
  QRgb p = img.pixel(x - kOrgX, y - kOrgY);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}
// Pixels of colour c inside a board rectangle.
int Count(const QImage& img, const TRect& r, TColor c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += Px(img, x, y) == c;
  return n;
}
// Board rectangle of the pixels that differ between two images.
TRect Diff(const QImage& a, const QImage& b) {
  TRect r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        r.Left = std::min(r.Left, x + kOrgX);
        r.Top = std::min(r.Top, y + kOrgY);
        r.Right = std::max(r.Right, x + kOrgX + 1);
        r.Bottom = std::max(r.Bottom, y + kOrgY + 1);
      }
  return r.IsEmpty() ? TRect{} : r;
}

QImage Render(TBauteil& obj, int w = 420, int h = 420) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QtCanvas c(&img);
  c.SetWindowOrg(kOrgX, kOrgY);
  obj.Paint(c);
  return img;
}

// Text width in the pin name font.
int NameWidth(const std::string& s) {
  QImage img(10, 10, QImage::Format_RGB32);
  QtCanvas c(&img);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(26);
  c.Font.SetStyle(fsItalic);
  return c.TextWidth(s);
}

class Symbols : public ::testing::Test {
 protected:
  void TearDown() override { GradientSwitch = true; }
  std::deque<TBauteilPin> sources;
  void Drive(TIOBauteil& b, int input, bool high) {
    sources.emplace_back();
    sources.back().Val = high ? 5.0L : 0.0L;
    b.Input(input).Source = &sources.back();
  }
};

TEST_F(Symbols, BarOverActiveLowNameKeepsItsRightEnd) {
  TBTDFFF ff;  // input 3 is "/R", on the left side
  QImage withBar = Render(ff);
  ff.Input(3).SetName("R");
  QImage plain = Render(ff);
  // The only difference is the bar: a band of pen width 2 over the letter, at the name's
  // top - 1, from 3 units right of the letter's start to 1 unit before its end.
  const TBauteilPin& p = ff.Input(3);
  int y = p.Y - 26, x = ff.Body.Left - NameWidth("R") - 6;
  TRect d = Diff(withBar, plain);
  EXPECT_LE(d.Height(), 3);
  EXPECT_GE(d.Top, y - 3);
  EXPECT_LE(d.Bottom, y + 1);
  EXPECT_NEAR(d.Left, x + 3, 1);
  EXPECT_NEAR(d.Right, x + NameWidth("R") - 1, 2);
  EXPECT_GT(Count(withBar, d, clSilver), d.Width());  // the unconnected pin's name colour
}

TEST_F(Symbols, EdgeMarkBesideTheNameOnTheBodySide) {
  TBTDFFF ff;  // input 2 is "|C1"
  ff.Input(2).Connected = true;
  QImage marked = Render(ff);
  ff.Input(2).SetName("C1");
  QImage plain = Render(ff);
  const TBauteilPin& p = ff.Input(2);
  int y = p.Y - 26, x0 = ff.Body.Left - NameWidth("|C1") - 6;
  int ax = x0 + NameWidth("/") + NameWidth("C1") - 7;
  int h = 30 - 16;  // text height of the name font, less 16
  {
    QImage img(10, 10, QImage::Format_RGB32);
    QtCanvas c(&img);
    c.Font.SetName("ARIAL");
    c.Font.SetHeight(26);
    h = c.TextHeight("|C1") - 16;
  }
  // The arrow's shaft in the name colour (maroon: connected), between the name and the body.
  int shaft = 0;
  for (int yy = y + 8; yy < y + h + 6; ++yy) shaft += Count(marked, {ax + 2, yy, ax + 5, yy + 1}, clMaroon) > 0;
  EXPECT_GE(shaft, h - 3);
  EXPECT_GE(Count(marked, {ax - 1, y + h + 5, ax + 8, y + h + 9}, clMaroon), 8);  // the head
  // The name itself moved away from the body: its ink ends about 12 units further left.
  auto inkRight = [&](const QImage& img, int stop) {
    int r = 0;
    for (int yy = y; yy < y + 26; ++yy)
      for (int xx = ff.Body.Left - 80; xx < stop; ++xx)
        if (Px(img, xx, yy) == clMaroon) r = std::max(r, xx);
    return r;
  };
  EXPECT_LE(inkRight(marked, ax - 1), ff.Body.Left - 16);
  EXPECT_GE(inkRight(plain, ff.Body.Left), ff.Body.Left - 10);
}

TEST_F(Symbols, ConnectedAndUnconnectedPins) {
  TBTAnd g;
  g.Input(0).Connected = true;
  QImage img = Render(g);
  const TBauteilPin& on = g.Input(0);
  const TBauteilPin& off = g.Input(1);
  EXPECT_EQ(Px(img, on.X + 20, on.Y), clBlack);
  EXPECT_EQ(Px(img, off.X + 20, off.Y), clSilver);
  EXPECT_EQ(Px(img, g.Output(0).X - 20, g.Output(0).Y), clSilver);
  // Names: maroon once connected, light grey before.
  TBTDFFZ latch;
  latch.Input(0).Connected = true;
  QImage l = Render(latch);
  auto nameBox = [&](const TBauteilPin& p) {
    return TRect{latch.Body.Left - 60, p.Y - 26, latch.Body.Left, p.Y};
  };
  EXPECT_GT(Count(l, nameBox(latch.Input(0)), clMaroon), 10);
  EXPECT_EQ(Count(l, nameBox(latch.Input(1)), clMaroon), 0);
  EXPECT_GT(Count(l, nameBox(latch.Input(1)), clSilver), 10);
}

TEST_F(Symbols, SelectedComponentIsRed) {
  TBTMUX2 m;
  for (TBauteilPin& p : m.Inputs()) p.Connected = true;
  m.Selected = true;
  QImage img = Render(m);
  EXPECT_EQ(Px(img, m.Input(0).X + 20, m.Input(0).Y), clRed);          // pin
  EXPECT_EQ(Px(img, m.Body.Left, (m.Body.Top + m.Body.Bottom) / 2), clRed);  // outline
  EXPECT_GT(Count(img, {m.Body.Left - 60, m.Input(0).Y - 26, m.Body.Left, m.Input(0).Y}, clRed), 10);  // name
  EXPECT_GT(Count(img, m.Body.Inflated(-6), clRed), 30);  // symbol text and shown name
  m.Selected = false;
  QImage plain = Render(m);
  EXPECT_EQ(Count(plain, m.Body.Inflated(60), clRed), 0);
  EXPECT_EQ(Px(plain, m.Body.Left, (m.Body.Top + m.Body.Bottom) / 2), clGray);
}

TEST_F(Symbols, SymbolTextShrinksOrIsLeftOut) {
  TTextBlock small(2);  // body height 120: 45 units for the text
  small.Text = "Mux";
  QImage fits = Render(small);
  int blue = Count(fits, small.Body, clBlue);
  EXPECT_GT(blue, 20);
  small.Text = "Ein viel zu langer Symboltext";
  QImage tooLong = Render(small);
  EXPECT_EQ(Count(tooLong, small.Body.Inflated(100), clBlue), 0);
  // On a taller body the same text fits, written upwards.
  TTextBlock tall(16);
  tall.Text = "Ein viel zu langer Symboltext";
  QImage up = Render(tall, 420, 900);
  TRect ink{1 << 20, 1 << 20, -1, -1};
  for (int y = tall.Body.Top; y < tall.Body.Bottom; ++y)
    for (int x = tall.Body.Left; x < tall.Body.Right; ++x)
      if (Px(up, x, y) == clBlue) {
        ink.Left = std::min(ink.Left, x);
        ink.Right = std::max(ink.Right, x + 1);
        ink.Top = std::min(ink.Top, y);
        ink.Bottom = std::max(ink.Bottom, y + 1);
      }
  EXPECT_GT(ink.Height(), 3 * ink.Width());
  int cx = (tall.Body.Left + tall.Body.Right) / 2, cy = (tall.Body.Top + tall.Body.Bottom) / 2;
  EXPECT_NEAR((ink.Left + ink.Right) / 2, cx, 6);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2, cy - 10, 8);
}

TEST_F(Symbols, LivePinLevelsShowHighPinsRed) {
  TPlatine board;
  auto& g = static_cast<TBTAnd&>(board.AddBauteil(std::make_unique<TBTAnd>()));
  board.SelectAll(false);
  g.SetInputCount(3);
  g.LineDisplay = true;
  Drive(g, 0, true);
  Drive(g, 1, false);  // input 2 open
  g.Output(0).Val = 5;
  QImage stopped = Render(g);
  EXPECT_EQ(Px(stopped, g.Input(0).X + 20, g.Input(0).Y), clBlack);  // no run: inputs not high
  EXPECT_EQ(Px(stopped, g.Output(0).X - 20, g.Output(0).Y), clRed);
  board.RunMode = true;
  QImage running = Render(g);
  EXPECT_EQ(Px(running, g.Input(0).X + 20, g.Input(0).Y), clRed);
  EXPECT_EQ(Px(running, g.Input(1).X + 20, g.Input(1).Y), clBlack);
  EXPECT_EQ(Px(running, g.Input(2).X + 20, g.Input(2).Y), clRed);  // an open input shows high
  g.Output(0).Val = 0;
  EXPECT_EQ(Px(Render(g), g.Output(0).X - 20, g.Output(0).Y), clBlack);

  // Status markers: green triangles at the body edge for high pins during a run.
  g.LineDisplay = false;
  g.StatusDisplay = true;
  QImage status = Render(g);
  EXPECT_EQ(Px(status, g.Body.Left - 2, g.Input(0).Y), clLime);
  EXPECT_EQ(Px(status, g.Body.Left - 2, g.Input(1).Y), clSilver);
  EXPECT_EQ(Px(status, g.Body.Right - 2, g.Output(0).Y), clSilver);
  board.RunMode = false;
  EXPECT_EQ(Px(Render(g), g.Body.Left - 2, g.Input(0).Y), clSilver);
  board.SelectAll(false);
}

TEST_F(Symbols, MacroPinWithoutSourceShowsLow) {
  TPlatine board;
  auto& pin = static_cast<TBTPin&>(board.AddBauteil(std::make_unique<TBTPin>()));
  pin.SetPinName("IN");
  board.RunMode = true;
  pin.LineDisplay = true;
  QImage img = Render(pin);
  EXPECT_EQ(Px(img, pin.Input(0).X + 20, pin.Input(0).Y), clBlack);
  sources.emplace_back();
  sources.back().Val = 5;
  pin.ShownSource = &sources.back();
  EXPECT_EQ(Px(Render(pin), pin.Input(0).X + 20, pin.Input(0).Y), clRed);
  // The pin name in the body's upper half.
  int cy = (pin.Body.Top + pin.Body.Bottom) / 2;
  EXPECT_GT(Count(img, {pin.Body.Left, cy - 24, pin.Body.Right, cy}, clBlack), 20);
}

TEST_F(Symbols, BodyGradientAndBlackAndWhitePrint) {
  TBTInverter inv;
  QImage img = Render(inv);
  int y = inv.Body.Top + 10;
  TColor left = Px(img, inv.Body.Left + 3, y), right = Px(img, inv.Body.Right - 3, y);
  EXPECT_NEAR(GetRValue(left), 0xFA, 2);
  EXPECT_NEAR(GetRValue(right), 0xE0, 3);
  inv.Input(0).Inverted = true;
  GradientSwitch = false;
  inv.PrintMode = true;
  QImage print = Render(inv);
  EXPECT_EQ(Px(print, inv.Body.Right - 3, y), 0xFAFAFA);
  EXPECT_EQ(Px(print, inv.Input(0).X + 15, inv.Input(0).Y), clBlack);  // unconnected, still black
  // The inversion circle on the body edge: white inside, red ring.
  EXPECT_EQ(Px(print, inv.Body.Left - 4, inv.Input(0).Y - 4), clWhite);
  EXPECT_EQ(Px(print, inv.Body.Left, inv.Input(0).Y - 10), clRed);
}

TEST_F(Symbols, GateMarksAndNegationStroke) {
  TBTNand nand;
  TBTAnd andGate;
  QImage n = Render(nand), a = Render(andGate);
  int cy = (nand.Body.Top + nand.Body.Bottom) / 2;
  // The stroke from (right + 16, cy) to (right, cy - 16).
  EXPECT_EQ(Px(n, nand.Body.Right + 8, cy - 8), clBlack);
  EXPECT_NE(Px(a, andGate.Body.Right + 8, cy - 8), clBlack);
  // The "&" in the middle of the body.
  EXPECT_GT(Count(a, {andGate.Body.Left + 20, cy - 30, andGate.Body.Right - 20, cy + 30}, clBlack), 50);
  nand.SetMirrored(true);
  QImage m = Render(nand);
  EXPECT_EQ(Px(m, nand.Body.Left - 8, cy - 8), clBlack);
}

TEST_F(Symbols, ClockWedgeOfMasterSlaveTypes) {
  TBTJKFF jk;
  QImage img = Render(jk);
  int y = jk.Input(2).Y;
  EXPECT_EQ(Px(img, jk.Body.Left + 10, y - 5), clBlack);
  EXPECT_NE(Px(img, jk.Body.Left + 10, y - 15), clBlack);
  jk.Selected = true;
  EXPECT_EQ(Px(Render(jk), jk.Body.Left + 10, y - 5), clRed);
}

TEST(Wires, ColourByLevelAndJunctionDots) {
  TSegment s({200, 300}, {400, 300});
  s.DotP1 = true;
  QImage img = Render(s);
  EXPECT_EQ(Px(img, 300, 300), clBlack);
  EXPECT_EQ(Px(img, 203, 304), clBlack);  // the dot
  EXPECT_NE(Px(img, 397, 304), clBlack);  // no dot at P2
  s.LineDisplay = true;
  s.ShownHigh = true;
  img = Render(s);
  EXPECT_EQ(Px(img, 300, 300), clRed);
  EXPECT_EQ(Px(img, 203, 304), clRed);
  s.ShownHigh = false;
  s.Selected = true;
  EXPECT_EQ(Px(Render(s), 300, 300), clRed);
  // A pin stub draws nothing.
  TBTInverter owner;
  TSegment stub({250, 300}, {250, 300});
  stub.PinOwner = &owner;
  QImage none = Render(stub);
  EXPECT_EQ(Diff(none, Render(*std::make_unique<TText>().get())), (TRect{})) << "stub and an empty label differ";
}

TEST(Labels, MeasuredAndRedWhenSelected) {
  TText t;
  t.X = 200;
  t.Y = 250;
  t.SetText("Pumpe");
  QImage img = Render(t);
  EXPECT_GT(t.Width, 30 + 40);
  EXPECT_GT(t.Height, 20);
  EXPECT_GT(Count(img, {210, 250, 200 + t.Width, 250 + t.Height}, clBlack), 20);
  t.Selected = true;
  QImage sel = Render(t);
  EXPECT_EQ(Px(sel, 202 + 20, 252), clRed);  // the frame's top edge
  EXPECT_EQ(Count(sel, {210, 256, 200 + t.Width - 4, 250 + t.Height - 4}, clBlack), 0);
}

TEST(Macros, NotchedBodyNamesAndMarkers) {
  TMakro m;
  m.SetPinCount(4);
  m.SetMakroName("ADD");
  m.Number = 1;
  QImage img = Render(m);
  int cx = (m.Body.Left + m.Body.Right) / 2;
  EXPECT_EQ(Px(img, cx, m.Body.Top + 6), clWhite);        // the notch
  EXPECT_EQ(Px(img, cx - 35, m.Body.Top + 6), clBlack);   // the body
  EXPECT_GT(Count(img, m.Body.Inflated(-10), clWhite), 20);  // the name, white on black
  // Pin state markers during a run: an input without a source shows high.
  TPlatine board;
  m.Board = &board;
  board.RunMode = true;
  QImage markers(420, 420, QImage::Format_RGB32);
  markers.fill(Qt::white);
  {
    QtCanvas c(&markers);
    c.SetWindowOrg(kOrgX, kOrgY);
    m.DrawPinMarkers(c);
  }
  EXPECT_EQ(Px(markers, m.Body.Left - 2, m.Input(0).Y), clLime);
  EXPECT_EQ(Px(markers, m.Body.Right - 2, m.Output(0).Y), clSilver);
  // The view's redraw of live displays reaches the macro's own drawing.
  QImage live(420, 420, QImage::Format_RGB32);
  live.fill(Qt::white);
  {
    QtCanvas c(&live);
    c.SetWindowOrg(kOrgX, kOrgY);
    DrawLiveStatus(c, m);
    DrawLivePinLevels(c, m);
  }
  EXPECT_EQ(Px(live, m.Body.Left - 4, m.Input(0).Y - 3), clLime);
  EXPECT_EQ(Px(live, m.Input(0).X + 20, m.Input(0).Y), clRed);  // no source: shown high
  m.Board = nullptr;
  m.SetMirrored(true);
  QImage mir = Render(m);
  EXPECT_EQ(Px(mir, cx, m.Body.Bottom - 7), clWhite);
  EXPECT_EQ(Px(mir, cx, m.Body.Top + 6), clBlack);
}

}  // namespace
