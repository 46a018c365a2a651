// The readers of outside values of the digital, multifunction and measuring boards on device
// controls, chosen by the first byte:
//   0  a board's record (the second byte picks the class: meM-PIO, USB-PIO, PC16/PC20, AD-USB 4,
//      AD-USB 3, LabJack U12)
//   1  what a control plug-in answers: 9 bytes a call (type, 8 bytes of value; a string's
//      claimed length in the value's first 4 bytes), and for every argument passed by
//      reference 9 more (a type byte of 7 leaves it as passed); given to every board as it
//      starts, steps and stops
// Nothing may crash, hang, or read past what the plug-in handed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/Answers.h"
#include "core/RunSeams.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/controls/AdUsb.h"
#include "hardware/controls/BmcPc20.h"
#include "hardware/controls/BmcPio.h"
#include "hardware/controls/LabJackU12.h"
#include "platform/Clock.h"
#include "platform/devices/Controls.h"

namespace {

using fuzz::ReadRecord;

// 40 ms a read: the waits end at once, the LabJack's 100 ms interval passes every few steps.
class MovingClock : public ClockSource {
 public:
  std::int64_t Counter() override { return now_ += 40000; }
  std::int64_t Frequency() override { return 1000000; }

 private:
  std::int64_t now_ = 1000000;
};

using fuzz::Answers;
Answers gAnswers;
// What a string answer may point at: exactly as long as the service allows.
std::vector<std::uint16_t> gText(ctl::kMaxResultString, 'x');

const std::uint16_t kTypes[] = {KEL_VT_EMPTY, KEL_VT_SMALLINT, KEL_VT_INTEGER, KEL_VT_SINGLE,
                                KEL_VT_DOUBLE, KEL_VT_WSTRING, KEL_VT_WORDBOOL};

// One value from the answers: its type (an index into the table, or a raw type) and 8 bytes.
void Fill(KelVariant& v, std::uint8_t type) {
  std::uint8_t value[8];
  for (std::uint8_t& b : value) b = gAnswers.Byte();
  v = KelVariant{};
  v.type = type < 7 * 30 ? kTypes[type % 7] : type;
  if (v.type == KEL_VT_WSTRING) {
    std::int32_t length;
    std::memcpy(&length, value, sizeof length);
    v.u.wstring.data = gText.data();
    v.u.wstring.length = length;
  } else {
    std::memcpy(&v.u, value, sizeof value);
  }
}

extern "C" {
KelControl* FuzzCreate(const char*) {
  static int one;
  return reinterpret_cast<KelControl*>(&one);
}
void FuzzDestroy(KelControl*) {}
std::int32_t FuzzInvoke(KelControl*, std::int32_t, std::int32_t, KelVariant* args, std::int32_t n, KelVariant* result,
                        char* error, std::int32_t errorSize) {
  const std::uint8_t type = gAnswers.Byte();
  if (type == 0xFF) {
    for (int i = 0; i < 8; ++i) gAnswers.Byte();
    std::snprintf(error, static_cast<std::size_t>(errorSize), "failed");
    return 1;
  }
  Fill(*result, type);
  for (std::int32_t i = 0; i < n; ++i) {
    if (!(args[i].type & KEL_VT_BYREF)) continue;
    const std::uint8_t t = gAnswers.Byte();
    if (t == 7) continue;
    Fill(args[i], t);
    args[i].type = static_cast<std::uint16_t>(args[i].type | KEL_VT_BYREF);
  }
  return 0;
}
}

template <class T>
void Run(T& itf, int steps) {
  itf.BaseAddress = 1;
  itf.UpdatePorts();
  try {
    itf.SimStart();
  } catch (const ctl::TControlError&) {
  }
  for (auto& p : itf.Ports)
    for (int i = 0; i < p->PinCount(); ++i) {
      p->Pin(i).Used = true;
      p->Pin(i).SetValue(i % 3 == 0 ? 5.0L : 7.5L);
    }
  for (int i = 0; i < steps; ++i) try {
      itf.MachEsJetzt();
    } catch (const ctl::TControlError&) {
    }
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
  for (const char* name : {"meMPIO.ocx", "PC20.ocx", "AD_USB.ocx", "AD_USB2XX.ocx", "ljackuwx.ocx"}) ctl::SetPluginForTests(name, &api);
  static MovingClock clock;
  SetClockSource(&clock);
  WaitNoSleep = true;
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 2) {
    case 0: {
      if (size < 1) break;
      switch (data[0] % 6) {
        case 0: ReadRecord<TBMCMEMPIO>(data + 1, size - 1); break;
        case 1: ReadRecord<TBMCUSBPIO>(data + 1, size - 1); break;
        case 2: ReadRecord<TBMC_PC20>(data + 1, size - 1); break;
        case 3: ReadRecord<TVoltcraft_AD_USB4>(data + 1, size - 1); break;
        case 4: ReadRecord<TVoltcraft_AD_USB3>(data + 1, size - 1); break;
        default: ReadRecord<TLabJack_U12>(data + 1, size - 1); break;
      }
      break;
    }
    default: {
      gAnswers = Answers{data, size, 0};
      TBMCMEMPIO pio;
      Run(pio, 3);
      TBMC_PC20 pc20;
      Run(pc20, 2);
      TVoltcraft_AD_USB4 usb4;
      Run(usb4, 4);
      TVoltcraft_AD_USB3 usb3;
      Run(usb3, 4);
      TLabJack_U12 u12;
      u12.AIn().Pin(0).Option1 = 1;
      Run(u12, 8);
      break;
    }
  }
  return 0;
}
