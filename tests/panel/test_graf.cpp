// The graph control of the recorders: its value-to-pixel mappings on screen and on paper, grid
// and tick steps, zooming, the read-out under the mouse, inscriptions, and printing through the
// preview, directly to a PDF and to the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/HangBound.h"
#include "RenderUtil.h"
#include "core/Publics.h"
#include "panel/dialogs/KommentarDlg.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/graph/Graf.h"
#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"

namespace {

// A graph without frame on a host of the given size: Y scale 30 wide, plot area (w - 30) x
// (h - 25), X scale 25 high under it.
struct GrafRig {
  QWidget host;
  TGraf* g;
  std::deque<TGrafPoint> data;
  GrafRig(int w = 600, int h = 300) {
    host.resize(w, h);
    g = new TGraf(&host);
    g->SetFrame(bvNone, bvNone, 0, 1);
    g->setGeometry(0, 0, w, h);
    g->Relayout();
  }
  TKurve* Curve(std::initializer_list<TGrafPoint> pts, TColor color) {
    TKurve* k = g->AddKurve();
    k->PenColor = color;
    for (const TGrafPoint& p : pts) {
      data.push_back(p);
      k->Points.push_back(&data.back());
    }
    return k;
  }
};

QImage Render(QWidget& w) {
  QImage img(w.size(), QImage::Format_RGB32);
  img.fill(Qt::black);
  w.render(&img);
  return img;
}

int CountNonWhite(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

int CountColour(const QImage& img, TColor c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (PixelAt(img, x, y) == c) ++n;
  return n;
}

}  // namespace

TEST(Graf, ScreenMappingsFollowTheirFormulas) {
  GrafRig r;
  r.g->SetZoom(0, 10, -10, 10);
  TKurve* k = r.Curve({}, clRed);
  ASSERT_EQ(r.g->Raster->width(), 570);
  ASSERT_EQ(r.g->Raster->height(), 275);
  ASSERT_EQ(r.g->YScale->height(), 300);
  struct Case {
    const char* what;
    int got, want;
  };
  const Case cases[] = {
      // (W-1)(x-XMin)/(XMax-XMin)+1 = 285.5 rounds to the even 286, minus 1.
      {"plot x mid", r.g->Raster->ValueToX(5), 285},
      {"plot x left", r.g->Raster->ValueToX(0), 0},
      {"plot x right", r.g->Raster->ValueToX(10), 569},
      {"plot y zero", r.g->Raster->ValueToY(0), 137},
      {"plot y top", r.g->Raster->ValueToY(10), 0},
      {"plot y bottom", r.g->Raster->ValueToY(-10), 274},
      // curve: nint(284.5) = 284, minus 1.
      {"curve x mid", k->ValueToX(5), 283},
      {"curve y zero", k->ValueToY(0), 137},
      {"x scale mid", r.g->XScale->ValueToX(5), 283},
      // Y scale: 275 - 137.5 + 5 = 142.5 -> 142.
      {"y scale zero", r.g->YScale->ValueToY(0), 142},
      {"plot x overflow", r.g->Raster->ValueToX(1e30), kGrafOverflowX},
      {"plot y overflow", r.g->Raster->ValueToY(-1e30), kGrafOverflowY},
      {"curve x overflow", k->ValueToX(-1e30), kGrafOverflowX},
      {"x scale overflow", r.g->XScale->ValueToX(1e30), kGrafOverflowX},
      {"y scale overflow", r.g->YScale->ValueToY(1e30), kGrafOverflowY},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Pixel to value.
  EXPECT_NEAR(static_cast<double>(r.g->Raster->XToValue(284)), 0 + 10.0 * 285 / 569, 1e-12);
  EXPECT_NEAR(static_cast<double>(r.g->Raster->YToValue(0)), -10 - 20.0 * (0 - 275) / 275, 1e-12);
}

TEST(Graf, PrintMappingsTruncateAndOverflowTo2147483647) {
  GrafRig r;
  r.g->SetZoom(0, 10, -10, 10);
  TKurve* k = r.Curve({}, clRed);
  EXPECT_EQ(r.g->Raster->PrintX(5, 2), 570);
  EXPECT_EQ(r.g->Raster->PrintX(3.3, 1.5), static_cast<int>(570 * 1.5 * 0.33));
  EXPECT_EQ(r.g->Raster->PrintY(0, 2), 275);
  EXPECT_EQ(k->PrintX(5, 2), 570);
  EXPECT_EQ(k->PrintY(-10, 2), 550);
  EXPECT_EQ(r.g->XScale->PrintX(2.5, 2), 285);
  EXPECT_EQ(r.g->YScale->PrintY(0, 2), 275);
  EXPECT_EQ(r.g->Raster->PrintX(1e30, 2), kGrafPrintOverflow);
  EXPECT_EQ(k->PrintY(-1e30, 2), kGrafPrintOverflow);
}

TEST(Graf, SetZoomClampsIgnoresDegenerateRangesAndTellsTheOwner) {
  GrafRig r;
  int changes = 0;
  r.g->OnZoomChanged = [&] { ++changes; };
  r.g->SetZoom(0, 10, -10, 10);
  EXPECT_EQ(changes, 1);
  const long double step = r.g->Raster->XStep;
  r.g->SetZoom(3, 3, -10, 10);  // no width
  r.g->SetZoom(0, 1e40, -10, 10);  // clamped to 1e33, still wider than 1e15
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(r.g->Raster->XMax, 10);
  EXPECT_EQ(r.g->Raster->XStep, step);
  r.g->SetZoom(8, 3, 10, -10);  // swapped
  EXPECT_EQ(r.g->Raster->XMin, 3);
  EXPECT_EQ(r.g->Raster->YMax, 10);
  r.g->XMinLimit = 2;
  r.g->SetZoom(-5, 8, -10, 10);  // limited
  EXPECT_EQ(r.g->Raster->XMin, 2);
  EXPECT_EQ(r.g->Raster->XMax, 8);
  EXPECT_EQ(r.g->XScale->Min, 2);
  r.g->XMinLimit = -1e33;

  r.g->SetZoom(0, 10, -10, 10);
  r.g->ZoomYOut();
  EXPECT_DOUBLE_EQ(static_cast<double>(r.g->Raster->YMin), -15);
  EXPECT_DOUBLE_EQ(static_cast<double>(r.g->Raster->YMax), 15);
  r.g->SetZoom(0, 10, -10, 10);
  r.g->ZoomYIn();
  EXPECT_DOUBLE_EQ(static_cast<double>(r.g->Raster->YMin), -5);
  EXPECT_DOUBLE_EQ(static_cast<double>(r.g->YScale->Max), 5);
  r.g->ZoomXIn();
  EXPECT_DOUBLE_EQ(static_cast<double>(r.g->Raster->XMin), 2.5);
  EXPECT_DOUBLE_EQ(r.g->XScale->Max, 7.5);
  TKurve* k = r.Curve({}, clRed);
  r.g->ZoomXOut();
  EXPECT_DOUBLE_EQ(k->XMin, 1.25);
  EXPECT_DOUBLE_EQ(k->XMax, 8.75);
}

TEST(Graf, TimeAxisLabelsAndSteps) {
  GrafRig r(530, 300);  // the X scale and the plot area are 500 pixels wide
  ASSERT_EQ(r.g->XScale->width(), 500);
  r.g->SetZoom(0, 600, -1, 1);
  EXPECT_EQ(r.g->XScale->TickText(120), DurationToText(120));
  EXPECT_NE(r.g->XScale->TickText(120), "120");
  r.g->SetZoom(0, 50, -1, 1);
  EXPECT_EQ(r.g->XScale->TickText(10), "10");
  // A day: the tick step comes from the time ladder (the first value whose spacing reaches 50
  // pixels), the grid is half of it because its spacing is then above 40.
  r.g->SetZoom(0, 86400, -1, 1);
  EXPECT_EQ(r.g->XScale->Step, 21600);
  EXPECT_EQ(r.g->Raster->XStep, 10800);
  // Plain numbers: steps of 1, 2 or 5 decades with a spacing the grid can show.
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  EXPECT_EQ(r.g->XScale->Step, 1);
  EXPECT_EQ(r.g->Raster->XStep, 1);
  EXPECT_EQ(r.g->Raster->YStep, 2);
  EXPECT_EQ(r.g->XScale->TickText(0.5), "0.5");
  // Absolute time: time of day from the start.
  r.g->SetTimeMode(tmUhrzeit);
  r.g->SetStartZeit(45000.5);  // noon
  EXPECT_EQ(r.g->XScale->TickText(3600), TimeToText(true, 45000.5, 3600));
  // Near-zero labels of a repeated addition read 0.
  r.g->SetZoom(0, 10, -1, 1);
  EXPECT_EQ(r.g->YScale->LabelText(-1 + 0.2 + 0.2 + 0.2 + 0.2 + 0.2), "0");
  EXPECT_EQ(r.g->YScale->LabelText(0.4), "0.4");
}

TEST(Graf, ReadoutAndInscriptions) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  int moves = 0;
  r.g->Raster->OnCursorMove = [&] { ++moves; };
  r.host.show();
  QTest::mouseMove(r.g->Raster, QPoint(284, 137));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(r.g->Raster->XText, "x = 5.009");
  EXPECT_EQ(r.g->Raster->YText, "y = 0.03636");
  r.g->SetTimeMode(tmZeit);
  r.g->SetZoom(0, 600, -10, 10);
  r.g->Raster->Readout(284, 137);
  EXPECT_EQ(r.g->Raster->XText, "t = " + DurationToText(static_cast<double>(r.g->Raster->XToValue(284))));

  // A locked plot area (a recording runs) shows no readout and takes no inscriptions.
  r.g->Raster->Locked = true;
  QTest::mouseDClick(r.g->Raster, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(r.g->Raster->Inscriptions.empty());
  r.g->Raster->Locked = false;

  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  TKommentar* k = r.g->Raster->AddInscription(284, 137);
  ASSERT_EQ(r.g->Raster->Inscriptions.size(), 1u);
  EXPECT_EQ(k->Caption(), "x=5.009 ; y=0.03636");
  EXPECT_EQ(k->PointX, r.g->Raster->XToValue(284));
  EXPECT_EQ(k->LabelY, r.g->Raster->YToValue(147));
  EXPECT_EQ(k->x(), r.g->Raster->ValueToX(k->LabelX) + r.g->Raster->x());
  // A zoom moves the label to its values.
  r.g->SetZoom(0, 20, -10, 10);
  EXPECT_EQ(k->x(), r.g->Raster->ValueToX(k->LabelX));
  // Dragging a label stores its new value position.
  k->move(50, 60);
  r.g->Raster->InscriptionMoved(k);
  EXPECT_EQ(k->LabelX, r.g->Raster->XToValue(50));
  EXPECT_EQ(k->LabelY, r.g->Raster->YToValue(60));

  // The dialog: OK takes text and point over; a field that is no number keeps the inscription.
  TKommentarDlg::ExecHook = [](TKommentarDlg& d) {
    EXPECT_EQ(d.xEdit->text(), "5.009");
    d.xEdit->setText("7");
    d.yEdit->setText("2,5");
    d.DefaultText();
    return int(TKommentarDlg::kOK);
  };
  k->EditDialog();
  EXPECT_EQ(k->Caption(), "x=7 ; y=2.5");
  EXPECT_EQ(k->PointX, 7);
  EXPECT_EQ(k->PointY, 2.5);
  TKommentarDlg::ExecHook = [](TKommentarDlg& d) {
    d.xEdit->setText("abc");
    d.KommentarEdit->setText("changed");
    return int(TKommentarDlg::kOK);
  };
  k->EditDialog();
  EXPECT_EQ(k->Caption(), "x=7 ; y=2.5");
  EXPECT_EQ(k->PointX, 7);
  // Delete: the label goes on the next tick of the 50 ms timer, not at once.
  TKommentarDlg::ExecHook = [](TKommentarDlg&) { return int(TKommentarDlg::kDelete); };
  k->EditDialog();
  TKommentarDlg::ExecHook = nullptr;
  EXPECT_EQ(r.g->Raster->Inscriptions.size(), 1u);
  EXPECT_TRUE(r.g->Raster->DeleteTimer()->isActive());
  QTRY_VERIFY_WITH_TIMEOUT(r.g->Raster->Inscriptions.empty(), kHangBoundMs);
  EXPECT_FALSE(r.g->Raster->DeleteTimer()->isActive());
}

TEST(Graf, RubberBandAndScaleDragZoom) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  int changes = 0;
  r.g->OnZoomChanged = [&] { ++changes; };
  r.host.show();
  QTest::mousePress(r.g->Raster, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseMove(r.g->Raster, QPoint(300, 200));
  QTest::mouseRelease(r.g->Raster, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(static_cast<double>(r.g->XScale->Min), 10.0 * 101 / 569, 1e-9);
  EXPECT_NEAR(static_cast<double>(r.g->XScale->Max), 10.0 * 301 / 569, 1e-9);
  // The X-Y recorder locks the rubber band.
  r.g->SetZoom(0, 10, -10, 10);
  r.g->Raster->ZoomLocked = true;
  changes = 0;
  QTest::mousePress(r.g->Raster, Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseRelease(r.g->Raster, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_EQ(changes, 0);
  // Dragging the Y scale shifts the range; while running, the X scale does not drag.
  QTest::mousePress(r.g->YScale, Qt::LeftButton, {}, QPoint(10, 100));
  QTest::mouseMove(r.g->YScale, QPoint(10, 127));
  QTest::mouseRelease(r.g->YScale, Qt::LeftButton, {}, QPoint(10, 127));
  EXPECT_NEAR(static_cast<double>(r.g->Raster->YMin), -10 + 27 * 20.0 / 275, 1e-9);
  r.g->Running = true;
  QTest::mousePress(r.g->XScale, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseMove(r.g->XScale, QPoint(200, 10));
  QTest::mouseRelease(r.g->XScale, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(r.g->Raster->XMin, 0);
  r.g->Running = false;
  QTest::mousePress(r.g->XScale, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseMove(r.g->XScale, QPoint(157, 10));
  QTest::mouseRelease(r.g->XScale, Qt::LeftButton, {}, QPoint(157, 10));
  EXPECT_NEAR(static_cast<double>(r.g->Raster->XMin), -57 * 10.0 / 570, 1e-9);
}

TEST(Graf, CurvesPaintOnTheGridAndNothingWithoutTwoPoints) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  r.g->PlotPanel->Color = clWhite;
  TKurve* one = r.Curve({{5, 5}}, clBlue);
  TKurve* line = r.Curve({{0, 0}, {5, 8}, {10, -8}}, clRed);
  r.g->XLabel->SetCaption("t");
  r.g->YLabel->SetCaption("mV");
  r.g->Relayout();
  const QImage img = Render(r.host);
  SaveRender(img, "graf_screen");
  EXPECT_EQ(CountColour(img, clBlue), 0);
  EXPECT_GT(CountColour(img, clRed), 200);
  // The point (5, 8) of the red curve, in host pixels.
  EXPECT_EQ(PixelAt(img, 30 + line->ValueToX(5), line->ValueToY(8)), clRed);
  // Grid (silver) and the zero line (black) on the plot area.
  EXPECT_EQ(PixelAt(img, 30 + r.g->Raster->ValueToX(1), 40), clSilver);
  EXPECT_EQ(PixelAt(img, 30 + 200, r.g->Raster->ValueToY(0)), clBlack);

  QImage bmp(600, 300, QImage::Format_RGB32);
  bmp.fill(Qt::white);
  {
    QtCanvas c(&bmp);
    one->DrawLast(c, 1);   // fewer than n + 1 points: nothing
    line->DrawLast(c, 3);  // the same
  }
  EXPECT_EQ(CountNonWhite(bmp), 0);
  {
    QtCanvas c(&bmp);
    line->DrawLast(c, 1);
  }
  EXPECT_GT(CountColour(bmp, clRed), 0);
}

TEST(Graf, SoftScrollMovesPixelsAndDrawsTheNewStrip) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 569, -10, 10);
  std::deque<TGrafPoint> pts;
  TKurve* k = r.g->AddKurve();
  for (int i = 0; i < 560; ++i) {
    pts.push_back({static_cast<double>(i), 8.0 * std::sin(i / 20.0)});
    k->Points.push_back(&pts.back());
  }
  r.host.show();
  QApplication::processEvents();
  for (int i = 560; i < 600; ++i) {
    pts.push_back({static_cast<double>(i), 8.0 * std::sin(i / 20.0)});
    k->Points.push_back(&pts.back());
    r.g->SetZoom(i - 569, i, -10, 10);
    r.g->ScrollBy(1);
    QApplication::processEvents();
  }
  const QImage scrolled = r.g->grab().toImage();
  r.g->RepaintAll();
  QApplication::processEvents();
  const QImage full = r.g->grab().toImage();
  SaveRender(scrolled, "graf_scrolled");
  SaveRender(full, "graf_scrolled_full");
  // The curve's newest column is drawn by the strip paint.
  const int col = 30 + k->ValueToX(599);
  bool red = false;
  for (int y = 0; y < 275; ++y)
    for (int x = col - 3; x < col; ++x) red = red || (scrolled.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  EXPECT_TRUE(red);
  int diff = 0;
  for (int y = 0; y < 275; ++y)
    for (int x = 30; x < 600; ++x) diff += scrolled.pixel(x, y) != full.pixel(x, y);
  // Scrolled pixels match a full repaint except where grid lines fell between whole-pixel
  // steps of the scroll.
  EXPECT_LT(diff, 570 * 275 / 20);
}

TEST(Graf, PaintToPrinterPreviewAndClipboard) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  r.g->PlotPanel->Color = clYellow;
  r.Curve({{0, 0}, {5, 8}, {10, -8}}, clRed);
  r.g->XLabel->SetCaption("t");
  r.g->YLabel->SetCaption("mV");
  r.g->Raster->AddInscription(200, 100);
  r.g->Relayout();

  // Clipboard: as on screen, with the axis labels and the background, s = 1.
  const QImage clip = r.g->ClipboardImage();
  SaveRender(clip, "graf_clipboard");
  EXPECT_EQ(clip.size(), QSize(600, 300));
  EXPECT_GT(CountColour(clip, clRed), 200);
  EXPECT_GT(CountColour(clip, clYellow), 1000);
  EXPECT_GT(CountColour(clip, clGray), 10);  // axis label text

  // Black and white: no colour and no background fill anywhere.
  QImage bw(1200, 800, QImage::Format_RGB32);
  bw.fill(Qt::white);
  r.g->PrintScale = 1;
  r.g->PrintOrigin = {20, 40};
  {
    QtCanvas c(&bw);
    r.g->PaintTo(c, true, true, TGrafTarget::Printer, 1200, 800);
  }
  SaveRender(bw, "graf_print_bw");
  EXPECT_EQ(CountColour(bw, clRed) + CountColour(bw, clYellow) + CountColour(bw, clSilver), 0);
  EXPECT_GT(CountColour(bw, clBlack), 500);

  // Preview, centred: the offset follows the box; size 0 is ten times position 100.
  EXPECT_DOUBLE_EQ(TGraf::PrintScaleOfPosition(0), 10);
  EXPECT_DOUBLE_EQ(TGraf::PrintScaleOfPosition(100), 1);
  EXPECT_DOUBLE_EQ(TGraf::PrintScaleOfPosition(200), 0.1);
  QImage box(400, 560, QImage::Format_RGB32);
  box.fill(Qt::black);
  r.g->PrintScale = 0.5;
  r.g->Headline = "Headline";
  r.g->Comments = {"A comment line that is much wider than the scaled plot panel of the preview"};
  {
    QtCanvas c(&box);
    r.g->PaintTo(c, false, true, TGrafTarget::Preview, 400, 560, true);
  }
  SaveRender(box, "graf_preview");
  const double s = 400.0 / 600 * 0.5;
  const int ox = GrafRound(400 / 2.0 / s - 600 / 2.0), oy = GrafRound(560 / 2.0 / s - 300 / 2.0);
  EXPECT_EQ(r.g->PrintOrigin.X, ox);
  EXPECT_EQ(r.g->PreviewOffset.X, GrafRound(ox * s));
  EXPECT_EQ(r.g->PreviewOffset.Y, GrafRound(oy * s));
  EXPECT_EQ(PixelAt(box, 2, 2), clWhite);  // the box is filled white
  EXPECT_GT(CountColour(box, clRed), 20);
}

TEST(Graf, PrintDirectWritesANonBlankPdf) {
  GrafRig r;
  r.g->SetTimeMode(tmNone);
  r.g->SetZoom(0, 10, -10, 10);
  r.Curve({{0, 0}, {5, 8}, {10, -8}}, clRed);
  r.g->Headline = "Recorder";
  r.g->Comments = {"first line", "second line"};
  r.g->PrintBackground = true;
  r.g->PrintScale = 0.8;
  const std::string dir = files::TempDir();
  const std::string pdf = dir + "graf_print.pdf";
  std::remove(pdf.c_str());
  TGraf::PrintToFile = pdf;
  ASSERT_TRUE(r.g->PrintDirect());
  TGraf::PrintToFile.clear();
  const std::string stem = dir + "graf_print_page";
  const std::string cmd = "pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage page(QString::fromStdString(stem + ".png"));
  ASSERT_FALSE(page.isNull());
  SaveRender(page, "graf_pdf_page");
  int red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    }
  EXPECT_GT(CountNonWhite(page), 500);
  EXPECT_GT(red, 10);
}

TEST(Graf, PreviewProtocolStoresSettingsUnlessCancelledAndPrintsOnRequest) {
  GrafRig r;
  r.g->SetZoom(0, 10, -10, 10);
  r.Curve({{0, 0}, {10, 5}}, clRed);
  r.g->ZoomPosition = 120;
  r.g->Headline = "old";
  const double scale = r.g->PrintScale;  // not the size bar's: the preview makes it anew
  const std::string pdf = files::TempDir() + "graf_preview.pdf";
  std::remove(pdf.c_str());
  TGraf::PrintToFile = pdf;

  // Cancel: nothing changes, even what the preview's handlers set while it was open.
  TGraf::PreviewExec = [](TPreviewDlg& d) {
    d.ZoomScroller->setValue(0);
    d.TextDlg->HeadlineEdit->setText("new");
    if (d.OnBeschriftungChange) d.OnBeschriftungChange(d);
    return int(TPreviewDlg::kCancel);
  };
  r.g->Print();
  EXPECT_EQ(r.g->ZoomPosition, 120);
  EXPECT_EQ(r.g->Headline, "old");
  EXPECT_EQ(r.g->PrintScale, scale);
  EXPECT_FALSE(files::FileExists(pdf));

  // OK: settings kept, nothing printed.
  TGraf::PreviewExec = [](TPreviewDlg& d) {
    EXPECT_EQ(d.ZoomScroller->value(), 120);
    EXPECT_EQ(d.TextDlg->HeadlineEdit->text(), "old");
    d.ZoomScroller->setValue(0);
    d.CB_SW->setChecked(true);
    d.CB_Mitte->setChecked(false);
    d.TextDlg->HeadlineEdit->setText("Headline");
    d.TextDlg->Memo1->setPlainText("one\ntwo");
    d.PreviewOffset = QPoint(7, 9);
    return int(TPreviewDlg::kOK);
  };
  r.g->Print();
  EXPECT_EQ(r.g->ZoomPosition, 0);
  EXPECT_DOUBLE_EQ(r.g->PrintScale, 10);
  EXPECT_TRUE(r.g->PrintBlackWhite);
  EXPECT_FALSE(r.g->PrintCentred);
  EXPECT_EQ(r.g->Headline, "Headline");
  EXPECT_EQ(r.g->Comments, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(r.g->PreviewOffset.X, 7);
  EXPECT_FALSE(files::FileExists(pdf));

  // Print: the settings are stored and the page is written.
  TGraf::PreviewExec = [](TPreviewDlg& d) {
    d.ZoomScroller->setValue(100);
    return int(TPreviewDlg::kPrint);
  };
  r.g->Print();
  TGraf::PreviewExec = nullptr;
  TGraf::PrintToFile.clear();
  EXPECT_EQ(r.g->ZoomPosition, 100);
  EXPECT_TRUE(files::FileExists(pdf));
}
