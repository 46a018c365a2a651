// The serial devices' readers of outside bytes, chosen by the first byte of the input:
//   0  a COM component record            3  a byte-sequence text (parser, length, preview)
//   1  a user-defined interface record   4  the hardware connections hand-over file
//   2  bytes arriving on a line: the second byte picks the receiver (number, string, byte,
//      user-defined lines) and its sync text length, the rest comes over a pseudo-terminal
// Nothing may crash, hang, or grow beyond its cap.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Hex_Fkt.h"
#include "hardware/serial/Io_com.h"
#include "hardware/serial/io_User.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using fuzz::TheLine;

using fuzz::ReadRecord;

void Receive(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const int kind = data[0] % 4;
  const int channels = 1 + data[0] % 100;
  const std::string sync(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, data[0] >> 5));
  data += 1;
  size -= 1;
  std::unique_ptr<TSerialInterface> itf;
  switch (kind) {
    case 0: itf = std::make_unique<TComZahlEmpfangen>(); break;
    case 1: itf = std::make_unique<TComStringEmpfangen>(); break;
    case 2: itf = std::make_unique<TComByteEmpfangen>(); break;
    default: {
      auto u = std::make_unique<TUserInterface>();
      dynamic_cast<TUserInterfacePort&>(u->Port(0)).SetChannelCount(channels);
      u->BuildPinList();
      itf = std::move(u);
      break;
    }
  }
  if (auto* t = dynamic_cast<TComTextInPort*>(&itf->Port(0))) t->ApplySyncText(sync);
  itf->SetCom(1);
  itf->UpdatePorts();
  itf->SimStart();
  fuzz::PtyLine& line = TheLine();
  for (std::size_t at = 0; at < size || at == 0; at += 2048) {
    line.Send(data + at, std::min<std::size_t>(2048, size - at));
    for (Value clock : {5.0L, 0.0L, 0.0L}) {
      itf->SetOutputValue(0, clock);
      itf->MachEsJetzt();
    }
    if (auto* t = dynamic_cast<TComTextInPort*>(&itf->Port(0)); t && t->Received.size() > TComTextInPort::kReceivedMax)
      __builtin_trap();
    if (auto* u = dynamic_cast<TUserInterfacePort*>(&itf->Port(0)); u && u->LineBuffer.size() > TUserInterfacePort::kLineBufferMax)
      __builtin_trap();
    if (size == 0) break;
  }
  itf->SimStop();
}

void Connections(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini;
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  THardwareConnections c;
  c.LoadFromIni(ini);
  const int n = static_cast<int>(c.Rows().size());
  std::vector<int> all;
  for (int i = 0; i < n; ++i) {
    (void)c.ShownValue(i);
    all.push_back(i);
  }
  int current = 0;
  if (c.CanChange(all, current)) {
    TConnectionEditor e;
    if (c.EditorFor(current, e)) {
      e.Index = 1;
      e.Text = "12345";
      c.ApplyEdit(all, current, e);
    }
  }
  c.SaveToIni(ini);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  FreeComPortTable();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 5) {
    case 0: ReadRecord<TComInterface>(data, size); break;
    case 1: ReadRecord<TUserInterface>(data, size); break;
    case 2: Receive(data, std::min<std::size_t>(size, 8192)); break;
    case 3: {
      const std::string text(reinterpret_cast<const char*>(data), size);
      std::array<std::uint8_t, kByteSequenceBuffer> buf;
      const int n = ParseByteSequence(text, buf);
      if (n > 255 || buf[static_cast<std::size_t>(n)] != 0) __builtin_trap();
      if (ByteSequencePreview(text).size() > 255) __builtin_trap();
      (void)ByteSequenceLength(text);
      break;
    }
    default: Connections(data, size); break;
  }
  FreeComPortTable();
  return 0;
}
