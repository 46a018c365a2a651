// The Y(t) chart recorder: its file (".GRF") written, read back and refused when damaged, the
// element's display lists, zoom and paging, its record, run-time values, settings and web
// page, and the component sampling on the element's timer, stopping and saving at the sample
// limit, playing back and reacting to the edges of its control inputs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "RenderUtil.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/graph/GraphFile.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtCanvas.h"

namespace {

TGraphFileData SampleData() {
  TGraphFileData d;
  d.TimeBaseIndex = 3;
  d.XLabel = "t";
  d.YLabel = "\xB5V";  // "µV" as the file keeps it
  d.XMin = 0;
  d.XMax = 12.5;
  d.YMin = -2.5;
  d.YMax = 7.25;
  d.XMinLimit = -100;
  d.XMaxLimit = 1e6;
  d.YMinLimit = -50;
  d.YMaxLimit = 50;
  d.Headline = "Test";
  d.TimeMode = 2;
  d.StartZeit = 45000.75;
  d.Comments = {"first", "", "third line"};
  for (int c = 0; c < 4; ++c) {
    TGraphFileChannel ch;
    ch.Unit = "V";
    ch.Name = "Kanal " + std::to_string(c);
    ch.Color = 0x0000FF << (c * 4);
    for (int i = 0; i < 5 * c; ++i) ch.Samples.push_back({0.01 * i, c - 0.5 * i});
    d.Channels.push_back(ch);
  }
  d.Inscriptions.push_back({"x=1 ; y=2", 1.5L, 2.25L, 1, 2});
  return d;
}

struct Recorder {
  Recorder() {
    comp.reset(dynamic_cast<TBTGraf*>(CreateBauteil("TBTGraf").release()));
    elem = new TFPGraf(&host);
    host.resize(800, 400);
    elem->setGeometry(0, 0, 600, 300);
    comp->SetFPElement(elem);
    elem->OwnerComponent = comp.get();
  }
  ~Recorder() {
    comp->SetFPElement(nullptr);
  }
  void Drive(int input, Value v) {
    pins[input].Val = v;
    comp->Input(input).Source = &pins[input];
    comp->Input(input).Connected = true;
  }
  QWidget host;
  std::unique_ptr<TBTGraf> comp;
  TFPGraf* elem;
  TBauteilPin pins[8];
};

std::string Slurp(const std::string& path) {
  auto b = files::ReadAll(path);
  return b ? std::string(b->begin(), b->end()) : std::string();
}

}  // namespace

// ---- recorder file ---------------------------------------------------------------------------

TEST(GraphFile, WrittenAndReadBackUnchanged) {
  const TGraphFileData d = SampleData();
  const std::string text = WriteGraphFile(d);
  EXPECT_EQ(text.substr(0, 6), "3\r\nt\r\n");
  EXPECT_NE(text.find("\r\n 1.25000000000000E+0001\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n-2.50000000000000E+0000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nTest#FileVersion40\r\n"), std::string::npos);
  EXPECT_EQ(GraphFileFloat(0), " 0.00000000000000E+0000");
  EXPECT_EQ(GraphFileFloat(1e-300L), " 1.00000000000000E-0300");
  const TGraphFileData back = ReadGraphFile(text);
  EXPECT_EQ(back, d);

  // No comment lines: the count line "0".
  TGraphFileData e;
  e.Channels.resize(1);
  const std::string t2 = WriteGraphFile(e);
  EXPECT_NE(t2.find("#FileVersion40\r\n1\r\n 0.00000000000000E+0000\r\n0\r\n1\r\n"), std::string::npos);
}

// KEL_GRF_CORPUS_OUT=<fuzz/corpus/grf> writes the fuzz target's starting inputs with the
// program's own writer: a recording, an empty file of the recorder and an older form.
TEST(GraphFile, StartingInputsOfTheFuzzTarget) {
  const char* out = std::getenv("KEL_GRF_CORPUS_OUT");
  if (!out || !*out) GTEST_SKIP() << "KEL_GRF_CORPUS_OUT not set";
  const std::string dir = files::WithSlash(out);
  files::MakeDirs(dir);
  auto put = [&](const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::WriteAllAtomic(dir + name, std::vector<std::uint8_t>(text.begin(), text.end())));
  };
  put("recording.GRF", WriteGraphFile(SampleData()));
  Recorder r;
  put("empty_recorder.GRF", WriteGraphFile(r.elem->FileData()));
  TGraphFileData d = SampleData();
  const std::string full = WriteGraphFile(d);
  put("older_form.GRF", full.substr(full.find("\r\n") + 2));
}

