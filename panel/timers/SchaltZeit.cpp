/*
 * Decides from the wall clock whether a day or week timer is on, and whether an alarm time lies
 * between two clock readings. Check turns the clock into an entry with Moment, compares it with
 * the entry at NextIndex and goes back to Resync when the weekday changes or the time does not
 * move forward. Both rely on Zeiten being in the order of SortSchaltZeiten, since they stop at the
 * first entry that is not yet due. The alarm functions keep no state: the caller passes the
 * previous and the present reading, both from WallSeconds, to AlarmDue.
 */
#include "panel/timers/SchaltZeit.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Locale.h"

namespace {
const std::string kDays[3][7] = {{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
                                 {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
                                 {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"}};

// The date is fixed at 1 January 2000 (tm_year counts from 1900), so the formatter gets a valid
// day of the month; ShortDateText overwrites the date fields.
std::tm Tm(int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = 100;
  t.tm_mday = 1;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}
}  // namespace

void TSchaltZeit::WriteRecord(TWriter& w) const {
  w.RawU16(Hour);
  w.RawU16(Minute);
  w.RawU16(Second);
  w.RawU16(Day);
  w.RawU8(Action ? 1 : 0);
}

// Reads into a fresh entry and takes it over with Assign, so Selected and Done of this entry keep
// their values.
void TSchaltZeit::ReadRecord(TReader& r) {
  TSchaltZeit e;
  e.Hour = r.RawU16();
  e.Minute = r.RawU16();
  e.Second = r.RawU16();
  e.Day = r.RawU16();
  e.Action = r.RawU8() != 0;
  Assign(e);
}

std::string TSchaltZeit::ActionText() const {
  if (LanguageIndex == 0) return Action ? "einschalten" : "ausschalten";
  return Action ? "ON" : "OFF";
}

std::string TSchaltZeit::DayText() const { return SchaltDayText(Day); }

std::string SchaltDayText(int day) {
  if (day < 1 || day > 7) return {};
  return kDays[LanguageIndex < 3 ? LanguageIndex : 0][day - 1];
}

bool SchaltZeitBefore(const TSchaltZeit& a, const TSchaltZeit& b) {
  if (a.Day != b.Day) return a.Day < b.Day;
  if (a.Seconds() != b.Seconds()) return a.Seconds() < b.Seconds();
  // At the same moment only a's action counts, so two switch-off entries each come before the
  // other. That is no strict weak order, which std::sort requires; the exchange sort below
  // compares each pair once and ends regardless.
  return !a.Action;
}

void SortSchaltZeiten(std::vector<TSchaltZeit>& list) {
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j)
      if (SchaltZeitBefore(list[j], list[i])) std::swap(list[i], list[j]);
}

void DeleteSchaltZeit(std::vector<TSchaltZeit>& list, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) list.erase(list.begin() + index);
}

std::string LongTimeText(int hour, int minute, int second) {
  return Locale().FormatTime(Locale().LongTimeFormat(), Tm(hour, minute, second));
}

std::string ShortDateText(const WallTime& w) {
  std::tm t = Tm(w.Hour, w.Minute, w.Second);
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  return Locale().FormatTime(Locale().ShortDateFormat(), t);
}

// ---- clockwork -----------------------------------------------------------------------------

TSchaltZeit TSchaltWerk::Moment(const WallTime& t) const {
  TSchaltZeit m;
  m.Hour = static_cast<std::uint16_t>(t.Hour);
  m.Minute = static_cast<std::uint16_t>(t.Minute);
  m.Second = static_cast<std::uint16_t>(t.Second);
  m.Day = static_cast<std::uint16_t>(week_ ? WeekdayOf(t) : 0);
  // As a switch-off moment, Now is before an entry of the same second, so Check applies a 07:00:00
  // entry at 07:00:01.
  m.Action = false;
  return m;
}

void TSchaltWerk::Resync() {
  const WallTime t = WallNow();
  for (TSchaltZeit& e : Zeiten) e.Done = false;
  ResyncWeekday = static_cast<std::uint16_t>(WeekdayOf(t));
  if (Zeiten.empty()) return;
  Now = Moment(t);
  Previous = Now;
  NextIndex = 0;
  // With 06:00 on and 22:00 off, a clock at 12:00 gives on and NextIndex 1. At 23:00 both entries
  // are done and NextIndex stays at 1, so Check waits for the next weekday. At 05:00 nothing is
  // before now, so the 22:00 entry gives off.
  if (SchaltZeitBefore(Zeiten.front(), Now)) {
    for (std::size_t k = 0; k < Zeiten.size(); ++k) {
      NextIndex = static_cast<int>(k);
      if (!SchaltZeitBefore(Zeiten[k], Now)) break;
      State = Zeiten[k].Action;
      Zeiten[k].Done = true;
    }
  } else {
    State = Zeiten.back().Action;
    NextIndex = 0;
  }
}

void TSchaltWerk::Check() {
  // Each pass applies one entry; after it the clock reads the moment just stored as the
  // previous one, which resynchronises and so marks every other entry that fell due. The bound
  // only guards against a list that changes under the loop.
  for (std::size_t pass = 0; pass <= Zeiten.size() + 1; ++pass) {
    const WallTime t = WallNow();
    if (WeekdayOf(t) != ResyncWeekday) Resync();
    if (Zeiten.empty()) return;
    Now = Moment(t);
    if (SchaltZeitBefore(Now, Previous)) Resync();
    Previous = Now;
    if (NextIndex < 0 || static_cast<std::size_t>(NextIndex) >= Zeiten.size()) NextIndex = 0;
    TSchaltZeit& e = Zeiten[static_cast<std::size_t>(NextIndex)];
    if (e.Done || SchaltZeitBefore(Now, e)) return;
    if (week_ && e.Day != WeekdayOf(t)) return;
    State = e.Action;
    e.Done = true;
    NextIndex = (NextIndex + 1) % static_cast<int>(Zeiten.size());
  }
}

// ---- alarm ----------------------------------------------------------------------------------

namespace {
// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day at its end. For 1 January 1970 this
  // gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Rounds down for negative values too: one second before 1970 is day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::int64_t WallSeconds(const WallTime& t) {
  const unsigned m = static_cast<unsigned>(std::clamp(t.Month, 1, 12));
  const unsigned d = static_cast<unsigned>(std::clamp(t.Day, 1, 31));
  return DaysFromCivil(t.Year, m, d) * 86400 + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

// The interval excludes last and includes now, so checks that pass the previous now as last fire
// an alarm once.
bool AlarmDue(std::int64_t last, std::int64_t now, int alarmSeconds, int alarmDay) {
  if (now <= last || alarmDay > 7) return false;
  const std::int64_t lastDay = FloorDiv(last, 86400), nowDay = FloorDiv(now, 86400);
  // A week of days holds every weekday once; a jump of the clock over more fires once.
  for (std::int64_t day = std::max(lastDay, nowDay - 7); day <= nowDay; ++day) {
    // The added 7 keeps the remainder positive for days before 1970; day -1 gives 4, a Wednesday.
    const int weekday = static_cast<int>(((day % 7) + 7 + 4) % 7) + 1;  // 1 January 1970 was a Thursday
    if (alarmDay > 0 && weekday != alarmDay) continue;
    const std::int64_t t = day * 86400 + alarmSeconds;
    if (last < t && t <= now) return true;
  }
  return false;
}
