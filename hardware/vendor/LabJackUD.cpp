/*
 * Binds the six LabJack UD entries into one shared table and passes a batch's calls through it.
 * Each call checks its own entry for null, so a missing library leaves requests unsent and results
 * at 0.
 */
#include "hardware/vendor/LabJackUD.h"

#include <cmath>
#include <string>

#include "platform/devices/VendorLibrary.h"

namespace lj {
std::int32_t ConnectionType(const std::string& address) { return address.find('.') != std::string::npos ? 2 : 1; }

// Rounding comes before the modulo, so 4294967295.6 becomes 4294967296 and then 0. fmod keeps the
// sign, hence the added 2^32: -1 reads 4294967295.
double Low32(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::fmod(std::nearbyint(v), 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return r;
}
}  // namespace lj

TVendorFamily<TLabJackApi>& LabJackBinding() {
  static TVendorFamily<TLabJackApi> b{
      "LabJackUD.dll",
      {"OpenLabJack", "eGet", "ePut", "AddRequest", "GoOne", "GetResult"},
      [](const vendor::TLibrary& l, TLabJackApi& a) {
        a.OpenLabJack = l.Bind<LJOpenFn>("OpenLabJack");
        a.eGet = l.Bind<LJeGetFn>("eGet");
        a.ePut = l.Bind<LJePutFn>("ePut");
        a.AddRequest = l.Bind<LJAddRequestFn>("AddRequest");
        a.GoOne = l.Bind<LJGoOneFn>("GoOne");
        a.GetResult = l.Bind<LJGetResultFn>("GetResult");
      }};
  return b;
}

bool LoadLabJackUD() { return LabJackBinding().Load(); }

void TLJBatch::Add(std::int32_t ioType, std::int32_t channel, double value, std::int32_t x1) {
  if (const LJAddRequestFn f = LabJack().AddRequest) f(handle_, ioType, channel, value, x1, 0);
}

void TLJBatch::Go() {
  if (const LJGoOneFn f = LabJack().GoOne) f(handle_);
}

// v starts at 0, so a result the library leaves unwritten reads 0, as does one that is not finite.
double TLJBatch::Result(std::int32_t ioType, std::int32_t channel) {
  double v = 0;
  if (const LJGetResultFn f = LabJack().GetResult) f(handle_, ioType, channel, &v);
  return std::isfinite(v) ? v : 0;
}

void TLJBatch::Put(std::int32_t ioType, std::int32_t channel, double value) {
  if (const LJePutFn f = LabJack().ePut) f(handle_, ioType, channel, value, 0);
}

KEL_VENDOR_ENTRIES(LabJackBinding())