TEST(GraphFile, OlderFormsAndVersionMarker) {
  TGraphFileData d;
  d.Channels.resize(1);
  std::string text = WriteGraphFile(d);
  // A first line that is a label: the older form with time base 6.
  TGraphFileData older = ReadGraphFile("t\r\n" + text.substr(text.find("\r\n") + 2 + 2));
  EXPECT_TRUE(older.OlderForm);
  EXPECT_EQ(older.TimeBaseIndex, 6);
  EXPECT_EQ(older.XLabel, "t");
  // "0" is the time base 1 ms.
  d.TimeBaseIndex = 0;
  d.XLabel = "x";
  TGraphFileData zero = ReadGraphFile(WriteGraphFile(d));
  EXPECT_FALSE(zero.OlderForm);
  EXPECT_EQ(zero.TimeBaseIndex, 0);
  EXPECT_EQ(zero.XLabel, "x");
  // Without the marker the version is 0 and there is no axis mode nor reference time.
  std::string v0 = WriteGraphFile(d);
  const auto at = v0.find("#FileVersion40\r\n");
  const auto after = v0.find("\r\n", v0.find("\r\n", at + 16) + 2) + 2;  // skip mode and time
  v0 = v0.substr(0, at) + "Headline only\r\n" + v0.substr(after);
  const TGraphFileData old = ReadGraphFile(v0);
  EXPECT_EQ(old.Version, 0);
  EXPECT_EQ(old.Headline, "Headline only");
  EXPECT_EQ(old.TimeMode, 1);
  EXPECT_EQ(old.Channels.size(), 1u);
}

TEST(GraphFile, DamagedFilesAreRefused) {
  const std::string good = WriteGraphFile(SampleData());
  struct Case {
    const char* what;
    std::string text;
  };
  auto replaceLine = [&](const std::string& oldLine, const std::string& newLine) {
    std::string t = good;
    const auto p = t.find("\r\n" + oldLine + "\r\n");
    EXPECT_NE(p, std::string::npos) << oldLine;
    return t.replace(p + 2, oldLine.size(), newLine);
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut in the ranges", good.substr(0, 60)},
      {"cut in the samples", good.substr(0, good.size() / 2)},
      {"cut before the inscription count", good.substr(0, good.rfind("1\r\nx=1"))},
      {"comment count beyond the file", replaceLine("3", "999999999")},
      {"sample count beyond the file", replaceLine("15", "2147483647")},
      {"negative channel count", replaceLine("4", "-1")},
      {"huge channel count", replaceLine("4", "99999999999999999999")},
      {"a range that is no number", replaceLine(" 1.25000000000000E+0001", "abc")},
      {"version that is no number", replaceLine("Test#FileVersion40", "Test#FileVersionXY")},
      {"unknown axis mode", replaceLine("2", "7")},
  };
  for (const Case& c : cases) EXPECT_THROW(ReadGraphFile(c.text), GraphFileError) << c.what;
}

