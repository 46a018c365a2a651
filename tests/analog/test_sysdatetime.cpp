/*
 * Steps the date and time parts by hand under a fixed wall clock and locale, and compares their
 * pins and texts with worked values. The scoped locale and clock have to outlive those steps. A
 * second test checks the real clock and the weekday arithmetic.
 */
#include <gtest/gtest.h>

#include <string>

#include "Rig.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace {

TEST(SysDateTime, OutputsFollowTheWallClock) {
  FixedLocale loc(".", "%H:%M:%S", "%d.%m.%Y");
  ScopedLocale useLoc(loc);
  WallTime t;
  t.Year = 2026;
  t.Month = 12;
  t.Day = 13;
  t.DayOfWeek = WeekDay(2026, 12, 13);
  t.Hour = 13;
  t.Minute = 5;
  t.Second = 9;
  t.Millisecond = 250;
  ScopedFakeWallClock wall(t);
  EXPECT_EQ(t.DayOfWeek, 0);  // a Sunday
  auto date = Make("TBTSysDate");
  auto time = Make("TBTSysTime");
  ASSERT_EQ(date->OutputCount(), 5);
  EXPECT_EQ(date->Output(4).Name(), "$");
  EXPECT_TRUE(date->Output(4).IsStringPin());
  date->Calculate();
  time->Calculate();
  EXPECT_EQ(date->Output(0).Val, 1);  // Sunday is 1
  EXPECT_EQ(date->Output(1).Val, 13);
  EXPECT_EQ(date->Output(2).Val, 12);
  EXPECT_EQ(date->Output(3).Val, 2026);
  EXPECT_EQ(date->Output(4).Text, "13.12.2026");
  EXPECT_EQ(time->Output(0).Val, 250);
  EXPECT_EQ(time->Output(1).Val, 9);
  EXPECT_EQ(time->Output(2).Val, 5);
  EXPECT_EQ(time->Output(3).Val, 13);
  EXPECT_EQ(time->Output(4).Text, "13:05:09");
  std::string h = time->GetHinweistext();
  // The last nine characters are the carriage return and the eight of the time, so the hint's
  // wording before them is left open.
  EXPECT_EQ(h.substr(h.size() - 9), "\r13:05:09");

  // Saturday is 7; between steps the outputs keep their values.
  t.Day = 19;
  // Six days after Sunday the 13th gives 6, which the weekday pin shows as 7.
  t.DayOfWeek = WeekDay(2026, 12, 19);
  wall.Set(t);
  EXPECT_EQ(date->Output(1).Val, 13);
  date->Calculate();
  EXPECT_EQ(date->Output(0).Val, 7);

  // A record of the version without the text output still steps.
  date->SetOutputCount(4);
  // Recorded with four pins, so the part read back has no Output(4) for its date text.
  ByteBuffer rec = Record(*date);
  auto old = Make("TBTSysDate");
  TReader r(rec, 44);
  old->readFromStream(r, 44);
  ASSERT_EQ(old->OutputCount(), 4);
  old->Calculate();
  EXPECT_EQ(old->Output(3).Val, 2026);
}

TEST(SysDateTime, SystemWallClockIsSane) {
  WallTime w = WallNow();
  EXPECT_GE(w.Year, 2020);
  EXPECT_EQ(w.DayOfWeek, WeekDay(w.Year, w.Month, w.Day));
  EXPECT_LT(w.Millisecond, 1000);
  EXPECT_EQ(WeekDay(2000, 1, 1), 6);  // a Saturday
  // A leap day, Thursday, counted from Sunday as 0.
  EXPECT_EQ(WeekDay(2024, 2, 29), 4);
}

}  // namespace
