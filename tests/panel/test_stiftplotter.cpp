// The pen plotter: how its inputs map to pixels, colours, widths and fading; what clears the
// drawing; the generated file name of a save and the picture in it; its record; its settings
// dialog and its board symbol.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "RenderUtil.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/instruments/BT_Stiftplotter.h"
#include "panel/instruments/FP_Stiftplotter.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtCanvas.h"

namespace {

// A plotter component with its element, and a driven pin per input.
struct Plotter {
  std::unique_ptr<TBauteil> owner = CreateBauteil("TBTStiftplotter");
  TBTStiftplotter& comp = dynamic_cast<TBTStiftplotter&>(*owner);
  TStiftplotter plot;
  TBauteilPin pins[14];
  Plotter() {
    comp.SetFPElement(&plot);
    for (int i = 0; i < 14; ++i) comp.Input(i).Source = &pins[i];
    Set(13, 5);  // "|RST" high: no reset
    comp.SimStart();
  }
  void Set(int input, Value v) { pins[input].Val = v; }
  void Move(Value x, Value y, bool down = true) {
    Set(0, x);
    Set(1, y);
    Set(6, down ? 5 : 0);
    comp.Calculate();
  }
  TColor Pixel(int x, int y) const { return plot.Bitmap().Pixel(x, y); }
};

bool HasColour(const TBitmap& b, TColor c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == c) return true;
  return false;
}

}  // namespace

TEST(Stiftplotter, NewElementAndComponent) {
  LanguageIndex = 1;
  Plotter p;
  EXPECT_EQ(p.plot.Hint, "Pen plotter");
  EXPECT_EQ(p.plot.width(), 192);
  EXPECT_EQ(p.plot.Area()->width(), 190);
  EXPECT_EQ(p.plot.Bitmap().Width(), 190);
  EXPECT_EQ(p.plot.Hotkeys.size(), 10u);
  EXPECT_EQ(p.comp.BiboName(), "Pen plotter");
  EXPECT_EQ(p.comp.Prefix, "PLOT");
  EXPECT_TRUE(p.comp.Ticked);
  EXPECT_EQ(p.comp.OutputCount(), 0);
  const char* names[14] = {"X", "Y", "OX", "OY", "RX", "RY", "D/U", "PW", "R", "G", "B", "FAD", "CRS", "|RST"};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(p.comp.Input(i).Name(), names[i]);
  EXPECT_EQ(p.plot.XMinLabel, "-10V");
  EXPECT_EQ(p.plot.YMaxLabel, "10V");
  LanguageIndex = 0;
}

TEST(Stiftplotter, PenPositionsMapToPixels) {
  Plotter p;  // a 190 x 190 drawing area
  struct Case {
    Value rx, ox, x;
    int column;  // -1: outside, the line breaks
  } cases[] = {
      {1, 0, 0, 95}, {1, 0, 10, 190}, {1, 0, 10.001L, -1}, {1, 0, -10, 0},
      {0, 0, 5, 142},  // RX 0 counts as 1; 190 * 15 / 20 = 142.5 rounds to the even 142
      {2, 0, 20, 190}, {2, 0, -20, 0}, {1, 2, 0, 114},  // an offset of +2 shifts the window left
  };
  for (const Case& c : cases) {
    p.Set(4, c.rx);
    p.Set(2, c.ox);
    p.Move(-c.ox, 0);  // a new range clears (and forgets the last point)
    p.Move(-1e9L, 0);  // leaving the range breaks the line
    p.Move(c.x, 0);
    if (c.column < 0) {
      EXPECT_FALSE(p.plot.HasPrevPoint) << static_cast<double>(c.x);
    } else {
      EXPECT_TRUE(p.plot.HasPrevPoint);
      EXPECT_EQ(p.plot.CurPoint.X, c.column) << static_cast<double>(c.x) << " rx " << static_cast<double>(c.rx);
    }
  }
  p.Set(4, 2);
  p.Set(2, 0);
  p.Move(0, 0);
  EXPECT_EQ(p.plot.XMinLabel, "-20V");
  EXPECT_EQ(p.plot.XMaxLabel, "20V");
  // Y grows upwards: y max is row 0.
  p.Set(4, 1);
  p.Move(0, 10);
  EXPECT_EQ(p.plot.CurPoint.Y, 0);
  p.Move(0, -10);
  EXPECT_EQ(p.plot.CurPoint.Y, 190);
}

TEST(Stiftplotter, ColourWidthAndFadeInputs) {
  Plotter p;
  struct Case {
    Value r, fad, pw;
    int red, fade, width;
  } cases[] = {{2.5L, 5, 3.5L, 128, 254, 4}, {6, 0, 60, 255, 0, 50}, {-1, -3, -2, 0, 0, 0}, {5, 2.5L, 2.5L, 255, 128, 2}};
  for (const Case& c : cases) {
    p.Set(8, c.r);
    p.Set(11, c.fad);
    p.Set(7, c.pw);
    p.comp.Calculate();
    EXPECT_EQ(p.plot.R, c.red) << static_cast<double>(c.r);
    EXPECT_EQ(p.plot.Fade, c.fade);
    EXPECT_EQ(p.plot.PenWidth, c.width);
  }
}