TEST(GraphFile, ElementSavesAndLoadsItsRecordingViewAndAnnotations) {
  ui::ScopedScriptedUi ui;
  Recorder r;
  TFPGraf& e = *r.elem;
  TGraf& g = *e.Graf();
  e.TimebaseIndex = 4;
  e.ApplyTimeBase();
  for (int i = 0; i < 300; ++i) {
    e.AddSample(0, 0.02 * i, std::sin(i / 10.0));
    if (i % 3 == 0) e.AddSample(2, 0.02 * i, -1.0 * i);
  }
  g.Kurven[1]->PenColor = clYellow;
  g.Kurven[2]->Einheit = "A";
  g.Kurven[3]->KurvenName = "Druck";
  g.XLabel->SetCaption("Zeit");
  g.YLabel->SetCaption("mV");
  g.Headline = "Run 1";
  g.Comments = {"line one", "line two"};
  g.SetTimeMode(tmUhrzeit);
  g.SetStartZeit(46000.25);
  g.YMinLimit = -500;
  g.SetZoom(1, 4, -2, 2);
  g.Raster->AddInscription(100, 50)->SetCaption("peak");
  const std::string path = files::TempDir() + "yt_roundtrip.GRF";
  ASSERT_TRUE(e.SaveGraphFile(path));
  const TGraphFileData saved = e.FileData();

  Recorder r2;
  ASSERT_TRUE(r2.elem->LoadGraphFile(path));
  TFPGraf& f = *r2.elem;
  EXPECT_EQ(f.TimebaseIndex, 4);
  EXPECT_DOUBLE_EQ(f.SampleInterval, 0.02);
  EXPECT_EQ(f.Channels[0].size(), 300u);
  EXPECT_EQ(f.Channels[2].size(), 100u);
  EXPECT_EQ(f.Channels[1].size(), 0u);
  EXPECT_DOUBLE_EQ(f.Channels[0][123].y, std::sin(12.3));
  EXPECT_EQ(f.Graf()->Kurven[1]->PenColor, clYellow);
  EXPECT_EQ(f.Graf()->Kurven[2]->Einheit, "A");
  EXPECT_EQ(f.Graf()->Kurven[3]->KurvenName, "Druck");
  EXPECT_EQ(f.Graf()->XLabel->Caption(), "Zeit");
  EXPECT_EQ(f.Graf()->Headline, "Run 1");
  EXPECT_EQ(f.Graf()->Comments, g.Comments);
  EXPECT_EQ(f.Graf()->TimeMode(), tmUhrzeit);
  EXPECT_DOUBLE_EQ(f.Graf()->StartZeit(), 46000.25);
  EXPECT_EQ(f.Graf()->YMinLimit, -500);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.Graf()->Raster->XMin), 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.Graf()->Raster->YMax), 2);
  ASSERT_EQ(f.Graf()->Raster->Inscriptions.size(), 1u);
  EXPECT_EQ(f.Graf()->Raster->Inscriptions[0]->Caption(), "peak");
  const TGraphFileData loaded = f.FileData();
  EXPECT_EQ(loaded.XMin, saved.XMin);
  EXPECT_EQ(loaded.XMax, saved.XMax);
  EXPECT_EQ(loaded.YMin, saved.YMin);
  EXPECT_EQ(loaded.YMax, saved.YMax);
  EXPECT_EQ(loaded.Channels[2].Samples.size(), saved.Channels[2].Samples.size());
  EXPECT_NEAR(loaded.Inscriptions[0].LabelX, saved.Inscriptions[0].LabelX, 1e-13);
  EXPECT_EQ(loaded.XMinLimit, saved.XMinLimit);
  EXPECT_EQ(loaded.YLabel, saved.YLabel);
  EXPECT_EQ(loaded.StartZeit, saved.StartZeit);
  // The file keeps 15 significant digits: written again, the loaded recording gives the same file.
  EXPECT_EQ(WriteGraphFile(f.FileData()), WriteGraphFile(saved));
  // The display lists point into the loaded channels.
  EXPECT_GT(f.Graf()->Kurven[0]->Points.size(), 10u);

  // A damaged file: an error, and the recorder keeps what it had.
  std::string text = Slurp(path);
  ASSERT_TRUE(files::WriteAllAtomic(path + "2", std::vector<std::uint8_t>(text.begin(), text.begin() + text.size() * 2 / 3)));
  const std::string before = WriteGraphFile(f.FileData());
  EXPECT_FALSE(f.LoadGraphFile(path + "2"));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find("yt_roundtrip.GRF2"), std::string::npos);
  EXPECT_EQ(WriteGraphFile(f.FileData()), before);
  EXPECT_FALSE(f.LoadGraphFile(path + "-missing"));
  EXPECT_EQ(WriteGraphFile(f.FileData()), before);
}

TEST(GraphFile, LoadingMoreThan72000SamplesRaisesBufferFullForEachFromThe72000th) {
  TGraphFileData d;
  d.TimeBaseIndex = 0;
  d.XMax = 1;
  d.YMax = 1;
  d.Channels.resize(1);
  for (int i = 0; i < 80000; ++i) d.Channels[0].Samples.push_back({i * 0.001, 1});
  Recorder r;
  int stops = 0;
  r.elem->OnStop = [&](QObject*) { ++stops; };
  r.elem->ApplyFileData(ReadGraphFile(WriteGraphFile(d)));
  EXPECT_EQ(stops, 80000 - 72000 + 1);
  EXPECT_EQ(r.elem->Channels[0].size(), 80000u);
}

// ---- element ---------------------------------------------------------------------------------

