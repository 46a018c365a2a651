// The bars and meters example project, built through the model as a user builds it: a triangle
// generator (a clock stepping an accumulator up and down between 0 and 100, turned round by a
// two-point controller) drives a meter, two LED bars and a light bar; a slider of 0 to 5 V
// drives a plastic lamp and a second meter. Saved by the project writer, opened again and run:
// every display follows the generator or the slider.
//
// The example ("Zeigerinstrumente.prj") is written by the build's example writer. With
// KEL_RENDER_DIR set, the panel is saved as a picture; under xvfb-run with QT_QPA_PLATFORM=xcb the
// screen is grabbed as well.
#include <gtest/gtest.h>

#include <QApplication>

#include "components/analog/Functions.h"
#include "panel/inputs/FP_Slider.h"
#include "panel/displays/AnimationClock.h"
#include "panel/displays/FP_LEDbar.h"
#include "panel/displays/FP_Lampe.h"
#include "panel/displays/FP_Leuchtbalken.h"
#include "panel/displays/FP_Zeigerinstrument.h"
#include "panel/displays/IAgaloLED.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

const char* const kName = "Zeigerinstrumente.prj";

}  // namespace

TEST(MetersExample, BuiltSavedOpenedAndFollowsGeneratorAndSlider) {
  ProjectRig rig;
  const std::string path = rig.dir + kName;
  ASSERT_TRUE(OpenShippedCopy(rig, kName)) << kName;

  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* meter1 = ElementOf<TMeter>(b, "M1");
  auto* meter2 = ElementOf<TMeter>(b, "M2");
  auto* bar1 = ElementOf<TLEDBAR>(b, "LB1");
  auto* bar2 = ElementOf<TLEDBAR>(b, "LB2");
  auto* light = ElementOf<TLeuchtbalken>(b, "LE1");
  auto* lamp = ElementOf<TPLampe>(b, "LA1");
  auto* sr = ElementOf<TSlider>(b, "SR1");
  ASSERT_TRUE(meter1 && meter2 && bar1 && bar2 && light && lamp && sr);
  EXPECT_EQ(meter1->MEinheit(), "%");
  EXPECT_EQ(meter2->Messwerk()->Style, 4);
  EXPECT_EQ(bar2->LEDModus(), Punkt);
  EXPECT_EQ(light->size(), QSize(20, 201));  // whole segments

  TDesign& design = *rig.panel.MainDesign();
  design.resize(440, 250);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  auto* acc = Find<TIOBauteil>(b, "INC1");
  ASSERT_TRUE(acc);
  // One clock period (two 50 ms ticks) is one step of the generator; the animation timers of
  // the bars and meters run on the same clock.
  auto period = [&] {
    for (int h = 0; h < 2; ++h) {
      b.Tick();
      for (int i = 0; i < 5; ++i) {
        b.Step();
        run.time.AdvanceMs(10);
        TAnimationTimer::DispatchDue();
      }
    }
    QApplication::processEvents();  // the panel paints, as between the run's timer events
  };
  sr->SetWert(3.75);
  for (int p = 0; p < 14; ++p) period();
  const double z = static_cast<double>(acc->Output(0).Val);
  EXPECT_GT(z, 40);
  EXPECT_DOUBLE_EQ(meter1->MWert(), z);
  EXPECT_EQ(bar1->LEDProzent(), static_cast<int>(z));
  EXPECT_EQ(light->LEDProzent(), static_cast<int>(z));
  EXPECT_EQ(bar2->LEDProzent(), static_cast<int>(z));
  const double volts = sr->GetWert();  // the slider's nearest position
  EXPECT_NEAR(volts, 3.75, 0.05);
  EXPECT_EQ(meter2->MWert(), volts);
  EXPECT_EQ(lamp->Lampe()->LedPlasticColor(), LampColour(0x00C0FF, 5, volts));
  Snapshot(design, "meters_rising");
  // On past the top: the generator turns round, and the displays follow it down.
  for (int p = 0; p < 16; ++p) period();
  const double down = static_cast<double>(acc->Output(0).Val);
  EXPECT_LT(down, 100);
  EXPECT_GT(down, 0);
  EXPECT_DOUBLE_EQ(meter1->MWert(), down);
  EXPECT_EQ(bar1->LEDProzent(), static_cast<int>(down));
  sr->SetWert(5);
  period();
  EXPECT_EQ(lamp->Lampe()->LedPlasticColor(), 0x00C0FF);
  Snapshot(design, "meters_falling");
  run.Stop();
  ASSERT_FALSE(Running);
  design.hide();
}
