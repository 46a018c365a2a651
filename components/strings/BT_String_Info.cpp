// The system information component: one fact about the computer, the program or the
// processor load as text, chosen from a fixed list.
#include <langinfo.h>
#include "components/BoundSeams.h"
#include <locale.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "components/strings/Strings.h"
#include "components/strings/SystemComponents.h"
#include "core/MainFlags.h"
#include "core/PanelService.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/RunControl.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

KEL_REGISTER_CLASS(TBTStrInfo);

namespace {

// The facts used as long as SetSystemFacts has named no other object.
TSystemFacts gRealFacts;

// Installed from another layer's static start-up, so it must exist before any of them runs.
std::function<TScreenFacts()>& ScreenReader() {
  static std::function<TScreenFacts()> reader;
  return reader;
}
// Without an installed reader the screen items show the default values of TScreenFacts instead of
// failing.
TScreenFacts Screen() { return ScreenReader() ? ScreenReader()() : TScreenFacts{}; }
TSystemFacts* gFacts = nullptr;

// The position in this list is the number used everywhere: in the case labels of Fact and
// LocaleFact, in the ranges 9 to 36, 37 to 41 and 72 to 78, and in the saved record. An entry put
// in the middle would give stored projects another fact, so the order has to stay as it is.
const char* const kItems[kStrInfoItems] = {
    "SYS - BuildNumber", "SYS - CapsLock", "SYS - ColorDepth", "SYS - ComputerName", "SYS - CurrentUser",
    "SYS - DefaultLanguage", "SYS - FontSmoothing", "SYS - KeyboardDelay", "SYS - KeyboardSpeed",
    "SYS - LocaleAfternoonSymbol", "SYS - LocaleCalendarType", "SYS - LocaleCurrencyDigits",
    "SYS - LocaleCurrencyGrouping", "SYS - LocaleCurrencySymbol", "SYS - LocaleDateSeparator",
    "SYS - LocaleDecimalSeparator", "SYS - LocaleDigits", "SYS - LocaleFirstDayOfWeek", "SYS - LocaleFirstWeekOfYear",
    "SYS - LocaleCurrency", "SYS - LocaleListSeparator", "SYS - LocaleLongDateFormat", "SYS - LocaleMeasureSystem",
    "SYS - LocaleMonthDecimalSeparator", "SYS - LocaleMorningSymbol", "SYS - LocaleNegativeCurrencyFormat",
    "SYS - LocaleNegativeNumberFormat", "SYS - LocaleNegativeSign", "SYS - LocaleNumericGrouping",
    "SYS - LocalePositiveSign", "SYS - LocaleShortDateFormat", "SYS - LocaleShortTimeFormat", "SYS - LocaleThousand",
    "SYS - LocaleThousandSeparator", "SYS - LocaleTime", "SYS - LocaleTimeSeparator", "SYS - LocaleZero",
    "SYS - MemoryLoaded", "SYS - MemPageFree", "SYS - MemPageTotal", "SYS - MemPhysFree", "SYS - MemPhysTotal",
    "SYS - MemVirtExtended", "SYS - MemVirtFree", "SYS - MemVirtTotal", "SYS - NumLockState", "SYS - Platform",
    "SYS - PlusAvailable", "SYS - ProcessorNumber", "SYS - ProcessorType", "SYS - RegisteredCompany",
    "SYS - RegisteredOwner", "SYS - ScreenHeight", "SYS - ScreenPPI", "SYS - ScreenSaveActive",
    "SYS - ScreenSaverDelay", "SYS - ScreenWidth", "SYS - ScrollLockState", "SYS - SnapToDefaultButton",
    "SYS - TempPath", "SYS - TimeZone", "SYS - TimeZoneDiff", "SYS - VersionWIN", "SYS - WarningBeep",
    "SYS - WindowAnimation", "SYS - WinPath", "SYS - WinSysPath", "KV - Caption", "KV - SimFreq",
    "KV - ActiveFrontPanel", "KV - CompiledApplication", "KV - WebServerRunning", "CPU - TotalUsage",
    "CPU - CPU0_Usage", "CPU - CPU1_Usage", "CPU - CPU2_Usage", "CPU - CPU3_Usage", "CPU - CPU4_Usage",
    "CPU - CPU5_Usage", "CPU - Count"};

// Flags are shown as these fixed words, independent of the language of the program.
std::string Bool(bool b) { return b ? "True" : "False"; }

// A small text file of /proc or /sys (their sizes say nothing, so read up to a bound).
std::string ReadSmall(const std::string& path) {
  // The e in the mode closes the file in child processes. A file that cannot be opened gives an
  // empty text, which the callers turn into 0, off or an empty fact.
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return {};
  std::string out(1 << 20, '\0');
  // Shortens the buffer of 1 MiB to the bytes really read; anything beyond that bound is not seen.
  out.resize(std::fread(out.data(), 1, out.size(), f));
  std::fclose(f);
  return out;
}

// The value of a "Key:   value" line of /proc/meminfo and friends, without its unit.
unsigned long long KeyNumber(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The colon is part of the comparison, so a longer key that merely begins with the same
    // letters does not match.
    if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
    // strtoull skips the blanks before the number and stops at the unit: "MemTotal:  16384 kB"
    // gives 16384. The callers multiply by 1024 where they need bytes.
    return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10);
  }
  return 0;
}

