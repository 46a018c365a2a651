// The oscilloscope and logic analyser examples, built through the model as a user builds them,
// saved by the project writer, opened again and run: a slider and a clock on the scope's two
// channels, an 8-bit counter's outputs on the analyser's eight channels.
//
// The examples ("Oszilloskop.prj", "Logikanalyser.prj") are written by the build's example
// writer. With KEL_RENDER_DIR set, the panels
// are saved as pictures during the run; under xvfb-run with QT_QPA_PLATFORM=xcb the screen is
// grabbed as well.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "components/digital/Clocks.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/instruments/BT_Analyser.h"
#include "panel/instruments/BT_Oszillograph.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "panel/instruments/Logikanalyser.h"
#include "panel/instruments/Oszillograph.h"
#include "common/ExampleProject.h"

using namespace example;

TEST(InstrumentExamples, ScopeShowsASliderAndAClock) {
  ProjectRig rig;
  const std::string path = rig.dir + "Oszilloskop.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Oszilloskop.prj")) << "Oszilloskop.prj";
  TPlatine& b = rig.project.MainPlatine();
  auto* scope = Find<TBT_Scope>(b, "SCP1");
  ASSERT_TRUE(scope && scope->Window());
  TOscillograph& w = *scope->Window();
  EXPECT_EQ(w.CB_TimeBase->currentIndex(), 4);
  EXPECT_EQ(w.TriggerIndex(), 3);
  EXPECT_DOUBLE_EQ(w.Threshold, 2.5);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(540, 280);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  int sweeps = 0;
  bool was = false;
  for (int i = 0; i < 2000; ++i, run.time.AdvanceMs(0.5)) {
    b.Step();
    if (was && !w.Aufnahme()) ++sweeps;
    was = w.Aufnahme();
  }
  EXPECT_GE(sweeps, 2);
  // Channel A: the slider's 3 V, at 2 V/div: 1.5 divisions above the centre line.
  const float a = w.Buffer[0][40];
  EXPECT_NEAR(a, 3.0f, 0.05f);
  int highs = 0, lows = 0;
  for (int i = 0; i < 100; ++i) (w.Buffer[1][i] > 2.5f ? highs : lows)++;
  EXPECT_GT(highs, 30);
  EXPECT_GT(lows, 30);
  w.RepaintDisplay();
  const QImage& img = w.DisplayImage();
  const int row = w.DisplayHeight() / 2 - static_cast<int>(std::nearbyint(a * (w.DisplayHeight() / 10.0) / 2));
  int onRow = 0;
  for (int x = 0; x < img.width(); ++x) onRow += PixelAt(img, x, row) == 0xFFFF00;
  EXPECT_GT(onRow, img.width() / 2);
  Snapshot(design, "example_scope_run");
  run.Stop();
}

TEST(InstrumentExamples, AnalyserShowsACountersBits) {
  ProjectRig rig;
  const std::string path = rig.dir + "Logikanalyser.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Logikanalyser.prj")) << "Logikanalyser.prj";
  TPlatine& b = rig.project.MainPlatine();
  auto* an = Find<TBT_Analyser>(b, "AN1");
  ASSERT_TRUE(an && an->Window());
  TMyAnalyser& a = *an->Window();
  EXPECT_EQ(a.Labels[3]->Text(), "Q3");
  // Triggered by the counter's top bit, sampled on the counter's own clock.
  EXPECT_EQ(a.TriggerIndex(), 2);
  EXPECT_TRUE(a.RB_Ext->isChecked());

  TDesign& design = *rig.panel.MainDesign();
  design.resize(560, 340);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  // 500 Hz clock, one step per 0.5 ms: the count goes up every 4 steps, reaches 128 after 512
  // steps, and the capture of 100 clocks takes 400 more.
  bool was = false, captured = false;
  for (int i = 0; i < 2000 && !captured; ++i, run.time.AdvanceMs(0.5)) {
    b.Step();
    captured = was && !a.Aufnahme();
    was = a.Aufnahme();
  }
  ASSERT_TRUE(captured);
  // Each sample is the next count, from the one where the top bit rose: whatever the step rate,
  // the analyser samples on the clock that counts.
  auto count = [&](int k) {
    int v = 0;
    for (int i = 0; i < 8; ++i) v |= a.Traces[i]->Samples[k] << i;
    return v;
  };
  EXPECT_GE(count(1), 128);
  EXPECT_LE(count(1), 130);
  for (int k = 1; k < 100; ++k) EXPECT_EQ(count(k + 1), count(k) + 1) << k;
  Snapshot(design, "example_analyser_run");
  run.Stop();
}
