// The example project of the serial receivers and modules: each display shows what its label
// says. The HygroSens humidity sensor and weather station list their temperature first among
// their pins, so their first output is another quantity (humidity, air pressure); a display
// labelled as the temperature must show the temperature the sensor sends.
#include <gtest/gtest.h>

#include <poll.h>

#include <string>

#include "platform/HangBound.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "hardware/IO_srial.h"
#include "hardware/PtyPeer.h"
#include "panel/ProjectRig.h"

namespace {

TIOBauteil* DisplayLabelled(TPlatine& b, const std::string& label) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->FPElement && c->GetLabel() == label) return c;
  return nullptr;
}

// Both sensors on their COM numbers in one run, each sending its temperature on channel 1 and
// another quantity on channel 2: the displays labelled as their temperatures show it.
TEST(ReceiversExample, TemperatureDisplaysOfTheHygroSensSensorsShowTheirTemperature) {
  struct Case {
    int com;
    const char* label;
    const char* lines;
    Value temperature;
  };
  const Case cases[] = {
      {10, "Feuchtesensor: Temperatur", "V010866\rV021A2C\r", 21.5},        // 21.50 °C, 33.5 %
      {11, "Wetterstation: Lufttemperatur", "V01FF38\rV021A2C\r", -2.0},  // -2.00 °C, 33.5 %
  };
  UsePrivateHome();
  FreeComPortTable();
  {
    TPtyPeer sensors[2];
    for (int i = 0; i < 2; ++i) sensors[i].MapCom(cases[i].com);
    ProjectRig rig;
    ASSERT_TRUE(example::OpenShippedCopy(rig, "Empfaenger_und_Module.prj")) << "the build wrote no Empfaenger_und_Module.prj";
    TIOBauteil* shown[2] = {DisplayLabelled(rig.project.MainPlatine(), cases[0].label),
                            DisplayLabelled(rig.project.MainPlatine(), cases[1].label)};
    ASSERT_NE(shown[0], nullptr);
    ASSERT_NE(shown[1], nullptr);
    example::ExampleRun run(rig);
    ASSERT_TRUE(Running);
    for (int i = 0; i < 2; ++i) sensors[i].Send(cases[i].lines);
    const auto arrived = [&] {
      return shown[0]->GetInputValue(0) == cases[0].temperature && shown[1]->GetInputValue(0) == cases[1].temperature;
    };
    // One line a step; beside a loaded machine the bytes may take a moment to arrive.
    WaitUntil([&] {
      run.Period();
      return arrived();
    });
    run.Steps(6);
    for (int i = 0; i < 2; ++i)
      EXPECT_DOUBLE_EQ(static_cast<double>(shown[i]->GetInputValue(0)), static_cast<double>(cases[i].temperature))
          << cases[i].label;
    run.Stop();
  }
  FreeComPortTable();
}

}  // namespace
