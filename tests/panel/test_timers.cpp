// Day and week timers, the alarm clock and the stop watch: their clockwork on a fake wall
// clock and a fake performance counter, the components' outputs, records, run-time values, web
// pages and settings.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "RenderUtil.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/timers/BT_Timers.h"
#include "panel/timers/FP_Schaltuhr.h"
#include "panel/timers/FP_StopUhr.h"
#include "panel/timers/FP_Wecker.h"
#include "panel/timers/SchaltZeit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Locale.h"
#include "platform/qt/QtCanvas.h"

namespace {

WallTime At(int y, int mo, int d, int h, int mi, int s) {
  WallTime t;
  t.Year = y, t.Month = mo, t.Day = d, t.Hour = h, t.Minute = mi, t.Second = s;
  t.DayOfWeek = WeekDay(y, mo, d);
  return t;
}

// 14 December 2026 is a Monday.
constexpr int kMonday = 14;

TSchaltZeit Entry(int h, int m, int s, bool on, int day = 0) {
  TSchaltZeit z;
  z.Hour = static_cast<std::uint16_t>(h);
  z.Minute = static_cast<std::uint16_t>(m);
  z.Second = static_cast<std::uint16_t>(s);
  z.Day = static_cast<std::uint16_t>(day);
  z.Action = on;
  return z;
}

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    LanguageIndex = 0;
  }
  void TearDown() override { LanguageIndex = 0; }
  FixedLocale locale_{",", "%H:%M:%S", "%d.%m.%Y"};
  ScopedLocale scopedLocale_{locale_};
  ScopedFakeWallClock wall_{At(2026, 12, kMonday, 10, 0, 0)};

  // One second of run: twenty ticks of the component with the clock moved on by a second.
  void Second(TBauteil& c, WallTime& t) {
    ++t.Second;
    if (t.Second == 60) t.Second = 0, ++t.Minute;
    if (t.Minute == 60) t.Minute = 0, ++t.Hour;
    if (t.Hour == 24) {
      t.Hour = 0;
      t = At(t.Year, t.Month, t.Day + 1, 0, t.Minute, t.Second);
    }
    wall_.Set(t);
    for (int i = 0; i < 20; ++i) c.TimerTick();
  }
};

// The page's lines after the element's title table.
std::vector<std::string> AfterTitle(const std::vector<std::string>& page) {
  for (std::size_t i = 0; i < page.size(); ++i)
    if (page[i] == "</tr></table></BR>") return std::vector<std::string>(page.begin() + static_cast<long>(i) + 1, page.end());
  return {};
}

ByteBuffer Record(TFP_Element& e) {
  ByteBuffer b;
  TWriter w(b);
  e.writeToStream(w);
  return b;
}

}  // namespace

// ---- switching times ----------------------------------------------------------------------------

TEST_F(TimersTest, SwitchingTimesSortOffFirstAndWriteNineBytes) {
  std::vector<TSchaltZeit> list = {Entry(18, 0, 0, false), Entry(12, 0, 0, true), Entry(8, 0, 0, true),
                                   Entry(12, 0, 0, false), Entry(7, 0, 0, true, 3)};
  SortSchaltZeiten(list);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Hour, 8);
  EXPECT_EQ(list[1].Hour, 12);
  EXPECT_FALSE(list[1].Action);
  EXPECT_TRUE(list[2].Action);
  EXPECT_EQ(list[3].Hour, 18);
  EXPECT_EQ(list[4].Day, 3);  // the day orders first

  ByteBuffer b;
  TWriter w(b);
  Entry(23, 59, 58, true, 7).WriteRecord(w);
  EXPECT_EQ(b, (ByteBuffer{23, 0, 59, 0, 58, 0, 7, 0, 1}));
  TReader r(b);
  TSchaltZeit back;
  back.ReadRecord(r);
  EXPECT_EQ(back.Seconds(), 23 * 3600 + 59 * 60 + 58);
  EXPECT_EQ(back.DayText(), "Sa");
  EXPECT_EQ(back.ActionText(), "einschalten");
  LanguageIndex = 2;
  EXPECT_EQ(back.DayText(), "Sa");
  EXPECT_EQ(Entry(0, 0, 0, false, 5).DayText(), "Je");
  EXPECT_EQ(back.ActionText(), "ON");
}

