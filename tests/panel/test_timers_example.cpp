// The clocks example project, built through the model as a user builds it: a day timer, a week
// timer and an alarm clock each light a panel LED; a stop watch shows its seconds on a numeric
// display. Saved by the project writer, opened again and run on a fake wall clock: the LEDs
// follow the switching times and the alarm, and the stop watch runs from its popup menu.
//
// The example ("Uhren.prj") is written by the build's example writer. With KEL_RENDER_DIR set, the
// panel is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/Props.h"
#include "panel/displays/FP_NumDisplay.h"
#include "panel/displays/FP_PanelLED.h"
#include "panel/timers/BT_Timers.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "panel/timers/FP_StopUhr.h"
#include "panel/timers/FP_Wecker.h"
#include "platform/Locale.h"
#include "common/ExampleProject.h"

using namespace example;

namespace {

WallTime At(int d, int h, int mi, int s) {
  WallTime t;
  t.Year = 2026, t.Month = 12, t.Day = d, t.Hour = h, t.Minute = mi, t.Second = s;
  t.DayOfWeek = WeekDay(2026, 12, d);
  return t;
}

bool Lit(TPlatine& b, const std::string& led) {
  auto* c = Find<TIOBauteil>(b, led);
  return c && c->GetInputBool(0);
}

}  // namespace

TEST(TimersExample, BuiltSavedOpenedAndRun) {
  FixedLocale locale{",", "%H:%M:%S", "%d.%m.%Y"};
  ScopedLocale scopedLocale(locale);
  ScopedFakeWallClock wall(At(14, 7, 59, 58));  // a Monday
  ProjectRig rig;
  const std::string path = rig.dir + "Uhren.prj";
  ASSERT_TRUE(OpenShippedCopy(rig, "Uhren.prj")) << "Uhren.prj";

  ASSERT_TRUE(rig.ui.Boxes.empty());
  TPlatine& b = rig.project.MainPlatine();
  auto* de = ElementOf<TTagesSchaltuhr>(b, "DTi1");
  auto* we = ElementOf<TWochenSchaltuhr>(b, "WTi1");
  auto* se = ElementOf<TStopUhr>(b, "Stp1");
  auto* ne = ElementOf<TNumDisplay>(b, "ND1");
  ASSERT_TRUE(de && we && se && ne);
  EXPECT_EQ(de->Zeiten().size(), 4u);
  EXPECT_EQ(we->Zeiten().size(), 6u);

  TDesign& design = *rig.panel.MainDesign();
  design.resize(300, 230);
  design.show();
  ExampleRun run(rig);
  ASSERT_TRUE(Running);
  b.Step();
  EXPECT_FALSE(Lit(b, "LED1"));
  EXPECT_TRUE(Lit(b, "LED2")) << "Monday 07:30 has switched on";
  EXPECT_FALSE(Lit(b, "LED3"));
  EXPECT_EQ(de->Zeiten().size(), 4u) << "a first run, without run-time values yet, keeps the list";
  se->MenuItemClick(1);  // start the watch from its menu
  // Three seconds: 08:00:01 switches the day timer on and fires the alarm.
  for (int s = 1; s <= 3; ++s) {
    wall.Set(s == 1 ? At(14, 7, 59, 59) : At(14, 8, 0, s - 2));
    for (int i = 0; i < 20; ++i) {
      b.Tick();
      run.time.AdvanceMs(50);
      b.Step();
    }
  }
  EXPECT_TRUE(Lit(b, "LED1"));
  EXPECT_TRUE(Lit(b, "LED3"));
  EXPECT_NEAR(ne->NDValue(), 3.0, 0.06);
  QApplication::processEvents();
  SaveRender(design.grab().toImage(), "timers_example");
  run.Stop();
  design.hide();
}
