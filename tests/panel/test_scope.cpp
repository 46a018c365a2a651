// The oscilloscope: trigger and sweep timing of the component, scales of the window, traces
// drawn at their pixel rows, printing, the element's hotkeys, web values, run-time values and
// records, and the window's life beside its component on a board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QProcess>
#include <QScrollBar>
#include <QToolButton>
#include <QLineEdit>

#include "InstrumentRig.h"
#include "ProjectRig.h"
#include "RenderUtil.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/dialogs/PreviewDlg.h"
#include "panel/instruments/InstrumentPrint.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/qt/QtCanvas.h"

namespace {

// Sweep starts over a sequence of steps: 1 ms apart, time base "1 ms", so that a sweep that
// starts runs on past the end of the sequence.
std::vector<int> Starts(ScopeRig& rig, const std::vector<Value>& a, int source = 0) {
  std::vector<int> starts;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const bool before = rig.W().Aufnahme();
    rig.Step(1, source == 0 ? a[k] : 0, source == 1 ? a[k] : 0, source == 2 ? a[k] : 0);
    if (!before && rig.W().Aufnahme()) starts.push_back(static_cast<int>(k));
  }
  return starts;
}

int CountColour(const QImage& img, TColor c, int row) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += PixelAt(img, x, row) == c;
  return n;
}

bool PdfHasInk(const std::string& pdf, const std::string& png, const char* name, int minPixels) {
  if (QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(pdf),
                                     QString::fromStdString(png)}) != 0)
    return false;
  QImage page(QString::fromStdString(png + ".png"));
  if (page.isNull()) return false;
  SaveRender(page, name);
  int ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255);
  return ink >= minPixels;
}

}  // namespace

TEST(Scope, TriggerDecidesWhenASweepStarts) {
  struct Case {
    const char* what;
    int mode;
    bool rising;
    double threshold;
    int source;
    std::vector<Value> prime;  // steps with a threshold that cannot trigger: sets the previous value
    std::vector<Value> values;
    std::vector<int> starts;
  } cases[] = {
      {"A rising crosses", 2, true, 1.0, 0, {0.5}, {1.0}, {0}},
      {"A rising from the threshold", 2, true, 1.0, 0, {1.0}, {1.5}, {}},
      {"A rising constant", 2, true, 1.0, 0, {1.0}, {1.0, 1.0, 1.0}, {}},
      {"A falling at the threshold", 2, false, 1.0, 0, {1.0}, {1.0}, {0}},
      {"A falling crosses", 2, false, 1.0, 0, {2.0}, {0.5}, {0}},
      {"A falling stays below", 2, false, 1.0, 0, {0.5}, {0.4, 0.3}, {}},
      {"B rising", 3, true, 2.0, 1, {0.0}, {1.0, 3.0}, {1}},
      {"Trg rising", 4, true, -1.0, 2, {-5.0}, {-2.0, 0.0}, {1}},
      {"Trg ignores A", 4, true, 1.0, 0, {0.0}, {5.0, 5.0}, {}},
      {"OFF runs free", 0, true, 1.0, 0, {}, {0.0}, {0}},
      {"MAN waits for the button", 1, true, 1.0, 0, {}, {0.0, 0.0}, {}},
      {"no such mode runs free", 5, true, 1.0, 0, {}, {0.0}, {0}},
  };
  for (const Case& c : cases) {
    ScopeRig rig;
    SetComboIndex(rig.W().CB_TimeBase, 0);
    rig.W().SetTriggerPositiv(c.rising);
    rig.W().Threshold = c.rising ? 1e9 : -1e9;
    rig.W().SetTriggerIndex(c.mode);
    rig.comp.SimStart();
    if (!c.prime.empty()) { EXPECT_TRUE(Starts(rig, c.prime, c.source).empty()) << c.what; }
    rig.W().Threshold = c.threshold;
    EXPECT_EQ(Starts(rig, c.values, c.source), c.starts) << c.what;
  }

  // A manual request starts the next sweep, once; one made in another mode waits for "MAN".
  ScopeRig rig;
  rig.W().SetTriggerIndex(2);
  rig.W().Threshold = 1e9;
  rig.comp.SimStart();
  rig.W().SB_StartClick();
  EXPECT_TRUE(Starts(rig, {0, 0}).empty());
  rig.W().SetTriggerIndex(1);
  EXPECT_TRUE(rig.W().SB_Start->isVisibleTo(&rig.W()));
  EXPECT_EQ(Starts(rig, {0}), std::vector<int>{0});
  EXPECT_FALSE(rig.W().ManualTrigger);
}