// Entries 08:00:00 on and 18:00:00 off through the component: the state at a start at 10:00
// and at 03:00, the switch at the first check after 18:00:00.
TEST_F(TimersTest, DayTimerOutputAtStartAndAtSwitchingTimes) {
  TTagesSchaltuhr e;
  e.Zeiten() = {Entry(8, 0, 0, true), Entry(18, 0, 0, false)};
  TBTTagesSchaltuhr c;
  c.SetFPElement(&e);
  WallTime t = At(2026, 12, kMonday, 10, 0, 0);
  wall_.Set(t);
  c.SimStart();
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  t = At(2026, 12, kMonday, 3, 0, 0);
  wall_.Set(t);
  c.SimStart();
  EXPECT_EQ(c.Output(0).Val, 0.0L) << "yesterday's last entry carries over";

  // 17:59:58 on; the check at 18:00:00 keeps it, the one at 18:00:01 switches off.
  t = At(2026, 12, kMonday, 17, 59, 58);
  wall_.Set(t);
  c.SimStart();
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  for (int i = 0; i < 19; ++i) c.TimerTick();
  Second(c, t);  // 17:59:59
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  Second(c, t);  // 18:00:00
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  Second(c, t);  // 18:00:01
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  // Over midnight to 08:00:01 the next day.
  t = At(2026, 12, kMonday, 23, 59, 59);
  wall_.Set(t);
  for (int i = 0; i < 20; ++i) c.TimerTick();
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  t = At(2026, 12, kMonday + 1, 7, 59, 59);
  wall_.Set(t);
  for (int i = 0; i < 20; ++i) c.TimerTick();
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  Second(c, t);  // 08:00:00
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  Second(c, t);  // 08:00:01
  EXPECT_EQ(c.Output(0).Val, 5.0L);
}

TEST_F(TimersTest, DayTimerEdgeCases) {
  TSchaltWerk w(false);
  // An entry at exactly the current second: switching on counts one second later, switching
  // off is already passed at a resynchronisation.
  w.Zeiten = {Entry(12, 0, 0, true)};
  w.State = false;
  wall_.Set(At(2026, 12, kMonday, 12, 0, 0));
  w.Resync();
  EXPECT_TRUE(w.State) << "the only entry is the last of the list: it carries over";
  w.Zeiten = {Entry(6, 0, 0, false), Entry(12, 0, 0, true)};
  w.Resync();
  EXPECT_FALSE(w.State);
  w.Check();
  EXPECT_FALSE(w.State);
  wall_.Set(At(2026, 12, kMonday, 12, 0, 1));
  w.Check();
  EXPECT_TRUE(w.State);
  w.Zeiten = {Entry(6, 0, 0, true), Entry(12, 0, 0, false)};
  wall_.Set(At(2026, 12, kMonday, 12, 0, 0));
  w.Resync();
  EXPECT_FALSE(w.State) << "switching off at this second is passed";

  // Two entries at 12:00:00: from 12:00:01 on, the on entry (sorted after) wins.
  w.Zeiten = {Entry(12, 0, 0, true), Entry(12, 0, 0, false)};
  SortSchaltZeiten(w.Zeiten);
  wall_.Set(At(2026, 12, kMonday, 11, 59, 59));
  w.Resync();
  wall_.Set(At(2026, 12, kMonday, 12, 0, 1));
  w.Check();
  EXPECT_TRUE(w.State);

  // Setting the clock back resynchronises: 13:00 on, 14:00 off, clock from 14:30 to 13:30.
  w.Zeiten = {Entry(13, 0, 0, true), Entry(14, 0, 0, false)};
  wall_.Set(At(2026, 12, kMonday, 14, 30, 0));
  w.Resync();
  EXPECT_FALSE(w.State);
  wall_.Set(At(2026, 12, kMonday, 13, 30, 0));
  w.Check();
  EXPECT_TRUE(w.State);

  // Deleting all entries keeps the last state.
  w.Zeiten.clear();
  w.Resync();
  w.Check();
  EXPECT_TRUE(w.State);
}

