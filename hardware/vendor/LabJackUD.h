#pragma once
// The LabJack UD library ("LabJackUD.dll", liblabjackud.so; VendorBinding.h) as the U3, UE9
// and U6 interfaces call it: a device is opened once per run; a step queues its requests
// (AddRequest), executes them in one call (GoOne) and collects each result (GetResult).
// Integers are 32-bit, values doubles. No result code is examined: a device that is absent
// reads what the library hands back.
#include <cstdint>
#include <string>

#include "hardware/vendor/VendorBinding.h"

extern "C" {
using LJOpenFn = std::int32_t (*)(std::int32_t deviceType, std::int32_t connectionType, const char* address,
                                  std::int32_t firstFound, std::int32_t* handle);
using LJePutFn = std::int32_t (*)(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                                  std::int32_t x1);
using LJeGetFn = std::int32_t (*)(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value,
                                  std::int32_t x1);
using LJAddRequestFn = std::int32_t (*)(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double value,
                                        std::int32_t x1, double userData);
using LJGoOneFn = std::int32_t (*)(std::int32_t handle);
using LJGetResultFn = std::int32_t (*)(std::int32_t handle, std::int32_t ioType, std::int32_t channel, double* value);
}

struct TLabJackApi {
  LJOpenFn OpenLabJack = nullptr;
  LJeGetFn eGet = nullptr;
  LJePutFn ePut = nullptr;
  LJAddRequestFn AddRequest = nullptr;
  LJGoOneFn GoOne = nullptr;
  LJGetResultFn GetResult = nullptr;
};

// The library's device types and the I/O types the interfaces use.
namespace lj {
constexpr std::int32_t kU3 = 3, kUE9 = 9, kU6 = 6;
constexpr std::int32_t kAinSingle = 10, kAinDiff = 15, kDac = 20, kDigitalIn = 30, kDigitalOut = 40, kCounter = 50,
                       kTimer = 60, kBuzzer = 300, kConfig = 1000, kAinRange = 2000, kDacEnable = 2002,
                       kTimerMode = 2004, kTimerValue = 2006, kCounterEnable = 2008, kCounterReset = 2012,
                       kLineFunction = 2013, kPinConfigReset = 2017;
constexpr std::int32_t kTimersEnabled = 1000, kClockBase = 1001, kClockDivisor = 1002, kPinOffset = 1003;
// 2 (Ethernet) when the address text holds a ".", else 1 (USB).
std::int32_t ConnectionType(const std::string& address);
// A reading as a counter or timer shows it: rounded, its low 32 bits as an unsigned number
// (anything that is no finite number reads 0).
double Low32(double v);
}  // namespace lj

TVendorFamily<TLabJackApi>& LabJackBinding();
bool LoadLabJackUD();
inline const TLabJackApi& LabJack() { return LabJackBinding().Table(); }

// The queue of one step's requests on one device: queued, executed at once, results read back
// by I/O type and channel. Every call is skipped while the library is not loaded.
class TLJBatch {
 public:
  explicit TLJBatch(std::int32_t handle) : handle_(handle) {}
  void Add(std::int32_t ioType, std::int32_t channel, double value = 0, std::int32_t x1 = 0);
  void Go();
  double Result(std::int32_t ioType, std::int32_t channel);
  void Put(std::int32_t ioType, std::int32_t channel, double value);
  std::int32_t Handle() const { return handle_; }

 private:
  std::int32_t handle_;
};
