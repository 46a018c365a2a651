#include "hardware/DeviceLoss.h"

#include <cstdio>

#include "core/Translator.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"

namespace {
// A device that is gone is looked for again this often.
constexpr std::uint32_t kLookAgainEveryMs = 1000;

}  // namespace

std::string LossTimeOfDay() {
  const WallTime t = WallNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  return buf;
}

std::string DeviceLostText(const std::string& name, const std::string& at) {
  return ByLanguage(name + " um " + at + " verloren - warte auf seine R\xFC" "ckkehr",
                    name + " lost at " + at + " - waiting for it to return",
                    name + " perdu \xE0 " + at + " - en attente de son retour");
}

std::string DeviceBackText(const std::string& name, const std::string& lostAt, const std::string& backAt) {
  return ByLanguage(name + " um " + lostAt + " verloren, seit " + backAt + " wieder da",
                    name + " lost at " + lostAt + ", back at " + backAt,
                    name + " perdu \xE0 " + lostAt + ", de retour \xE0 " + backAt);
}

void TDeviceLoss::Reset() {
  gone_ = false;
  note_.clear();
}

void TDeviceLoss::Lost(const std::string& name, const std::string& logName) {
  gone_ = true;
  name_ = name;
  at_ = LossTimeOfDay();
  nextTry_ = TickCount() + kLookAgainEveryMs;
  std::fprintf(stderr, "kelvanto: %s is gone\n", logName.c_str());
  noteDevice_ = devnotes::CurrentDevice();
  const std::string note = DeviceLostText(name_, at_);
  devnotes::Replace(noteDevice_, note_, note);
  note_ = note;
}

bool TDeviceLoss::LookNow() {
  if (!gone_ || static_cast<std::int32_t>(TickCount() - nextTry_) < 0) return false;
  nextTry_ = TickCount() + kLookAgainEveryMs;
  return true;
}

void TDeviceLoss::Back(const std::string& logName) {
  gone_ = false;
  std::fprintf(stderr, "kelvanto: %s is back\n", logName.c_str());
  const std::string note = DeviceBackText(name_, at_, LossTimeOfDay());
  devnotes::Replace(noteDevice_, note_, note);
  note_ = note;
}