// For files such as cpuinfo, where a tab may stand between key and colon; the key is therefore
// compared as a prefix and the colon searched separately. The first matching line wins, so with
// several processors the first one is reported. A key without a value gives an empty text.
std::string KeyText(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::size_t from = line.find_first_not_of(" \t", colon + 1);
    return from == std::string::npos ? std::string() : line.substr(from);
  }
  return {};
}

// The state of a keyboard LED ("capslock", "numlock", "scrolllock") of any keyboard.
bool LedOn(const std::string& root, const std::string& which) {
  // One lit LED is enough. A number without such an LED reads as an empty text and counts as off.
  for (int i = 0; i < 16; ++i) {
    std::string v = ReadSmall(root + "/sys/class/leds/input" + std::to_string(i) + "::" + which + "/brightness");
    if (!v.empty() && v[0] != '0') return true;
  }
  return false;
}

// Facts of the environment's locale, read in the environment's locale objects, not the
// process's (which belongs to the toolkit).
class LocaleFacts {
 public:
  LocaleFacts() {
    // The empty name takes the locale from the environment variables. When these name a locale
    // that is not installed, newlocale returns null and the C locale steps in.
    loc_ = newlocale(LC_ALL_MASK, "", nullptr);
    if (!loc_) loc_ = newlocale(LC_ALL_MASK, "C", nullptr);
  }
  ~LocaleFacts() {
    if (loc_) freelocale(loc_);
  }
  // Returns its own string, as the text of nl_langinfo_l belongs to the locale object and must not
  // be used after that is freed.
  std::string Info(nl_item item) const {
    const char* s = loc_ ? nl_langinfo_l(item, loc_) : "";
    return Utf8ToAnsi(s ? s : "");
  }
  // Some items are a single small number in the first byte rather than a text. The byte is read as
  // signed, so a value that the locale leaves unset can come out negative; the callers have to
  // allow for that.
  int Byte(nl_item item) const {
    const char* s = loc_ ? nl_langinfo_l(item, loc_) : nullptr;
    return s ? static_cast<signed char>(s[0]) : 0;
  }
  // The grouping of the system's settings: "3;0" for threes all along.
  std::string Grouping(nl_item item) const {
    const char* g = loc_ ? nl_langinfo_l(item, loc_) : "";
    if (!g || !*g) return "0";
    std::string out;
    std::size_t n = 0;
    // Each byte is the size of one digit group, counted from the decimal point. CHAR_MAX ends the
    // grouping, while the end of the string means that the last size repeats.
    for (; g[n] && g[n] != CHAR_MAX && n < 8; ++n) out += (n ? ";" : "") + std::to_string(static_cast<int>(g[n]));
    // The closing 0 stands for this repetition: the bytes 3, 3 give "3;3;0", whereas 3 followed by
    // CHAR_MAX gives "3".
    if (!g[n] || n == 8) out += ";0";
    return out;
  }
  // The first character of a pattern that is no field: the separator of a date or time.
  static std::string Separator(const std::string& pattern, const char* fallback) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      // Skips the percent sign together with the letter after it. "%d.%m.%Y" thus gives the dot,
      // and "%T", which is one single field, gives the fallback.
      if (pattern[i] == '%') {
        ++i;
        continue;
      }
      if (!std::isalnum(static_cast<unsigned char>(pattern[i]))) return std::string(1, pattern[i]);
    }
    return fallback;
  }

 private:
  locale_t loc_ = nullptr;
};

