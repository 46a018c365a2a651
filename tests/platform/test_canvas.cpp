/*
 * Checks canvas drawing to the pixel: each drawing test paints into a small image, bitmap or
 * widget and then compares single pixels, colour counts or the bounds of the ink with worked-out
 * values. The fixture supplies the images and the pixel readers, and a QtCanvas does the painting.
 * Many tests put the canvas in an inner block, so that it is destroyed before the result is read.
 * Other tests cover the value side: fonts, text measuring, coordinate mapping, colours and saved
 * state. One test installs the bitmap canvas factory, which outlives a canvas, and has to reset it
 * at the end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/Ansi.h"
#include "platform/Canvas.h"
#include "platform/qt/QtCanvas.h"

namespace {

// Holds only static helpers and no data, so the tests share nothing through the fixture.
class CanvasTest : public ::testing::Test {
 protected:
  // The colour is passed on channel by channel, so the helper does not depend on how TColor and
  // QColor pack their bytes.
  static QImage Image(int w, int h, TColor bg = clWhite) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
    return img;
  }
  // Drops Qt's alpha byte and rebuilds a TColor, so that the result compares directly with
  // constants such as clRed.
  static TColor Px(const QImage& img, int x, int y) {
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  static int Count(const QImage& img, TColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += Px(img, x, y) == c;
    return n;
  }
  // Bounding box of the pixels that differ from bg; empty when none.
  static TRect Ink(const QImage& img, TColor bg = clWhite) {
    // Starts inside out, so the first differing pixel sets all four sides. Right and Bottom lie
    // one past the last ink pixel, like the rectangles given to the canvas.
    TRect r{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (Px(img, x, y) != bg) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    // Without any ink the rectangle is still inside out, for example {20, 20, 0, 0}; it is
    // replaced by a plain zero one.
    return r.IsEmpty() ? TRect{} : r;
  }
  // A background where every pixel differs from its neighbours, so that a wrong pen mode
  // cannot hide.
  static QImage Busy(int w, int h) {
    // The products are cut to one byte per channel. Pixel (0, 0) is (0, 0, 0), its right neighbour
    // (37, 5, 0) and the one below it (11, 71, 0).
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y) & 0xFF));
    return img;
  }
};

// The rectangle spans columns 2 to 11 and rows 3 to 9, so it is 10 by 7 pixels with its last
// outline pixel at (11, 9).
TEST_F(CanvasTest, RectangleOutlineExcludesRightAndBottomAndFillsInside) {
  QImage img = Image(20, 20);
  {
    QtCanvas c(&img);
    c.Brush.SetColor(clRed);
    c.Rectangle(2, 3, 12, 10);
  }
  EXPECT_EQ(Ink(img), Rect(2, 3, 12, 10));
  EXPECT_EQ(Px(img, 2, 3), clBlack);
  EXPECT_EQ(Px(img, 11, 9), clBlack);
  EXPECT_EQ(Px(img, 11, 5), clBlack);
  EXPECT_EQ(Px(img, 3, 4), clRed);
  EXPECT_EQ(Px(img, 10, 8), clRed);
  // The four sides count each corner twice, hence the minus 4: 30 outline pixels. With the 8 * 5 =
  // 40 inside they make up the full 10 * 7 = 70.
  EXPECT_EQ(Count(img, clBlack), 2 * (10 + 7) - 4);
  EXPECT_EQ(Count(img, clRed), 8 * 5);

  // Reversed corners draw the same rectangle.
  QImage rev = Image(20, 20);
  {
    QtCanvas c(&rev);
    c.Brush.SetColor(clRed);
    c.Rectangle(12, 10, 2, 3);
  }
  EXPECT_EQ(rev, img);
}

// With no outline the fill covers columns 2 to 10 and rows 3 to 8. It loses the right and bottom
// lines that the pen would have drawn, but keeps the left and top ones.
TEST_F(CanvasTest, RectangleWithClearPenFillsOnePixelLess) {
  QImage img = Image(20, 20);
  {
    QtCanvas c(&img);
    c.Pen.SetStyle(psClear);
    c.Brush.SetColor(clBlue);
    c.Rectangle(2, 3, 12, 10);
  }
  EXPECT_EQ(Ink(img), Rect(2, 3, 11, 9));
  EXPECT_EQ(Count(img, clBlue), 9 * 6);
}

TEST_F(CanvasTest, RectangleWithClearBrushLeavesInside) {
  QImage img = Image(20, 20, clYellow);
  {
    QtCanvas c(&img);
    c.Brush.SetStyle(bsClear);
    c.Rectangle(2, 2, 12, 12);
  }
  // The outline of a 10 by 10 square: 4 * 10 sides less the 4 corners counted twice.
  EXPECT_EQ(Count(img, clBlack), 36);
  EXPECT_EQ(Px(img, 6, 6), clYellow);
}

TEST_F(CanvasTest, WidePenIsCentredOnTheOutline) {
  QImage img = Image(30, 30);
  {
    QtCanvas c(&img);
    c.Pen.SetWidth(3);
    c.Brush.SetColor(clRed);
    c.Rectangle(5, 5, 20, 20);
  }
  // One pixel outside and one inside the thin outline's pixels.
  EXPECT_EQ(Ink(img), Rect(4, 4, 21, 21));
  // The thin outline would lie in row 5 and column 19. Three pixels wide, it covers rows 4 to 6
  // and columns 18 to 20, so the fill begins in row 7.
  EXPECT_EQ(Px(img, 12, 4), clBlack);
  EXPECT_EQ(Px(img, 12, 6), clBlack);
  EXPECT_EQ(Px(img, 12, 7), clRed);
  EXPECT_EQ(Px(img, 20, 12), clBlack);
}

// SetColor turns a clear brush solid but keeps a hatch. Code that wants a clear brush must
// therefore set the style after the colour, as the other tests here do.
TEST_F(CanvasTest, BrushGivenAColourIsNoLongerClear) {
  TBrush b;
  b.SetStyle(bsClear);
  b.SetColor(clWhite);
  EXPECT_EQ(b.Style(), bsSolid);
  b.SetStyle(bsCross);
  b.SetColor(clRed);
  EXPECT_EQ(b.Style(), bsCross);
}

TEST_F(CanvasTest, FillRectAndFrameRect) {
  QImage img = Image(20, 20);
  {
    QtCanvas c(&img);
    c.Brush.SetColor(clGreen);
    c.FillRect(Rect(1, 1, 6, 4));
    c.Brush.SetColor(clBlue);
    // The frame is one pixel wide and takes the brush colour, not the pen's: 2 * (10 + 7) - 4 = 30
    // blue pixels.
    c.FrameRect(Rect(8, 8, 18, 15));
    c.Brush.SetStyle(bsClear);
    c.FillRect(Rect(0, 10, 5, 20));  // a clear brush draws nothing
    // Setting a colour makes the clear brush solid again, so the zero red count below is due to
    // the inverted rectangle and not to the brush.
    c.Brush.SetColor(clRed);
    c.FillRect(Rect(10, 0, 5, 5));   // an inverted rectangle is empty
  }
  EXPECT_EQ(Count(img, clGreen), 15);
  // Had the clear brush painted its rectangle, the ink would start at column 0 and reach down to
  // row 20.
  EXPECT_EQ(Ink(img, clWhite), Rect(1, 1, 18, 15));
  EXPECT_EQ(Count(img, clBlue), 2 * (10 + 7) - 4);
  EXPECT_EQ(Px(img, 12, 12), clWhite);
  EXPECT_EQ(Px(img, 17, 14), clBlue);
  EXPECT_EQ(Count(img, clRed), 0);
}

TEST_F(CanvasTest, HatchBrushesLeaveTheirGapsAlone) {
  QImage img = Image(16, 8, clYellow);
  {
    QtCanvas c(&img);
    c.Brush.SetColor(clBlue);
    c.Brush.SetStyle(bsFDiagonal);
    c.FillRect(Rect(0, 0, 8, 8));
    c.Brush.SetStyle(bsBDiagonal);
    c.FillRect(Rect(8, 0, 16, 8));
  }
  // Eight-pixel patterns: "\" on the left, "/" on the right.
  EXPECT_EQ(Count(img, clBlue), 16);
  // Row i has its blue pixel at column i in the left tile and at 15 - i in the right one. These 16
  // pixels are all the blue that the count above allows.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Px(img, i, i), clBlue) << i;
    EXPECT_EQ(Px(img, 15 - i, i), clBlue) << i;
  }
}

// A line paints as many pixels as its longer axis has steps: from (8, 12) to (2, 0) that is max(6,
// 12) = 12. A line to its own start paints none.
TEST_F(CanvasTest, LineToLeavesOutItsEndPixel) {
  struct Case {
    TPoint from, to;
    int pixels;
  } cases[] = {
      {{2, 5}, {10, 5}, 8}, {{10, 5}, {2, 5}, 8}, {{4, 1}, {4, 9}, 8},
      {{0, 0}, {8, 4}, 8},  {{8, 12}, {2, 0}, 12}, {{3, 3}, {3, 3}, 0},
  };
  for (const auto& k : cases) {
    QImage img = Image(16, 16);
    QtCanvas c(&img);
    c.MoveTo(k.from.X, k.from.Y);
    c.LineTo(k.to.X, k.to.Y);
    // The position moves to the end point although that pixel stays unpainted, so a following
    // LineTo starts there and joins up without a gap.
    EXPECT_EQ(c.PenPos(), k.to);
    EXPECT_EQ(Count(img, clBlack), k.pixels) << k.from.X << "," << k.from.Y;
    // The zero-length case has to skip this, because its start pixel stays white too.
    if (k.pixels) {
      EXPECT_EQ(Px(img, k.from.X, k.from.Y), clBlack);
      EXPECT_EQ(Px(img, k.to.X, k.to.Y), clWhite);
    }
  }
}

TEST_F(CanvasTest, PolylineDrawsCornersButNotTheLastPoint) {
  QImage img = Image(10, 10);
  {
    QtCanvas c(&img);
    c.MoveTo(7, 7);
    c.Polyline({{1, 1}, {6, 1}, {6, 6}});
    // Polyline neither starts from the current position nor moves it.
    EXPECT_EQ(c.PenPos(), Point(7, 7));
  }
  EXPECT_EQ(Px(img, 6, 1), clBlack);
  EXPECT_EQ(Px(img, 6, 5), clBlack);
  EXPECT_EQ(Px(img, 6, 6), clWhite);
  // Five pixels from (1, 1) to (5, 1) and five from (6, 1) to (6, 5). The shared corner is painted
  // once, by the second segment.
  EXPECT_EQ(Count(img, clBlack), 10);
}

TEST_F(CanvasTest, StyledPenGapsTakeTheBrushUnlessItIsClear) {
  for (bool clear : {false, true}) {
    QImage img = Image(20, 3);
    QtCanvas c(&img);
    c.Pen.SetStyle(psDot);
    c.Brush.SetColor(clYellow);
    // Must come after SetColor, which would make the brush solid again.
    if (clear) c.Brush.SetStyle(bsClear);
    c.MoveTo(0, 1);
    c.LineTo(12, 1);
    // The dots are three pixels on and three off: columns 0 to 2 and 6 to 8 are black, 3 to 5 and
    // 9 to 11 are gaps.
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(Px(img, x, 1), (x / 3) % 2 == 0 ? clBlack : (clear ? clWhite : clYellow)) << x;
  }
}

// Each of these modes is its own inverse. Under xor a red value of 37 drawn with 200 becomes 237,
// and 237 drawn with 200 is 37 again. The order of the shapes does not matter, so overlapping ones
// cancel as well.
TEST_F(CanvasTest, CombiningPenModesRestoreWhenDrawnTwice) {
  struct Mode {
    TPenMode mode;
    const char* name;
  } modes[] = {{pmXor, "xor"}, {pmNotXor, "notxor"}, {pmNot, "not"}};
  const QImage original = Busy(60, 60);
  for (const auto& m : modes) {
    QImage img = original;
    // Makes a new canvas for each pass, so the second pass starts from the default pen and brush
    // and repeats exactly the same calls.
    auto drawAll = [&] {
      QtCanvas c(&img);
      c.Pen.SetMode(m.mode);
      c.Pen.SetColor(RGB(200, 100, 50));
      c.Brush.SetColor(RGB(10, 200, 90));
      c.Rectangle(2, 2, 30, 20);
      c.Ellipse(30, 5, 55, 25);
      c.Polygon({{5, 30}, {25, 28}, {15, 55}});
      c.RoundRect(30, 30, 58, 50, 10, 10);
      c.Pie(0, 35, 20, 55, 20, 45, 10, 35);
      // A wide line covers many pixels per step; each pass has to combine every one of them in the
      // same way for the second to undo the first.
      c.Pen.SetWidth(5);
      c.MoveTo(5, 58);
      c.LineTo(55, 52);
      c.Pen.SetWidth(1);
      c.Pen.SetStyle(psDot);
      c.Brush.SetStyle(bsClear);
      c.Rectangle(1, 1, 59, 59);
      c.MoveTo(0, 0);
      c.LineTo(59, 40);
    };
    drawAll();
    // Without this, a mode that drew nothing at all would pass the comparison after the second
    // pass.
    EXPECT_NE(img, original) << m.name;
    drawAll();
    EXPECT_EQ(img, original) << m.name;
  }
}

TEST_F(CanvasTest, XorTouchesEveryPixelOfAShapeOnce) {
  // White on white: a pixel inverted once turns black, twice it would stay white. A filled
  // shape under xor must therefore cover exactly the pixels the copy mode covers.
  auto shapes = [](Canvas& c) {
    // The shapes keep clear of one another, since a pixel shared by two of them would cancel under
    // xor and spoil the comparison.
    c.Ellipse(2, 2, 30, 24);
    c.Rectangle(32, 2, 50, 24);
    c.Pen.SetWidth(4);
    c.Ellipse(5, 30, 40, 55);
    c.Polygon({{45, 35}, {58, 35}, {52, 57}});
  };
  QImage copy = Image(60, 60);
  {
    QtCanvas c(&copy);
    c.Pen.SetColor(clBlack);
    // Pen and brush share one colour in both images, so a pixel covered by outline and fill alike
    // stays black here but flips back to white in the xor image.
    c.Brush.SetColor(clBlack);
    shapes(c);
  }
  QImage xored = Image(60, 60);
  {
    QtCanvas c(&xored);
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    c.Brush.SetColor(clWhite);
    shapes(c);
  }
  EXPECT_EQ(xored, copy);
}

TEST_F(CanvasTest, EllipseOfAJunctionDotIsCentred) {
  // A dot at (20, 20) drawn as the ellipse (X - 6, Y - 6, X + 7, Y + 7).
  QImage img = Image(40, 40);
  {
    QtCanvas c(&img);
    c.Pen.SetColor(clRed);
    c.Brush.SetColor(clRed);
    c.Ellipse(14, 14, 27, 27);
  }
  // Columns 14 to 26 are 13 pixels, an odd number, so the dot has a true middle pixel at 20.
  EXPECT_EQ(Ink(img), Rect(14, 14, 27, 27));
  for (int y = 14; y < 27; ++y)
    for (int x = 14; x < 27; ++x) {
      // Mirroring about column 20 maps 14 to 26. Together with the swap of x and y below, this
      // proves the top and bottom halves equal too.
      EXPECT_EQ(Px(img, x, y), Px(img, 40 - x, y)) << x << "," << y;
      EXPECT_EQ(Px(img, x, y), Px(img, y, x)) << x << "," << y;
    }
  EXPECT_EQ(Px(img, 20, 20), clRed);
}

// The first point after the box gives the start ray and the second the end ray, both seen from the
// centre near (10, 10). With the two swapped, the other three quarters would be filled.
TEST_F(CanvasTest, PieRunsCounterClockwiseFromStartToEnd) {
  QImage img = Image(30, 30);
  {
    QtCanvas c(&img);
    c.Brush.SetColor(clRed);
    // From 3 o'clock to 12 o'clock: the upper right quarter.
    c.Pie(0, 0, 21, 21, 20, 10, 10, 0);
  }
  EXPECT_EQ(Px(img, 15, 5), clRed);
  EXPECT_EQ(Px(img, 5, 5), clWhite);
  EXPECT_EQ(Px(img, 15, 15), clWhite);
  EXPECT_EQ(Px(img, 5, 15), clWhite);
}

TEST_F(CanvasTest, GradientStartsWithTheFirstColourAndRunsToTheSecond) {
  QImage img = Image(256, 40);
  {
    QtCanvas c(&img);
    c.GradientFill(Rect(0, 0, 256, 20), clBlack, clWhite, gdHorizontal);
    c.GradientFill(Rect(0, 20, 256, 40), RGB(250, 0, 10), RGB(0, 0, 210), gdVertical);
  }
  // The step is x / 256 and not x / 255, rounded down, so the last column is 255 * 255 / 256 = 254
  // and pure white is never reached.
  for (int x = 0; x < 256; ++x) EXPECT_EQ(Px(img, x, 10), RGB(x * 255 / 256, x * 255 / 256, x * 255 / 256)) << x;
  EXPECT_EQ(Px(img, 0, 0), clBlack);
  EXPECT_EQ(Px(img, 255, 19), RGB(254, 254, 254));
  EXPECT_EQ(Px(img, 100, 20), RGB(250, 0, 10));
  // Row 39 is step 19 of 20: red is 250 - 237 = 13 and blue 10 + 190 = 200, one step short of the
  // second colour.
  EXPECT_EQ(Px(img, 100, 39), RGB(250 - 250 * 19 / 20, 0, 10 + 200 * 19 / 20));
}

// The blend must be worked out from the whole rectangle and not from its visible part: column 30
// is 30/100 of the way, although it is the first one drawn.
TEST_F(CanvasTest, GradientInsideClipIsTheSameBlend) {
  QImage full = Image(100, 10), clipped = Image(100, 10);
  {
    QtCanvas c(&full);
    c.GradientFill(Rect(0, 0, 100, 10), clRed, clBlue, gdHorizontal);
  }
  {
    QtCanvas c(&clipped);
    c.IntersectClipRect(Rect(30, 0, 60, 10));
    c.GradientFill(Rect(0, 0, 100, 10), clRed, clBlue, gdHorizontal);
  }
  EXPECT_EQ(Px(clipped, 29, 5), clWhite);
  EXPECT_EQ(Px(clipped, 60, 5), clWhite);
  for (int x = 30; x < 60; ++x) EXPECT_EQ(Px(clipped, x, 5), Px(full, x, 5)) << x;
}

// The lookup ignores case, an unknown name falls back to the sans family, and a family that is
// already a Linux one is kept.
TEST_F(CanvasTest, FontNamesMapToMetricCompatibleFonts) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},         {"ARIAL", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},   {"Times New Roman", "Liberation Serif"},
      {"MS Sans Serif", "Liberation Sans"}, {"DejaVu Serif", "DejaVu Serif"},
      {"No Such Font", "Liberation Sans"},
  };
  for (const auto& k : cases) EXPECT_EQ(QtFontFamily(k.name), QString(k.family)) << k.name;
}

// Height is minus the size times 96 / 72, rounded: 8 points give 10.67, so -11, and 20 points give
// 26.67, so -27. Backwards, 11 * 72 / 96 = 8.25 rounds to 8, so the round trip is stable.
TEST_F(CanvasTest, FontSizeAndHeightConvertAt96PixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(20);
  EXPECT_EQ(f.Height(), -27);
  EXPECT_EQ(f.Size(), 20);
  f.SetHeight(-16);
  EXPECT_EQ(f.Size(), 12);
}

TEST_F(CanvasTest, TextExtentOfArialIsStable) {
  QImage img = Image(10, 10);
  TBitmap bmp(10, 10);
  // One canvas on an image and one on a bitmap: the same font must measure alike on both.
  QtCanvas a(&img), b(bmp);
  for (Canvas* c : {static_cast<Canvas*>(&a), static_cast<Canvas*>(&b)}) {
    c->Font.SetName("Arial");
    c->Font.SetHeight(-16);
  }
  const TSize e = a.TextExtent("Arial");
  // Arial's advances at 16 pixels add up to 32; its cell is about 1.12 em.
  EXPECT_GE(e.cx, 31);
  EXPECT_LE(e.cx, 34);
  EXPECT_GE(e.cy, 17);
  EXPECT_LE(e.cy, 19);
  EXPECT_EQ(a.TextExtent("Arial"), e);
  EXPECT_EQ(b.TextExtent("Arial"), e);
  a.Font.SetName("ARIAL");
  EXPECT_EQ(a.TextExtent("Arial"), e);
  // No kerning and no ligatures: widths add up.
  EXPECT_EQ(a.TextWidth("AV"), a.TextWidth("A") + a.TextWidth("V"));
  EXPECT_EQ(a.TextWidth("fi"), a.TextWidth("f") + a.TextWidth("i"));
  // A positive height is the cell height.
  a.Font.SetHeight(26);
  EXPECT_NEAR(a.TextHeight("Ag"), 26, 1);
  // ANSI bytes are characters of their own.
  EXPECT_EQ(a.TextWidth("Z\xE4hler"), a.TextWidth("Z") + a.TextWidth("\xE4") + a.TextWidth("hler"));
  // The sum above would also hold if the byte had no width, so that is ruled out here.
  EXPECT_GT(a.TextWidth("\xE4"), 0);
}

TEST_F(CanvasTest, TextOutWritesInsideItsCellAndMovesThePosition) {
  QImage img = Image(100, 40);
  QtCanvas c(&img);
  c.Font.SetName("Arial");
  c.Font.SetHeight(-16);
  c.Font.SetColor(clBlue);
  c.Brush.SetStyle(bsClear);
  c.TextOut(10, 5, "Hello");
  const TSize e = c.TextExtent("Hello");
  // Like LineTo, TextOut moves the position: right by the text width, on the same top line.
  EXPECT_EQ(c.PenPos(), Point(10 + e.cx, 5));
  TRect ink = Ink(img);
  EXPECT_GE(ink.Left, 10);
  EXPECT_GE(ink.Top, 5);
  EXPECT_LE(ink.Right, 10 + e.cx);
  EXPECT_LE(ink.Bottom, 5 + e.cy);
  EXPECT_GT(Count(img, clBlue), 30);
  EXPECT_EQ(Count(img, clBlue) + Count(img, clWhite), 100 * 40);  // no smoothing

  // A solid brush paints the cell first.
  QImage boxed = Image(100, 40);
  QtCanvas d(&boxed);
  // Gives the second canvas the same font, so that the extent measured on the first holds for it
  // too.
  d.Font = c.Font;
  d.Brush.SetColor(clYellow);
  d.TextOut(10, 5, "Hello");
  EXPECT_EQ(Ink(boxed), Rect(10, 5, 10 + e.cx, 5 + e.cy));
  EXPECT_EQ(Px(boxed, 10, 5), clYellow);
}

// Orientation is in tenths of a degree, so 900 is a quarter turn. The text climbs from y = 100,
// and its line height extends to the right from x = 20.
TEST_F(CanvasTest, RotatedTextReadsUpwards) {
  QImage img = Image(60, 120);
  QtCanvas c(&img);
  c.Font.SetName("Arial");
  c.Font.SetHeight(-16);
  c.Brush.SetStyle(bsClear);
  c.Font.SetOrientation(900);
  // The extent is still measured along the text: cx bounds the ink's height below, and cy its
  // width.
  const TSize e = c.TextExtent("Kelvanto");
  c.TextOut(20, 100, "Kelvanto");
  TRect ink = Ink(img);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GT(ink.Height(), ink.Width());
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 20 + e.cy);
  EXPECT_LE(ink.Bottom, 100 + 1);
  EXPECT_GE(ink.Top, 100 - e.cx - 1);
  // Rules out text that is cut off or squeezed, which would meet all the upper bounds above.
  EXPECT_GT(ink.Height(), e.cx * 3 / 4);
}

TEST_F(CanvasTest, DrawTextAlignsMeasuresAndUnderlinesTheAccelerator) {
  QImage img = Image(120, 40);
  QtCanvas c(&img);
  c.Font.SetName("Arial");
  c.Font.SetHeight(-13);
  c.Brush.SetStyle(bsClear);

  TRect calc = Rect(0, 0, 0, 0);
  // Only measures and writes the size into the rectangle. The \"&\" takes no width. Nothing may be
  // painted, or the ink bounds taken further down would include it.
  c.DrawText("&Ok", calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.Width(), c.TextWidth("Ok"));
  EXPECT_EQ(calc.Height(), c.TextHeight("Ok"));

  TRect r = Rect(0, 0, 120, 40);
  c.DrawText("Ok", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  TRect ink = Ink(img);
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 60, 3);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 20, 3);

  QImage plain = Image(120, 40), marked = Image(120, 40);
  {
    QtCanvas p(&plain), m(&marked);
    p.Font = m.Font = c.Font;
    p.Brush.SetStyle(bsClear);
    m.Brush.SetStyle(bsClear);
    // DrawText may change the rectangle passed to it, so each call gets its own copy.
    TRect a = r, b = r;
    p.DrawText("Ok", a, DT_LEFT | DT_SINGLELINE);
    m.DrawText("&Ok", b, DT_LEFT | DT_SINGLELINE);
  }
  // These are the bounds of the unmarked text. \"Ok\" has no descenders, so Bottom lies at the
  // baseline, near which the accelerator's line must appear.
  TRect underline = Ink(plain);
  int extra = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      if (Px(plain, x, y) != Px(marked, x, y)) {
        ++extra;
        EXPECT_LT(x, c.TextWidth("O"));
        EXPECT_GE(y, underline.Bottom - 4);
      }
  EXPECT_GT(extra, 3);

  // Word breaking: one word per line when only one fits.
  TRect narrow = Rect(0, 0, c.TextWidth("bbbb"), 0);
  int h = c.DrawText("aaa bbb ccc", narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 3 * c.TextHeight("a"));
  TRect lines = Rect(0, 0, 200, 0);
  // \"\\r\\n\" counts as one break, giving three lines and not four. The rectangle then shrinks
  // from 200 to the widest line.
  EXPECT_EQ(c.DrawText("one\r\ntwo\nthree", lines, DT_CALCRECT), 3 * c.TextHeight("a"));
  EXPECT_EQ(lines.Width(), c.TextWidth("three"));
}

TEST_F(CanvasTest, MappingScalesAndRoundsHalfToEven) {
  QImage img = Image(100, 100);
  QtCanvas c(&img);
  // The board at zoom 5: 254 logical units are 80 pixels.
  c.SetWindowExt(254, 254);
  c.SetViewportExt(80, 80);
  c.SetViewportOrg(-100, -50);
  // 254 * 80 / 254 - 100 = -20 and 508 * 80 / 254 - 50 = 110.
  EXPECT_EQ(c.LPtoDP(Point(254, 508)), Point(-20, 110));
  EXPECT_EQ(c.DPtoLP(Point(-20, 110)), Point(254, 508));
  // A length ignores the viewport origin: 3 * 80 / 254 = 0.94 rounds to 1, and at zoom 20 3 * 320
  // / 254 = 3.78 rounds to 4.
  EXPECT_EQ(c.LPtoDPX(3), 1);
  c.SetViewportExt(320, 320);  // zoom 20
  EXPECT_EQ(c.LPtoDPX(3), 4);

  c.SetWindowExt(2, 2);
  c.SetViewportExt(1, 1);
  c.SetViewportOrg(0, 0);
  // The scale is now one half, so odd inputs land on a tie: 0.5 goes to 0, 1.5 to 2, 2.5 to 2,
  // -0.5 to 0, -1.5 to -2 and 3.5 to 4.
  EXPECT_EQ(c.LPtoDP(Point(1, 3)), Point(0, 2));
  EXPECT_EQ(c.LPtoDP(Point(5, -1)), Point(2, 0));
  EXPECT_EQ(c.LPtoDP(Point(-3, 7)), Point(-2, 4));
}

TEST_F(CanvasTest, DrawingFollowsTheZoom) {
  QImage img = Image(100, 100);
  {
    QtCanvas c(&img);
    c.SetWindowExt(254, 254);
    c.SetViewportExt(80, 80);
    c.SetViewportOrg(10, 10);
    c.Pen.SetWidth(3);  // under a pixel at this zoom: one pixel
    c.Brush.SetColor(clRed);
    c.Rectangle(0, 0, 254, 254);
    // The clip is the whole image in logical units: -10 * 254 / 80 = -31.75 gives -32, and 90 *
    // 254 / 80 = 285.75 gives 286.
    EXPECT_EQ(c.ClipRect(), Rect(-32, -32, 286, 286));
    c.Font.SetName("Arial");
    c.Font.SetHeight(26);
    // One device pixel is about 3.2 logical units here, so a pixel of rounding in the font needs
    // this wide a margin.
    EXPECT_NEAR(c.TextHeight("Ag"), 26, 4);
  }
  EXPECT_EQ(Ink(img), Rect(10, 10, 90, 90));
  EXPECT_EQ(Count(img, clBlack), 4 * 79);
}

TEST_F(CanvasTest, ClipRectLimitsDrawingAndStaysInDevicePixels) {
  QImage img = Image(40, 40);
  QtCanvas c(&img);
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 40, 40));
  c.Save();
  c.IntersectClipRect(Rect(5, 5, 15, 15));
  EXPECT_EQ(c.ClipRect(), Rect(5, 5, 15, 15));
  c.SetViewportOrg(10, 0);
  // Moving the origin by 10 changes only how the clip is expressed: device columns 5 to 14 are now
  // logical -5 to 4.
  EXPECT_EQ(c.ClipRect(), Rect(-5, 5, 5, 15));
  c.Brush.SetColor(clRed);
  c.FillRect(Rect(-10, 0, 30, 30));
  c.MoveTo(-10, 10);
  c.LineTo(30, 10);
  c.Restore();
  // Restore brings back the mapping and the clip along with the drawing tools.
  EXPECT_EQ(c.Mapping(), TMapping{});
  EXPECT_FALSE(c.HasClip());
  EXPECT_EQ(Ink(img), Rect(5, 5, 15, 15));
  EXPECT_EQ(Count(img, clBlack), 10);

  c.IntersectClipRect(Rect(0, 0, 10, 10));
  c.IntersectClipRect(Rect(20, 20, 30, 30));  // disjoint: nothing is visible
  EXPECT_TRUE(c.ClipRect().IsEmpty());
  c.Brush.SetColor(clBlue);
  // An empty clip must hide everything; taking it for no clip at all would paint the whole image.
  c.FillRect(Rect(0, 0, 40, 40));
  c.Ellipse(0, 0, 40, 40);
  EXPECT_EQ(Count(img, clBlue), 0);
  c.RemoveClip();
  c.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(Count(img, clBlue), 1);
}

TEST_F(CanvasTest, SaveAndRestoreKeepPenBrushFontAndPosition) {
  QImage img = Image(4, 4);
  QtCanvas c(&img);
  c.Pen.SetColor(clRed);
  c.MoveTo(1, 2);
  c.Save();
  c.Pen.SetWidth(7);
  c.Brush.SetStyle(bsClear);
  c.Font.SetName("Courier New");
  c.MoveTo(3, 3);
  c.Restore();
  EXPECT_EQ(c.Pen.Color(), clRed);
  EXPECT_EQ(c.Pen.Width(), 1);
  EXPECT_EQ(c.Brush.Style(), bsSolid);
  EXPECT_EQ(c.Font.Name(), "MS Sans Serif");
  EXPECT_EQ(c.PenPos(), Point(1, 2));
  // A Restore without a matching Save is harmless and leaves the state alone.
  c.Restore();  // nothing saved: no change
  EXPECT_EQ(c.PenPos(), Point(1, 2));
}

TEST_F(CanvasTest, SystemAndPaletteColoursResolve) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 14215660);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8000000F)), 14215660);  // the older form
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);

  const TPalette pal = {RGB(230, 240, 248), RGB(255, 255, 246), RGB(230, 230, 230), RGB(220, 220, 250)};
  QImage img = Image(4, 1);
  QtCanvas c(&img);
  c.Brush.SetColor(PaletteIndex(1));
  // No palette is selected yet, so the index resolves to black.
  c.FillRect(Rect(0, 0, 1, 1));
  c.SelectPalette(&pal);
  // The brush was set before the palette was selected and still picks up entry 1, so an index is
  // looked up when drawing and not in SetColor.
  c.FillRect(Rect(1, 0, 2, 1));
  c.Brush.SetColor(clBtnShadow);
  c.FillRect(Rect(2, 0, 3, 1));
  EXPECT_EQ(Px(img, 0, 0), clBlack);
  EXPECT_EQ(Px(img, 1, 0), RGB(255, 255, 246));
  EXPECT_EQ(Px(img, 2, 0), GetSysColor(16));
}

TEST_F(CanvasTest, Frame3DDrawsRingsAndShrinksTheRectangle) {
  QImage img = Image(12, 12);
  TRect r = Rect(1, 1, 11, 11);
  {
    QtCanvas c(&img);
    // The rectangle is changed in place: two rings take 2 off each side, 1 + 2 = 3 and 11 - 2 = 9.
    Frame3D(c, r, clBlue, clRed, 2);
  }
  EXPECT_EQ(r, Rect(3, 3, 9, 9));
  EXPECT_EQ(Px(img, 1, 1), clBlue);   // top-left corner
  EXPECT_EQ(Px(img, 9, 1), clBlue);   // end of the top edge
  EXPECT_EQ(Px(img, 10, 1), clRed);   // top-right corner belongs to the right edge
  EXPECT_EQ(Px(img, 1, 10), clRed);   // bottom-left corner belongs to the bottom edge
  EXPECT_EQ(Px(img, 1, 9), clBlue);
  EXPECT_EQ(Px(img, 2, 2), clBlue);   // second ring
  EXPECT_EQ(Px(img, 9, 9), clRed);
  EXPECT_EQ(Px(img, 3, 3), clWhite);  // inside untouched
  EXPECT_EQ(Px(img, 0, 0), clWhite);
}

// Only the border is touched: (2, 2) is inverted, its neighbour (3, 2) is skipped and the inside
// stays. A second call with the same rectangle hits the same pixels and restores them.
TEST_F(CanvasTest, FocusRectInvertsEveryOtherPixelAndUndoesItself) {
  const QImage original = Busy(20, 20);
  QImage img = original;
  QtCanvas c(&img);
  c.DrawFocusRect(Rect(2, 2, 12, 10));
  EXPECT_NE(Px(img, 2, 2), Px(original, 2, 2));
  EXPECT_EQ(Px(img, 3, 2), Px(original, 3, 2));
  EXPECT_EQ(Px(img, 5, 5), Px(original, 5, 5));
  c.DrawFocusRect(Rect(2, 2, 12, 10));
  EXPECT_EQ(img, original);
}

TEST_F(CanvasTest, PicturesDrawScaledAndTransparent) {
  TBitmap pic(2, 2, clRed);
  pic.SetPixel(1, 1, clBlue);
  EXPECT_EQ(pic.Pixel(1, 1), clBlue);
  // Reading outside the bitmap gives -1 instead of a colour.
  EXPECT_EQ(pic.Pixel(2, 0), -1);

  QImage img = Image(10, 10);
  {
    QtCanvas c(&img);
    c.Draw(1, 1, pic);
    // Each source pixel becomes a 2 by 2 block, so the blue one covers columns and rows 6 to 7.
    c.StretchDraw(Rect(4, 4, 8, 8), pic);
    TBitmap keyed = pic;
    keyed.Transparent = true;
    keyed.TransparentColor = clRed;
    // Pixels of the key colour are skipped: (8, 0) stays white, while the blue one still lands at
    // (9, 1).
    c.Draw(8, 0, keyed);
  }
  EXPECT_EQ(Px(img, 1, 1), clRed);
  EXPECT_EQ(Px(img, 2, 2), clBlue);
  EXPECT_EQ(Px(img, 3, 3), clWhite);
  EXPECT_EQ(Px(img, 5, 5), clRed);
  EXPECT_EQ(Px(img, 6, 6), clBlue);
  EXPECT_EQ(Px(img, 7, 7), clBlue);
  EXPECT_EQ(Px(img, 8, 0), clWhite);
  EXPECT_EQ(Px(img, 9, 1), clBlue);

  // Resizing keeps the common pixels; new ones are white.
  pic.SetSize(3, 1);
  EXPECT_EQ(pic.Pixel(0, 0), clRed);
  EXPECT_EQ(pic.Pixel(2, 0), clWhite);
  EXPECT_EQ(pic.Height(), 1);
}

TEST_F(CanvasTest, CanvasOnAPictureDrawsIntoItsPixels) {
  TBitmap pic(10, 10);
  // Without an installed factory there is no canvas to be had. This relies on no earlier test
  // leaving one installed.
  EXPECT_EQ(CreateBitmapCanvas(pic), nullptr);
  InstallQtCanvas();
  {
    auto c = CreateBitmapCanvas(pic);
    ASSERT_NE(c, nullptr);
    c->Brush.SetColor(clGreen);
    c->Rectangle(0, 0, 5, 5);
    c->SetPixel(9, 9, clRed);
    EXPECT_EQ(c->GetPixel(9, 9), clRed);
    EXPECT_EQ(c->GetPixel(2, 2), clGreen);
    EXPECT_EQ(c->DeviceBounds(), Rect(0, 0, 10, 10));
  }
  // Removes the factory again, so that the null check at the top also holds when the test is
  // repeated in the same process.
  SetBitmapCanvasFactory(nullptr);
  EXPECT_EQ(pic.Pixel(0, 0), clBlack);
  EXPECT_EQ(pic.Pixel(2, 2), clGreen);
  EXPECT_EQ(pic.Pixel(5, 5), clWhite);
  EXPECT_EQ(pic.Pixel(9, 9), clRed);
}

class PaintedWidget : public QWidget {
 public:
  void paintEvent(QPaintEvent*) override {
    QtCanvas c(this);
    // Kept in a member because the canvas exists only during the paint event, while the test
    // checks the clip afterwards.
    clip = c.ClipRect();
    c.Brush.SetColor(clRed);
    c.Rectangle(0, 0, 10, 10);
    c.Pen.SetMode(pmXor);
    c.Pen.SetColor(clWhite);
    c.MoveTo(0, 20);
    c.LineTo(30, 20);
  }
  TRect clip;
};

TEST_F(CanvasTest, DrawsOnAWidgetDuringItsPaintEvent) {
  PaintedWidget w;
  w.resize(40, 30);
  // Fills the widget with the white window colour before its paint event, giving the xor line a
  // known background.
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Qt::white);
  w.setPalette(pal);
  // Renders the widget, paint event included, without showing it on screen.
  QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(w.clip, Rect(0, 0, 40, 30));
  EXPECT_EQ(Px(shot, 0, 0), clBlack);
  EXPECT_EQ(Px(shot, 5, 5), clRed);
  EXPECT_EQ(Px(shot, 10, 10), clWhite);
  EXPECT_EQ(Px(shot, 15, 20), clBlack);  // white xor white
  // The end pixel is left out on a widget too.
  EXPECT_EQ(Px(shot, 30, 20), clWhite);
}

}  // namespace

namespace {
// A widget whose whole outline is one rectangle drawn through the canvas.
class OutlineWidget : public QWidget {
 protected:
  // The outline runs along the outermost pixels, so a clip that is off by even one pixel loses
  // part of an edge.
  void paintEvent(QPaintEvent*) override {
    QtCanvas c(this);
    c.Pen.SetColor(clBlack);
    c.Brush.SetColor(clWhite);
    c.Rectangle(0, 0, width(), height());
  }
};
}  // namespace

// A widget rendered at an offset inside a larger target keeps every edge of its outline:
// the target's clip must be taken in the widget's own pixels.
TEST(QtCanvasTarget, WidgetRenderedAtAnOffsetKeepsItsOutline) {
  OutlineWidget w;
  w.resize(40, 30);
  QImage img(100, 100, QImage::Format_RGB32);
  // Red differs from both the outline and the fill, so a missing edge or paint outside the widget
  // shows up.
  img.fill(Qt::red);
  w.render(&img, QPoint(20, 25));
  EXPECT_EQ(img.pixel(20, 25), qRgb(0, 0, 0));
  // The last pixel of the widget: 20 + 40 - 1 = 59 and 25 + 30 - 1 = 54.
  EXPECT_EQ(img.pixel(59, 54), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(40, 40), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(19, 25), qRgb(255, 0, 0));
}