TEST(YtRecorder, DisplayListsStayNearThePlotWidthAtTheLargestRecording) {
  Recorder r;
  TFPGraf& e = *r.elem;
  e.TimebaseIndex = 0;
  e.ApplyTimeBase();
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kYtMaxSamples; ++i) e.Channels[static_cast<std::size_t>(c)].push_back({i * 0.001, std::sin(i / 500.0 + c)});
  e.ZoomAll();
  const int width = e.Graf()->Raster->width();
  for (TKurve* k : e.Graf()->Kurven) {
    EXPECT_GE(static_cast<int>(k->Points.size()), width - 2);
    EXPECT_LE(static_cast<int>(k->Points.size()), width + 3);
  }
  std::printf("plot width %d, painted points per curve %zu for %d samples\n", width,
              e.Graf()->Kurven[0]->Points.size(), kYtMaxSamples);
  // Zoomed in to 100 samples (fewer than pixels): one point a sample, from the one before the
  // left edge (the walk steps from there over the first visible one) to one past the right.
  e.Graf()->SetZoom(10, 10.1, -1, 1);
  EXPECT_EQ(e.Graf()->Kurven[0]->Points.size(), 102u);
  EXPECT_EQ(e.Graf()->Kurven[0]->Points.back(), &e.Channels[0][10101]);
  EXPECT_EQ(e.Graf()->Kurven[0]->Points.front(), &e.Channels[0][9999]);
  // A window wholly to the right of the recording stops the rebuild: later curves keep theirs.
  e.Channels[0].resize(50);
  const auto before = e.Graf()->Kurven[1]->Points;
  e.Graf()->SetZoom(60, 70, -1, 1);
  EXPECT_TRUE(e.Graf()->Kurven[0]->Points.empty());
  EXPECT_EQ(e.Graf()->Kurven[1]->Points, before);
  for (TKurve* k : e.Graf()->Kurven) k->Points.clear();
}

TEST(YtRecorder, ZoomPagingAndHotkeys) {
  Recorder r;
  TFPGraf& e = *r.elem;
  TGraf& g = *e.Graf();
  // Zoom all: nothing without samples; a flat signal gets a range of 200000.
  g.SetZoom(0, 50, -10, 10);
  e.ZoomAll();
  EXPECT_EQ(g.Raster->XMax, 50);
  for (int i = 0; i < 10; ++i) e.AddSample(1, i * 0.1, 3);
  e.ZoomAll();
  EXPECT_DOUBLE_EQ(static_cast<double>(g.Raster->YMin), -99997);
  EXPECT_DOUBLE_EQ(static_cast<double>(g.Raster->YMax), 100003);
  // While a recording runs, zoom all works only with auto-zoom.
  e.SetRunning(true);
  g.SetZoom(0, 50, -1, 1);
  e.ZoomAll();
  EXPECT_EQ(g.Raster->YMax, 1);
  EXPECT_FALSE(e.Control()->TB_Combo->isEnabled());
  EXPECT_TRUE(g.Raster->Locked);
  std::unique_ptr<QMenu> menu(e.BuildMenu(nullptr));
  int disabled = 0;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible() && !a->isEnabled()) ++disabled;
  EXPECT_EQ(disabled, 2);  // zoom reset and load
  e.SetRunning(false);
  // Paging returns to the configured Y range.
  g.SetZoom(0, 50, -1, 1);
  e.PageForward();
  EXPECT_EQ(g.Raster->XMin, 50);
  EXPECT_EQ(g.Raster->XMax, 100);
  EXPECT_EQ(g.Raster->YMin, -10);
  e.PageBack();
  EXPECT_EQ(g.Raster->XMin, 0);
  // Time base hotkeys stop at the ends of the list.
  e.Hotkeys[0]->Action = 12;
  e.Hotkeys[1]->Action = 13;
  e.SelectTimeBase(19);
  e.HotkeyActionDown(*e.Hotkeys[0]);
  EXPECT_EQ(e.TimebaseIndex, 19);
  e.HotkeyActionDown(*e.Hotkeys[1]);
  EXPECT_EQ(e.TimebaseIndex, 18);
  e.SelectTimeBase(0);
  e.HotkeyActionDown(*e.Hotkeys[1]);
  EXPECT_EQ(e.TimebaseIndex, 0);
  // Record and stop commands raise the owner's events; the record clears first.
  int rec = 0, stop = 0;
  e.OnRecord = [&](QObject*) { ++rec; };
  e.OnStop = [&](QObject*) { ++stop; };
  e.Control()->SB_Start->click();
  EXPECT_EQ(rec, 1);
  EXPECT_TRUE(e.Channels[1].empty());
  e.Control()->SB_Stop->click();
  EXPECT_EQ(stop, 1);
}