std::string LocaleFact(int item) {
  // Made anew at each call, so the locale is read from the environment each time and freed on
  // return.
  LocaleFacts l;
  const std::string decimal = l.Info(RADIXCHAR);
  const int csPrecedes = l.Byte(__N_CS_PRECEDES), sepBySpace = l.Byte(__N_SEP_BY_SPACE), signPosn = l.Byte(__N_SIGN_POSN);
  switch (item) {
    case 9: return l.Info(PM_STR);
    case 10: return "1";  // Gregorian
    // An unset number of digits is negative and is shown as 0.
    case 11: return std::to_string(std::max(0, l.Byte(__FRAC_DIGITS)));
    case 12: return l.Grouping(__MON_GROUPING);
    case 13: return l.Info(__CURRENCY_SYMBOL);
    case 14: return LocaleFacts::Separator(l.Info(D_FMT), "/");
    case 15: return decimal;
    case 16: return "2";
    case 17: return std::to_string((l.Byte(_NL_TIME_FIRST_WEEKDAY) + 5) % 7);  // 0 Monday .. 6 Sunday
    case 18: {
      // A locale that asks for 4 days gives "2", one that asks for all 7 gives "1", and a smaller
      // number gives "0", where the week with the first of January counts.
      int days = l.Byte(_NL_TIME_WEEK_1STWEEK);  // days of the first week that must fall into the year
      return days >= 7 ? "1" : days >= 4 ? "2" : "0";
    }
    // Adds 1 when the symbol follows the amount and 2 when a space parts them: "1.10 $" gives 3,
    // "$1.10" gives 0.
    case 19: return std::to_string((l.Byte(__P_CS_PRECEDES) ? 0 : 1) + (l.Byte(__P_SEP_BY_SPACE) ? 2 : 0));
    // The list separator is derived from the decimal sign, so that a decimal comma cannot be
    // mistaken for the end of a list entry.
    case 20: return decimal == "," ? ";" : ",";
    case 21: return l.Info(_DATE_FMT);
    case 22: return l.Byte(_NL_MEASUREMENT_MEASUREMENT) == 2 ? "1" : "0";  // 0 metric, 1 U.S.
    case 23: return l.Info(__MON_DECIMAL_POINT);
    case 24: return l.Info(AM_STR);
    case 25: {
      // The system's sixteen negative currency patterns, from where sign and symbol stand.
      static const int table[2][2][5] = {{{4, 5, 7, 6, 7}, {15, 8, 10, 8, 10}}, {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}}};
      // A sign position outside 0 to 4, as in a locale that leaves it unset, is replaced by 1, the
      // sign in front; without this the table would be read outside its bounds.
      int p = signPosn >= 0 && signPosn <= 4 ? signPosn : 1;
      // The indexes are symbol in front, space between, and sign position. A symbol behind the
      // amount with a space and position 1 reads table[0][1][1], which is 8, the pattern "-1.1 $".
      return std::to_string(table[csPrecedes ? 1 : 0][sepBySpace ? 1 : 0][p]);
    }
    case 26: return "1";  // "-1.1"
    case 27: {
      std::string s = l.Info(__NEGATIVE_SIGN);
      return s.empty() ? "-" : s;
    }
    case 28: return l.Grouping(__GROUPING);
    case 29: return l.Info(__POSITIVE_SIGN);
    case 30: return l.Info(D_FMT);
    case 31: {
      // Cuts the seconds with the separator before them, three characters in all: "%H:%M:%S"
      // becomes "%H:%M".
      std::string t = l.Info(T_FMT);
      for (const char* sec : {":%S", ".%S"})
        if (auto at = t.find(sec); at != std::string::npos) t.erase(at, 3);
      return t;
    }
    case 32: return l.Info(__MON_THOUSANDS_SEP);
    case 33: return l.Info(THOUSEP);
    case 34: {
      // "1" means the 24-hour clock. %T and %R are short forms that contain %H, so they have to be
      // looked for as well.
      const std::string t = l.Info(T_FMT);
      return t.find("%H") != std::string::npos || t.find("%T") != std::string::npos || t.find("%R") != std::string::npos
                 ? "1"
                 : "0";
    }
    case 35: return LocaleFacts::Separator(l.Info(T_FMT), ":");
    case 36: return "1";
    default: return {};
  }
}

}  // namespace

// ---- the facts -------------------------------------------------------------------------------

void SetScreenFactsReader(std::function<TScreenFacts()> reader) { ScreenReader() = std::move(reader); }
bool ScreenFactsReaderBound() { return static_cast<bool>(ScreenReader()); }