TEST(Stiftplotter, PenDownDrawsPenUpMovesOnly) {
  Plotter p;
  p.Set(8, 5);  // red
  p.Move(-5, 0, false);
  p.Move(5, 0, false);  // pen up: nothing drawn
  EXPECT_FALSE(HasColour(p.plot.Bitmap(), clRed));
  // The next pen-down move draws from the last position reached with the pen up.
  p.Move(5, 5, true);  // from (142, 95) up to (142, 48)
  EXPECT_EQ(p.Pixel(142, 75), clRed);
  EXPECT_NE(p.Pixel(60, 95), clRed);
  // Leaving the range breaks the line: the way back in starts a new one.
  p.Move(11, 5, true);
  EXPECT_FALSE(p.plot.HasPrevPoint);
  p.Move(-5, -5, true);
  EXPECT_NE(p.Pixel(95, 95), clRed);
  SaveRender(p.plot.Snapshot(), "stiftplotter_lines");
}

TEST(Stiftplotter, FadingPerTickAndWhatClears) {
  Plotter p;
  p.Set(8, 5);
  p.Move(-5, 5, true);
  p.Move(-5, -5, true);  // a vertical red line at column 48
  ASSERT_EQ(p.Pixel(48, 60), clRed);
  // Without fading a tick changes nothing.
  p.comp.TimerTick();
  EXPECT_EQ(p.Pixel(48, 60), clRed);
  // Fade 128: each tick moves the pixel 128/255 of the way to the white background.
  p.Set(11, 2.5L);
  p.comp.Calculate();
  p.comp.TimerTick();
  const TColor once = p.Pixel(48, 60);
  EXPECT_EQ(GetRValue(once), 255);
  EXPECT_NEAR(GetGValue(once), 128, 1);
  p.comp.TimerTick();
  EXPECT_NEAR(GetGValue(p.Pixel(48, 60)), 192, 1);
  // The grid and the labels do not fade.
  EXPECT_EQ(p.Pixel(9, 20), 0xC0C0C0);
  // With fading a range change keeps the drawing; without it the drawing is cleared once.
  p.Move(-5, -5, true);
  const TColor before = p.Pixel(48, 60);
  p.Set(4, 2);
  p.comp.Calculate();
  EXPECT_EQ(p.Pixel(48, 60), before);
  // (The move that changes the range draws its segment before the clear takes it away.)
  auto line = [&p] {
    p.comp.Calculate();
    p.Move(-5, 5, true);
    p.Move(-5, -5, true);
  };
  p.Set(11, 0);
  p.Set(4, 1);
  line();
  ASSERT_EQ(p.Pixel(48, 60), clRed);
  p.Set(4, 3);
  p.comp.Calculate();
  EXPECT_EQ(p.Pixel(48, 60), clWhite);
  // A falling edge of "|RST" clears; one that is low in the first step too.
  p.Set(4, 1);
  line();
  ASSERT_EQ(p.Pixel(48, 60), clRed);
  p.Set(13, 0);
  p.comp.Calculate();
  EXPECT_EQ(p.Pixel(48, 60), clWhite);
  p.Move(-5, 5, true);
  p.comp.SimStart();  // the previous level starts high
  p.Move(-5, -5, true);
  EXPECT_EQ(p.Pixel(48, 60), clWhite);
}