TEST(YtRecorder, RecordRoundTripsAndOlderRecordsLoad) {
  Recorder r;
  TFPGraf& e = *r.elem;
  e.TimebaseIndex = 9;
  e.ApplyTimeBase();
  e.YRangeLow = -5;
  e.YRangeHigh = 25;
  e.YRangeUnit = "Grad";
  e.TimeWindow = 30;
  e.ExportPrefix = "Run";
  e.OverwriteFile = true;
  e.Graf()->Kurven[2]->PenWidth = 3;
  e.Graf()->Headline = "H";
  e.Graf()->Comments = {"c1", "c2"};
  e.Graf()->PrintScale = 2.5;
  e.Graf()->Raster->GridColor = clNavy;
  e.Hotkeys[3]->Action = 5;
  ByteBuffer bytes;
  TWriter w(bytes);
  e.writeToStream(w);

  Recorder r2;
  TReader rd(bytes);
  r2.elem->readFromStream(rd, 44);
  EXPECT_EQ(rd.Remaining(), 0u);
  ByteBuffer again;
  TWriter w2(again);
  r2.elem->writeToStream(w2);
  EXPECT_EQ(again, bytes);
  EXPECT_EQ(r2.elem->TimebaseIndex, 9);
  EXPECT_EQ(r2.elem->TimeWindow, 30);
  EXPECT_EQ(r2.elem->YRangeUnit, "Grad");
  EXPECT_EQ(r2.elem->Graf()->Raster->XMax, 30);  // the time window shows from 0

  // The raw part: 6-byte reals as stored (0.1 and -10 and 10 of a new element).
  Recorder r3;
  ByteBuffer own, base;
  TWriter w3(own), wb(base);
  r3.elem->writeToStream(w3);
  r3.elem->TFP_Element::writeToStream(wb);
  const ByteBuffer raw(own.begin() + static_cast<std::ptrdiff_t>(base.size()) + 4,
                       own.begin() + static_cast<std::ptrdiff_t>(base.size()) + 22);
  EXPECT_EQ(raw, (ByteBuffer{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C, 0x84, 0, 0, 0, 0, 0xA0, 0x84, 0, 0, 0, 0, 0x20}));

  // Version 2: the time base list began at 100 ms; version 39 stops after the raw part.
  ByteBuffer oldRec;
  TWriter wo(oldRec);
  wo.RawI16(500);
  wo.RawI16(250);
  wo.RawReal48(0.1);
  wo.RawReal48(-1);
  wo.RawReal48(1);
  const std::uint8_t unit[11] = {2, 'm', 'A'};
  wo.Raw(unit, 11);
  wo.RawU8(1);
  wo.RawI16(0);
  for (int version : {2, 39}) {
    Recorder o;
    TReader ro(oldRec);
    o.elem->ReadGrafRecord(ro, version);
    EXPECT_EQ(ro.Remaining(), 0u);
    EXPECT_EQ(o.elem->TimebaseIndex, version == 2 ? 6 : 0);
    EXPECT_EQ(o.elem->YRangeUnit, "mA");
    EXPECT_EQ(o.elem->Graf()->YLabel->Caption(), "mA");
    EXPECT_EQ(o.elem->width(), 500);
    EXPECT_EQ(o.elem->Graf()->ZoomPosition, 120);
    EXPECT_EQ(o.elem->Graf()->Kurven[0]->PenColor, clRed);
  }
  // A record whose comment count runs past its end is refused.
  ByteBuffer lying = bytes;
  lying.resize(lying.size() - 11 - 2 * 4 - 2);  // the window, both comments and their count
  TWriter wl(lying);
  wl.Integer(1000000);
  Recorder l;
  TReader rl(lying);
  EXPECT_THROW(l.elem->readFromStream(rl, 44), StreamError);
}

