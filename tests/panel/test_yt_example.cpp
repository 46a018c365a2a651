// The Y(t) recorder example project, built through the model as a user builds it: a triangle
// generator (a step accumulator counting up and down on two clocks), the slow clock itself and
// a slider, wired to a recorder on the front panel; saved, opened again and run, the recorder
// records the signals live.
//
// The example ("Schreiber.prj") is written by the build's example writer. With KEL_RENDER_DIR set
// the panel is saved as a picture while it records; under xvfb-run with QT_QPA_PLATFORM=xcb the
// screen is grabbed as well.
#include <gtest/gtest.h>

#include <QTimer>
#include <QToolButton>

#include "components/analog/Functions.h"
#include "components/digital/Clocks.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/instruments/Bt_graf.h"
#include "panel/instruments/FP_Graf.h"
#include "common/ExampleProject.h"

using namespace example;

TEST(RecorderExample, BuiltSavedOpenedAndRecordsAGeneratorLive) {
  ProjectRig rig;
  const std::string path = rig.dir + "Schreiber.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Schreiber.prj")) << "Schreiber.prj";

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
