// The logic analyser: capture modes and trigger sources of the component, the window's trigger
// list, layout, traces and cursor, the component's record with its raw window block, the
// element's record, hotkeys, web values, run-time values and printing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <cstring>

#include "InstrumentRig.h"
#include "ProjectRig.h"
#include "RenderUtil.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/instruments/InstrumentPrint.h"
#include "platform/IniFile.h"
#include "platform/qt/QtCanvas.h"

namespace {

ByteBuffer Record(TBauteil& c) {
  ByteBuffer b;
  TWriter w(b);
  c.writeToStream(w);
  return b;
}

// Steps a counter pattern (the step number as bits) until the capture ends; returns the step
// numbers at which it started and ended.
std::pair<int, int> CaptureCounter(AnalyserRig& rig, int maxSteps, const std::function<void(int)>& between = {}) {
  int start = -1, end = -1;
  for (int k = 0; k < maxSteps && end < 0; ++k) {
    if (between) between(k);
    const bool before = rig.W().Aufnahme();
    rig.Step(k & 0xFF);
    if (!before && rig.W().Aufnahme() && start < 0) start = k;
    if (start >= 0 && !rig.W().Aufnahme()) end = k;
  }
  return {start, end};
}

}  // namespace

TEST(Analyser, CapturesEveryNthStep) {
  // system clock item -> the step of the first sample after the trigger step and the spacing
  const struct {
    int item;
    int first, every;
  } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 3, 4}, {3, 9, 10}};
  for (const auto& c : cases) {
    AnalyserRig rig;
    rig.W().SetTriggerIndex(1);  // loop
    SetComboIndex(rig.W().CB_Systemtakt, c.item);
    rig.comp.SimStart();
    const auto [start, end] = CaptureCounter(rig, 5000);
    ASSERT_EQ(start, 0) << c.item;
    EXPECT_EQ(end, c.first + 99 * c.every) << c.item;
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(rig.SampleBits(k), (c.first + (k - 1) * c.every) & 0xFF) << c.item << " " << k;
    // In loop mode the next capture starts in the step after.
    rig.Step(0);
    EXPECT_TRUE(rig.W().Aufnahme()) << c.item;
  }
}

TEST(Analyser, CapturesOnTicksAndOnTheExternalClock) {
  {
    AnalyserRig rig;
    rig.W().SetRadio(rig.W().RB_Time, true);
    SetComboIndex(rig.W().CB_TimeBase, 1);  // 0.1 s: every second tick
    rig.W().SetTriggerIndex(1);
    rig.comp.SimStart();
    rig.Step(1);
    ASSERT_TRUE(rig.W().Aufnahme());
    int samples = 0, steps = 0;
    for (int tick = 0; tick < 10; ++tick) {
      rig.comp.TimerTick();
      for (int s = 0; s < 3; ++s, ++steps) {
        rig.Step(steps);
        if (rig.W().Progress() != samples) {
          samples = rig.W().Progress();
          EXPECT_EQ(s, 0) << "a sample comes in the first step after its tick";
        }
      }
    }
    EXPECT_EQ(samples, 5);
  }
  {
    AnalyserRig rig;
    rig.W().SetRadio(rig.W().RB_Ext, true);
    rig.W().SetTriggerIndex(0);
    rig.W().SB_StartClick();
    rig.comp.SimStart();
    rig.Step(0x01, false, true);
    ASSERT_TRUE(rig.W().Aufnahme());
    EXPECT_FALSE(rig.W().StartRequest);
    EXPECT_EQ(rig.W().Progress(), 0);
    rig.Step(0x02, false, true);
    rig.Step(0x03, false, false);  // falling edge: sample
    rig.Step(0x04, false, false);
    rig.Step(0x05, false, true);
    rig.Step(0x06, false, false);  // sample
    EXPECT_EQ(rig.W().Progress(), 2);
    EXPECT_EQ(rig.SampleBits(1), 0x03);
    EXPECT_EQ(rig.SampleBits(2), 0x06);
    // An open "|Ext" reads high: no samples.
    rig.Disconnect(9);
    for (int i = 0; i < 10; ++i) rig.comp.Calculate();
    EXPECT_EQ(rig.W().Progress(), 2);
  }
}

