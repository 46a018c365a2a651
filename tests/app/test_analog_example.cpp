// The example project of the analog basics: a step accumulator counts up on a clock, a
// multiplier scales the count, a limiter bounds it to 0 .. 5 and an A/D converter shows the
// result as a byte on eight LEDs; the limiter's flag lights a ninth LED once the bound holds.
//
// The example ("Analog_Grundlagen.prj") is written by the build's example writer.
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

TEST(AnalogExample, ShippedExampleOpensAndRuns) {
  ProjectRig rig;
  const auto bytes = ReadShippedExample("Analog_Grundlagen.prj");
  ASSERT_TRUE(bytes) << "Analog_Grundlagen.prj";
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
