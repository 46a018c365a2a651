// The X-Y recorder: one point per pixel column of the plot, replaced by a new point at the same
// X position; the edges of "|Add" and "|RST"; the cursor mark; its settings dialog, record and
// run-time values.
#include <gtest/gtest.h>

#include <memory>

#include "RenderUtil.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Stream.h"
#include "panel/instruments/BT_XY_Schreiber.h"
#include "panel/instruments/FP_XY_Schreiber.h"
#include "platform/IniFile.h"
#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"

namespace {

struct Recorder {
  std::unique_ptr<TBauteil> owner = CreateBauteil("TBTXY");
  TBTXY& comp = dynamic_cast<TBTXY&>(*owner);
  TFPXY xy;
  TBauteilPin pins[4];
  // A plot area 400 pixels wide: the element's frame (1) and the Y scale (30) come off.
  explicit Recorder(int plotWidth = 400) {
    xy.resize(plotWidth + 32, 192);
    comp.SetFPElement(&xy);
    for (int i = 0; i < 4; ++i) comp.Input(i).Source = &pins[i];
    Set(2, 5);
    Set(3, 5);
    comp.SimStart();
    comp.Calculate();
  }
  void Set(int input, Value v) { pins[input].Val = v; }
  void Inputs(Value x, Value y) {
    Set(0, x);
    Set(1, y);
  }
  void Add() {
    Set(2, 0);
    comp.Calculate();
    Set(2, 5);
    comp.Calculate();
  }
  int Points() const { return static_cast<int>(xy.Graf()->Kurven.front()->Points.size()); }
};

}  // namespace

TEST(XYSchreiber, NewElementAndComponent) {
  LanguageIndex = 0;
  TFPXY xy;
  EXPECT_EQ(xy.width(), 320);
  EXPECT_EQ(xy.height(), 192);
  EXPECT_EQ(xy.Hint, "XY-Schreiber");
  EXPECT_EQ(xy.Graf()->XLabel->Caption(), "mV");
  EXPECT_EQ(xy.Graf()->YLabel->Caption(), "mA");
  EXPECT_DOUBLE_EQ(xy.Graf()->XScale->Min, -10);
  EXPECT_DOUBLE_EQ(xy.Graf()->XScale->Max, 10);
  EXPECT_DOUBLE_EQ(xy.Graf()->YScale->Min, -10);
  EXPECT_DOUBLE_EQ(xy.Graf()->YScale->Max, 10);
  EXPECT_EQ(xy.Graf()->Kurven.front()->PenColor, 0x0000FF);
  EXPECT_EQ(xy.BinCount(), 0);
  std::unique_ptr<TBauteil> b = CreateBauteil("TBTXY");
  auto& c = dynamic_cast<TBTXY&>(*b);
  EXPECT_EQ(c.BiboName(), "X/Y-Schreiber");
  EXPECT_EQ(c.Prefix, "XY");
  EXPECT_TRUE(c.Ticked);
  const char* names[4] = {"Xin", "Yin", "|Add", "|RST"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Input(i).Name(), names[i]);
}

TEST(XYSchreiber, BinningAndPointReplacement) {
  Recorder r;
  struct Case {
    double x;
    int bin;
  } cases[] = {{0, 200}, {10, 400}, {-10, 0}, {1.0, 220}, {1.01, 220}, {-10.01, -1}, {10.01, -1}, {9.99, 400}};  // 400: past the last bin
  for (const Case& c : cases) {
    r.xy.AddPoint(-10, 0);  // makes the bins
    ASSERT_EQ(r.xy.BinCount(), 400);
    EXPECT_EQ(r.xy.BinIndex(c.x), c.bin) << c.x;
  }
  EXPECT_DOUBLE_EQ(r.xy.BinX(200), 0);
  // (1.0, 2.0) and then (1.01, 3.0) leave one point, (1.01, 3.0) in bin 220; x = 10 and a bin
  // beyond the last column are ignored.
  r.xy.Reset();
  r.xy.AddPoint(1.0, 2.0);
  r.xy.AddPoint(1.01, 3.0);
  r.xy.AddPoint(10, 5);
  r.xy.AddPoint(9.99, 5);
  ASSERT_EQ(r.Points(), 1);
  ASSERT_NE(r.xy.Occupied(220), nullptr);
  EXPECT_DOUBLE_EQ(r.xy.Occupied(220)->x, 1.01);
  EXPECT_DOUBLE_EQ(r.xy.Occupied(220)->y, 3.0);
  // The curve runs from left to right whatever the order of the points.
  r.xy.AddPoint(-5, 1);
  r.xy.AddPoint(5, -1);
  const auto& pts = r.xy.Graf()->Kurven.front()->Points;
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_LT(pts[0]->x, pts[1]->x);
  EXPECT_LT(pts[1]->x, pts[2]->x);
  // The same point again repaints nothing.
  const int repaints = r.xy.PointRepaints();
  r.xy.AddPoint(5, -1);
  EXPECT_EQ(r.xy.PointRepaints(), repaints);
  r.xy.AddPoint(5, -2);
  EXPECT_EQ(r.xy.PointRepaints(), repaints + 1);
  // A resized plot loses its points at the next add.
  r.xy.resize(332, 192);
  r.xy.AddPoint(0, 0);
  EXPECT_EQ(r.xy.BinCount(), 300);
  EXPECT_EQ(r.Points(), 1);
  SaveRender(r.xy.RenderToImage(), "xy_points");
}