TEST(Analyser, TriggerSources) {
  // External, falling edge: starts where "|Trg" goes from high to low.
  {
    AnalyserRig rig;
    rig.W().SetTriggerIndex(2);
    rig.W().SetTriggerPositiv(false);
    rig.comp.SimStart();
    rig.Step(0, false);
    rig.Step(0, true);
    EXPECT_FALSE(rig.W().Aufnahme());
    rig.Step(0, false);
    EXPECT_TRUE(rig.W().Aufnahme());
  }
  // A channel: rising edge of D5; the first step compares with the level the former
  // selection left.
  {
    AnalyserRig rig;
    rig.W().SetTriggerIndex(2);
    rig.comp.SimStart();
    rig.Step(0, true);  // "|Trg" high: starts a capture and leaves the previous level high
    rig.W().SetAufnahme(false);
    rig.W().SetTriggerIndex(3 + 5);
    rig.Step(1 << 5);
    EXPECT_FALSE(rig.W().Aufnahme());  // high before, high now
    rig.Step(0);
    rig.Step(1 << 5);
    EXPECT_TRUE(rig.W().Aufnahme());
  }
  // An inverted data input records the inverted level.
  {
    AnalyserRig rig;
    rig.comp.Input(2).Inverted = true;
    rig.W().SetTriggerIndex(1);
    rig.comp.SimStart();
    rig.Step(0);
    EXPECT_EQ(rig.SampleBits(1), 0x04);
  }
}

TEST(Analyser, AnotherClockModeEndsTheCapture) {
  AnalyserRig rig;
  rig.W().SetTriggerIndex(0);
  rig.W().SB_StartClick();
  rig.comp.SimStart();
  rig.Step(7);
  rig.Step(7);
  ASSERT_TRUE(rig.W().Aufnahme());
  ASSERT_EQ(rig.W().Progress(), 2);
  rig.W().SetRadio(rig.W().RB_Time, true);
  EXPECT_FALSE(rig.W().Aufnahme());
  EXPECT_EQ(rig.W().Progress(), 0);
  EXPECT_EQ(rig.SampleBits(2), 7);  // stored, shown at the next repaint
  EXPECT_FALSE(rig.W().CB_Systemtakt->isEnabled());
  EXPECT_TRUE(rig.W().CB_TimeBase->isEnabled());
  // Checking the checked one changes nothing.
  rig.W().SetAufnahme(true);
  rig.W().SetRadio(rig.W().RB_Time, true);
  EXPECT_TRUE(rig.W().Aufnahme());
}

