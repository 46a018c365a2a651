// The analog, D/A and counter cards' and the UART converters' readers of outside bytes, chosen
// by the first byte of the input:
//   0..12  the record of one device class (the order of kClasses), then one transfer of every
//          port on a machine without port access (the pins the record made are walked)
//   13     a hardware settings file, loaded into every class
// Nothing may crash, hang, or throw anything but a stream error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/RunControl.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/Io_ports.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {

// Every read of the clock moves it 1 ms: the cards' settle and conversion waits end at once.
class TickingClock : public ClockSource {
 public:
  std::int64_t Counter() override { return now_ += 1000; }
  std::int64_t Frequency() override { return 1000000; }

 private:
  std::int64_t now_ = 0;
};

const char* const kClasses[] = {"TPCIAnalogkarte", "TADGVT",   "TAD12LC",          "TDAC416",   "TDAC4",
                                "TCounter1",       "TADA162",  "TADA8",            "TADS12",    "T8KanalInterface",
                                "TSerai812",       "TSerai610", "TSerai18"};
constexpr int kClassCount = static_cast<int>(sizeof(kClasses) / sizeof(kClasses[0]));

void ReadRecord(int cls, const std::uint8_t* data, std::size_t size) {
  auto itf = FindInterfaceClass(kClasses[cls])();
  TReader r(data, size);
  try {
    itf->readFromStream(r);
  } catch (const StreamError&) {
    return;
  }
  itf->BaseAddress = 0x300;
  itf->UpdatePorts();
  for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputValue(i, 5);
  for (auto& p : itf->Ports) p->MachEsJetzt();
  for (int i = 0; i < itf->InputPinCount(); ++i) (void)itf->GetInputValue(i);
  itf->UpdateInfo();
  ByteBuffer again;
  TWriter w(again);
  itf->writeToStream(w);
}

void LoadSettings(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini;
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  for (const char* cls : kClasses) {
    auto itf = FindInterfaceClass(cls)();
    itf->LoadSettings(ini, "HW1");
    itf->UpdateInfo();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static TickingClock clock;
  SetClockSource(&clock);
  FastMode = true;
  if (size < 1) return 0;
  const int kind = data[0] % (kClassCount + 1);
  if (kind < kClassCount)
    ReadRecord(kind, data + 1, size - 1);
  else
    LoadSettings(data + 1, size - 1);
  return 0;
}
