// The slider and potentiometer example project, built through the model as a user builds it
// (components dropped, wires drawn, elements set up and arranged), saved by the project writer,
// opened again and run: the sliders and knobs are dragged with the mouse in run mode and the
// LEDs follow; the stop keeps their positions for the next run.
//
// The example ("Einsteller.prj") is written by the build's example writer. With KEL_RENDER_DIR set,
// the panel is saved as a picture at each stage; under xvfb-run with QT_QPA_PLATFORM=xcb the screen
// is grabbed as well.
#include <gtest/gtest.h>

#include <QTest>

#include "panel/inputs/FP_Poti.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/IniFile.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

// A byte shown on eight LEDs: LED j + 1 shows bit j (output 7 - j of the byte component).
struct ByteLeds {
  TPLED* led[8] = {};
  int Shown() const {
    int b = 0;
    for (int j = 0; j < 8; ++j) b |= led[j] && led[j]->Eingeschaltet() ? 1 << j : 0;
    return b;
  }
};

}  // namespace

TEST(SliderExample, BuiltSavedOpenedDraggedInARunAndRestored) {
  ProjectRig rig;
  const std::string path = rig.dir + "Einsteller.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Einsteller.prj")) << "Einsteller.prj";

  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* ds = ElementOf<TSlider>(b, "DSR1");
  auto* dp = ElementOf<TPoti>(b, "DPT1");
  auto* sr = ElementOf<TSlider>(b, "SR1");
  auto* pt = ElementOf<TPoti>(b, "PT1");
  auto* rgb = ElementOf<TPLED>(b, "RGB1");
  ASSERT_TRUE(ds && dp && sr && pt && rgb);
  ByteLeds sliderByte, potiByte;
  for (int j = 0; j < 8; ++j) {
    sliderByte.led[j] = ElementOf<TPLED>(b, "LED" + std::to_string(j + 1));
    potiByte.led[j] = ElementOf<TPLED>(b, "LED" + std::to_string(j + 9));
    ASSERT_TRUE(sliderByte.led[j] && potiByte.led[j]) << j;
  }
  // The elements came back as they were set up.
  EXPECT_TRUE(ds->BisteDigital());
  EXPECT_EQ(ds->size(), QSize(40, 300));
  EXPECT_EQ(ds->GetWert(), 165);
  EXPECT_EQ(dp->GetValue(), 90);
  EXPECT_EQ(dp->KnopfStil, 6);
  EXPECT_FALSE(sr->Senkrecht());
  EXPECT_EQ(sr->MaxWert(), 5);
  EXPECT_EQ(pt->BereichBis, 5);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(480, 330);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  ASSERT_TRUE(ds->isEnabled());
  auto steps = [&](int n) {
    run.Steps(n, 1);
  };
  steps(3);
  // The presets: 165 and 90 on the LED rows.
  EXPECT_EQ(sliderByte.Shown(), 165);
  EXPECT_EQ(potiByte.Shown(), 90);
  Snapshot(design, "example_run_start");

  // Drag the digital slider's knob to the top: 255.
  QWidget* knob = ds->Knob();
  QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
  for (int y = 100; y >= 0; y -= 20) QTest::mouseMove(knob, knob->mapFrom(ds, QPoint(20, y)));
  QTest::mouseRelease(knob, Qt::LeftButton);
  steps(2);
  EXPECT_EQ(ds->GetWert(), 255);
  EXPECT_EQ(sliderByte.Shown(), 255);
  // Half way down: whatever value the knob shows, the LEDs show the same byte.
  QTest::mousePress(knob, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
  QTest::mouseMove(knob, knob->mapFrom(ds, QPoint(20, 200)));
  QTest::mouseRelease(knob, Qt::LeftButton);
  steps(2);
  EXPECT_GT(ds->GetWert(), 0);
  EXPECT_LT(ds->GetWert(), 255);
  EXPECT_EQ(sliderByte.Shown(), static_cast<int>(ds->GetWert()));

  // Turn the digital potentiometer: 40 pixels to the right and 20 up are 60 steps more.
  QTest::mousePress(dp, Qt::LeftButton, Qt::NoModifier, QPoint(48, 48));
  QTest::mouseMove(dp, QPoint(68, 48));
  QTest::mouseMove(dp, QPoint(88, 28));
  QTest::mouseRelease(dp, Qt::LeftButton, Qt::NoModifier, QPoint(88, 28));
  steps(2);
  EXPECT_EQ(dp->GetValue(), 150);
  EXPECT_EQ(potiByte.Shown(), 150);

  // The analog slider to its right end: full red; the knob half way: green near 2.5 V.
  QWidget* sknob = sr->Knob();
  QTest::mousePress(sknob, Qt::LeftButton, Qt::NoModifier, QPoint(5, 13));
  QTest::mouseMove(sknob, sknob->mapFrom(sr, QPoint(199, 20)));
  QTest::mouseRelease(sknob, Qt::LeftButton);
  pt->WebAction(105);
  steps(2);
  EXPECT_EQ(sr->GetWert(), 5);
  EXPECT_EQ(GetRValue(rgb->RGBFarbe()), 255);
  EXPECT_EQ(GetGValue(rgb->RGBFarbe()), 128);  // 2.5 / 5 x 255 = 127.5, halves to even
  EXPECT_EQ(GetBValue(rgb->RGBFarbe()), 0);
  Snapshot(design, "example_run_dragged");

  // The stop keeps every position in the run-time value file; the next start restores them.
  const double slider = ds->GetWert(), knobValue = dp->GetValue(), red = sr->GetWert();
  run.Stop();
  ASSERT_FALSE(Running);
  TMemIniFile set(rig.dir + "EINSTELLER_Default.set");
  EXPECT_DOUBLE_EQ(set.ReadFloat("MainModul.Einsteller.DSR1", "Value", -1), slider);
  EXPECT_DOUBLE_EQ(set.ReadFloat("MainModul.Einsteller.DPT1", "Value", -1), 150);
  ds->SetzeVorgabe();
  dp->SetzeVorgabe();
  sr->SetzeVorgabe();
  EXPECT_EQ(dp->GetValue(), 90);
  run.Start();
  EXPECT_EQ(ds->GetWert(), slider);
  EXPECT_EQ(dp->GetValue(), knobValue);
  EXPECT_EQ(sr->GetWert(), red);
  steps(2);
  EXPECT_EQ(potiByte.Shown(), 150);
  run.Stop();
  design.hide();
}

// The shipped example opens and runs.
TEST(SliderExample, ShippedExampleOpensAndRuns) {
  const auto bytes = ReadShippedExample("Einsteller.prj");
  ASSERT_TRUE(bytes) << "examples/Einsteller.prj";
  ProjectRig rig;
  // A copy, so that the run's value file lands beside it and not in the source tree.
  ASSERT_TRUE(OpenCopy(rig, "Einsteller.prj", *bytes));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  run.Steps(3, 1);
  ByteLeds sliderByte, potiByte;
  for (int j = 0; j < 8; ++j) {
    sliderByte.led[j] = ElementOf<TPLED>(b, "LED" + std::to_string(j + 1));
    potiByte.led[j] = ElementOf<TPLED>(b, "LED" + std::to_string(j + 9));
  }
  EXPECT_EQ(sliderByte.Shown(), 165);
  EXPECT_EQ(potiByte.Shown(), 90);
  auto* dp = ElementOf<TPoti>(b, "DPT1");
  ASSERT_NE(dp, nullptr);
  dp->KeyDown(35);  // End: the last step
  b.Step();
  EXPECT_EQ(potiByte.Shown(), 255);
  run.Stop();
}