TEST(Analyser, TriggerListLayoutTracesAndCursor) {
  TMyAnalyser w;
  ASSERT_EQ(w.TriggerCombo->count(), 11);
  EXPECT_EQ(w.TriggerCombo->itemText(0).toStdString(), "Manuell");
  EXPECT_EQ(w.TriggerCombo->itemText(2).toStdString(), "Extern");
  EXPECT_EQ(w.TriggerCombo->itemText(3).toStdString(), "Data 0");
  w.Labels[7]->SetText("Takt");
  w.SetTriggerIndex(10);
  LanguageIndex = 2;
  w.FillTriggerList();
  LanguageIndex = 0;
  EXPECT_EQ(w.TriggerCombo->itemText(1).toStdString(), "Boucle");
  EXPECT_EQ(w.TriggerCombo->itemText(10).toStdString(), "Takt");
  EXPECT_EQ(w.TriggerIndex(), 10);
  EXPECT_FALSE(w.SB_Start->isVisibleTo(&w));

  // Layout: 470 x 310 with the tools: trace area 348 x 310.
  w.show();
  w.Layout();
  ASSERT_EQ(w.PB_Display->size(), QSize(348, 310));
  const int h = (310 - 12) / 12;  // 24
  EXPECT_EQ(w.Traces[0]->geometry(), QRect(60, 12, 288, h));
  EXPECT_EQ(w.Traces[3]->geometry(), QRect(60, 12 + 3 * 36, 288, h));
  EXPECT_EQ(w.Labels[3]->geometry(), QRect(2, 12 + 3 * 36 + h / 2 - 4, 50, 20));

  // Trace drawing: all 0 at the bottom, all 1 at the top, an edge at x(k).
  TKanalDisplay& t = *w.Traces[0];
  for (int k = 1; k <= 100; ++k) t.Samples[k] = k > 50;
  QImage img(t.width(), t.height(), QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QtCanvas c(&img);
    t.DrawTrace(c);
  }
  SaveRender(img, "analyser_trace");
  const int x50 = static_cast<int>(std::nearbyint(50 * (288 / 101.0)));
  EXPECT_EQ(PixelAt(img, 10, h - 1), 0x00FF00);
  EXPECT_EQ(PixelAt(img, 10, 0), 0);
  EXPECT_EQ(PixelAt(img, x50, h / 2), 0x00FF00);  // the rising edge
  EXPECT_EQ(PixelAt(img, x50 + 10, 0), 0x00FF00);
  EXPECT_EQ(PixelAt(img, x50 + 10, h - 1), 0);

  // Cursor: the left button never shows it; right button left of the traces sits on their edge.
  QTest::mousePress(w.PB_Display, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
  EXPECT_FALSE(w.CursorShown());
  QTest::mouseRelease(w.PB_Display, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
  QTest::mousePress(w.PB_Display, Qt::RightButton, Qt::NoModifier, QPoint(10, 50));
  EXPECT_TRUE(w.CursorShown());
  EXPECT_EQ(w.CursorX(), 60);
  QTest::mouseMove(w.PB_Display, QPoint(200, 50));
  EXPECT_EQ(w.CursorX(), 200);
  QTest::mouseRelease(w.PB_Display, Qt::RightButton, Qt::NoModifier, QPoint(200, 50));
  EXPECT_FALSE(w.CursorShown());
  // From a trace the position counts from the trace area's left.
  QTest::mousePress(w.Traces[2], Qt::MiddleButton, Qt::NoModifier, QPoint(30, 5));
  EXPECT_EQ(w.CursorX(), 90);
  QTest::mouseRelease(w.Traces[2], Qt::MiddleButton, Qt::NoModifier, QPoint(30, 5));
  EXPECT_FALSE(w.CursorShown());
}

TEST(Analyser, WindowBlockIsByteExact) {
  AnalyserRig rig;
  TMyAnalyser& w = rig.W();
  w.Labels[0]->SetText("Clock");
  w.Labels[7]->SetText(std::string(35, 'x'));  // stored as its first 30 characters
  w.SetRadio(w.RB_Ext, true);
  SetComboIndex(w.CB_Systemtakt, 4);
  SetComboIndex(w.CB_TimeBase, 6);
  w.setGeometry(-3, 513, 500, 300);
  w.SetTriggerIndex(9);
  w.cb_Fill->setChecked(true);
  w.Traces[2]->Colour = 0x123456;
  w.Headline = "H";
  w.Comments = {"c1"};
  const ByteBuffer rec = Record(rig.comp);

  TBT_Analyser bare;
  const ByteBuffer base = [&] {
    ByteBuffer b;
    TWriter bw(b);
    bare.TBTFront::writeToStream(bw);
    return b;
  }();
  ByteBuffer expected;
  {
    std::uint8_t block[260] = {};
    for (int i = 0; i < 8; ++i) {
      std::string n = i == 0 ? "Clock" : i == 7 ? std::string(30, 'x') : "Data " + std::to_string(i);
      block[i * 31] = static_cast<std::uint8_t>(n.size());
      std::memcpy(block + i * 31 + 1, n.data(), n.size());
    }
    const std::uint8_t tail[] = {0, 0, 1, 4, 0, 6, 0, 0, 0xFD, 0xFF, 0x01, 0x02};
    std::memcpy(block + 248, tail, sizeof tail);
    TWriter e(expected);
    e.Raw(block, sizeof block);
    e.Integer(9);
    e.Integer(500);
    e.Integer(300);
    e.Boolean(true);
    for (int i = 0; i < 8; ++i) e.RawI32(i == 2 ? 0x123456 : 0x00FF00);
    for (int v : {0, 0, 0, 0, 120}) e.Integer(v);
    e.Float(0.5L);
    e.String("H");
    e.Boolean(false);
    e.Boolean(true);
    e.Boolean(false);
    e.Integer(-1);
    e.Integer(0);
    e.Integer(1);
    e.String("c1");
  }
  ASSERT_EQ(rec.size(), base.size() + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rec.begin() + static_cast<std::ptrdiff_t>(base.size())));

  // Read back and written again: the same bytes.
  AnalyserRig copy;
  TReader r(rec);
  copy.comp.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  copy.comp.ApplyWindowSettings();
  EXPECT_EQ(Record(copy.comp), rec);
  EXPECT_TRUE(copy.W().RB_Ext->isChecked());
  EXPECT_FALSE(copy.W().RB_System->isChecked());
  EXPECT_TRUE(copy.W().Traces[0]->Fill);
  EXPECT_EQ(copy.W().Labels[2]->FontColour(), 0x123456);

  // A cut record is an error and leaves the component's settings as they were.
  {
    ByteBuffer cut(rec.begin(), rec.end() - 3);
    TBT_Analyser victim;
    TReader rc(cut);
    EXPECT_THROW(victim.readFromStream(rc, 44), StreamError);
    EXPECT_EQ(victim.Stored.Names[0], "Data 0");
  }

  // Version 2: only the window block; 300 x 165 with green traces.
  ByteBuffer v2(rec.begin() + static_cast<std::ptrdiff_t>(base.size()),
                rec.begin() + static_cast<std::ptrdiff_t>(base.size() + 260));
  TBT_Analyser old;
  TReader r2(v2, 2);
  old.ReadSettings(r2, 2);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_EQ(old.Stored.Width, 300);
  EXPECT_EQ(old.Stored.Height, 165);
  EXPECT_EQ(old.Stored.Colours[2], 0x00FF00);
  EXPECT_EQ(old.Stored.Names[0], "Clock");
  // A name length beyond its slot reads as 30 characters.
  v2[0] = 200;
  TReader r3(v2, 2);
  old.ReadSettings(r3, 2);
  EXPECT_EQ(old.Stored.Names[0].size(), 30u);

  // Element record: version 2 gives 400 x 300; later ones carry the size.
  TFP_Analyser e;
  ByteBuffer er;
  {
    TWriter ew(er);
    e.resize(333, 222);
    e.writeToStream(ew);
  }
  TFP_Analyser e2;
  TReader rr(er);
  e2.readFromStream(rr, 44);
  EXPECT_EQ(e2.size(), QSize(333, 222));
  ByteBuffer old2;
  {
    TWriter ow(old2);
    ow.Integer(0);
    ow.Boolean(false);
  }
  TReader ro(old2, 2);
  e2.readFromStream(ro, 2);
  EXPECT_EQ(e2.size(), QSize(400, 300));
}

TEST(Analyser, HotkeysWebValuesAndRunTimeValues) {
  AnalyserRig rig;
  TMyAnalyser& w = rig.W();
  rig.element->ElementName = "AN1";
  auto press = [&](int action) {
    THotkey& h = *rig.element->Hotkeys[0];
    h.Key = 'K';
    h.Action = action;
    rig.element->HotkeyDown('K', 0);
    rig.element->HotkeyUp('K', 0);
  };
  SetComboIndex(w.CB_Systemtakt, 9);
  press(1);  // "= T+" on the last item
  EXPECT_EQ(w.CB_Systemtakt->currentIndex(), 9);
  press(2);
  EXPECT_EQ(w.CB_Systemtakt->currentIndex(), 8);
  press(4);
  EXPECT_TRUE(w.RB_Time->isChecked());
  SetComboIndex(w.CB_TimeBase, 0);
  press(2);  // "= T-" on item 0
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 0);
  press(1);
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 1);
  SetComboIndex(w.TriggerCombo, 10);
  press(7);  // "= TGS" on the last channel: back to "Manual"
  EXPECT_EQ(w.TriggerIndex(), 0);
  EXPECT_TRUE(w.SB_Start->isVisibleTo(&w));
  press(6);
  EXPECT_FALSE(w.TriggerPositiv());
  press(8);
  EXPECT_TRUE(w.StartRequest);
  press(5);
  EXPECT_TRUE(w.RB_Ext->isChecked());

  w.SetAufnahme(true);
  rig.element->WebSetValue("K3");  // nothing
  EXPECT_TRUE(w.RB_Ext->isChecked());
  EXPECT_TRUE(w.Aufnahme());
  rig.element->WebSetValue("K0");
  EXPECT_TRUE(w.RB_System->isChecked());
  EXPECT_FALSE(w.Aufnahme());
  rig.element->WebSetValue("S5");
  EXPECT_EQ(w.SysClockDivider(), 39);
  rig.element->WebSetValue("I4");
  EXPECT_EQ(w.TimeBaseTicks(), 20);
  rig.element->WebSetValue("T");
  EXPECT_EQ(w.TriggerIndex(), 0);
  rig.element->WebSetValue("T4");
  EXPECT_EQ(w.TriggerIndex(), 4);
  rig.element->Einstellbar = true;
  std::vector<std::string> lines;
  rig.element->WriteHtmlPage(lines);
  auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("<option VALUE=\"K0\"selected>Sys"));
  EXPECT_TRUE(has("<option VALUE=\"K2\">Ext"));
  EXPECT_TRUE(has("</select> Clock mode</BR>"));
  EXPECT_TRUE(has("<option VALUE=\"S5\"selected>1/40"));
  EXPECT_TRUE(has("<option VALUE=\"T4\"selected>Data 1"));
  EXPECT_EQ(lines.back(), "</form>");

  // Run-time values: loading sets the trace colours, not the names' colours.
  TMemIniFile ini(files::TempDir() + "analyser_rt.set");
  EXPECT_FALSE(rig.element->EinstellungenLaden(ini, "MainModul", true));
  w.Labels[1]->SetText("Bit eins");
  w.Traces[1]->Colour = 0x0000FF;
  rig.element->EinstellungenSpeichern(ini, "MainModul");
  const auto keys = ini.ReadSection("MainModul.AN1");
  ASSERT_EQ(keys.size(), 24u);
  EXPECT_EQ(keys[0], "TriggerPositiv");
  EXPECT_EQ(keys[8], "ChName0");
  EXPECT_EQ(keys[16], "ChColour0");
  AnalyserRig other;
  other.element->ElementName = "AN1";
  EXPECT_TRUE(other.element->EinstellungenLaden(ini, "MainModul", true));
  EXPECT_TRUE(other.element->EinstellungenLaden(ini, "MainModul", false));
  EXPECT_EQ(other.W().Labels[1]->Text(), "Bit eins");
  EXPECT_EQ(other.W().TriggerCombo->itemText(4).toStdString(), "Bit eins");
  EXPECT_EQ(other.W().Traces[1]->Colour, 0x0000FF);
  EXPECT_EQ(other.W().Labels[1]->FontColour(), 0x00FF00);
  EXPECT_EQ(other.W().SysClockDivider(), 39);
  EXPECT_FALSE(other.W().TriggerPositiv());
}

