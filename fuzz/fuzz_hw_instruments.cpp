// The serial instruments' readers of outside bytes, chosen by the first byte of the input:
//   0  an interface record: the second byte picks the class (supplies, counters, hand-held
//      meters, LCR meter)
//   1  bytes arriving on a line: the second byte picks the reader (LPS-300 read-back, BK 1856D
//      data, MXG-9810A, AN-80, IR-365 RF, P500, LCR 4080), the rest comes over a pty
//   2  one line or frame handed straight to its decoder: the second byte picks it
// Nothing may crash, hang, or grow beyond its cap.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "hardware/instruments/Counters.h"
#include "hardware/instruments/HandHelds.h"
#include "hardware/instruments/Instruments.h"
#include "hardware/instruments/Lcr4080.h"
#include "hardware/instruments/PowerSupplies.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using fuzz::TheLine;

std::unique_ptr<TSerialInterface> Make(int which) {
  switch (which % 8) {
    case 0: return std::make_unique<TMotech_LPS305>();
    case 1: return std::make_unique<TVoltcraft_Digi35CPU>();
    case 2: return std::make_unique<TBK1856D>();
    case 3: return std::make_unique<TVoltcraft_MXG9810A>();
    case 4: return std::make_unique<TAN80>();
    case 5: return std::make_unique<TIR365RF>();
    case 6: return std::make_unique<TP500>();
    default: return std::make_unique<TLCR4080>();
  }
}

void ReadRecord(int which, const std::uint8_t* data, std::size_t size) {
  auto itf = Make(which);
  TReader r(data, size);
  try {
    itf->readFromStream(r);
    ByteBuffer again;
    TWriter w(again);
    itf->writeToStream(w);
  } catch (const StreamError&) {
  }
}

void CheckCaps(TSerialInterface& itf) {
  constexpr std::size_t cap = instruments::kTextCap;
  for (auto& p : itf.Ports) {
    const std::string* text = nullptr;
    if (auto* s = dynamic_cast<TMotech_LPS305StatusPort*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<bk1856d::TDataPort*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<TVoltcraft_MXG9810AStatusPort*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<TAN80Port*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<TIR365RFPort*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<TP500InPort*>(p.get())) text = &s->Received;
    if (auto* s = dynamic_cast<TLCR4080DataPort*>(p.get())) text = &s->Received;
    if (text && text->size() > cap) __builtin_trap();
  }
}

// The reading port of a device takes the bytes; waits end at once (its ports do not run), and
// the output ports of the devices are not served, so nothing here sleeps.
void Receive(int which, const std::uint8_t* data, std::size_t size) {
  static const int kReaders[] = {0, 2, 3, 4, 5, 6, 7};
  const int cls = kReaders[which % 7];
  fuzz::PtyLine& line = TheLine();  // maps COM 1 before it is opened
  auto itf = Make(cls);
  itf->SetCom(1);
  itf->UpdatePorts();
  itf->Comm().SetPort(1);
  if (!itf->Comm().Connected()) __builtin_trap();
  for (auto& p : itf->Ports) p->PortRunning = false;
  TIOPort& reader = *itf->Ports[cls == 0 || cls == 2 ? 1 : 0];
  for (std::size_t at = 0; at < size || at == 0; at += 2048) {
    if (auto* lcr = dynamic_cast<TLCR4080DataPort*>(&reader)) lcr->SendRequest();
    line.Send(data + at, std::min<std::size_t>(2048, size - at));
    for (int step = 0; step < 3 || (cls == 6 && itf->Comm().InQueCount() > 0 && step < 4096); ++step) {
      if (auto* mxg = dynamic_cast<TVoltcraft_MXG9810AStatusPort*>(&reader)) mxg->LastRead = TickCount() - 1000;
      reader.MachEsJetzt();
    }
    line.Drain();
    CheckCaps(*itf);
    if (size == 0) break;
  }
  itf->Comm().SetPort(0);
  line.Drain();
}

void Decode(int which, const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  switch (which % 7) {
    case 0: {
      TMotech_LPS305StatusPort p;
      p.Awaiting = true;
      p.QueryState = size ? data[0] % 3 : 0;
      p.ParseLine(text.substr(0, 50));
      break;
    }
    case 1: {
      bk1856d::TDataPort p;
      p.TakeLine(text);
      break;
    }
    case 2: {
      TVoltcraft_MXG9810AStatusPort p;
      p.Awaiting = true;
      p.ParseLine(text.substr(0, 50));
      break;
    }
    case 3: TAN80Port().DecodeFrame(text); break;
    case 4: TIR365RFPort().DecodeFrame(text); break;
    case 5: TLCR4080DataPort().DecodeFrame(text); break;
    default: {
      // A number sent to the supply: fixed notation, bounded by the type's range.
      Value v = 0;
      std::memcpy(&v, data, std::min(size, sizeof v));
      if (TMotech_LPS305ControlPort::FormatNumber(v).find_first_of("eE") != std::string::npos) __builtin_trap();
      (void)TVoltcraft_Digi35CPUStatusPort::FormatTenths(v);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 2) return 0;
  FreeComPortTable();
  const std::uint8_t kind = data[0], which = data[1];
  data += 2;
  size -= 2;
  switch (kind % 3) {
    case 0: ReadRecord(which, data, size); break;
    case 1: Receive(which, data, std::min<std::size_t>(size, 8192)); break;
    default: Decode(which, data, size); break;
  }
  FreeComPortTable();
  return 0;
}