// Monday 08:00 on and Friday 17:00 off.
TEST_F(TimersTest, WeekTimerCases) {
  TWochenSchaltuhr e;
  e.Zeiten() = {Entry(8, 0, 0, true, 2), Entry(17, 0, 0, false, 6)};
  TBTWochenSchaltuhr c;
  c.SetFPElement(&e);
  struct Case {
    int day, hour;
    bool high;
  };
  // 12 December 2026 is a Saturday, 13 a Sunday.
  for (const Case& k : {Case{12, 10, false}, Case{13, 10, false}, Case{kMonday, 7, false}, Case{kMonday, 9, true},
                        Case{kMonday + 3, 23, true}, Case{kMonday + 4, 16, true}, Case{kMonday + 4, 18, false}}) {
    wall_.Set(At(2026, 12, k.day, k.hour, 0, 0));
    c.SimStart();
    EXPECT_EQ(c.Output(0).Val, k.high ? 5.0L : 0.0L) << k.day << " " << k.hour;
  }
  // Monday 08:00:01 raises Q.
  WallTime t = At(2026, 12, kMonday, 7, 59, 59);
  wall_.Set(t);
  c.SimStart();
  for (int i = 0; i < 19; ++i) c.TimerTick();
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  // Saturday to Sunday: the last entry (Friday off) carries over.
  t = At(2026, 12, 19, 23, 59, 59);
  wall_.Set(t);
  c.SimStart();
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  Second(c, t);
  EXPECT_EQ(t.DayOfWeek, 0);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  // A Friday entry never applies on a Saturday, even when the list wraps to it.
  TSchaltWerk w(true);
  w.Zeiten = {Entry(9, 0, 0, true, 6), Entry(10, 0, 0, false, 7)};
  wall_.Set(At(2026, 12, 19, 10, 0, 5));
  w.Resync();
  EXPECT_FALSE(w.State);
  wall_.Set(At(2026, 12, 19, 10, 0, 6));
  w.Check();
  EXPECT_FALSE(w.State);
}

// ---- web ----------------------------------------------------------------------------------------

TEST_F(TimersTest, WebInputAddsValidLinesAndRefusesInvalidInputAsAWhole) {
  TTagesSchaltuhr e;
  e.Zeiten() = {Entry(6, 0, 0, true)};
  struct Case {
    const char* text;
    bool taken;
  };
  for (const Case& k : {Case{"25;00;00;1", false}, Case{"8;0;0;1\r\n25;00;00;1", false}, Case{"8;0;x;1", false},
                        Case{"8;0;-1;1", false}, Case{"8;60;0;1", false}, Case{"8;0;0", false},
                        Case{"8;0;0;1;1", false}, Case{"65544;0;0;1", false}}) {
    e.WebSetValue(k.text);
    ASSERT_EQ(e.Zeiten().size(), 1u) << k.text;
    EXPECT_EQ(e.Zeiten()[0].Hour, 6) << k.text;
  }
  e.WebSetValue("18; 30 ;0;0\r\n8;0;0;1\r\n\r\n;7;;5;0;2");
  ASSERT_EQ(e.Zeiten().size(), 3u);
  EXPECT_EQ(e.Zeiten()[0].Hour, 7);
  EXPECT_EQ(e.Zeiten()[0].Minute, 5);
  EXPECT_TRUE(e.Zeiten()[0].Action);  // any state but 0 switches on
  EXPECT_EQ(e.Zeiten()[1].Hour, 8);
  EXPECT_EQ(e.Zeiten()[2].Minute, 30);
  EXPECT_FALSE(e.Zeiten()[2].Action);
  // The page's own text area (lines ended by CR alone) reads back to the same list.
  e.Einstellbar = true;
  std::vector<std::string> page;
  e.WriteHtmlPage(page);
  std::string area;
  for (const std::string& l : page)
    if (l.rfind("<textarea", 0) == 0) area = l;
  ASSERT_FALSE(area.empty());
  EXPECT_NE(area.find("\" cols=\"20\" rows=\"10\" wrap=\"off\">7;5;0;1\r8;0;0;1\r18;30;0;0\r</textarea></BR>"),
            std::string::npos)
      << area;
  const std::string body = area.substr(area.find('>') + 1, area.find("</textarea>") - area.find('>') - 1);
  e.WebSetValue("1;1;1;1");
  e.WebSetValue(body);
  EXPECT_EQ(e.Zeiten().size(), 3u);
  const std::vector<std::string> body2 = AfterTitle(page);
  ASSERT_GE(body2.size(), 6u);
  EXPECT_EQ(body2[1], "07:05:00 einschalten</BR>");
  EXPECT_EQ(body2[4], "</BR>");
  EXPECT_EQ(body2[5], "H;M;S;STAT</BR>");

  TWochenSchaltuhr w;
  w.WebSetValue("8;0;0;2;1\r\n17;0;0;6;0");
  ASSERT_EQ(w.Zeiten().size(), 2u);
  EXPECT_EQ(w.Zeiten()[1].Day, 6);
  w.WebSetValue("8;0;0;8;1");
  EXPECT_EQ(w.Zeiten().size(), 2u) << "day 8 refuses the input";
  w.WebSetValue("8;0;0;1");
  EXPECT_EQ(w.Zeiten().size(), 2u) << "four fields are no week entry";
  page.clear();
  w.Einstellbar = true;
  w.WriteHtmlPage(page);
  ASSERT_GE(AfterTitle(page).size(), 2u);
  EXPECT_EQ(AfterTitle(page)[1], "Mo. 08:00:00 einschalten</BR>");
}

