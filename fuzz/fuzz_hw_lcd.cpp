// The readers of the printer-port display and relay cards, chosen by the first byte of the input:
//   0  one screen record, rendered and every insert formatted
//   1  the display's record, then a run start on no port, every screen sent, a stop
//   2  the LPT relay card's record, 3  the watchdog relay card's record (each then one transfer)
//   4  a hardware settings file, loaded into the three classes
// Nothing may crash, hang, or throw anything but a stream error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/lcd/Io_lcd.h"
#include "hardware/ports/Io_relais.h"
#include "platform/IniFile.h"

namespace {

void ReadScreen(const std::uint8_t* data, std::size_t size) {
  TLCDScreen s;
  TReader r(data, size);
  try {
    s.ReadInserts(r);
  } catch (const StreamError&) {
    return;
  }
  s.Render();
  for (auto& in : s.Inserts) (void)in->ListText();
}

void RunDisplay(const std::uint8_t* data, std::size_t size) {
  TLCD d;
  TReader r(data, size);
  try {
    d.readFromStream(r);
  } catch (const StreamError&) {
    return;
  }
  const Value values[] = {0, -1, 1e30L, std::numeric_limits<Value>::quiet_NaN(), -std::numeric_limits<Value>::infinity(),
                          2147483648.0L, 65535, 3.5L};
  for (int i = 0; i < 8; ++i) {
    d.Values().Pin(i).SetValue(values[i]);
    d.Values().Pin(i).Text = std::string(static_cast<std::size_t>(i * 9), 'x');
  }
  d.SimStart();
  for (auto& s : d.Screens) {
    d.Control().Queue.clear();
    d.Control().SendScreen(s);
  }
  d.Control().Queue.clear();
  d.SimStop();
  ByteBuffer again;
  TWriter w(again);
  d.writeToStream(w);
}

template <class T>
void ReadRelay(const std::uint8_t* data, std::size_t size) {
  T d;
  TReader r(data, size);
  try {
    d.readFromStream(r);
  } catch (const StreamError&) {
    return;
  }
  d.UpdateInfo();
  for (int i = 0; i < d.OutputCount; ++i) d.SetOutputValue(i, 5);
  ByteBuffer again;
  TWriter w(again);
  d.writeToStream(w);
}

void LoadSettings(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini;
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  TLCD lcd;
  TRelaiskarte rel;
  TWatchdogRel dog;
  for (TIOInterface* d : std::initializer_list<TIOInterface*>{&lcd, &rel, &dog}) {
    d->LoadSettings(ini, "HW1");
    d->UpdateInfo();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  switch (data[0] % 5) {
    case 0: ReadScreen(data + 1, size - 1); break;
    case 1: RunDisplay(data + 1, size - 1); break;
    case 2: ReadRelay<TRelaiskarte>(data + 1, size - 1); break;
    case 3: ReadRelay<TWatchdogRel>(data + 1, size - 1); break;
    default: LoadSettings(data + 1, size - 1); break;
  }
  return 0;
}
