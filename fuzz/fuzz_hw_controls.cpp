// The readers of outside values of the boards on device controls, chosen by the first byte:
//   0  a board's record (the second byte picks the class)
//   1  what a control plug-in answers: 12 bytes a call (type, 8 bytes of value, and for a
//      string its claimed length in the value's first 4 bytes), given to the meM boards, every
//      function of the LibadX channel, the iM-AD25a and the USB-AD16f as they step
// Nothing may crash, hang, or read past what the plug-in handed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Answers.h"
#include "core/RunSeams.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/controls/BmcMem.h"
#include "hardware/controls/Libadx.h"
#include "platform/Clock.h"
#include "platform/devices/Controls.h"

namespace {

using fuzz::ReadRecord;

// The waits of the drivers end after a few reads of a clock that moves 2 ms a read.
class MovingClock : public ClockSource {
 public:
  std::int64_t Counter() override { return now_ += 2000; }
  std::int64_t Frequency() override { return 1000000; }

 private:
  std::int64_t now_ = 1000000;
};

using fuzz::Answers;
Answers gAnswers;
// What a string answer may point at: exactly as long as the service allows, so that a longer
// claimed length would be read past its end.
std::vector<std::uint16_t> gText(ctl::kMaxResultString, 'x');

extern "C" {
KelControl* FuzzCreate(const char*) {
  static int one;
  return reinterpret_cast<KelControl*>(&one);
}
void FuzzDestroy(KelControl*) {}
std::int32_t FuzzInvoke(KelControl*, std::int32_t, std::int32_t, KelVariant* args, std::int32_t n, KelVariant* result,
                        char* error, std::int32_t errorSize) {
  for (std::int32_t i = 0; i < n; ++i)
    if (args[i].type == KEL_VT_WSTRING && args[i].u.wstring.length > 0) {
      volatile std::uint16_t sum = 0;
      for (std::int32_t k = 0; k < args[i].u.wstring.length; ++k) sum = sum + args[i].u.wstring.data[k];
    }
  const std::uint8_t type = gAnswers.Byte();
  std::uint8_t value[8];
  for (std::uint8_t& b : value) b = gAnswers.Byte();
  if (type == 0xFF) {
    std::snprintf(error, static_cast<std::size_t>(errorSize), "failed");
    return 1;
  }
  *result = KelVariant{};
  static const std::uint16_t kTypes[] = {KEL_VT_EMPTY, KEL_VT_SMALLINT, KEL_VT_INTEGER, KEL_VT_SINGLE,
                                         KEL_VT_DOUBLE, KEL_VT_WSTRING, KEL_VT_WORDBOOL};
  result->type = type < 7 * 30 ? kTypes[type % 7] : type;
  if (result->type == KEL_VT_WSTRING) {
    std::int32_t length;
    std::memcpy(&length, value, sizeof length);
    result->u.wstring.data = gText.data();
    result->u.wstring.length = length;
  } else {
    std::memcpy(&result->u, value, sizeof value);
  }
  return 0;
}
}

void Steps(TIOInterface& itf, int n) {
  for (int i = 0; i < n; ++i) try {
      itf.MachEsJetzt();
    } catch (const ctl::TControlError&) {
    }
}

template <class T>
void Run(T& itf, int steps) {
  try {
    itf.SimStart();
  } catch (const ctl::TControlError&) {
  }
  for (auto& p : itf.Ports)
    for (int i = 0; i < p->PinCount(); ++i) p->Pin(i).Used = true;
  Steps(itf, steps);
  try {
    itf.SimStop();
  } catch (const ctl::TControlError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  static const ctl::TPluginApi api{FuzzCreate, FuzzDestroy, FuzzInvoke};
  for (const char* name : {"meMADDA.ocx", "meMADfo.ocx", "LIBADX.ocx"}) ctl::SetPluginForTests(name, &api);
  static MovingClock clock;
  SetClockSource(&clock);
  WaitNoSleep = true;
  LibadxManager().Clear();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 2) {
    case 0: {
      if (size < 1) break;
      switch (data[0] % 6) {
        case 0: ReadRecord<TBMCMEMADDA>(data + 1, size - 1); break;
        case 1: ReadRecord<TBMC_USB_AD12>(data + 1, size - 1); break;
        case 2: ReadRecord<TBMCMEMADFO>(data + 1, size - 1); break;
        case 3: ReadRecord<TBMC_LIBADX>(data + 1, size - 1); break;
        case 4: ReadRecord<TBMC_AD25A>(data + 1, size - 1); break;
        default: ReadRecord<TAD16f>(data + 1, size - 1); break;
      }
      break;
    }
    default: {
      gAnswers = Answers{data, size, 0};
      {
        TBMCMEMADDA m;
        Run(m, 3);
        TBMCMEMADFO f;
        Run(f, 3);
      }
      for (int function = 0; function < 7; ++function) {
        TBMC_LIBADX c;
        c.Address = "usb";
        c.Channel().SetFunction(function);
        Run(c, 2);
      }
      TBMC_AD25A a;
      a.IPAddress = "10.0.0.1";
      Run(a, 2);
      TAD16f d;
      d.DeviceString = "usbbase";
      Run(d, 40);
      break;
    }
  }
  LibadxManager().Clear();
  return 0;
}