// ---- records and run-time values ----------------------------------------------------------------

TEST_F(TimersTest, RecordsRoundTripByteExact) {
  TWochenSchaltuhr week;
  week.resize(150, 60);
  week.TextColor = 0x123456;
  week.SetHintergrundFarbe(0x00FFFF);
  week.Tag = 7;
  week.Zeiten() = {Entry(8, 0, 0, true, 2), Entry(17, 30, 15, false, 6)};
  TTagesSchaltuhr day;
  day.Zeiten() = {Entry(6, 1, 2, true)};
  TSchaltUhr alarm;
  alarm.AlarmTime = HMSToDayTime(7, 30, 5);
  alarm.AlarmDay = 3;
  alarm.AlarmColor = 0x00FF00;
  alarm.ClockColor = 0x0000FF;
  TStopUhr watch;
  watch.TextColor = 0x808080;
  watch.resize(160, 40);

  TTagesSchaltuhr day2;
  TWochenSchaltuhr week2;
  TSchaltUhr alarm2;
  TStopUhr watch2;
  const std::pair<TFP_Element*, TFP_Element*> pairs[4] = {{&week, &week2}, {&day, &day2}, {&alarm, &alarm2}, {&watch, &watch2}};
  for (auto [a, b] : pairs) {
    const ByteBuffer rec = Record(*a);
    TReader r(rec);
    b->readFromStream(r, 44);
    EXPECT_TRUE(r.AtEnd()) << a->ClassName();
    EXPECT_EQ(Record(*b), rec) << a->ClassName();
  }
  ASSERT_EQ(week2.Zeiten().size(), 2u);
  EXPECT_EQ(week2.Zeiten()[1].Second, 15);
  EXPECT_EQ(week2.width(), 150);
  EXPECT_EQ(alarm2.AlarmDay, 3);
  EXPECT_EQ(alarm2.AlarmSeconds(), 7 * 3600 + 30 * 60 + 5);

  // The week timer's tail: 9 raw bytes per entry after the count.
  const ByteBuffer rec = Record(week);
  const std::size_t tail = rec.size() - 2 * kSchaltZeitRecordSize;
  EXPECT_EQ(ByteBuffer(rec.begin() + static_cast<long>(tail), rec.end()),
            (ByteBuffer{8, 0, 0, 0, 0, 0, 2, 0, 1, 17, 0, 30, 0, 15, 0, 6, 0, 0}));

  // A count beyond the bytes that follow, or a negative one, is refused; the list stays.
  for (std::int32_t n : {3, -1, 0x7FFFFFFF}) {
    ByteBuffer bad(rec.begin(), rec.begin() + static_cast<long>(tail) - 5);
    TWriter w(bad);
    w.Integer(n);
    bad.insert(bad.end(), rec.begin() + static_cast<long>(tail), rec.end());
    TReader r(bad);
    EXPECT_THROW(week2.readFromStream(r, 44), StreamError) << n;
    EXPECT_EQ(week2.Zeiten().size(), 2u);
  }
  // An alarm time that is no number is refused.
  ByteBuffer nan = Record(alarm);
  const std::size_t at = nan.size() - 2 - 8;  // before the alarm day (a small Integer)
  for (int i = 0; i < 8; ++i) nan[at + static_cast<std::size_t>(i)] = 0xFF;
  TReader rn(nan);
  EXPECT_THROW(alarm2.readFromStream(rn, 44), StreamError);
}