TEST(Scope, SweepTakesOneSamplePerTenthOfADivisionOnTheClock) {
  // time base index, step in ms -> steps the sweep lasts, and the sweep's span in ms.
  struct Case {
    int timeBase;
    double stepMs;
    int steps;
  } cases[] = {
      {0, 1.0, 100},    // 1 ms/div, 1 ms steps: one sample per step (late, it catches up)
      {3, 0.25, 400},   // 10 ms/div: a sample every 1 ms = every 4th step, 100 ms in all
      {5, 1.0, 500},    // 50 ms/div: every 5 ms
      {9, 20.0, 500},   // 1 s/div: every 100 ms
  };
  for (const Case& c : cases) {
    ScopeRig rig;
    rig.W().SetTriggerIndex(0);
    SetComboIndex(rig.W().CB_TimeBase, c.timeBase);
    rig.comp.SimStart();
    int steps = 0;
    rig.Step(c.stepMs, 1.0);  // the free-running sweep starts
    ASSERT_TRUE(rig.W().Aufnahme());
    while (rig.W().Aufnahme() && steps < 100000) {
      rig.Step(c.stepMs, 1.0);
      ++steps;
    }
    EXPECT_EQ(steps + 1, c.steps) << c.timeBase;
    // The next sweep starts in the step after.
    rig.Step(c.stepMs, 1.0);
    EXPECT_TRUE(rig.W().Aufnahme()) << c.timeBase;
  }
}

TEST(Scope, SweepWithOnlyAConnectedDrawsOnlyA) {
  ScopeRig rig;
  rig.Disconnect(1);
  rig.W().SetTriggerIndex(0);
  rig.comp.SimStart();
  rig.Step(1, 2.0, 3.0);
  EXPECT_TRUE(rig.W().ChannelActive[0]);
  EXPECT_FALSE(rig.W().ChannelActive[1]);
  for (int i = 0; i < 2000 && rig.W().Aufnahme(); ++i) rig.Step(1, 2.0, 3.0);
  EXPECT_FLOAT_EQ(rig.W().Buffer[0][50], 2.0f);
  EXPECT_FLOAT_EQ(rig.W().Buffer[1][50], 0.0f);
  rig.Connect(1);  // takes effect at the next sweep start
  rig.Step(1, 2.0, 3.0);
  EXPECT_TRUE(rig.W().ChannelActive[1]);
}

TEST(Scope, RangeAndTimeBaseTables) {
  const struct {
    int index;
    double volts;
    const char* item;
  } ranges[] = {{0, 1e-6, "1 \xB5V"}, {2, 5e-6, "5 \xB5V"}, {9, 1e-3, "1 mV"}, {17, 0.5, "500 mV"},
                {18, 1.0, "1 V"},     {21, 10.0, "10 V"},   {27, 1e3, "1 kV"},  {33, 1e5, "100 kV"}};
  ASSERT_EQ(TOscillograph::RangeItems().size(), 34u);
  for (const auto& r : ranges) {
    EXPECT_NEAR(TOscillograph::RangeValue(r.index), r.volts, r.volts * 1e-12) << r.index;
    EXPECT_EQ(TOscillograph::RangeItems()[static_cast<std::size_t>(r.index)], r.item);
  }
  EXPECT_EQ(TOscillograph::RangeValue(-1), 5.0);

  TOscillograph w;
  const int ms[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
  ASSERT_EQ(w.CB_TimeBase->count(), 13);
  for (int i = 0; i < 13; ++i) {
    SetComboIndex(w.CB_TimeBase, i);
    EXPECT_EQ(w.TimeBaseMs(), ms[i]) << i;
  }
  SetComboIndex(w.CB_TimeBase, -1);
  EXPECT_EQ(w.TimeBaseMs(), 1);
  // A new window: 10 V per division, first time base, "OFF", rising edge.
  TOscillograph fresh;
  EXPECT_EQ(fresh.RangeA(), 10.0);
  EXPECT_EQ(fresh.TriggerIndex(), 0);
  EXPECT_TRUE(fresh.TriggerPositiv());
  EXPECT_EQ(fresh.size(), QSize(470, 310));
}

// The window's captions and hints are in the chosen language from its first showing, and a
// caption fits its group's frame.
TEST(Scope, CaptionsAndHintsFollowTheChosenLanguage) {
  const struct {
    int lang;
    const char *trigger, *time, *range, *channelA;
  } cases[] = {{0, "Trigger", "Time/Div", "V/Div", "Kanal A"},
               {1, "Trigger", "Time/Div", "V/Div", "Channel A"},
               {2, "D\u00e9clench.", "Temps/div", "V/div", "Canal A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageIndex = static_cast<std::uint8_t>(c.lang);
    TOscillograph w;
    EXPECT_EQ(w.TriggerGroup->title(), QString::fromUtf8(c.trigger));
    EXPECT_EQ(w.TimebaseGroup->title(), QString::fromUtf8(c.time));
    EXPECT_EQ(w.RangeGroup->title(), QString::fromUtf8(c.range));
    EXPECT_EQ(w.RangeACombo->toolTip(), QString::fromUtf8(c.channelA));
    for (QGroupBox* g : {w.TriggerGroup, w.TimebaseGroup, w.RangeGroup})
      EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()), g->width() - 8) << g->title().toStdString();
  }
  LanguageIndex = 0;
}