TEST(Analyser, SettingsDialogAndPrintout) {
  InitTranslator();
  AnalyserRig rig;
  {
    ScopedScriptedOptionsDialog dlg;
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Kanal 3").SetText("Carry");
      d.RowAt(d.RowCount() - 1);
      // The colour row of channel 3 comes after the name rows.
      int seen = 0;
      for (int i = 0; i < d.RowCount(); ++i)
        if (d.RowAt(i).Name() == "Kanal 3" && ++seen == 2) d.RowAt(i).SetIntValue(0xFF00FF);
      return int(mrOK);
    };
    rig.element->Eigenschaften();
    EXPECT_TRUE(dlg.Last().Find("Hintergrund"));
    EXPECT_TRUE(dlg.Last().Find("Hotkey 10"));
  }
  EXPECT_EQ(rig.W().Labels[3]->Text(), "Carry");
  EXPECT_EQ(rig.W().Traces[3]->Colour, 0xFF00FF);
  EXPECT_EQ(rig.W().Labels[3]->FontColour(), 0xFF00FF);

  for (int k = 1; k <= 100; ++k)
    for (int i = 0; i < 8; ++i) rig.W().Traces[i]->Samples[k] = ((k - 1) >> i) & 1;
  rig.element->resize(400, 300);
  const std::string dir = files::TempDir();
  const std::string pdf = dir + "analyser.pdf";
  instrument_print::PrintToFile = pdf;
  int shown = 0;
  instrument_print::PreviewRunner = [&](TPreviewDlg& d) {
    ++shown;
    d.TextDlg->HeadlineEdit->setText("Ein sehr langer Titel, breiter als die Spuren des Analysators");
    d.OnBeschriftungChange(d);
    d.resize(600, 500);
    d.show();
    d.RaisePaint();
    QApplication::processEvents();
    return int(TPreviewDlg::kOK);  // the texts the user set are kept
  };
  rig.W().PrintBtnClick();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rig.W().Headline.substr(0, 8), "Ein sehr");
  instrument_print::PreviewRunner = [](TPreviewDlg&) { return int(TPreviewDlg::kPrint); };
  rig.W().PrintBtnClick();
  instrument_print::PreviewRunner = nullptr;
  instrument_print::PrintToFile.clear();
  ASSERT_TRUE(files::FileExists(pdf));
  const std::string png = dir + "analyser_page";
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(pdf),
                                           QString::fromStdString(png)}),
            0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  SaveRender(page, "analyser_print");
  int ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 500);
}

TEST(Analyser, WindowLivesWithItsComponentOnABoard) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& a1 = static_cast<TBT_Analyser&>(rig.Drop(b, "TBT_Analyser", 200, 200));
  auto& a2 = static_cast<TBT_Analyser&>(rig.Drop(b, "TBT_Analyser", 200, 800));
  ASSERT_TRUE(a1.Window() && a2.Window());
  auto* e = qobject_cast<TFP_Analyser*>(a2.FPElement);
  ASSERT_TRUE(e);
  EXPECT_EQ(a2.Window()->parentWidget(), e);
  EXPECT_EQ(a2.Window()->geometry(), e->InnerRect());
  EXPECT_EQ(a2.Window()->windowTitle().toStdString(), "8-Kanal-Analyser [2]");
  EXPECT_EQ(a1.Input(8).Name(), "|Trg");
  EXPECT_TRUE(a1.Ticked);
  // Close requests are refused.
  EXPECT_FALSE(a2.Window()->close());
  QPointer<TMyAnalyser> gone = a1.Window();
  b.SelectAll(false);
  b.Select(&a1, true);
  b.DeleteSelected();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(a2.Window()->windowTitle().toStdString(), "8-Kanal-Analyser [1]");
}
