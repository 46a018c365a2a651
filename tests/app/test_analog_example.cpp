// The example project of the analog basics: a step accumulator counts up on a clock, a
// multiplier scales the count, a limiter bounds it to 0 .. 5 and an A/D converter shows the
// result as a byte on eight LEDs; the limiter's flag lights a ninth LED once the bound holds.
//
// The shipped file examples/Analog_Grundlagen.prj is made by the program's own writer: run this
// test program with KEL_EXAMPLES_OUT=<folder> and the board below is built through the model
// and saved there with TProject::SaveProject.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "components/analog/Converters.h"
#include "components/analog/Functions.h"
#include "components/analog/Routing.h"
#include "components/digital/Clocks.h"
#include "panel/FP_Element.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Files.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

void BuildAnalogExample(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, 200);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  TIOBauteil& stepSize = Fixed(rig, b, 0.25L, 200, 600);
  TIOBauteil& acc = rig.Drop(b, "TBT_Inkretment", 700, 400);
  rig.Connect(b, stepSize.Output(0), acc.Input(0), 450);
  rig.Connect(b, clock.Output(0), acc.Input(2), 500);
  TIOBauteil& factor = Fixed(rig, b, 2, 700, 1000);
  TIOBauteil& mul = rig.Drop(b, "TBTMul", 1200, 500);
  rig.Connect(b, acc.Output(0), mul.Input(0), 1000);
  rig.Connect(b, factor.Output(0), mul.Input(1), 1050);
  TIOBauteil& hi = Fixed(rig, b, 5, 1200, 1100);
  TIOBauteil& lo = Fixed(rig, b, 0, 1200, 1400);
  TIOBauteil& lim = rig.Drop(b, "TBTLimiter", 1700, 600);
  rig.Connect(b, mul.Output(0), lim.Input(1), 1500);
  rig.Connect(b, hi.Output(0), lim.Input(2), 1520);
  rig.Connect(b, lo.Output(0), lim.Input(3), 1540);
  TIOBauteil& adc = rig.Drop(b, "TBTADC", 2200, 600);
  rig.Connect(b, lim.Output(2), adc.Input(0), 2000);
  // LED k shows bit k: output "Dk" is output 7 - k.
  for (int k = 0; k < 8; ++k) {
    TIOBauteil& led = rig.Drop(b, "TBTLed", 2900, 200 + 90 * k);
    rig.Connect(b, adc.Output(7 - k), led.Input(0), 2600 + 20 * k);
    if (auto* e = led.FPElement) e->move(20 + 40 * (7 - k), 20);
  }
  TIOBauteil& clip = rig.Drop(b, "TBTLed", 2900, 1100);
  rig.Connect(b, lim.Output(1), clip.Input(0), 2100);
  if (auto* e = clip.FPElement) e->move(20, 80);
}

TEST(AnalogExample, WrittenByTheProgramsOwnWriter) {
  const char* out = std::getenv("KEL_EXAMPLES_OUT");
  if (!out) GTEST_SKIP() << "KEL_EXAMPLES_OUT not set";
  ProjectRig rig;
  BuildAnalogExample(rig);
  ASSERT_TRUE(rig.project.SaveProject(std::string(out) + "/Analog_Grundlagen.prj"));
}

TEST(AnalogExample, ShippedExampleOpensAndRuns) {
  ProjectRig rig;
  const auto bytes = ReadShippedExample("Analog_Grundlagen.prj");
  ASSERT_TRUE(bytes) << "examples/Analog_Grundlagen.prj";
  ASSERT_TRUE(OpenCopy(rig, "Analog_Grundlagen.prj", *bytes));
  EXPECT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* acc = Find<TBT_Inkretment>(b, "INC1");
  auto* adc = Find<TBTADC>(b, "ADC1");
  ASSERT_TRUE(acc && adc);

  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  // The byte follows round(min(2 Z, 5) / 5 * 255): it climbs through values between and stays
  // at 255 once the limiter holds.
  int last = 0, between = 0;
  for (int i = 0; i < 40; ++i) {
    run.Steps(10);
    int byte = LedByte(b);
    EXPECT_GE(byte, last) << i;
    between += byte > 0 && byte < 255;
    last = byte;
  }
  EXPECT_GE(between, 5);
  EXPECT_EQ(last, 255);
  EXPECT_GT(acc->Z, 2.5L);
  auto* clip = Find(b, "LED9");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(qobject_cast<TPLED*>(clip->FPElement)->Eingeschaltet());
}

}  // namespace