TEST(Scope, TracesLieAtTheirPixelRows) {
  TOscillograph w;
  w.resize(112 + 200, 200);  // a display of 200 x 200
  w.show();
  ASSERT_EQ(w.DisplayHeight(), 200);
  SetComboIndex(w.RangeACombo, 18);  // 1 V/div: 20 pixels per volt
  w.RangeAComboChange();
  SetComboIndex(w.RangeBCombo, 20);  // 5 V/div: 4 pixels per volt
  w.RangeBComboChange();
  for (int i = 0; i <= 100; ++i) {
    w.AddSample(i, 0, false, 1.0);
    w.AddSample(i, 1, false, -2.5);
  }
  w.ChannelActive[0] = w.ChannelActive[1] = true;
  w.RepaintDisplay();
  const QImage& img = w.DisplayImage();
  SaveRender(img, "scope_rows");
  const TColor trace = TOscillograph::TraceColour(TOscillograph::fsBlue);
  EXPECT_GT(CountColour(img, trace, 80), 190);   // 1 V: 20 rows above the centre line (100)
  // -2.5 V at 5 V/div: 10 rows below, channel B in the same trace colour.
  EXPECT_GT(CountColour(img, trace, 110), 190);
  EXPECT_EQ(trace, 0xFFFF00);
  EXPECT_EQ(CountColour(img, trace, 79), 0);
  EXPECT_EQ(CountColour(img, trace, 100), 0);
  EXPECT_EQ(PixelAt(img, 5, 100), 0xC0C0C0);  // the centre line
  EXPECT_EQ(PixelAt(img, 5, 20), 0x808080);   // another grid line
  EXPECT_EQ(PixelAt(img, 5, 50), TOscillograph::BackgroundColour(TOscillograph::fsBlue));

  // Beyond the screen a trace runs just outside it; the other styles colour it their way.
  for (int i = 0; i <= 100; ++i) w.AddSample(i, 0, false, 1000.0);
  w.SetFarbStil(TOscillograph::fsGreen);
  EXPECT_EQ(CountColour(w.DisplayImage(), 0x00FF00, 0), 0);
  EXPECT_GT(CountColour(w.DisplayImage(), 0x00FF00, 110), 190);
  EXPECT_EQ(PixelAt(w.DisplayImage(), 5, 50), 0x646400);

  // A slow sweep draws point by point over the old picture, with a gap at the write position.
  w.SetFarbStil(TOscillograph::fsBlue);
  for (int i = 0; i <= 100; ++i) w.AddSample(i, 0, false, 1.0);
  w.RepaintDisplay();
  for (int i = 0; i <= 50; ++i) w.AddSample(i, 0, true, -1.0);  // -1 V: row 120
  const QImage& half = w.DisplayImage();
  SaveRender(half, "scope_half_sweep");
  EXPECT_EQ(PixelAt(half, 40, 120), trace);   // new part
  EXPECT_NE(PixelAt(half, 40, 80), trace);    // old part erased there
  EXPECT_EQ(PixelAt(half, 160, 80), trace);   // old part still shown beyond the write position
  EXPECT_EQ(w.WritePos, 50);
}

