/*
 * Reads the wall clock at each Calculate and spreads it over four number outputs, plus a fifth
 * output with the same moment as locale text. The shared base class sets up the pins, checks
 * loaded records and paints the letter, while the two subclasses choose which clock fields go out.
 * The output order in Calculate must match the pin names in NameOutputs, since the two are tied by
 * index alone. The hint text takes its own clock reading through Text, so it does not depend on a
 * running simulation.
 */
#include "components/analog/SysDateTime.h"

#include <ctime>

#include "components/digital/DigitalCommon.h"
#include "core/Registry.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

KEL_REGISTER_CLASS(TBTSysDate);
KEL_REGISTER_CLASS(TBTSysTime);

namespace {
std::tm ToTm(const WallTime& w) {
  // The braces zero the fields that are not set below, such as tm_yday and tm_isdst.
  std::tm t{};
  // The C library counts years from 1900 and months from 0, so March 2024 becomes tm_year 124 and
  // tm_mon 2. The weekday needs no shift, as both sides count from Sunday = 0.
  t.tm_year = w.Year - 1900;
  t.tm_mon = w.Month - 1;
  t.tm_mday = w.Day;
  t.tm_wday = w.DayOfWeek;
  t.tm_hour = w.Hour;
  t.tm_min = w.Minute;
  t.tm_sec = w.Second;
  return t;
}
std::string DateText(const WallTime& w) { return Locale().FormatTime(Locale().ShortDateFormat(), ToTm(w)); }
std::string TimeText(const WallTime& w) { return Locale().FormatTime(Locale().LongTimeFormat(), ToTm(w)); }
}  // namespace

// The pins are named here, where the constructor's SetOutputCount can reach the names.
TBTSysDateTimeBase::TBTSysDateTimeBase(const char* prefix, int help, const char* letter, bool date)
    : letter_(letter), date_(date) {
  SetInputCount(0);
  SetOutputCount(5);
  Prefix = prefix;
  HelpContext = help;
}

void TBTSysDateTimeBase::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // Checked after the base class has read the record, so the counts are those of the loaded
  // component. Four outputs is the older layout without "$"; other counts are refused because
  // Calculate writes outputs 0 to 3 without asking.
  if (InputCount() != 0 || (OutputCount() != 4 && OutputCount() != 5)) throw StreamError(StreamError::InvalidValue);
}

void TBTSysDateTimeBase::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  digital::DrawMarkText(c, *this, cx - 22, cy - 38, 80, letter_);
}

void TBTSysDateTimeBase::NameOutputs() {
  // The name M stands for the month in one list and the minute in the other. "$" comes last in
  // both, so a record with four outputs keeps the same indexes for its numbers.
  if (date_)
    digital::NamePins(Outputs(), {"DOW", "D", "M", "Y", "$"});
  else
    digital::NamePins(Outputs(), {"ms", "S", "M", "H", "$"});
}

std::string TBTSysDate::BiboName() const { return digital::ByLanguage("Systemdatum", "System date", "Date système"); }
std::string TBTSysTime::BiboName() const { return digital::ByLanguage("Systemzeit", "System time", "Heure système"); }

std::string TBTSysDate::Text() const { return DateText(WallNow()); }
std::string TBTSysTime::Text() const { return TimeText(WallNow()); }

void TBTSysDate::Calculate() {
  // A single reading serves all outputs, so the day, month and text cannot come from different
  // sides of midnight.
  WallTime w = WallNow();
  SetOutputValue(0, w.DayOfWeek + 1);  // 1 Sunday .. 7 Saturday
  SetOutputValue(1, w.Day);
  SetOutputValue(2, w.Month);
  SetOutputValue(3, w.Year);
  // Skipped for older records, which have no output at index 4.
  if (OutputCount() > 4) SetOutputString(4, DateText(w));
}

void TBTSysTime::Calculate() {
  // Read once for the same reason: at 10:59:59.999 a second reading could pair minute 59 with hour
  // 11.
  WallTime w = WallNow();
  SetOutputValue(0, w.Millisecond);
  SetOutputValue(1, w.Second);
  SetOutputValue(2, w.Minute);
  SetOutputValue(3, w.Hour);
  if (OutputCount() > 4) SetOutputString(4, TimeText(w));
}