TSystemFacts& SystemFacts() { return gFacts ? *gFacts : gRealFacts; }
// The object is not owned: it has to live as long as it is set here. A null pointer switches back
// to the real facts.
void SetSystemFacts(TSystemFacts* facts) { gFacts = facts; }

std::string TSystemFacts::PanelCaption() { return PanelService().Caption(); }
int TSystemFacts::ActivePanel() { return PanelService().ActivePanel(); }
bool TSystemFacts::WebServerRunning() { return PanelService().WebServerRunning(); }

int TSystemFacts::ProcessorCount() {
  // Counts the "cpuN" lines only; the sum line "cpu" has a blank instead of a digit and is left
  // out.
  std::istringstream in(ReadSmall(Root + "/proc/stat"));
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (line.size() > 3 && line.compare(0, 3, "cpu") == 0 && std::isdigit(static_cast<unsigned char>(line[3]))) ++n;
  return n;
}

std::vector<double> TSystemFacts::ProcessorLoads() {
  // Busy and all jiffies of every "cpuN" line, against the previous refresh.
  std::istringstream in(ReadSmall(Root + "/proc/stat"));
  std::string line;
  std::vector<std::pair<unsigned long long, unsigned long long>> now;
  while (std::getline(in, line) && now.size() < 4096) {
    // Keeps only lines with a digit after "cpu", so the sum over all processors does not become an
    // entry of its own.
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3]))) continue;
    std::istringstream f(line.substr(line.find(' ') == std::string::npos ? line.size() : line.find(' ')));
    unsigned long long v[10] = {}, all = 0;
    for (int i = 0; i < 10 && (f >> v[i]); ++i) all += i < 8 ? v[i] : 0;  // guest time is in user already
    // The fourth and fifth columns, idle and waiting for input or output, both count as idle time.
    // With user 100, system 50, idle 800 and waiting 50 the sum is 1000 and the busy part 150.
    const unsigned long long idle = v[3] + v[4];
    now.emplace_back(all - idle, all);
  }
  std::vector<double> loads(now.size(), 0.0);
  // A processor without an entry in the previous refresh keeps the load 0; at the first call this
  // holds for all of them.
  for (std::size_t i = 0; i < now.size() && i < last_.size(); ++i) {
    const double busy = static_cast<double>(now[i].first - last_[i].first);
    const double all = static_cast<double>(now[i].second - last_[i].second);
    // If the sum goes from 1000 to 1100 and the busy part from 150 to 175, the load is 25 / 100 =
    // 0.25. The two comparisons catch a standstill, which would divide by zero, and counters that
    // went back, where the unsigned differences would wrap to huge numbers.
    loads[i] = now[i].second > last_[i].second && now[i].first >= last_[i].first ? std::min(1.0, busy / all) : 0.0;
  }
  // The new readings become the base of the next call, so each load covers the time between two
  // calls, whoever made them.
  last_ = std::move(now);
  return loads;
}