TEST(Scope, BoardSymbolShowsTheLiveTraces) {
  ScopeRig rig;
  rig.comp.MoveBy({100, 100});
  rig.comp.LayoutPins();
  for (int i = 0; i <= 100; ++i) rig.W().AddSample(i, 0, false, 0);
  rig.W().ChannelActive[0] = true;
  QImage img(800, 800, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QtCanvas c(&img);
    rig.comp.Paint(c);
  }
  const int cx = rig.comp.Body.Left + (rig.comp.Body.Right - rig.comp.Body.Left) / 2;
  const int cy = rig.comp.Body.Top + (rig.comp.Body.Bottom - rig.comp.Body.Top) / 2 - 14;
  EXPECT_EQ(PixelAt(img, cx - 20, cy - 20), 0x808080);
  EXPECT_EQ(PixelAt(img, cx - 20, cy), 0xFFFFFF);
  {
    QtCanvas c(&img);
    rig.comp.DrawStatus(c);
  }
  SaveRender(img, "scope_symbol");
  EXPECT_EQ(PixelAt(img, cx - 20, cy - 20), 0x800000);  // the display's background
  EXPECT_EQ(PixelAt(img, cx - 20, cy), 0xFFFF00);       // a flat trace at zero
}

TEST(Scope, PrintsThroughThePreviewToPdf) {
  ScopeRig rig;
  for (int i = 0; i <= 100; ++i) rig.W().AddSample(i, 0, false, 10.0 * std::sin(i / 8.0));
  rig.W().ChannelActive[0] = true;
  const std::string dir = files::TempDir();
  const std::string pdf = dir + "scope.pdf";
  instrument_print::PrintToFile = pdf;
  rig.W().ZoomPosition = 0;
  rig.W().ZoomFactor = 0;  // an old record's: the preview computes it again
  int shown = 0;
  instrument_print::PreviewRunner = [&](TPreviewDlg& d) {
    ++shown;
    EXPECT_DOUBLE_EQ(rig.W().ZoomFactor, 10.0);
    d.ZoomScroller->setValue(100);
    d.TextDlg->HeadlineEdit->setText("Messung");
    d.OnBeschriftungChange(d);
    d.resize(600, 500);
    d.show();
    d.RaisePaint();
    QApplication::processEvents();
    return int(TPreviewDlg::kPrint);
  };
  rig.W().PrintBtnClick();
  instrument_print::PreviewRunner = nullptr;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rig.W().Headline, "Messung");
  EXPECT_EQ(rig.W().ZoomPosition, 100);
  EXPECT_DOUBLE_EQ(rig.W().ZoomFactor, 1.0);
  ASSERT_TRUE(files::FileExists(pdf));
  EXPECT_TRUE(PdfHasInk(pdf, dir + "scope_page", "scope_print", 500));

  // Cancel keeps the stored settings; the hotkey "= PRT" prints on key-up with them.
  instrument_print::PreviewRunner = [](TPreviewDlg& d) {
    d.ZoomScroller->setValue(150);
    return int(TPreviewDlg::kCancel);
  };
  rig.W().PrintBtnClick();
  instrument_print::PreviewRunner = nullptr;
  EXPECT_EQ(rig.W().ZoomPosition, 100);
  files::RemoveFile(pdf);
  rig.element->Hotkeys[0]->Key = 'P';
  rig.element->Hotkeys[0]->Action = 10;
  rig.element->HotkeyDown('P', 0);
  EXPECT_FALSE(files::FileExists(pdf));
  rig.element->HotkeyUp('P', 0);
  instrument_print::PrintToFile.clear();
  EXPECT_TRUE(files::FileExists(pdf));
}

