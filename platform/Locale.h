#pragma once
// Number, date and time conventions of the user's environment. They are read the way the C
// library reads them (LC_ALL, then LC_NUMERIC or LC_TIME, then LANG), but into locale objects of
// our own: the process's global locale belongs to whoever embeds us (Qt sets it at start-up) and
// is never read or changed here.
#include <locale.h>

#include <ctime>
#include <string>

class LocaleService {
 public:
  virtual ~LocaleService() = default;
  // The decimal separator as an ANSI text, normally "." or ",".
  virtual std::string DecimalSeparator() const = 0;
  // The separator between groups of three integer digits as an ANSI text; may be empty.
  virtual std::string ThousandSeparator() const = 0;
  // The long time and the short date format as strftime patterns ("%H:%M:%S", "%d.%m.%Y").
  virtual std::string LongTimeFormat() const = 0;
  virtual std::string ShortDateFormat() const = 0;
  // A broken-down time written by a strftime pattern with this locale's names (months, AM/PM);
  // the result is ANSI.
  virtual std::string FormatTime(const std::string& pattern, const std::tm& t) const = 0;
};

// The environment's locale as it was when the object was made. A variable that names a locale
// the machine lacks gives the C locale, as it does for the C library.
class EnvironmentLocale : public LocaleService {
 public:
  EnvironmentLocale();
  ~EnvironmentLocale() override;
  EnvironmentLocale(const EnvironmentLocale&) = delete;
  EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

  std::string DecimalSeparator() const override { return decimal_; }
  std::string ThousandSeparator() const override { return thousands_; }
  std::string LongTimeFormat() const override { return longTime_; }
  std::string ShortDateFormat() const override { return shortDate_; }
  std::string FormatTime(const std::string& pattern, const std::tm& t) const override;

  // The locale names chosen for numbers and for times ("C" when none applied).
  const std::string& NumericName() const { return numericName_; }
  const std::string& TimeName() const { return timeName_; }

 private:
  std::string numericName_, timeName_;
  std::string decimal_, thousands_, longTime_, shortDate_;
  locale_t time_ = nullptr;
  bool timeUtf8_ = false;
};

// Fixed conventions, for tests; names of months and AM/PM are those of the C locale. Without a
// thousands separator of its own, a "," decimal separator groups with "." and any other with ",".
class FixedLocale : public LocaleService {
 public:
  FixedLocale(std::string decimal, std::string longTime = "%H:%M:%S", std::string shortDate = "%d.%m.%Y")
      : decimal_(std::move(decimal)), longTime_(std::move(longTime)), shortDate_(std::move(shortDate)) {
    thousands_ = decimal_ == "," ? "." : ",";
  }
  FixedLocale(std::string decimal, std::string thousands, std::string longTime, std::string shortDate)
      : decimal_(std::move(decimal)), thousands_(std::move(thousands)), longTime_(std::move(longTime)),
        shortDate_(std::move(shortDate)) {}
  std::string DecimalSeparator() const override { return decimal_; }
  std::string ThousandSeparator() const override { return thousands_; }
  std::string LongTimeFormat() const override { return longTime_; }
  std::string ShortDateFormat() const override { return shortDate_; }
  std::string FormatTime(const std::string& pattern, const std::tm& t) const override;

 private:
  std::string decimal_, thousands_, longTime_, shortDate_;
};

// The process-wide service: the environment's locale, read on first use, unless replaced.
const LocaleService& Locale();
// Installs a replacement (nullptr restores the environment's). The caller keeps ownership.
void SetLocaleService(const LocaleService* service);

// Installs a locale service for the lifetime of the object.
class ScopedLocale {
 public:
  explicit ScopedLocale(const LocaleService& service) { SetLocaleService(&service); }
  ~ScopedLocale() { SetLocaleService(nullptr); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
};
