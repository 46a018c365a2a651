// The text-line meter telegram readers, chosen by the first byte of the input:
//   0..11  one layout over the rest as a telegram; the second byte sizes the channel frame
//          (0 Metex lines, 1 VC 6x0, 2 Protek 506, 3 VC 350, 4 VC 6x5, 5 GDM 70x frames cut by
//          the STX collector, 6 LX 1108, 7 balance, 8 hygrometer, 9 anemometer, 10 thermometer,
//          11 generic reader)
//   12     a decoder made from its model type (second byte) parses the rest as its telegram
//   13     a multimeter interface record (second byte picks the class)
// Nothing may crash, read beyond the telegram, or keep more than its cap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/dmm/Io_dmm.h"
#include "hardware/dmm/Mm_instr.h"
#include "hardware/dmm/Mm_text.h"

namespace {

using Layout = bool (*)(std::string_view, TMeterFrame&);
constexpr Layout kLayouts[] = {ParseMetexLines, ParseVC6x0Lines,     ParsePR506Line,      ParseVC350Line,
                               ParseVC6x5Line,  ParseGDM70xFrame,    ParseLX1108,         ParseSartorius,
                               ParseHygrometer8711, ParseAnemometer8903, ParseThermometer8851, ParseManometer82xxx};

void Layouts(std::uint8_t which, std::uint8_t channels, std::string_view t) {
  TMeterFrame f;
  f.Values.assign(static_cast<std::size_t>(channels % 8), 1.0);
  f.DisplayText = "x";
  if (which == 5) {
    // The collector cuts frames from chunks of the line as they come.
    TStxCollector c;
    std::string telegram;
    for (std::size_t at = 0; at < t.size(); at += 7) {
      if (c.Feed(t.substr(at, 7), telegram)) ParseGDM70xFrame(telegram, f);
      if (c.Collected.size() > TStxCollector::kMax) __builtin_trap();
    }
  } else {
    kLayouts[which](t, f);
  }
  if (f.Values.size() != channels % 8u) __builtin_trap();
}

void Decoder(std::uint8_t type, std::string_view t) {
  auto m = CreateMeterDecoder(type);
  m->Telegram.assign(t.substr(0, TSerialMultimeter::kTelegramMax));
  m->Parse();
  (void)m->ChannelValue(m->KanalAnz() + 1);
  (void)m->DisplayText();
  m->StopTimers();
}

void Record(std::uint8_t cls, const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<TDMMInterface> itf;
  switch (cls % 4) {
    case 0: itf = std::make_unique<TDMMInterface>(); break;
    case 1: itf = std::make_unique<TSartoriusInterface>(); break;
    case 2: itf = std::make_unique<THygrotecInterface>(); break;
    default: itf = std::make_unique<TTrumeter>(); break;
  }
  ByteBuffer b(data, data + size);
  TReader r(b);
  try {
    itf->readFromStream(r);
  } catch (const StreamError&) {
  }
  // Whatever was read, the port's pins are the decoder's channels and "ERR".
  if (itf->MeterPort().PinCount() != itf->Meter().KanalAnz() + 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static ScopedManualMMTimers manual;  // no timer threads: the decoders are driven by hand
  if (size < 2) return 0;
  const std::uint8_t which = data[0] % 14, arg = data[1];
  data += 2;
  size -= 2;
  const std::string_view t(reinterpret_cast<const char*>(data), size);
  if (which < 12)
    Layouts(which, arg, t);
  else if (which == 12)
    Decoder(arg, t);
  else
    Record(arg, data, size);
  return 0;
}
