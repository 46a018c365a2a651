#include "platform/Locale.h"

#include <langinfo.h>
#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/Ansi.h"
#include "platform/NumberLanguage.h"

namespace {

std::string EnvName(const char* category) {
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

// The category together with LC_CTYPE of the same name, so that the texts it gives can be
// decoded by that locale's own code set. Falls back to C when the name is unknown here.
locale_t Open(int mask, std::string& name) {
  locale_t l = ::newlocale(mask | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
  if (!l) {
    name = "C";
    l = ::newlocale(mask | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }
  return l;
}

bool IsUtf8(locale_t l) {
  const char* cs = ::nl_langinfo_l(CODESET, l);
  return cs && (::strcasecmp(cs, "UTF-8") == 0 || ::strcasecmp(cs, "UTF8") == 0);
}

// Single-byte code sets of the environment are Latin ones; their bytes are taken as ANSI.
std::string ToAnsi(const char* s, bool utf8) {
  if (!s) return {};
  return utf8 ? Utf8ToAnsi(s) : std::string(s);
}

std::string Strftime(const std::string& pattern, const std::tm& t, locale_t l) {
  if (pattern.empty()) return {};
  // strftime gives 0 both for "too small" and for an empty result; grow a few times, then stop.
  std::vector<char> buf(128 + pattern.size() * 8);
  for (int i = 0; i < 4; ++i) {
    std::size_t n = ::strftime_l(buf.data(), buf.size(), pattern.c_str(), &t, l);
    if (n > 0) return std::string(buf.data(), n);
    buf.resize(buf.size() * 4);
  }
  return {};
}

locale_t CLocale() {
  static locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

std::atomic<const LocaleService*> g_override{nullptr};

}  // namespace

EnvironmentLocale::EnvironmentLocale() : numericName_(EnvName("LC_NUMERIC")), timeName_(EnvName("LC_TIME")) {
  if (locale_t num = Open(LC_NUMERIC_MASK, numericName_)) {
    decimal_ = ToAnsi(::nl_langinfo_l(RADIXCHAR, num), IsUtf8(num));
    thousands_ = ToAnsi(::nl_langinfo_l(THOUSEP, num), IsUtf8(num));
    ::freelocale(num);
  }
  if (decimal_.empty()) decimal_ = ".";
  time_ = Open(LC_TIME_MASK, timeName_);
  if (time_) {
    timeUtf8_ = IsUtf8(time_);
    longTime_ = ToAnsi(::nl_langinfo_l(T_FMT, time_), timeUtf8_);
    shortDate_ = ToAnsi(::nl_langinfo_l(D_FMT, time_), timeUtf8_);
  }
  if (longTime_.empty()) longTime_ = "%H:%M:%S";
  if (shortDate_.empty()) shortDate_ = "%m/%d/%y";
}

EnvironmentLocale::~EnvironmentLocale() {
  if (time_) ::freelocale(time_);
}

std::string EnvironmentLocale::FormatTime(const std::string& pattern, const std::tm& t) const {
  if (!time_) return Strftime(pattern, t, CLocale());
  // The pattern is ANSI like every text of ours; the locale wants its own code set.
  return ToAnsi(Strftime(timeUtf8_ ? AnsiToUtf8(pattern) : pattern, t, time_).c_str(), timeUtf8_);
}

std::string FixedLocale::FormatTime(const std::string& pattern, const std::tm& t) const {
  return Strftime(pattern, t, CLocale());
}

namespace {
std::atomic<int> g_numberLanguage{-1};

const LocaleService& BaseLocale() {
  if (const LocaleService* o = g_override.load(std::memory_order_acquire)) return *o;
  static const EnvironmentLocale env;
  return env;
}

// A user who chose English reads "0.5", whatever the machine's region says.
class LanguageNumbers final : public LocaleService {
 public:
  explicit LanguageNumbers(int language) : language_(language) {}
  std::string DecimalSeparator() const override { return language_ == 1 ? "." : ","; }
  std::string ThousandSeparator() const override {
    return language_ == 1 ? "," : language_ == 2 ? "\xA0" : ".";
  }
  std::string LongTimeFormat() const override { return BaseLocale().LongTimeFormat(); }
  std::string ShortDateFormat() const override { return BaseLocale().ShortDateFormat(); }
  std::string FormatTime(const std::string& pattern, const std::tm& t) const override {
    return BaseLocale().FormatTime(pattern, t);
  }

 private:
  int language_;
};
}  // namespace

const LocaleService& Locale() {
  static const LanguageNumbers byLanguage[3] = {LanguageNumbers(0), LanguageNumbers(1), LanguageNumbers(2)};
  const int language = g_numberLanguage.load(std::memory_order_acquire);
  if (language >= 0 && language <= 2) return byLanguage[language];
  return BaseLocale();
}

void SetNumberLanguage(int languageIndex) {
  g_numberLanguage.store(languageIndex >= 0 && languageIndex <= 2 ? languageIndex : -1, std::memory_order_release);
}

int NumberLanguage() { return g_numberLanguage.load(std::memory_order_acquire); }

void SetLocaleService(const LocaleService* service) { g_override.store(service, std::memory_order_release); }