TEST(YtRecorder, RunTimeValuesSettingsAndWebPage) {
  Recorder r;
  TFPGraf& e = *r.elem;
  e.ElementName = "YT1";
  e.YRangeUnit = "bar";
  e.TimebaseIndex = 12;
  TMemIniFile ini(files::TempDir() + "yt.set");
  e.EinstellungenSpeichern(ini, "P");
  EXPECT_TRUE(e.EinstellungenLaden(ini, "P", true));
  EXPECT_EQ(ini.ReadString("P.YT1", "yRangeUnit", ""), "bar");
  e.YRangeUnit = "x";
  e.SkipNextSettingsLoad = true;
  EXPECT_TRUE(e.EinstellungenLaden(ini, "P", false));
  EXPECT_EQ(e.YRangeUnit, "x");
  EXPECT_FALSE(e.SkipNextSettingsLoad);
  EXPECT_TRUE(e.EinstellungenLaden(ini, "P", false));
  EXPECT_EQ(e.YRangeUnit, "bar");
  EXPECT_EQ(e.Graf()->YLabel->Caption(), "bar");
  ini.DeleteKey("P.YT1", "Controls");
  EXPECT_FALSE(e.EinstellungenLaden(ini, "P", true));

  // Settings dialog: "Absolut" shows time of day; the unit is cut to 10 characters.
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Anzeige")).SetItemIndex(1);
    d.RowNamed(Translate("Einheit")).SetText("Millivolt pro Meter");
    d.RowNamed(Translate("Abtastrate")).SetItemIndex(7);
    d.RowAt(1).SetRange("-2", "3,5");  // under the heading of the same name
    d.RowNamed(Translate("Zeitfenster") + " [s]").SetText("0");
    return int(mrOK);
  };
  EXPECT_EQ(e.Eigenschaften(), mrOK);
  EXPECT_EQ(e.Graf()->TimeMode(), tmUhrzeit);
  EXPECT_EQ(e.YRangeUnit, "Millivolt ");
  EXPECT_EQ(e.TimebaseIndex, 7);
  EXPECT_DOUBLE_EQ(e.SampleInterval, 0.2);
  EXPECT_EQ(e.YRangeHigh, 3.5);
  EXPECT_EQ(e.Graf()->Raster->YMin, -2);

  // Web: a submitted "T12" selects 10 s for the next start; the map has the bar's areas.
  e.WebSetValue("T12");
  EXPECT_EQ(e.TimebaseIndex, 12);
  EXPECT_EQ(e.Control()->TB_Combo->currentText(), "10 s");
  e.WebSetValue("X3");
  EXPECT_EQ(e.TimebaseIndex, 12);
  std::vector<std::string> page;
  e.WriteHtmlPage(page);
  std::string all;
  for (const std::string& l : page) all += l + "\n";
  EXPECT_NE(all.find("<form action=\"/Submit\">"), std::string::npos);
  EXPECT_NE(all.find("VALUE=\"T12\"selected"), std::string::npos) << all;
  std::vector<std::string> map;
  e.WriteHtmlMap(map);
  int areas = 0;
  for (const std::string& l : map) areas += l.find("<area") != std::string::npos;
  EXPECT_EQ(areas, 10 + 2);  // the bar without the hidden play button, the toggle, the element
  int rec = 0;
  e.OnRecord = [&](QObject*) { ++rec; };
  e.WebAction(6);
  EXPECT_EQ(rec, 1);
  e.WebAction(16);
  EXPECT_FALSE(e.BedienteilSichtbar());
}

// ---- component -------------------------------------------------------------------------------