TEST(Scope, HotkeysStepTheListsAndTrigger) {
  ScopeRig rig;
  TOscillograph& w = rig.W();
  auto press = [&](int action) {
    THotkey& h = *rig.element->Hotkeys[0];
    h.Key = 'K';
    h.Action = action;
    rig.element->HotkeyDown('K', 0);
    rig.element->HotkeyUp('K', 0);
  };
  SetComboIndex(w.RangeACombo, 0);
  w.SetRangeA(99);
  press(1);  // "= A+" at "1 µV" stays and still applies the range
  EXPECT_EQ(w.RangeACombo->currentIndex(), 0);
  EXPECT_DOUBLE_EQ(w.RangeA(), 1e-6);
  press(2);
  EXPECT_EQ(w.RangeACombo->currentIndex(), 1);
  SetComboIndex(w.RangeBCombo, 33);
  press(4);
  EXPECT_EQ(w.RangeBCombo->currentIndex(), 33);
  press(3);
  EXPECT_EQ(w.RangeBCombo->currentIndex(), 32);
  SetComboIndex(w.CB_TimeBase, 4);
  w.SetAufnahme(true);
  press(6);  // "= T-": slower, and the running sweep is abandoned
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 5);
  EXPECT_FALSE(w.Aufnahme());
  press(5);
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 4);
  w.SetTriggerIndex(4);
  press(7);  // "= TGS" after "TRG": "OFF"
  EXPECT_EQ(w.TriggerIndex(), 0);
  press(7);
  EXPECT_EQ(w.TriggerIndex(), 1);
  EXPECT_TRUE(w.SB_Start->isVisibleTo(&w));
  press(8);
  EXPECT_FALSE(w.TriggerPositiv());
  press(9);
  EXPECT_TRUE(w.ManualTrigger);
}

TEST(Scope, WebValuesAndPage) {
  ScopeRig rig;
  TOscillograph& w = rig.W();
  rig.element->ElementName = "SCP1";
  w.SetAufnahme(true);
  rig.element->WebSetValue("I3");
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 3);
  EXPECT_EQ(w.TimeBaseMs(), 10);
  EXPECT_FALSE(w.Aufnahme());
  rig.element->WebSetValue("T1");
  EXPECT_EQ(w.TriggerIndex(), 1);
  EXPECT_TRUE(w.SB_Start->isVisibleTo(&w));
  rig.element->WebSetValue("2,5");
  EXPECT_DOUBLE_EQ(w.Threshold, 2.5);
  rig.element->WebSetValue("A18");
  EXPECT_DOUBLE_EQ(w.RangeA(), 1.0);
  rig.element->WebSetValue("Bxy");  // no number: item 0
  EXPECT_EQ(w.RangeBCombo->currentIndex(), 0);
  rig.element->WebAction(4);
  EXPECT_FALSE(w.TriggerPositiv());
  rig.element->WebAction(6);
  EXPECT_TRUE(w.ManualTrigger);
  rig.element->WebAction(16);
  EXPECT_FALSE(w.ToolsVisible());

  std::vector<std::string> lines;
  rig.element->WriteHtmlPage(lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "<form action=\"/Submit\">"), lines.end());  // not adjustable
  rig.element->Einstellbar = true;
  lines.clear();
  rig.element->WriteHtmlPage(lines);
  auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("<form action=\"/Submit\">"));
  EXPECT_TRUE(has("<option VALUE=\"T1\"selected>MAN"));
  EXPECT_TRUE(has("<option VALUE=\"I3\"selected>10 ms"));
  EXPECT_TRUE(has("<option VALUE=\"A18\"selected>1 V"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("<option VALUE=\"B0\"selected>1 ", 0) == 0; }));
  bool threshold = false;
  for (const std::string& l : lines)
    threshold |= l.find("type=\"text\" size=\"30\" maxlength=\"30\" Value=\"2") != std::string::npos &&
                 l.find("> Trigger Volt</BR>") != std::string::npos;
  EXPECT_TRUE(threshold);
  EXPECT_EQ(lines.back(), "</form>");
}

