// The Y(t) recorder example project, built through the model as a user builds it: a triangle
// generator (a step accumulator counting up and down on two clocks), the slow clock itself and
// a slider, wired to a recorder on the front panel; saved, opened again and run, the recorder
// records the signals live.
//
// KEL_EXAMPLES_OUT=<folder> also saves the project there as "Schreiber.prj" (the shipped example
// is made so). With KEL_RENDER_DIR set the panel is saved as a picture while it records; under
// xvfb-run with QT_QPA_PLATFORM=xcb the screen is grabbed as well.
#include <gtest/gtest.h>

#include <QTimer>
#include <QToolButton>

#include "components/analog/Functions.h"
#include "components/digital/Clocks.h"
#include "panel/FP_Slider.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "common/ExampleProject.h"

using namespace example;

TEST(RecorderExample, BuiltSavedOpenedAndRecordsAGeneratorLive) {
  ProjectRig rig;
  const std::string path = rig.dir + "Schreiber.prj";
  {
    TPlatine& b = rig.project.MainPlatine();
    TIOBauteil& fast = rig.Drop(b, "TBTTaktgeber", 200, 200);
    TIOBauteil& slow = rig.Drop(b, "TBTTaktgeber", 200, 600);
    TIOBauteil& step = rig.Drop(b, "TBTFest", 200, 1000);
    TIOBauteil& ramp = rig.Drop(b, "TBT_Inkretment", 800, 400);
    TIOBauteil& slider = rig.Drop(b, "TBTSlider", 200, 1400);
    TIOBauteil& rec = rig.Drop(b, "TBTGraf", 1500, 300);
    dynamic_cast<TBTTaktgeber&>(fast).N = 1;   // toggles every 50 ms
    dynamic_cast<TBTTaktgeber&>(slow).N = 20;  // every second: counts up, then down
    dynamic_cast<TBTFest&>(step).Wert = 0.5;
    rig.Connect(b, step.Output(0), ramp.Input(0), 600);
    rig.Connect(b, slow.Output(0), ramp.Input(1), 560);
    ramp.Input(1).Inverted = true;  // up while the slow clock is low: 0 .. 5 V
    rig.Connect(b, fast.Output(0), ramp.Input(2), 520);
    rig.Connect(b, ramp.Output(0), rec.Input(2), 1300);
    rig.Connect(b, slow.Output(0), rec.Input(3), 1260);
    rig.Connect(b, slider.Output(0), rec.Input(4), 1220);

    auto* yt = qobject_cast<TFPGraf*>(rec.FPElement);
    auto* sr = qobject_cast<TSlider*>(slider.FPElement);
    ASSERT_TRUE(yt && sr);
    yt->setGeometry(16, 16, 560, 300);
    yt->TimebaseIndex = 6;  // 100 ms
    yt->ApplyTimeBase();
    yt->YRangeLow = -1;
    yt->YRangeHigh = 8;
    yt->YRangeUnit = "V";
    yt->TimeWindow = 10;  // the last 10 s while recording
    yt->Graf()->YLabel->SetCaption("V");
    yt->ZoomReset();
    yt->Graf()->Headline = "Dreieck, Takt und Schieber";
    yt->Hotkeys[0]->Key = 'R';
    yt->Hotkeys[0]->Action = 1;
    yt->Hotkeys[1]->Key = 'S';
    yt->Hotkeys[1]->Action = 2;
    sr->SetMinWert(0);
    sr->SetMaxWert(8);
    sr->GanzWert = false;
    sr->SetSenkrecht(false);
    sr->setGeometry(16, 330, 300, 40);
    sr->Relayout();
    sr->Hint = "E3";
    ASSERT_TRUE(rig.ui.Boxes.empty());

    ASSERT_TRUE(SaveExample(rig, "Schreiber.prj"));
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* rec = Find<TBTGraf>(b, "YT1");
  ASSERT_NE(rec, nullptr);
  auto* yt = qobject_cast<TFPGraf*>(rec->FPElement);
  auto* sr = qobject_cast<TSlider*>(Find<TIOBauteil>(b, "SR1")->FPElement);
  ASSERT_TRUE(yt && sr);
  EXPECT_EQ(yt->TimebaseIndex, 6);
  EXPECT_EQ(yt->YRangeUnit, "V");
  EXPECT_EQ(yt->Hotkeys[0]->Action, 1);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(600, 400);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  sr->SetWert(2);
  // The record button; the test drives the element's timer itself, one event per 100 ms.
  yt->Control()->SB_Start->click();
  ASSERT_TRUE(rec->Recording);
  yt->Timer()->stop();
  auto run_ms = [&](int ms) {
    for (int i = 1; i <= ms; ++i) {
      run.time.AdvanceMs(1);
      b.Step();
      if (i % 50 == 0) b.Tick();
      if (i % 100 == 0) rec->TimerTick();
    }
  };
  run_ms(3000);
  sr->SetWert(6);
  run_ms(3000);
  Snapshot(design, "yt_example_recording");
  ASSERT_EQ(yt->Channels[0].size(), 60u);
  ASSERT_EQ(yt->Channels[1].size(), 60u);
  ASSERT_EQ(yt->Channels[2].size(), 60u);
  EXPECT_TRUE(yt->Channels[3].empty());
  // The triangle climbs 0.5 V per 100 ms for a second and falls again; the clock switches
  // between 0 and 5 V; the slider shows where it was put.
  double lo = 1e9, hi = -1e9;
  for (const TGrafPoint& p : yt->Channels[0]) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  EXPECT_GE(lo, -0.5);
  EXPECT_GE(hi, 4.5);
  EXPECT_NEAR(yt->Channels[2].front().y, 2, 0.1);  // the slider moves by pixels
  EXPECT_NEAR(yt->Channels[2].back().y, 6, 0.1);
  EXPECT_DOUBLE_EQ(yt->Channels[1][59].x, 5.9);
  // Stop and look at the whole recording.
  yt->Control()->SB_Stop->click();
  EXPECT_FALSE(rec->Recording);
  yt->Control()->SB_ZoomAll->click();
  Snapshot(design, "yt_example_zoomed");
  run.Stop();
  design.hide();
}