std::string TSystemFacts::Fact(int item) {
  // The locale items need neither the kernel's name nor the memory figures, so they leave before
  // those are fetched.
  if (item >= 9 && item <= 36) return LocaleFact(item);
  utsname u{};
  const bool haveUname = ::uname(&u) == 0;
  // The file is read only for the five items that use it, as Fact runs in every step.
  const std::string meminfo = (item >= 37 && item <= 41) ? ReadSmall(Root + "/proc/meminfo") : std::string();
  const unsigned long long kb = 1024;
  // The address space a process of this program may use (47 bits on x86-64 Linux).
  const unsigned long long virtTotal = 1ULL << 47;
  switch (item) {
    case 0: {
      // The kernel's patch level stands for the build number: "6.1.0-13" gives 13, "6.1.55" 55.
      if (!haveUname) return "0";
      std::string r = u.release;
      std::size_t dash = r.find('-');
      std::string part = dash != std::string::npos ? r.substr(dash + 1) : r.substr(r.rfind('.') == std::string::npos ? 0 : r.rfind('.') + 1);
      // strtol stops at the first character that is no digit and gives 0 when there is none at the
      // start.
      return std::to_string(std::strtol(part.c_str(), nullptr, 10));
    }
    case 1: return Bool(LedOn(Root, "capslock"));
    case 2: return std::to_string(Screen().ColorDepth);
    case 3: {
      // Filled with zeros and passed one byte short, so the name is terminated even when it is cut
      // off.
      char host[256] = {};
      ::gethostname(host, sizeof host - 1);
      return Utf8ToAnsi(host);
    }
    case 4: {
      const passwd* pw = ::getpwuid(::getuid());
      return pw && pw->pw_name ? Utf8ToAnsi(pw->pw_name) : std::string();
    }
    case 5: {
      // The order is that in which the system itself ranks these variables; an empty one counts as
      // unset. "de_DE.UTF-8" is cut to "de_DE".
      for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
          std::string s = v;
          return Utf8ToAnsi(s.substr(0, s.find('.')));
        }
      return "C";
    }
    case 6: return Bool(true);
    case 7: return "660";  // ms before a held key repeats, the X server's default
    case 8: return "25";   // repeats per second
    case 37: {
      unsigned long long total = KeyNumber(meminfo, "MemTotal"), avail = KeyNumber(meminfo, "MemAvailable");
      // With 16000 kB in total and 4000 available this gives "75 %". The minimum keeps the
      // unsigned difference from wrapping, and the test of total avoids a division by zero when
      // the file could not be read.
      return std::to_string(total ? (total - std::min(avail, total)) * 100 / total : 0) + " %";
    }
    case 38: return std::to_string(KeyNumber(meminfo, "SwapFree") * kb);
    case 39: return std::to_string(KeyNumber(meminfo, "SwapTotal") * kb);
    case 40: return std::to_string(KeyNumber(meminfo, "MemAvailable") * kb);
    case 41: return std::to_string(KeyNumber(meminfo, "MemTotal") * kb);
    case 42: return "0";
    case 43: {
      unsigned long long used = KeyNumber(ReadSmall(Root + "/proc/self/status"), "VmSize") * kb;
      // The part of the address space not yet used by this process; the minimum keeps the
      // difference from falling below 0.
      return std::to_string(virtTotal - std::min(used, virtTotal));
    }
    case 44: return std::to_string(virtTotal);
    case 45: return Bool(LedOn(Root, "numlock"));
    case 46: return haveUname ? u.sysname : "Linux";
    case 47: return Bool(false);
    // sysconf gives -1 on failure, and the maximum turns that into one processor.
    case 48: return std::to_string(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    case 49: {
      std::string name = KeyText(ReadSmall(Root + "/proc/cpuinfo"), "model name");
      // Where cpuinfo has no "model name" line, the machine name of the kernel takes its place.
      return Utf8ToAnsi(name.empty() && haveUname ? u.machine : name);
    }
    case 50: return {};
    case 51: {
      const passwd* pw = ::getpwuid(::getuid());
      std::string gecos = pw && pw->pw_gecos ? pw->pw_gecos : "";
      // The field holds several entries parted by commas; only the first, the full name, is
      // wanted. Without a comma the whole field is taken.
      return Utf8ToAnsi(gecos.substr(0, gecos.find(',')));
    }
    case 52: return std::to_string(Screen().Height);
    case 53: return std::to_string(Screen().PixelsPerInch);
    case 56: return std::to_string(Screen().Width);
    case 54: return Bool(false);
    case 55: return "0";
    case 57: return Bool(LedOn(Root, "scrolllock"));
    case 58: return Bool(false);
    case 59: {
      const char* t = std::getenv("TMPDIR");
      std::string dir = t && *t ? t : "/tmp";
      // The path ends in a slash in either case, so a file name can be appended directly; dir is
      // never empty here, which back() requires.
      if (dir.back() != '/') dir += '/';
      return Utf8ToAnsi(dir);
    }
    case 60:
    case 61: {
      std::time_t now = std::time(nullptr);
      std::tm lt{};
      ::localtime_r(&now, &lt);
      if (item == 60) return Utf8ToAnsi(lt.tm_zone ? lt.tm_zone : "UTC");
      // One hour ahead gives 60, and zones west of Greenwich give negative numbers. Summer time is
      // included, as the offset belongs to the current moment.
      return std::to_string(lt.tm_gmtoff / 60);  // minutes ahead of UTC
    }
    case 62: return haveUname ? std::string(u.sysname) + " " + u.release : "Linux";
    case 63: case 64: return Bool(true);
    case 65: return "/usr/";
    case 66: return "/usr/lib/";
    case 67: return PanelCaption();
    case 68: return std::to_string(StepRate);
    case 69: return std::to_string(ActivePanel() + 1);
    case 70: return Bool(CompiledMode);
    case 71: return Bool(WebServerRunning());
    default: return {};
  }
}

