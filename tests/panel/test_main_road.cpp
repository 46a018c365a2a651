// The main road, headless: a project with a logic switch, an AND gate, a clock, a 4-bit counter
// and four LEDs is saved, opened again and run on a fake clock; the LEDs' elements show the
// count, and the stop writes the project's run-time value file.
#include <gtest/gtest.h>

#include <algorithm>

#include "ProjectRig.h"
#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/ProjectRunHost.h"
#include "panel/displays/FP_PanelLED.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

struct FakeTimer : TRunTimer {
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};

template <class T>
T* Find(TPlatine& b, const char* prefixAndNumber) {
  for (const auto& o : b.Objects())
    if (auto* c = dynamic_cast<T*>(o.get()); c && c->ShownName() == prefixAndNumber) return c;
  return nullptr;
}

}  // namespace

TEST(MainRoad, SwitchGateClockCounterAndLedsRunFromAnOpenedProject) {
  ProjectRig rig;
  const std::string path = rig.dir + "Zaehlwerk.prj";
  {
    // Built in the order the signal runs, so every step sees its drivers' new values.
    TPlatine& b = rig.project.MainPlatine();
    TIOBauteil& sw = rig.Drop(b, "TBTSchalter", 200, 300);
    TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, 800);
    static_cast<TBTHiTakt&>(clock).Frequency = 10;
    TIOBauteil& gate = rig.Drop(b, "TBTAnd", 700, 400);
    TIOBauteil& counter = rig.Drop(b, "TBTCNT4", 1200, 400);
    rig.Connect(b, sw.Output(0), gate.Input(0), 450);
    rig.Connect(b, clock.Output(0), gate.Input(1), 500);
    rig.Connect(b, gate.Output(0), counter.Input(0), 950);
    // Q0 .. Q3 are outputs 4 .. 1; LED k shows Q(k-1).
    for (int k = 0; k < 4; ++k) {
      TIOBauteil& led = rig.Drop(b, "TBTLed", 2000, 300 + 300 * k);
      rig.Connect(b, counter.Output(4 - k), led.Input(0), 1600 + 50 * k);
    }
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* sw = Find<TIOBauteil>(b, "S1");
  auto* counter = Find<TBTCNT4>(b, "ZBIN1");
  ASSERT_TRUE(sw && counter);
  TPLED* leds[4];
  for (int k = 0; k < 4; ++k) {
    auto* c = Find<TIOBauteil>(b, ("LED" + std::to_string(k + 1)).c_str());
    ASSERT_NE(c, nullptr);
    leds[k] = qobject_cast<TPLED*>(c->FPElement);
    ASSERT_NE(leds[k], nullptr);
  }
  auto shown = [&] {
    int n = 0;
    for (int k = 0; k < 4; ++k) n |= leds[k]->Eingeschaltet() ? 1 << k : 0;
    return n;
  };

  ScopedFakeClock time;
  FakeTimer tick, sim;
  TProjectRunHost host(rig.project, rig.panel);
  TRunController run(b, tick, sim, host);
  FastMode = false;  // the steps are the test's
  files::RemoveFile(rig.dir + "ZAEHLWERK_Default.set");
  run.StartSimulation();
  ASSERT_TRUE(Running);
  EXPECT_FALSE(rig.panel.MainDesign()->IsEditing());
  // No run-time value file yet: the panel keeps the options it was saved with.
  EXPECT_TRUE(rig.panel.Options.AutoSave);
  EXPECT_TRUE(rig.panel.Options.ShowOpenBtn);
  EXPECT_EQ(rig.project.ProjectFile(), path);  // the backup keeps the name

  // The switch is off: the clock runs, the counter does not.
  time.AdvanceMs(5);
  for (int i = 0; i < 50; ++i, time.AdvanceMs(10)) b.Step();
  EXPECT_EQ(counter->Count, 0);
  EXPECT_EQ(shown(), 0);

  // On: one count per period of the 10 Hz clock, on its falling edges at 600, 700, ... ms.
  auto* s = qobject_cast<TSchalter*>(sw->FPElement);
  ASSERT_NE(s, nullptr);
  s->SetEingeschaltet(true);
  for (int i = 0; i < 30; ++i, time.AdvanceMs(10)) b.Step();  // up to 795 ms
  EXPECT_EQ(counter->Count, 2);
  EXPECT_EQ(shown(), 2);
  for (int i = 0; i < 80; ++i, time.AdvanceMs(10)) b.Step();  // up to 1595 ms
  EXPECT_EQ(counter->Count, 10);
  EXPECT_EQ(shown(), 10);
  EXPECT_TRUE(leds[1]->Eingeschaltet());
  EXPECT_TRUE(leds[3]->Eingeschaltet());

  run.StopSimulation();
  EXPECT_FALSE(Running);
  EXPECT_TRUE(rig.panel.MainDesign()->IsEditing());
  // The LEDs go dark with the stop.
  EXPECT_EQ(shown(), 0);

  // "<PROJECT>_Default.set" beside the project: the panel's window keys and its switch (a new
  // project keeps its last settings), then the counter of the main board.
  TMemIniFile set(rig.dir + "ZAEHLWERK_Default.set");
  std::vector<std::string> sections = set.ReadSections();
  EXPECT_EQ(sections, (std::vector<std::string>{"Kelvanto", "MainModul.Frontplatte.S1", "MAIN.ZBIN1"}));
  EXPECT_TRUE(set.ReadBool("Kelvanto", "AutoSave", false));
  EXPECT_TRUE(set.ReadBool("MainModul.Frontplatte.S1", "Status", false));
  EXPECT_EQ(set.ReadInteger("MAIN.ZBIN1", "Z", -1), 10);

  // The next run starts where this one stopped: switch on, count 10.
  s->SetEingeschaltet(false);
  run.StartSimulation();
  EXPECT_TRUE(s->Eingeschaltet());
  EXPECT_EQ(counter->Count, 10);
  // The clock starts low again, and the counter, which remembers the high level it last saw,
  // takes that as a falling edge.
  b.Step();
  EXPECT_EQ(counter->Count, 11);
  EXPECT_EQ(shown(), 11);
  run.StopSimulation();
}