TEST(Scope, SettingsDialogAndRunTimeValues) {
  InitTranslator();
  ScopeRig rig;
  rig.element->ElementName = "SCP1";
  {
    ScopedScriptedOptionsDialog dlg;
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Anzeige").SetItemIndex(1);
      return int(mrOK);
    };
    EXPECT_EQ(rig.element->Eigenschaften(), mrOK);
    EXPECT_EQ(dlg.Last().Caption, rig.element->Hint);
    EXPECT_EQ(dlg.Last().HelpContext, 0);
    EXPECT_TRUE(dlg.Last().Find("Hotkey 10"));
    EXPECT_FALSE(dlg.Last().Find("Zur Laufzeit einstellbar"));
    EXPECT_EQ(rig.W().FarbStil(), TOscillograph::fsGreen);

    // The threshold: Cancel keeps it (to 8 digits), OK takes the text.
    rig.W().Threshold = 0.123456789;
    dlg.OnShow = [](ScriptedOptionsDialog&) { return int(mrCancel); };
    rig.W().SchwelleBtnClick();
    EXPECT_EQ(dlg.Last().Caption, "Trigger");
    EXPECT_EQ(dlg.Last().HelpContext, 18075);
    EXPECT_DOUBLE_EQ(rig.W().Threshold, 0.12345679);
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed("Schwelle").SetText("3,5");
      return int(mrOK);
    };
    rig.W().SchwelleBtnClick();
    EXPECT_DOUBLE_EQ(rig.W().Threshold, 3.5);
  }

  TMemIniFile ini(files::TempDir() + "scope_rt.set");
  EXPECT_FALSE(rig.element->EinstellungenLaden(ini, "MainModul", true));
  SetComboIndex(rig.W().CB_TimeBase, 7);
  rig.W().SetTriggerIndex(3);
  rig.W().SetTriggerPositiv(false);
  SetComboIndex(rig.W().RangeACombo, 18);
  SetComboIndex(rig.W().RangeBCombo, 12);
  rig.W().SetToolsVisible(false);
  rig.element->EinstellungenSpeichern(ini, "MainModul");
  EXPECT_EQ(ini.ReadSection("MainModul.SCP1"),
            (std::vector<std::string>{"TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex", "RangeBIndex",
                                      "ToolsVisible", "Triggervoltage"}));
  ScopeRig other;
  other.element->ElementName = "SCP1";
  EXPECT_TRUE(other.element->EinstellungenLaden(ini, "MainModul", true));
  EXPECT_EQ(other.W().TriggerIndex(), 0);  // the check changes nothing
  EXPECT_TRUE(other.element->EinstellungenLaden(ini, "MainModul", false));
  EXPECT_EQ(other.W().CB_TimeBase->currentIndex(), 7);
  EXPECT_EQ(other.W().TriggerIndex(), 3);
  EXPECT_FALSE(other.W().TriggerPositiv());
  EXPECT_DOUBLE_EQ(other.W().RangeA(), 1.0);
  EXPECT_DOUBLE_EQ(other.W().RangeB(), TOscillograph::RangeValue(12));
  EXPECT_FALSE(other.W().ToolsVisible());
  EXPECT_DOUBLE_EQ(other.W().Threshold, 3.5);
}

