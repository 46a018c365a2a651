// The clocks example project, built through the model as a user builds it: a day timer, a week
// timer and an alarm clock each light a panel LED; a stop watch shows its seconds on a numeric
// display. Saved by the project writer, opened again and run on a fake wall clock: the LEDs
// follow the switching times and the alarm, and the stop watch runs from its popup menu.
//
// KEL_EXAMPLES_OUT=<folder> also saves the project there as "Uhren.prj" (the shipped example is
// made so). With KEL_RENDER_DIR set, the panel is saved as a picture.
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

TSchaltZeit Entry(int h, int m, bool on, int day = 0) {
  TSchaltZeit z;
  z.Hour = static_cast<std::uint16_t>(h);
  z.Minute = static_cast<std::uint16_t>(m);
  z.Day = static_cast<std::uint16_t>(day);
  z.Action = on;
  return z;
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
  {
    TPlatine& b = rig.project.MainPlatine();
    TIOBauteil& day = rig.Drop(b, "TBTTagesSchaltuhr", 200, 100);
    TIOBauteil& week = rig.Drop(b, "TBTWochenSchaltuhr", 200, 300);
    TIOBauteil& alarm = rig.Drop(b, "TBTSchaltUhr", 200, 500);
    TIOBauteil& watch = rig.Drop(b, "TBTStopUhr", 200, 700);
    TIOBauteil& led1 = rig.Drop(b, "TBTLed", 700, day.Output(0).Y - 40);
    TIOBauteil& led2 = rig.Drop(b, "TBTLed", 700, week.Output(0).Y - 40);
    TIOBauteil& led3 = rig.Drop(b, "TBTLed", 700, alarm.Output(0).Y - 40);
    TIOBauteil& nd = rig.Drop(b, "TBTNumDisplay", 700, watch.Output(0).Y - 40);
    rig.Connect(b, day.Output(0), led1.Input(0));
    rig.Connect(b, week.Output(0), led2.Input(0));
    rig.Connect(b, alarm.Output(0), led3.Input(0));
    rig.Connect(b, watch.Output(0), nd.Input(0));

    auto* de = qobject_cast<TTagesSchaltuhr*>(day.FPElement);
    auto* we = qobject_cast<TWochenSchaltuhr*>(week.FPElement);
    auto* ae = qobject_cast<TSchaltUhr*>(alarm.FPElement);
    auto* se = qobject_cast<TStopUhr*>(watch.FPElement);
    auto* ne = qobject_cast<TNumDisplay*>(nd.FPElement);
    ASSERT_TRUE(de && we && ae && se && ne);
    de->Zeiten() = {Entry(8, 0, true), Entry(12, 0, false), Entry(13, 0, true), Entry(18, 0, false)};
    we->Zeiten() = {Entry(7, 30, true, 2), Entry(16, 0, false, 2), Entry(7, 30, true, 4), Entry(16, 0, false, 4),
                    Entry(7, 30, true, 6), Entry(12, 0, false, 6)};
    ae->AlarmTime = HMSToDayTime(8, 0, 0);
    de->setGeometry(16, 16, 128, 48);
    we->setGeometry(16, 72, 128, 48);
    ae->setGeometry(16, 128, 128, 48);
    se->setGeometry(16, 184, 128, 32);
    for (auto [led, y] : {std::pair<TIOBauteil*, int>{&led1, 28}, {&led2, 84}, {&led3, 140}}) {
      led->FPElement->setGeometry(160, y, 24, 24);
    }
    ne->setGeometry(160, 184, 128, 32);
    ne->Format.Options = TFormatOptions{TFormatOption::Fixed};
    ne->Format.Digits = 5;
    ne->Format.Decimals = 1;
    ne->SetNDEinheit("s");
    ASSERT_TRUE(rig.ui.Boxes.empty());

    ASSERT_TRUE(SaveExample(rig, "Uhren.prj"));
    ASSERT_TRUE(rig.project.SaveProject(path));
    rig.project.NewProject();
  }

  ASSERT_TRUE(rig.project.OpenProject(path));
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