// ---- the component ---------------------------------------------------------------------------

TBTStrInfo::TBTStrInfo() {
  Prefix = "$Inf";
  HelpContext = 35010;
  HasOptions = true;
  SetInputCount(0);
  SetOutputCount(2);
}

const std::vector<std::string>& TBTStrInfo::ItemNames() {
  // Built once at the first call and shared afterwards, in the order of kItems, so an index of the
  // combo box can be used as Item directly.
  static const std::vector<std::string> names(std::begin(kItems), std::end(kItems));
  return names;
}

std::string TBTStrInfo::BiboName() const { return "$Info"; }
void TBTStrInfo::NameOutputs() { strings::NamePins(Outputs(), {"$N", "$I"}); }
void TBTStrInfo::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  strings::DrawCentredText(c, *this, "INFO");
}

std::string TBTStrInfo::LoadText(double percent) {
  char buf[64];
  // At least five characters before the percent sign: 5 gives " 5.00%" with a leading blank, 37.5
  // gives "37.50%". The dot is then replaced by the decimal separator of the locale.
  std::snprintf(buf, sizeof buf, "%5.2f%%", percent);
  std::string s = buf;
  if (auto dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, Locale().DecimalSeparator());
  return s;
}

void TBTStrInfo::Calculate() {
  // An index outside the list is treated as item 0, so the accesses to kItems below stay within
  // bounds.
  const int item = Item >= 0 && Item < kStrInfoItems ? Item : 0;
  TSystemFacts& facts = SystemFacts();
  if (item >= 72 && item <= 78) {
    // The load is measured over whole seconds: update when the second's text changes.
    WallTime w = WallNow();
    std::tm t{};
    t.tm_year = w.Year - 1900;
    t.tm_mon = w.Month - 1;
    t.tm_mday = w.Day;
    t.tm_hour = w.Hour;
    t.tm_min = w.Minute;
    t.tm_sec = w.Second;
    const std::string now = Locale().FormatTime(Locale().LongTimeFormat(), t);
    // In the steps between two changes the output is not written. Asking for the loads in every
    // step would compare readings that lie too close together to mean much.
    if (now != LastLoadTime) {
      LastLoadTime = now;
      const std::vector<double> loads = facts.ProcessorLoads();
      // The total is the plain mean of all processors: loads of 0.5 and 0.25 give "37.50%". An
      // empty list gives 0 instead of a division by zero.
      if (item == 72) {
        double sum = 0;
        for (double l : loads) sum += l * 100;
        SetOutputString(1, LoadText(loads.empty() ? 0.0 : sum / static_cast<double>(loads.size())));
      } else {
        // Item 73 is processor 0 and item 78 processor 5; a processor that the machine does not
        // have is reported as "-1".
        const std::size_t n = static_cast<std::size_t>(item - 73);
        SetOutputString(1, n < loads.size() ? LoadText(loads[n] * 100) : "-1");
      }
    }
  } else if (item == 79) {
    SetOutputString(1, std::to_string(facts.ProcessorCount()));
  } else {
    SetOutputString(1, facts.Fact(item));
  }
  SetOutputString(0, kItems[item]);
}

int TBTStrInfo::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(BiboName());
  dlg.SetHelpContext(35010);
  TPropRows& rows = dlg.Rows();
  std::int32_t index = Item;
  rows.AddComboProp("Info", index, 200, ItemNames());
  const bool design = strings::DesignTime();
  std::string label = GetLabel();
  // The name and the permission to change settings during a run are offered at design time only;
  // otherwise the dialog has just the choice of the fact.
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  int result = dlg.ShowModal();
  // The dialog works on a copy of the index, and only a value inside the list reaches Item.
  if (index >= 0 && index < kStrInfoItems) Item = index;
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBTStrInfo::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  // Follows the record of the base class, and readFromStream has to read in the same order.
  w.Integer(Item);
}

void TBTStrInfo::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  // The pins are fixed by the constructor, and Calculate writes to outputs 0 and 1 without
  // checking, so a record with other counts is refused.
  if (InputCount() != 0 || OutputCount() != 2) throw StreamError(StreamError::InvalidValue);
  std::int32_t item = r.Integer();
  // An index outside the list names no fact; the record is damaged.
  if (item < 0 || item >= kStrInfoItems) throw StreamError(StreamError::InvalidValue);
  // Set only after the check, so a damaged record leaves the previous choice in place.
  Item = item;
}