TEST(XYSchreiber, EdgesOfAddAndReset) {
  Recorder r;
  r.Inputs(2, 3);
  r.Add();
  EXPECT_EQ(r.Points(), 1);
  r.Inputs(-2, 3);
  r.Add();
  EXPECT_EQ(r.Points(), 2);
  // Falling edges of "|RST" and "|Add" in one step leave exactly the new point.
  r.Inputs(4, 1);
  r.Set(2, 0);
  r.Set(3, 0);
  r.comp.Calculate();
  ASSERT_EQ(r.Points(), 1);
  EXPECT_DOUBLE_EQ(r.xy.Graf()->Kurven.front()->Points[0]->x, 4);
  // An unconnected "|Add" reads high: it never adds; the hotkey "= ADD" adds after the start.
  std::unique_ptr<TBauteil> b = CreateBauteil("TBTXY");
  auto& open = dynamic_cast<TBTXY&>(*b);
  TFPXY xy;
  open.SetFPElement(&xy);
  xy.Hotkeys[0]->Action = 2;
  xy.Hotkeys[0]->OnKeyDown(*xy.Hotkeys[0]);  // no run yet: nothing
  open.SimStart();
  for (int i = 0; i < 3; ++i) open.Calculate();
  EXPECT_EQ(xy.Graf()->Kurven.front()->Points.size(), 0u);
  xy.Hotkeys[0]->OnKeyDown(*xy.Hotkeys[0]);
  EXPECT_EQ(xy.Graf()->Kurven.front()->Points.size(), 1u);
  // The stop of the run clears; the tick moves the cursor mark to the inputs.
  r.Inputs(0, 0);
  r.comp.TimerTick();
  const QPoint zero = r.xy.Mark()->pos();
  r.Inputs(5, 5);
  r.comp.TimerTick();
  EXPECT_EQ(r.xy.Mark()->pos().x() - zero.x(), r.xy.Graf()->Raster->ValueToX(5) - r.xy.Graf()->Raster->ValueToX(0));
  EXPECT_LT(r.xy.Mark()->pos().y(), zero.y());
  EXPECT_EQ(r.xy.Mark()->size(), QSize(8, 8));
  r.xy.StopElement();
  EXPECT_EQ(r.Points(), 0);
}

TEST(XYSchreiber, SettingsDialogOkClearsCancelKeeps) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  Recorder r;
  r.xy.AddPoint(1, 1);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(1).SetRange("0", "100");
    return static_cast<int>(mrCancel);
  };
  r.xy.Eigenschaften();
  EXPECT_EQ(r.Points(), 1);
  EXPECT_DOUBLE_EQ(r.xy.XMax(), 10);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(1).SetRange("0", "100,5");
    d.RowAt(2).SetText("Volt");
    return static_cast<int>(mrOK);
  };
  r.xy.Eigenschaften();
  EXPECT_EQ(r.Points(), 0);
  EXPECT_DOUBLE_EQ(r.xy.XMax(), 100.5);
  EXPECT_EQ(r.xy.XUnit, "Volt");
  EXPECT_EQ(r.xy.Graf()->XLabel->Caption(), "Volt");
  EXPECT_DOUBLE_EQ(r.xy.Graf()->XScale->Max, 100.5);
  EXPECT_EQ(dlg.Last().HelpContext, 0);
}