TEST_F(TimersTest, RunTimeValuesOfTimersAndAlarm) {
  TMemIniFile ini;
  TWochenSchaltuhr w;
  w.ElementName = "WTi1";
  w.Zeiten() = {Entry(8, 0, 0, true, 2), Entry(17, 0, 0, false, 6)};
  w.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadInteger("P.WTi1", "ActionCount", -1), 2);
  EXPECT_EQ(ini.ReadSection("P.WTi1"),
            (std::vector<std::string>{"ActionCount", "Hour1", "Minute1", "Second1", "Day1", "Action1", "Hour2", "Minute2",
                                      "Second2", "Day2", "Action2"}));
  TWochenSchaltuhr back;
  back.ElementName = "WTi1";
  EXPECT_TRUE(back.EinstellungenLaden(ini, "P", true));
  EXPECT_TRUE(back.EinstellungenLaden(ini, "P", false));
  ASSERT_EQ(back.Zeiten().size(), 2u);
  EXPECT_EQ(back.Zeiten()[1].Day, 6);
  TMemIniFile empty;  // a project's first run: nothing stored yet keeps what the element has
  EXPECT_TRUE(back.EinstellungenLaden(empty, "P", false));
  EXPECT_EQ(back.Zeiten().size(), 2u);
  ini.DeleteKey("P.WTi1", "Day2");
  EXPECT_FALSE(back.EinstellungenLaden(ini, "P", true));
  ini.WriteInteger("P.WTi1", "ActionCount", 1 << 30);
  EXPECT_FALSE(back.EinstellungenLaden(ini, "P", false));
  EXPECT_EQ(back.Zeiten().size(), 2u) << "a count no list holds leaves the list";

  TTagesSchaltuhr d;
  d.ElementName = "DTi1";
  d.Zeiten() = {Entry(8, 0, 0, true, 4)};
  d.EinstellungenSpeichern(ini, "P");
  EXPECT_FALSE(ini.ValueExists("P.DTi1", "Day1"));
  EXPECT_TRUE(d.EinstellungenLaden(ini, "P", true));

  TSchaltUhr a;
  a.ElementName = "Ti1";
  a.AlarmTime = HMSToDayTime(6, 45, 30);
  a.AlarmDay = 5;
  a.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadSection("P.Ti1"), (std::vector<std::string>{"Hour", "Minute", "Second", "Day"}));
  TSchaltUhr a2;
  a2.ElementName = "Ti1";
  EXPECT_TRUE(a2.EinstellungenLaden(ini, "P", true));
  a2.EinstellungenLaden(ini, "P", false);
  EXPECT_EQ(a2.AlarmSeconds(), 6 * 3600 + 45 * 60 + 30);
  EXPECT_EQ(a2.AlarmDay, 5);
  a2.EinstellungenLaden(empty, "P", false);
  EXPECT_EQ(a2.AlarmSeconds(), 6 * 3600 + 45 * 60 + 30);
  EXPECT_EQ(a2.AlarmDay, 5);
  ini.DeleteKey("P.Ti1", "Second");
  EXPECT_FALSE(a2.EinstellungenLaden(ini, "P", true));
}

// ---- alarm clock ----------------------------------------------------------------------------------

// Alarm 07:00:00 every day, run started at 06:59:50: Q rises at the first check at or after
// 07:00:00, holds over midnight and across a stop and start, and falls on a reset.
TEST_F(TimersTest, AlarmFiresAtItsTimeAndHoldsUntilReset) {
  TSchaltUhr e;
  e.AlarmTime = HMSToDayTime(7, 0, 0);
  TBTSchaltUhr c;
  c.SetFPElement(&e);
  WallTime t = At(2026, 12, kMonday, 6, 59, 50);
  wall_.Set(t);
  c.SimStart();
  for (int s = 0; s < 9; ++s) Second(c, t);
  EXPECT_EQ(t.Second, 59);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  Second(c, t);  // 07:00:00
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  EXPECT_TRUE(c.Triggered());
  t = At(2026, 12, kMonday, 23, 59, 59);
  wall_.Set(t);
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 5.0L);

  // Stop and start: the stop saves "Triggered" before the reset of SimStop, the start restores it.
  TMemIniFile ini;
  c.SaveDefaultSet(ini, "MainModul");
  EXPECT_TRUE(ini.ReadBool("MainModul.Ti0", "Triggered", false));
  c.SimStop();
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  c.SimStart();
  c.LoadDefaultSet(ini, "MainModul", 0);
  EXPECT_EQ(c.Output(0).Val, 5.0L);

  // The reset hotkey resets; a check right after does not fire again that day.
  e.Hotkeys[0]->Key = 'R';
  e.Hotkeys[0]->Action = 1;
  t = At(2026, 12, kMonday + 1, 7, 0, 0);
  wall_.Set(t);
  e.HotkeyDown('R', 0);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  EXPECT_FALSE(c.Triggered());
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 0.0L);

  // A falling edge of |RST resets too.
  t = At(2026, 12, kMonday + 2, 6, 59, 59);
  wall_.Set(t);
  Second(c, t);
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  TBTSchaltUhr driver;  // its output drives the reset input
  c.Input(0).Source = &driver.Output(0);
  driver.Output(0).Val = 5.0L;
  c.Calculate();
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  driver.Output(0).Val = 0.0L;
  c.Calculate();
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  c.Input(0).Source = nullptr;
}

