// The HID devices' readers of outside bytes, chosen by the first byte:
//   0  what a meter cable delivers: the second byte picks the model type (0..8), then reads,
//      each a length byte and that many bytes, handed to the decoder's report scan
//   1  an Oak input report: the second byte picks the module, the rest is the report
//   2  a device record: the second byte picks the class (the meter or one of the Oak modules)
// Nothing may crash, hang, or reach past a buffer; no device is opened (an empty back end).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/hid/Io_HID_dmm.h"
#include "hardware/hid/Io_Oak.h"
#include "hardware/hid/Mm_HIDmulti.h"

namespace {

class NoDevices : public hid::THidBackend {
 public:
  std::vector<hid::TDeviceEntry> Enumerate() override { return {}; }
  std::unique_ptr<hid::THidDevice> Open(const std::string&) override { return nullptr; }
};

constexpr std::uint16_t kOakTypes[] = {oakHumidity, oakPressure, oakLux, oakDistance, oakMotion, oak420mA, oakTilt,
                                       oakMagR, oakRelais, oak10V, oakOptoIn, oakDIO, oakAcc};

std::unique_ptr<TIOInterface> RecordClass(std::uint8_t which) {
  switch (which % 15) {
    case 0: return std::make_unique<THID_DMM>();
    case 1: return std::make_unique<THID_OAK>();
    case 2: return std::make_unique<TOak_DIO>();
    case 3: return std::make_unique<TOak_Relais>();
    default: return std::make_unique<THID_OAK>(kOakTypes[(which % 15 - 4) % std::size(kOakTypes)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static NoDevices none;
  hid::SetBackendForTests(&none);
  if (size < 2) return 0;
  const std::uint8_t which = data[0], pick = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (which % 3) {
    case 0: {
      auto m = CreateHIDMultimeter(pick % 9);
      for (std::size_t i = 0; i < rest.size();) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(rest[i]), rest.size() - i - 1);
        m->Take(rest.substr(i + 1, n));
        m->Poll();
        i += 1 + n;
      }
      m->Take("");
      (void)m->DisplayText();
      break;
    }
    case 1: (void)OakValues(kOakTypes[pick % std::size(kOakTypes)], rest); break;
    default: {
      auto itf = RecordClass(pick);
      TReader r(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
      try {
        itf->readFromStream(r);
        ByteBuffer again;
        TWriter w(again);
        itf->writeToStream(w);
        // Not running: a port's wait ends at once, so the transfers only walk the pins read.
        itf->PortRunning = false;
        for (auto& p : itf->Ports) p->PortRunning = false;
        itf->MachEsJetzt();
      } catch (const StreamError&) {
      }
      break;
    }
  }
  return 0;
}