TEST(Stiftplotter, AutoSaveNameAndJpegPicture) {
  ui::ScopedScriptedUi ui;
  FixedLocale loc(".", "%H:%M:%S", "%d/%m/%Y");
  ScopedLocale scoped(loc);
  ScopedFakeWallClock wall({2026, 12, 24, 4, 10, 30, 0, 0});
  const std::string savedProgram = ProgramFolder;
  ProgramFolder = files::TempDir() + "plotterprogram/";
  files::MakeDirs(ProgramFolder);
  LanguageIndex = 1;
  {
    Plotter p;
    p.Set(9, 5);
    p.Set(7, 5);  // wide enough for the encoding to keep its colour
    p.Move(-5, -5);
    p.Move(5, 5);
    EXPECT_EQ(p.plot.AutoSaveName(), DataFolder() + "Pen plotter 24_12_2026 10_30_00.JPG");
    // The hotkey "= SAV".
    p.plot.Hotkeys[0]->Action = 2;
    p.plot.Hotkeys[0]->OnKeyDown(*p.plot.Hotkeys[0]);
    const std::string path = DataFolder() + "Pen plotter 24_12_2026 10_30_00.JPG";
    auto bytes = files::ReadAll(path);
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 2u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
    QImage img;
    ASSERT_TRUE(img.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "JPG"));
    EXPECT_EQ(img.width(), 190);
    EXPECT_GT(qGreen(img.pixel(70, 120)), 200);  // the green line survives the encoding
    EXPECT_LT(qRed(img.pixel(70, 120)), 80);
    // BMP by the export format; a folder that cannot be written gets a message.
    p.plot.ExportFormat = 1;
    EXPECT_EQ(p.plot.AutoSaveName().substr(p.plot.AutoSaveName().size() - 4), ".BMP");
    ASSERT_TRUE(p.plot.SaveToFile(ProgramFolder + "x.bmp"));
    QImage bmp(QString::fromStdString(ProgramFolder + "x.bmp"), "BMP");
    EXPECT_EQ(bmp.width(), 190);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_FALSE(p.plot.SaveToFile(ProgramFolder + "missing/folder/x.bmp"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
  }
  LanguageIndex = 0;
  ProgramFolder = savedProgram;
}

TEST(Stiftplotter, RecordRoundTripAndDamagedRecord) {
  TStiftplotter a;
  a.resize(300, 200);
  a.GridStyle = 2;
  a.CentreLineX = false;
  a.GridInFront = true;
  a.TextColor = 0x123456;
  a.SetHintergrundFarbe(0x00FFEE);
  a.GridColor = 0x0000AA;
  a.XUnit = "mm";
  a.YUnit = "\xB5m";
  a.ExportFormat = 1;
  a.LabelRight = false;
  a.PrintOffset = {12, -3};
  a.PreviewOffset = {5, 6};
  a.ZoomPosition = 80;
  a.ZoomFactor = 1.25;
  a.Headline = "Kopf";
  a.PrintCentred = false;
  a.PrinterIndex = 2;
  a.PrintOrientation = 1;
  a.Comments = {"eins", "zwei"};
  ByteBuffer rec;
  {
    TWriter w(rec);
    a.writeToStream(w);
  }
  TStiftplotter b;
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
  EXPECT_EQ(b.width(), 300);
  EXPECT_EQ(b.Bitmap().Width(), 298);
  EXPECT_EQ(b.HintergrundFarbe(), 0x00FFEE);
  EXPECT_EQ(b.Comments.size(), 2u);
  // A cut record leaves the plotter's own settings as they were.
  TStiftplotter c;
  ByteBuffer cut(rec.begin(), rec.end() - 5);
  TReader r(cut);
  EXPECT_THROW(c.readFromStream(r, 44), StreamError);
  EXPECT_EQ(c.GridStyle, 1);
  EXPECT_EQ(c.XUnit, "V");
  EXPECT_TRUE(c.Comments.empty());
}

TEST(Stiftplotter, SettingsDialogOkClearsCancelKeeps) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  Plotter p;
  p.Set(8, 5);
  p.Move(-5, 5);
  p.Move(-5, -5);
  ASSERT_EQ(p.Pixel(48, 60), clRed);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(8).SetItemIndex(2);  // the grid drop-down
    return static_cast<int>(mrCancel);
  };
  p.plot.Eigenschaften();
  EXPECT_EQ(p.plot.GridStyle, 1);
  EXPECT_EQ(p.Pixel(48, 60), clRed);
  EXPECT_EQ(dlg.Last().HelpContext, 18081);
  EXPECT_EQ(dlg.Last().Caption, "Stiftplotter");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowAt(8).SetItemIndex(2);
    d.RowNamed("Einheit [X]").SetText("A");
    return static_cast<int>(mrOK);
  };
  p.plot.Eigenschaften();
  EXPECT_EQ(p.plot.GridStyle, 2);
  EXPECT_EQ(p.plot.XUnit, "A");
  EXPECT_EQ(p.Pixel(48, 60), clWhite);
  SaveRender(p.plot.RenderToImage(), "stiftplotter_polar");
}

TEST(Stiftplotter, Symbol) {
  Plotter p;
  p.comp.LayoutPins();
  const TRect r = p.comp.Bounds();
  QImage img(r.Right - r.Left + 40, r.Bottom - r.Top + 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(&img);
    c.SetWindowOrg(r.Left - 20, r.Top - 20);
    p.comp.Paint(c);
  }
  SaveRender(img, "stiftplotter_symbol");
  // The red circle around the axes' crossing.
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) red += PixelAt(img, x, y) == clRed;
  EXPECT_GT(red, 100);
}

TEST(Stiftplotter, PrintoutOnThePreviewSheet) {
  Plotter p;
  p.Set(8, 5);
  p.Set(7, 4);
  p.Move(-5, 5);
  p.Move(5, -5);
  p.plot.Headline = "Kopf";
  p.plot.Comments = {"Zeile"};
  QImage sheet(420, 600, QImage::Format_RGB32);
  sheet.fill(Qt::gray);
  {
    QtCanvas c(&sheet);
    p.plot.DrawPrintout(c, sheet.width(), sheet.height(), false);
  }
  SaveRender(sheet, "stiftplotter_preview");
  // The sheet is cleared white, the drawing is centred and scaled by the zoom factor 0.5.
  EXPECT_EQ(PixelAt(sheet, 2, 2), clWhite);
  int red = 0, left = sheet.width(), right = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      if (PixelAt(sheet, x, y) == clRed) {
        ++red;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(red, 50);
  EXPECT_NEAR((left + right) / 2.0, sheet.width() / 2.0, 12);
  EXPECT_EQ(p.plot.PrintOffset.X, p.plot.DrawOrigin.X);
}