TEST(YtRecorder, SamplesAtTheTimeBaseAndSavesAtTheLimit) {
  ui::ScopedScriptedUi ui;
  ScopedFakeClock clock;
  const FixedLocale german(",", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale loc(german);
  ScopedFakeWallClock wall({2026, 12, 13, 0, 21, 5, 7, 0});
  const std::string program = files::TempDir() + "ytprog/";
  files::MakeDirs(program);
  const std::string oldProgram = ProgramFolder;
  ProgramFolder = program;

  Recorder r;
  TBTGraf& c = *r.comp;
  TFPGraf& e = *r.elem;
  EXPECT_EQ(c.InputCount(), 6);
  EXPECT_EQ(c.OutputCount(), 0);
  EXPECT_EQ(c.Input(0).Name(), "|REC");
  EXPECT_EQ(c.Input(5).Name(), "E4");
  r.Drive(2, 1.5);
  r.Drive(4, -2);
  e.ExportPrefix = "Test";
  e.TimebaseIndex = 0;  // 1 ms
  c.SimStart();
  c.Record();
  EXPECT_TRUE(c.Recording);
  EXPECT_EQ(c.TicksPerAdvance, 100);
  EXPECT_EQ(e.Timer()->interval(), 1);
  EXPECT_TRUE(e.Timer()->isActive());
  EXPECT_EQ(e.Control()->StatusLabel->text(), "REC");
  for (int i = 0; i < 250; ++i) {
    if (i == 100) r.pins[2].Val = 2.5;
    c.TimerTick();
    clock.AdvanceMs(1);
  }
  ASSERT_EQ(e.Channels[0].size(), 250u);
  EXPECT_TRUE(e.Channels[1].empty());  // not connected: not sampled
  EXPECT_EQ(e.Channels[2].size(), 250u);
  EXPECT_DOUBLE_EQ(e.Channels[0][99].x, 0.099);
  EXPECT_EQ(e.Channels[0][99].y, 1.5);
  EXPECT_EQ(e.Channels[0][100].y, 2.5);
  EXPECT_EQ(e.Channels[2][249].y, -2);
  // One sample per pixel, the newest at the right edge after each advance of 100.
  // (The first event advances at once, then every 100th: the last advance after sample 201.)
  EXPECT_NEAR(static_cast<double>(e.Graf()->Raster->XMax), 0.2, 1e-12);

  // The limit: the 72000th sample of a channel stops the recording and saves it.
  for (int i = 250; i < 80000 && c.Recording; ++i) c.TimerTick();
  EXPECT_FALSE(c.Recording);
  EXPECT_EQ(e.Channels[0].size(), static_cast<std::size_t>(kYtMaxSamples));
  EXPECT_EQ(e.Channels[2].size(), static_cast<std::size_t>(kYtMaxSamples));  // the tick ends for all
  EXPECT_FALSE(e.Timer()->isActive());
  EXPECT_EQ(e.Control()->StatusLabel->text(), "STOP");
  EXPECT_EQ(c.LastSavedFile, DataFolder() + "Test 13.12.2026 21_05_07.GRF");
  ASSERT_TRUE(files::FileExists(c.LastSavedFile));
  const TGraphFileData saved = ReadGraphFile(Slurp(c.LastSavedFile));
  EXPECT_EQ(saved.Channels[0].Samples.size(), static_cast<std::size_t>(kYtMaxSamples));
  EXPECT_EQ(saved.Channels[2].Samples.back().y, -2);
  EXPECT_TRUE(ui.Boxes.empty());

  // Overwrite: the prefix alone; a colon in the prefix becomes a point.
  e.OverwriteFile = true;
  e.ExportPrefix = "a:b";
  EXPECT_EQ(c.ExportFileName(), "a.b.GRF");
  // A prefix from a project names a file of the data folder and nothing else.
  const std::pair<const char*, const char*> hostile[] = {
      {"../../x", "_.__._x.GRF"}, {"/etc/passwd", "_etc_passwd.GRF"}, {"..\\..\\x", "_.__._x.GRF"}, {"..", "_..GRF"}};
  for (const auto& [prefix, name] : hostile) {
    e.ExportPrefix = prefix;
    EXPECT_EQ(c.ExportFileName(), name) << prefix;
  }
  ProgramFolder = oldProgram;
}

TEST(YtRecorder, TimeBasesSetTheTimerAndTheAdvance) {
  Recorder r;
  TBTGraf& c = *r.comp;
  TFPGraf& e = *r.elem;
  r.Drive(2, 1);
  struct Case {
    int index;
    int timer;
    int ticksPerAdvance;
  };
  // 200 ms: nint(0.5) is 0, so 1.
  const Case cases[] = {{0, 1, 100}, {3, 10, 10}, {6, 100, 1}, {7, 200, 1}, {15, 60000, 1}};
  for (const Case& k : cases) {
    e.TimebaseIndex = k.index;
    c.Record();
    EXPECT_EQ(e.Timer()->interval(), k.timer) << k.index;
    EXPECT_EQ(c.TicksPerAdvance, k.ticksPerAdvance) << k.index;
    c.Stop();
  }
  // 2 min: the timer runs every minute and a sample is due every second event.
  e.TimebaseIndex = 15;
  c.Record();
  for (int i = 0; i < 6; ++i) c.TimerTick();
  EXPECT_EQ(e.Channels[0].size(), 3u);
  EXPECT_DOUBLE_EQ(e.Channels[0][2].x, 240);
  c.Stop();
}

TEST(YtRecorder, EdgesPlaybackAndRecord) {
  Recorder r;
  TBTGraf& c = *r.comp;
  TFPGraf& e = *r.elem;
  r.Drive(0, 5);
  r.Drive(1, 5);
  r.Drive(2, 0);
  c.SimStart();
  c.Calculate();
  // A falling edge on STP while idle does nothing; on REC starts a recording.
  r.pins[1].Val = 0;
  c.Calculate();
  EXPECT_FALSE(c.Recording);
  r.pins[1].Val = 5;
  r.pins[0].Val = 0;
  c.Calculate();
  EXPECT_TRUE(c.Recording);
  for (int i = 0; i < 100; ++i) {
    r.pins[2].Val = i;
    c.TimerTick();
  }
  // Another falling edge on REC while recording does nothing.
  r.pins[0].Val = 5;
  c.Calculate();
  r.pins[0].Val = 0;
  c.Calculate();
  EXPECT_EQ(e.Channels[0].size(), 100u);
  r.pins[1].Val = 0;
  c.Calculate();
  EXPECT_FALSE(c.Recording);

  // Playback needs the option; it then has 7 inputs and 6 outputs.
  c.Play();
  EXPECT_FALSE(c.PlaybackActive);
  c.SetAllowPlayback(true);
  EXPECT_EQ(c.InputCount(), 7);
  EXPECT_EQ(c.OutputCount(), 6);
  EXPECT_EQ(c.Input(6).Name(), "|PLY");
  EXPECT_EQ(c.Output(5).Name(), "O1");
  e.Graf()->SetZoom(0, 100, -10, 200);
  c.Play();
  EXPECT_TRUE(c.PlaybackActive);
  EXPECT_TRUE(e.Playing);
  EXPECT_EQ(e.Channels[0].size(), 100u);  // the data stay
  EXPECT_TRUE(e.Graf()->CursorLine->isVisibleTo(e.Graf()));
  int played = 0;
  while (c.Recording && played < 200) {
    c.TimerTick();
    ++played;
    if (played == 43) { EXPECT_EQ(c.Output(5).Val, 42); }
  }
  // Stops after the sample with index 99: the event when index 100 finds no sample.
  EXPECT_EQ(played, 101);
  EXPECT_FALSE(e.Playing);

  // A record of version 39 loads without playback.
  ByteBuffer bytes;
  TWriter w(bytes);
  TBTGraf plain;
  plain.writeToStream(w);
  TBTGraf back;
  TReader rd(bytes);
  back.readFromStream(rd, 39);
  EXPECT_FALSE(back.AllowPlayback());
  ByteBuffer withPlay;
  TWriter w2(withPlay);
  c.writeToStream(w2);
  TBTGraf back2;
  TReader rd2(withPlay);
  back2.readFromStream(rd2, 44);
  EXPECT_TRUE(back2.AllowPlayback());
  EXPECT_EQ(back2.OutputCount(), 6);
}

TEST(YtRecorder, AnElementThatOutlivesItsComponentNoLongerCallsIt) {
  QWidget host;
  auto* e = new TFPGraf(&host);
  {
    std::unique_ptr<TBauteil> c = CreateBauteil("TBTGraf");
    auto* g = dynamic_cast<TBTGraf*>(c.get());
    ASSERT_NE(g, nullptr);
    g->SetFPElement(e);
    g->Record();
    EXPECT_TRUE(e->Timer()->isActive());
  }
  EXPECT_FALSE(e->Timer()->isActive());
  EXPECT_FALSE(e->OnTimer);
  EXPECT_FALSE(e->OnStop);
  e->ButtonClick(1);
  e->ButtonClick(2);
  // And a component whose element went first keeps working without it.
  std::unique_ptr<TBauteil> c = CreateBauteil("TBTGraf");
  auto* g = dynamic_cast<TBTGraf*>(c.get());
  auto* e2 = new TFPGraf(&host);
  g->SetFPElement(e2);
  delete e2;
  g->Record();
  g->TimerTick();
  g->Stop();
  EXPECT_EQ(g->Element(), nullptr);
}

TEST(YtRecorder, BoardSymbolShowsAxesCurvesAndText) {
  TBTGraf c;
  TRect b;
  c.GetBounds(b);
  QImage img(b.Right - b.Left + 1, b.Bottom - b.Top + 1, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QtCanvas cv(&img);
    cv.SetWindowOrg(b.Left, b.Top);
    c.Paint(cv);
  }
  SaveRender(img, "yt_symbol");
  auto count = [&](TColor col) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += PixelAt(img, x, y) == col;
    return n;
  };
  EXPECT_GT(count(clRed), 50);    // the curve
  EXPECT_GT(count(clBlue), 50);   // the straight line
  EXPECT_GT(count(clGray), 50);   // "Y( t )"
  EXPECT_GT(count(clBlack), 300);  // the axes and the pins
}
