#pragma once
// Switching times of the day and week timers and the clockwork that applies them. Free of Qt:
// the panel elements hold a TSchaltWerk and show what it computes; the clock is the replaceable
// wall clock, so tests set any date and time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"

class TWriter;
class TReader;

// One switching time: a time of day, a weekday (0 = every day, 1..7 = Sunday .. Saturday) and
// whether it switches on or off.
struct TSchaltZeit {
  std::uint16_t Hour = 0, Minute = 0, Second = 0, Day = 0;
  bool Action = false;    // true = switch on
  bool Selected = false;  // editor only: the entry to select after the list is re-sorted
  bool Done = false;      // clockwork only: applied since the last resynchronisation

  // Copies time, day and action (not the marks).
  void Assign(const TSchaltZeit& o) {
    Hour = o.Hour, Minute = o.Minute, Second = o.Second, Day = o.Day, Action = o.Action;
  }
  // Seconds of the day. Entries read from files may lie beyond a day; they compare as later.
  int Seconds() const { return Hour * 3600 + Minute * 60 + Second; }
  // The time of day as a date-time value of day 0.
  double TimeValue() const { return Seconds() / 86400.0; }
  // 9 raw bytes: hour, minute, second, day (16-bit little-endian each), action (0 or 1).
  void WriteRecord(TWriter& w) const;
  void ReadRecord(TReader& r);
  // "einschalten"/"ausschalten", "ON"/"OFF".
  std::string ActionText() const;
  // Short weekday name; empty for day 0.
  std::string DayText() const;
};

constexpr std::size_t kSchaltZeitRecordSize = 9;

// The order of switching times: by day, then time; at equal day and time the one that switches
// off comes first (an entry that switches off is before any entry of the same moment).
bool SchaltZeitBefore(const TSchaltZeit& a, const TSchaltZeit& b);
// Exchange sort in the order above (not stable among equal switch-off entries).
void SortSchaltZeiten(std::vector<TSchaltZeit>& list);
// Removes the entry at index when the index is below the count.
void DeleteSchaltZeit(std::vector<TSchaltZeit>& list, int index);
// Short weekday name of day 1..7 (Sunday first) in the current language; empty otherwise.
std::string SchaltDayText(int day);

// The clockwork of a day or week timer: the list of switching times and the state it gives.
class TSchaltWerk {
 public:
  explicit TSchaltWerk(bool week) : week_(week) {}
  bool Week() const { return week_; }

  std::vector<TSchaltZeit> Zeiten;
  TSchaltZeit Now, Previous;
  int NextIndex = 0;
  bool State = false;
  std::uint16_t ResyncWeekday = 0;

  // Recomputes the state and the next entry from the clock: the action of the last entry
  // before now, or, when none is, of the last entry of the list (yesterday's or last week's
  // last switching carries over). An empty list keeps the state.
  void Resync();
  // Applies the entries that fell due since the last check; called once a second.
  void Check();

 private:
  // The moment of the clock as an entry: time to the second, day 0 or today's weekday, off.
  TSchaltZeit Moment(const WallTime& t) const;
  bool week_;
};

// Text helpers of the timers and clocks, in the locale's formats.
std::string LongTimeText(int hour, int minute, int second);
std::string ShortDateText(const WallTime& t);
// Today's weekday, 1 = Sunday .. 7 = Saturday.
inline int WeekdayOf(const WallTime& t) { return t.DayOfWeek + 1; }

// Seconds since 1 January 1970 of a wall-clock reading (local time, no zone).
std::int64_t WallSeconds(const WallTime& t);
// Whether an alarm at alarmSeconds of the day (alarmDay 1..7 = Sunday .. Saturday, 0 or less
// every day, above 7 never) falls after `last` and at or before `now` (both WallSeconds).
// Every day of the interval counts with its own weekday, so a weekday alarm fires at its time
// on its day, whatever the days before it were; a clock set back fires nothing.
bool AlarmDue(std::int64_t last, std::int64_t now, int alarmSeconds, int alarmDay);