TEST_F(TimersTest, AlarmChecksAcrossMidnightAndWeekdays) {
  TSchaltUhr e;
  TBTSchaltUhr c;
  c.SetFPElement(&e);
  auto run = [&](WallTime start, int seconds) {
    wall_.Set(start);
    c.SimStart();
    for (int s = 0; s < seconds && !c.Triggered(); ++s) Second(c, start);
    return start;
  };
  // Started at 07:30 with the alarm at 07:00: nothing that day, nothing at midnight, fires at
  // 07:00 the next day.
  e.AlarmTime = HMSToDayTime(7, 0, 0);
  wall_.Set(At(2026, 12, kMonday, 7, 30, 0));
  c.SimStart();
  WallTime t = At(2026, 12, kMonday, 23, 59, 58);
  wall_.Set(t);
  for (int s = 0; s < 4; ++s) Second(c, t);
  EXPECT_FALSE(c.Triggered());
  t = At(2026, 12, kMonday + 1, 6, 59, 59);
  wall_.Set(t);
  for (int i = 0; i < 20; ++i) c.TimerTick();
  EXPECT_FALSE(c.Triggered());
  Second(c, t);
  EXPECT_TRUE(c.Triggered());

  // Alarm 00:00:00 fires at the first check after midnight.
  e.AlarmTime = 0;
  t = run(At(2026, 12, kMonday, 23, 59, 57), 10);
  EXPECT_TRUE(c.Triggered());
  EXPECT_EQ(t.Hour, 0);
  EXPECT_EQ(t.Second, 0);

  // Monday 07:00 with the run started on Sunday at 05:00: it fires on Monday at 07:00, not at
  // the first check of Monday (00:00:01).
  e.AlarmTime = HMSToDayTime(7, 0, 0);
  e.AlarmDay = 2;
  wall_.Set(At(2026, 12, 13, 5, 0, 0));
  c.SimStart();
  t = At(2026, 12, 13, 23, 59, 58);
  wall_.Set(t);
  for (int s = 0; s < 5; ++s) Second(c, t);
  EXPECT_EQ(t.Day, kMonday);
  EXPECT_FALSE(c.Triggered()) << "fired at 00:00:0x";
  t = At(2026, 12, kMonday, 6, 59, 58);
  wall_.Set(t);
  for (int i = 0; i < 20; ++i) c.TimerTick();
  Second(c, t);
  EXPECT_FALSE(c.Triggered());
  Second(c, t);
  EXPECT_TRUE(c.Triggered());
  EXPECT_EQ(t.Hour, 7);

  // On other days no check fires; a clock set back fires nothing.
  t = run(At(2026, 12, kMonday + 1, 6, 59, 55), 10);
  EXPECT_FALSE(c.Triggered());
  e.AlarmDay = 0;
  wall_.Set(At(2026, 12, kMonday, 9, 0, 0));
  c.SimStart();
  wall_.Set(At(2026, 12, kMonday, 6, 0, 0));
  for (int i = 0; i < 20; ++i) c.TimerTick();
  EXPECT_FALSE(c.Triggered());
  // A jump forward over the alarm time fires at the next check.
  wall_.Set(At(2026, 12, kMonday, 8, 0, 0));
  for (int i = 0; i < 20; ++i) c.TimerTick();
  EXPECT_TRUE(c.Triggered());
}

