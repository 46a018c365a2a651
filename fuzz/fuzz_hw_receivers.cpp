// The serial receivers' and modules' readers of outside bytes, chosen by the first byte:
//   0  a record: the second byte picks the class (weather receiver, SLA1, four H-TRONIC
//      modules, three HygroSens systems, IBP, ChromoFlex)
//   1  weather telegrams: the second byte is the ID of the port that decodes them
//   2  SLA1 frames
//   3  HygroSens lines: the second byte picks the system (and the temperature system's count)
//   4  IBP answers: the second byte is the channel count
//   5  a ChromoFlex frame: address and command bytes, then the data string; and the port's
//      frames from pins that now and then carry not a number or an infinity
// Nothing may crash, hang, or grow beyond its cap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "common/Answers.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/receivers/Io_Wetter.h"
#include "hardware/receivers/io_ELV_SLA1.h"
#include "hardware/receivers/io_HTronic.h"
#include "hardware/receivers/io_Hygrosens.h"
#include "hardware/receivers/io_IBP.h"
#include "hardware/receivers/io_chromoflex.h"

namespace {

std::unique_ptr<TSerialInterface> Make(int which) {
  switch (which % 12) {
    case 0: return std::make_unique<TWettersensor>();
    case 1: return std::make_unique<TELV_SLA1>();
    case 2: return std::make_unique<THTronic_BT_Modul>();
    case 3: return std::make_unique<THTronic_HB628>();
    case 4: return std::make_unique<THTronic_HB627>();
    case 5: return std::make_unique<THTronic_USB_Modul>();
    case 6: return std::make_unique<THT_Temp16>();
    case 7: return std::make_unique<THT_Feuchte>();
    case 8: return std::make_unique<THT_Wetter>();
    case 9: return std::make_unique<TIBP>();
    default: return std::make_unique<TChromoFlex>();
  }
}

void Record(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  auto itf = Make(data[0]);
  TReader r(data + 1, size - 1);
  try {
    itf->readFromStream(r);
    ByteBuffer again;
    TWriter w(again);
    itf->writeToStream(w);
    for (int i = 0; i < itf->InputPinCount(); ++i) (void)itf->GetInputValue(i);
  } catch (const StreamError&) {
  }
}

void Weather(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  TWettersensorInPort port;
  port.SetSensorID(data[0] == 255 ? 127 : data[0]);
  TWeatherAssembler a;
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint64_t before = a.Count;
    a.Feed(data[i]);
    if (a.Position < 1 || a.Position > 8) __builtin_trap();
    if (a.Count != before) port.Decode(a.Telegram);
  }
}

void Sla1(const std::uint8_t* data, std::size_t size) {
  TELV_SLA1DInPort port;
  for (std::size_t at = 0; at < size; at += 512) {
    port.Feed(data + at, static_cast<int>(std::min<std::size_t>(512, size - at)));
    if (port.Received.size() > TELV_SLA1DInPort::kReceiveMax) __builtin_trap();
  }
}

void Hygrosens(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  std::unique_ptr<THygrosensLinePort> port;
  switch (data[0] % 3) {
    case 0: {
      auto t = std::make_unique<THT_Temp16AInPort>();
      t->SetChannelCount(1 + data[0] / 3 % 64);
      t->Current = -1;
      port = std::move(t);
      break;
    }
    case 1: port = std::make_unique<THT_FeuchteAInPort>(); break;
    default: port = std::make_unique<THT_WetterAInPort>(); break;
  }
  for (std::size_t at = 1; at < size; at += 300) {
    port->Take(reinterpret_cast<const char*>(data + at), static_cast<int>(std::min<std::size_t>(300, size - at)));
    for (int i = 0; i < 200 && port->TakeLine(); ++i) {
    }
    if (port->Received.size() > THygrosensLinePort::kReceiveMax) __builtin_trap();
  }
}

void Ibp(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  TIBPAInPort port;
  port.SetChannelCount(1 + data[0] % TIBPAInPort::kMaxChannels);
  for (std::size_t at = 1; at < size; at += 700) {
    port.Feed(reinterpret_cast<const char*>(data + at), static_cast<int>(std::min<std::size_t>(700, size - at)));
    if (port.Received.size() > TIBPAInPort::kReceiveMax) __builtin_trap();
  }
}

void ChromoFlex(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  {
    // The circuit's address, command and clock, now and then not a number or infinite: a frame
    // goes only with an address and command the device can take.
    fuzz::Answers a{data, size, 0};
    TChromoFlexOutPort port;
    port.Pin(2).Text = "x";
    for (int step = 0; step < 64 && a.More(); ++step) {
      for (int i : {0, 1, 3}) port.Pin(i).SetValue(static_cast<Value>(a.PinValue(i == 0 ? 100000 : 3)));
      const auto frame = port.TakeFrame();
      if (!frame.empty() && (port.Address < 0 || port.Address > 0xFFFFFF || port.Command < 0 || port.Command > 255))
        __builtin_trap();
    }
  }
  const std::uint32_t address = (data[0] << 16) | (data[1] << 8) | data[2];
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  const auto wire = Usp3Frame(address, data[3], text);
  // Every byte after the start byte at most doubled.
  if (wire.size() > 1 + 2 * (8 + std::min(text.size(), TChromoFlexOutPort::kMaxData))) __builtin_trap();
  for (std::size_t i = 1; i < wire.size(); ++i)
    if (wire[i] == 0xCA) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  FreeComPortTable();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  size = std::min<std::size_t>(size, 1 << 16);
  switch (which % 6) {
    case 0: Record(data, size); break;
    case 1: Weather(data, size); break;
    case 2: Sla1(data, size); break;
    case 3: Hygrosens(data, size); break;
    case 4: Ibp(data, size); break;
    default: ChromoFlex(data, size); break;
  }
  FreeComPortTable();
  return 0;
}
