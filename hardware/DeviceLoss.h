#pragma once
// A device of a run that went away and is looked for again (HID modules, USB converters): one
// note in the run's device list and one terminal line when it is lost, the note replaced when it
// is back, and the time of the next look (once a second, on the run's tick, never in the step).
#include <cstdint>
#include <string>

class TDeviceLoss {
 public:
  bool Gone() const { return gone_; }
  // A run starts or stops: nothing is lost, no note is held.
  void Reset();
  // Lost now: `name` is what the note calls the device, `logName` what the terminal line does.
  void Lost(const std::string& name, const std::string& logName);
  // Gone, and time for the next look (which it schedules).
  bool LookNow();
  // Back again.
  void Back(const std::string& logName);

 private:
  bool gone_ = false;
  std::uint32_t nextTry_ = 0;  // TickCount() of the next look for the device
  std::string name_, at_, note_, noteDevice_;
};

// The wall clock's time of day as every loss and return note gives it ("12:00:15").
std::string LossTimeOfDay();

// The note texts: "<name> lost at 12:00:15 - waiting for it to return", and the same when it
// is back at a later time.
std::string DeviceLostText(const std::string& name, const std::string& at);
std::string DeviceBackText(const std::string& name, const std::string& lostAt, const std::string& backAt);