TEST_F(TimersTest, AlarmWebPageSettingsAndHint) {
  TSchaltUhr e;
  e.AlarmTime = HMSToDayTime(6, 15, 20);
  e.WebSetValue("H7");
  e.WebSetValue("M30");
  EXPECT_EQ(e.AlarmSeconds(), 7 * 3600 + 30 * 60 + 20) << "the seconds are kept";
  for (const char* bad : {"H24", "Mx", "S-1", "H", "Q5"}) {
    e.WebSetValue(bad);
    EXPECT_EQ(e.AlarmSeconds(), 7 * 3600 + 30 * 60 + 20) << bad;
  }
  e.WebSetValue("D2");
  EXPECT_EQ(e.AlarmDay, 2);

  std::vector<std::string> page;
  e.WriteHtmlPage(page);
  page = AfterTitle(page);
  page.insert(page.begin(), 1, "");
  ASSERT_GE(page.size(), 9u);
  EXPECT_EQ(page[2], "Alarm (H:M:S-Wochentag)");
  EXPECT_EQ(page[3], "<form action=\"/Submit\">");
  EXPECT_NE(page[4].find("<option VALUE=\"H7\"selected>7<option VALUE=\"H8\">8"), std::string::npos);
  EXPECT_EQ(page[5].rfind(":<select name=\"Client", 0), 0u);
  EXPECT_NE(page[7].find("<option VALUE=\"D2\"selected>Montag"), std::string::npos);
  EXPECT_NE(page[7].find("</select></BR></BR>"), std::string::npos);

  TBTSchaltUhr c;
  c.SetFPElement(&e);
  const std::string hint = c.GetHinweistext();
  EXPECT_EQ(hint.substr(hint.rfind('\r') + 1), "Mo. 07:30:20");

  ScopedScriptedOptionsDialog d;
  e.userEdit = true;
  d.OnShow = [&](ScriptedOptionsDialog& s) {
    EXPECT_EQ(s.RowAt(0).Name(), "Alarm");
    s.RowAt(1).SetTime(23, 5, 0);
    s.RowNamed("Wochentag").SetIntValue(0);
    return int(mrOK);
  };
  EXPECT_EQ(e.Eigenschaften(), mrOK);
  EXPECT_EQ(d.Last().HelpContext, 18205);
  EXPECT_EQ(e.AlarmSeconds(), 23 * 3600 + 5 * 60);
  EXPECT_EQ(e.AlarmDay, 0);
  std::vector<std::string> names;
  for (const auto& r : d.Last().Rows) names.push_back(r->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Alarm", "Zeit", "Wochentag", "Farbe", "Zeit", "Alarm", "Hintergrund", "Hotkeys",
                                             "Hotkey 1", "Hotkey 2", "Hotkey 3", "Hotkey 4", "Hotkey 5", "Optionen",
                                             "Hinweistext", "Zur Laufzeit einstellbar"}));
  LanguageIndex = 2;
  TSchaltUhr fr;
  EXPECT_EQ(fr.DayList[0], "Tous les jours");
  EXPECT_EQ(TSchaltUhr::DayText(5), "Ju");
}

// ---- stop watch -----------------------------------------------------------------------------------

TEST_F(TimersTest, StopWatchTextAndOutputs) {
  ScopedFakeClock clock(10000000);
  TStopUhr e;
  TBTStopUhr c;
  c.SetFPElement(&e);
  ASSERT_EQ(c.Output(1).Name(), "$T");
  c.SimStart();
  e.MenuItemClick(1);  // start
  clock.Advance(12346000);  // 1.2346 s
  c.Calculate();
  EXPECT_TRUE(e.Running);
  EXPECT_EQ(c.Output(1).Text, "00:00:01:200") << "while running only tenths change";
  e.MenuItemClick(2);  // stop
  EXPECT_EQ(c.Output(0).Val, static_cast<Value>(1.235));
  EXPECT_EQ(c.Output(1).Text, "00:00:01:234");
  EXPECT_EQ(e.ShownText, "00:00:01:234");
  // Stop while stopped changes nothing; the time between stop and start does not count.
  clock.Advance(50000000);
  e.MenuItemClick(2);
  e.MenuItemClick(1);
  clock.Advance(37654000);
  e.MenuItemClick(2);
  EXPECT_EQ(c.Output(1).Text, "00:00:05:000");

  // Falling edges of the inputs: start, reset while running stops and zeroes.
  TBTSchaltUhr driver;
  c.Input(0).Source = &driver.Output(0);
  c.Input(2).Source = &driver.Output(0);
  driver.Output(0).Val = 5.0L;
  c.Calculate();
  driver.Output(0).Val = 0.0L;
  c.Calculate();  // run and reset fall together: start, then reset
  EXPECT_FALSE(e.Running);
  EXPECT_EQ(c.Output(0).Val, 0.0L);
  EXPECT_EQ(c.Output(1).Text, "00:00:00:000");
  c.Input(2).Source = nullptr;
  driver.Output(0).Val = 5.0L;
  c.Calculate();
  driver.Output(0).Val = 0.0L;
  c.Calculate();
  EXPECT_TRUE(e.Running);
  // Ten hours: the first hour digit changes and its cell is repainted.
  e.resize(128, 32);
  clock.Advance(static_cast<std::int64_t>(9) * 3600 * 10000000 + 3599LL * 10000000);
  c.Calculate();
  EXPECT_EQ(e.ShownText, "09:59:59:000");
  clock.Advance(10000000);
  c.Calculate();
  EXPECT_EQ(e.ShownText, "10:00:00:000");
  ASSERT_FALSE(e.LastInvalidated().empty());
  EXPECT_LT(e.LastInvalidated().front().left(), 12) << "the first digit's cell";
  // After 99 hours the watch stops itself.
  clock.Advance(static_cast<std::int64_t>(89) * 3600 * 10000000);
  c.Calculate();
  EXPECT_FALSE(e.Running);
  EXPECT_EQ(c.Output(1).Text, "99:00:00:000");
  c.Input(0).Source = nullptr;
}