TEST(Scope, RecordsRoundTripByteExact) {
  auto record = [](TBauteil& c) {
    ByteBuffer b;
    TWriter w(b);
    c.writeToStream(w);
    return b;
  };
  // From the library (no window): the fixed settings.
  {
    TBT_Scope fresh;
    ByteBuffer b = record(fresh);
    ScopeRig rig;
    TReader r(b);
    rig.comp.readFromStream(r, 44);
    rig.comp.ApplyWindowSettings();
    EXPECT_EQ(rig.W().CB_TimeBase->currentIndex(), 5);
    EXPECT_EQ(rig.W().TriggerIndex(), -1);  // no selection: the scope runs free
    EXPECT_DOUBLE_EQ(rig.W().RangeA(), 10.0);
    EXPECT_DOUBLE_EQ(rig.W().Threshold, 0.0001);
    EXPECT_TRUE(rig.W().Centre);
    EXPECT_EQ(rig.W().PrinterIndex, -1);
    rig.comp.SimStart();
    rig.Step(1, 0);
    EXPECT_TRUE(rig.W().Aufnahme());
  }
  ScopeRig rig;
  SetComboIndex(rig.W().CB_TimeBase, 8);
  rig.W().SetTriggerIndex(2);
  rig.W().SetTriggerPositiv(false);
  rig.W().Threshold = 1.25;
  SetComboIndex(rig.W().RangeACombo, 17);
  SetComboIndex(rig.W().RangeBCombo, 23);
  rig.W().SetFarbStil(TOscillograph::fsYellow);
  rig.W().Headline = "Kopf \xC4";
  rig.W().Comments = {"eins", "zwei"};
  rig.W().ZoomPosition = 77;
  rig.W().ZoomFactor = 1.5;
  rig.W().PrinterIndex = 2;
  rig.W().Background = true;
  const ByteBuffer first = record(rig.comp);
  ScopeRig copy;
  TReader r(first);
  copy.comp.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  copy.comp.ApplyWindowSettings();
  EXPECT_EQ(record(copy.comp), first);
  EXPECT_EQ(copy.W().FarbStil(), TOscillograph::fsYellow);
  EXPECT_EQ(copy.W().Comments, (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_DOUBLE_EQ(copy.W().RangeB(), 50.0);

  // Before version 40 no print settings: a new component keeps zeros.
  {
    TBT_Scope old;
    ByteBuffer b;
    TWriter w(b);
    for (int v : {10, 10, 100, 100, 3, 0}) w.Integer(v);
    w.Boolean(true);
    w.Float(0.5L);
    for (int v : {21, 21, 1}) w.Integer(v);
    TReader rr(b, 30);
    old.ReadSettings(rr, 30);
    EXPECT_TRUE(rr.AtEnd());
    EXPECT_EQ(old.Stored.ZoomPosition, 0);
    EXPECT_EQ(old.Stored.ZoomFactor, 0);
    EXPECT_EQ(old.Stored.FarbStil, 1);
  }
  // A damaged comment count is refused before the lines are read.
  {
    ScopeRig src;
    src.W().Comments = {};
    ByteBuffer b = record(src.comp);
    // The record ends with the count 0 as a typed Integer (two bytes): make it a million.
    b.resize(b.size() - 2);
    TWriter w(b);
    w.Integer(1000000);
    TBT_Scope victim;
    TReader rb(b);
    EXPECT_THROW(victim.readFromStream(rb, 44), StreamError);
  }

  // The element record: its size in two raw 16-bit values after the element record.
  ByteBuffer e;
  {
    TWriter w(e);
    rig.element->resize(400, 250);
    rig.element->writeToStream(w);
  }
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(e[e.size() - 4] | (e[e.size() - 3] << 8), 400);
  EXPECT_EQ(e[e.size() - 2] | (e[e.size() - 1] << 8), 250);
  TFP_Scope back;
  TReader re(e);
  back.readFromStream(re, 44);
  EXPECT_EQ(back.size(), QSize(400, 250));
}

TEST(Scope, WindowLivesWithItsComponentOnABoardAndFollowsItsNumber) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& s1 = static_cast<TBT_Scope&>(rig.Drop(b, "TBT_Scope", 200, 200));
  auto& s2 = static_cast<TBT_Scope&>(rig.Drop(b, "TBT_Scope", 200, 600));
  ASSERT_TRUE(s1.Window() && s2.Window());
  auto* e1 = qobject_cast<TFP_Scope*>(s1.FPElement);
  ASSERT_TRUE(e1);
  EXPECT_EQ(e1->Window(), s1.Window());
  EXPECT_EQ(s1.Window()->parentWidget(), e1);
  EXPECT_EQ(s1.Window()->geometry(), e1->InnerRect());
  EXPECT_EQ(s1.Window()->windowTitle().toStdString(), "2-Kanal-Scope [1]");
  EXPECT_EQ(s2.Window()->windowTitle().toStdString(), "2-Kanal-Scope [2]");
  // Placed from the library: "50 ms", "10 V", rising, 0.0001 V, free-running.
  EXPECT_EQ(s1.Window()->CB_TimeBase->currentIndex(), 5);
  EXPECT_EQ(s1.Window()->RangeACombo->currentIndex(), 21);
  EXPECT_TRUE(s1.Window()->TriggerPositiv());
  EXPECT_DOUBLE_EQ(s1.Window()->Threshold, 0.0001);

  QPointer<TOscillograph> gone = s1.Window();
  b.SelectAll(false);
  b.Select(&s1, true);
  b.DeleteSelected();
  EXPECT_TRUE(gone.isNull());
  ASSERT_EQ(s2.Number, 1);
  EXPECT_EQ(s2.Window()->windowTitle().toStdString(), "2-Kanal-Scope [1]");
  LanguageIndex = 1;
  s2.UpdateCaption();
  EXPECT_EQ(s2.Window()->windowTitle().toStdString(), "2-Channel-Scope [1]");
  LanguageIndex = 0;
}