TEST(XYSchreiber, RecordRoundTripOldVersionAndRunTimeValues) {
  TFPXY a;
  a.resize(400, 250);
  a.SetRanges(-1, 2.2, 0.1, 7);
  a.XUnit = "s";
  a.YUnit = "\xB5" "A";
  a.Graf()->Raster->GridColor = 0x112233;
  a.Graf()->Raster->ZeroLineColor = 0x445566;
  a.Graf()->YLabel->Font.SetColor(0x0000FF);
  a.Graf()->Headline = "Kennlinie";
  a.Graf()->Comments = {"a", "b"};
  a.Graf()->PrintOrientation = 1;
  ByteBuffer rec;
  {
    TWriter w(rec);
    a.writeToStream(w);
  }
  TFPXY b;
  {
    TReader r(rec);
    b.readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd());
  }
  ByteBuffer again;
  {
    TWriter w(again);
    b.writeToStream(w);
  }
  EXPECT_EQ(rec, again);
  EXPECT_EQ(b.width(), 400);
  EXPECT_DOUBLE_EQ(b.XMax(), a.XMax());
  EXPECT_EQ(b.Graf()->XScale->TextColor, 0x0000FF);
  EXPECT_EQ(b.Graf()->YLabel->Caption(), "\xB5" "A");

  // Version 39: the fields up to the X unit, then nothing; colours and print settings stay.
  ByteBuffer old;
  {
    TWriter w(old);
    w.Integer(0);
    w.Boolean(false);
    w.Integer(0);
    w.String("XY");
    w.Boolean(false);
    w.RawI16(300);
    w.RawI16(200);
    w.RawReal48(-5);
    w.RawReal48(5);
    WriteShortString(w, "V", 10);
    w.RawReal48(0);
    w.RawReal48(1);
    WriteShortString(w, "Hz", 10);
  }
  TFPXY c;
  const TColor grid = c.Graf()->Raster->GridColor;
  TReader r(old);
  c.readFromStream(r, 39);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(c.width(), 300);
  EXPECT_EQ(c.Graf()->XLabel->Caption(), "Hz");
  EXPECT_DOUBLE_EQ(c.Graf()->YScale->Max, 5);
  EXPECT_EQ(c.Graf()->Raster->GridColor, grid);
  EXPECT_DOUBLE_EQ(c.Graf()->PrintScale, 0.5);
  EXPECT_EQ(c.Graf()->ZoomPosition, 120);

  // Run-time values: six keys; a missing one fails the check; loading keeps the points.
  TMemIniFile ini(files::TempDir() + "xy.set");
  a.ElementName = "XY1";
  a.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadString("P.XY1", "xRangeUnit", ""), "s");
  c.ElementName = "XY1";
  c.AddPoint(0.5, 1);
  EXPECT_TRUE(c.EinstellungenLaden(ini, "P", true));
  EXPECT_TRUE(c.EinstellungenLaden(ini, "P", false));
  EXPECT_DOUBLE_EQ(c.XMax(), a.XMax());
  EXPECT_EQ(c.XUnit, "s");
  EXPECT_EQ(c.Graf()->Kurven.front()->Points.size(), 1u);
  ini.DeleteKey("P.XY1", "yRangeUnit");
  EXPECT_FALSE(c.EinstellungenLaden(ini, "P", true));
}

TEST(XYSchreiber, OlderComponentGetsItsResetInput) {
  std::unique_ptr<TBauteil> b = CreateBauteil("TBTXY");
  auto& c = dynamic_cast<TBTXY&>(*b);
  c.SetInputCount(3);
  ByteBuffer rec;
  {
    TWriter w(rec);
    c.writeToStream(w);
  }
  std::unique_ptr<TBauteil> d = CreateBauteil("TBTXY");
  TReader r(rec);
  d->readFromStream(r, 44);
  auto& e = dynamic_cast<TBTXY&>(*d);
  ASSERT_EQ(e.InputCount(), 4);
  EXPECT_EQ(e.Input(3).Name(), "|RST");
}

TEST(XYSchreiber, Symbol) {
  std::unique_ptr<TBauteil> b = CreateBauteil("TBTXY");
  auto& c = dynamic_cast<TBTXY&>(*b);
  c.LayoutPins();
  const TRect r = c.Bounds();
  QImage img(r.Right - r.Left + 40, r.Bottom - r.Top + 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QtCanvas cv(&img);
    cv.SetWindowOrg(r.Left - 20, r.Top - 20);
    c.Paint(cv);
  }
  SaveRender(img, "xy_symbol");
  int yellow = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) yellow += PixelAt(img, x, y) == 0x00FFFF;
  EXPECT_GT(yellow, 50);
}