// Stopping the run saves elapsed time and running flag; the next run starts from them.
TEST_F(TimersTest, StopWatchRetainsItsTimeAcrossRuns) {
  ScopedFakeClock clock(1000000);
  TStopUhr e;
  TBTStopUhr c;
  c.SetFPElement(&e);
  c.SimStart();
  c.StartWatch();
  clock.Advance(5000000);
  c.Calculate();
  TMemIniFile ini;
  c.SaveDefaultSet(ini, "B");
  EXPECT_TRUE(ini.ReadBool("B.Stp0", "Running", false));
  EXPECT_EQ(ini.ReadInteger("B.Stp0", "TimeL", 0), 5000000);
  EXPECT_EQ(ini.ReadInteger("B.Stp0", "TimeH", -1), 0);
  c.SimStop();
  EXPECT_EQ(e.TimeText, "00:00:00:000");
  clock.Advance(60000000);  // the pause between the runs
  c.SimStart();
  c.LoadDefaultSet(ini, "B", 0);
  EXPECT_TRUE(e.Running);
  EXPECT_EQ(c.Output(0).Val, 5.0L);
  clock.Advance(1000000);
  c.StopWatch();
  EXPECT_EQ(c.Output(1).Text, "00:00:06:000");
  // Large and negative restored times: beyond 2^32 ticks, and a damaged file.
  ini.WriteInteger("B.Stp0", "TimeH", 1);
  ini.WriteInteger("B.Stp0", "TimeL", 0);
  ini.WriteBool("B.Stp0", "Running", false);
  c.LoadDefaultSet(ini, "B", 0);
  EXPECT_EQ(e.ElapsedTicks(), 4294967296LL);
  EXPECT_EQ(c.Output(1).Text, "01:11:34:967");
  ini.WriteInteger("B.Stp0", "TimeH", -5);
  c.LoadDefaultSet(ini, "B", 0);
  EXPECT_EQ(e.ElapsedTicks(), 0);
}

// ---- symbols and faces ------------------------------------------------------------------------------

TEST_F(TimersTest, FacesAndSymbolsRender) {
  wall_.Set(At(2026, 12, kMonday, 7, 5, 9));
  TTagesSchaltuhr day;
  TWochenSchaltuhr week;
  TSchaltUhr alarm;
  alarm.AlarmTime = HMSToDayTime(6, 30, 0);
  alarm.AlarmDay = 2;
  TStopUhr watch;
  watch.TimeText = "00:12:34:567";
  const std::pair<TFP_Element*, const char*> faces[4] = {
      {&day, "timer_day"}, {&week, "timer_week"}, {&alarm, "timer_alarm"}, {&watch, "timer_stopwatch"}};
  for (auto [e, name] : faces) {
    const QImage img = e->RenderToImage();
    SaveRender(img, name);
    // Some text pixels in the face: dark on the silver gradient.
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 4; x < img.width() - 4; ++x) dark += qGray(img.pixel(x, y)) < 80;
    EXPECT_GT(dark, 20) << name;
  }
  TBTTagesSchaltuhr cd;
  TBTSchaltUhr ca;
  TBTStopUhr cs;
  for (auto [c, name] : {std::pair<TIOBauteil*, const char*>{&cd, "symbol_daytimer"}, {&ca, "symbol_alarm"},
                         {&cs, "symbol_stopwatch"}}) {
    TRect b = c->Bounds();
    QImage img(b.Right - b.Left, b.Bottom - b.Top, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QtCanvas canvas(&img);
      canvas.SetWindowOrg(b.Left, b.Top);
      c->Paint(canvas);
    }
    SaveRender(img, name);
    const int cx = (c->Body.Left + c->Body.Right) / 2 - b.Left;
    const int cy = (c->Body.Top + c->Body.Bottom) / 2 - b.Top - (c == &cs ? 14 : 12);
    EXPECT_EQ(PixelAt(img, cx, cy), 0x000000) << name << ": the hub";
    EXPECT_EQ(PixelAt(img, cx - 8, cy + 8), 0xFFFFFF) << name << ": the white face";
  }
}
