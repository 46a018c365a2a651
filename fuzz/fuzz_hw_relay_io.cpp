// The serial relay and I/O modules' readers of outside bytes, chosen by the first byte (mod 25):
//   0..4   a record of K8056, USB I/O 24, Conrad relay cards, DLP-IO8, DLP-IOR4
//   5      DLP-IO8 answers over a pseudo-terminal: the second byte picks the channel modes
//   6      USB I/O 24 answers over a pseudo-terminal: the second byte picks the port directions
//   7..18  a record of SIOS, CompuLAB, fischertechnik (alone, extended), RelInt, RD30, WR64,
//          AD210, IO88, CSI 7002, PC-IO 16, M232
//   19..23 answers over a pseudo-terminal to SIOS, CompuLAB, PC-IO 16, CSI 7002, M232
//   24     ELV replies and RD30 events read directly
// Nothing may crash, hang, or read past an answer.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/relayio/Conrad.h"
#include "hardware/relayio/Dlp.h"
#include "hardware/relayio/Elv.h"
#include "hardware/relayio/Fischertechnik.h"
#include "hardware/relayio/ModulBus.h"
#include "hardware/relayio/Sios.h"
#include "hardware/relayio/Velleman.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using fuzz::TheLine;

using fuzz::ReadRecord;

void Answers(TSerialInterface& itf, const std::uint8_t* data, std::size_t size) {
  itf.SetCom(1);
  itf.UpdatePorts();
  itf.SimStart();
  fuzz::PtyLine& line = TheLine();
  for (std::size_t at = 0; at < size; at += 3) {
    line.Send(data + at, std::min<std::size_t>(3, size - at));
    for (int i = 0; i < 3; ++i) itf.MachEsJetzt();
    line.Drain();
  }
  itf.SimStop();
  line.Drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  FreeComPortTable();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 25) {
    case 0: ReadRecord<TK8056>(data, size); break;
    case 1: ReadRecord<TRavar_USB_IO24>(data, size); break;
    case 2: ReadRecord<TSerRelais>(data, size); break;
    case 3: ReadRecord<TDLP_IO8>(data, size); break;
    case 4: ReadRecord<TDLP_IOR4>(data, size); break;
    case 5: {
      if (size < 1) break;
      TDLP_IO8 io;
      for (int i = 0; i < 8; ++i) {
        io.Port(0).Pin(i).Params[1] = (data[0] >> i) % 3;
        io.SetChannel(i, (data[0] + i) % 3, (data[0] >> (i % 8)) & 1, false);
      }
      Answers(io, data + 1, std::min<std::size_t>(size - 1, 4096));
      break;
    }
    case 7: ReadRecord<TSios>(data, size); break;
    case 8: ReadRecord<TCompuLab>(data, size); break;
    case 9: ReadRecord<TFT_Intelligent>(data, size); break;
    case 10: ReadRecord<TFT_IntelligentExtension>(data, size); break;
    case 11: ReadRecord<TRelInt>(data, size); break;
    case 12: ReadRecord<TRD30>(data, size); break;
    case 13: ReadRecord<TWR64>(data, size); break;
    case 14: ReadRecord<TAD210>(data, size); break;
    case 15: ReadRecord<TIO88>(data, size); break;
    case 16: ReadRecord<TCSI7002>(data, size); break;
    case 17: ReadRecord<TELVInterface>(data, size); break;
    case 18: ReadRecord<TM232>(data, size); break;
    case 19: { TSios d; Answers(d, data, std::min<std::size_t>(size, 4096)); break; }
    case 20: { TCompuLab d; Answers(d, data, std::min<std::size_t>(size, 4096)); break; }
    case 21: { TELVInterface d; Answers(d, data, std::min<std::size_t>(size, 4096)); break; }
    case 22: { TCSI7002 d; Answers(d, data, std::min<std::size_t>(size, 4096)); break; }
    case 23: {
      if (size < 1) break;
      TM232 d;
      for (int i = 0; i < 8; ++i) d.Directions[static_cast<std::size_t>(i)] = (data[0] >> i) & 1;
      d.ApplyDirections();
      Answers(d, data + 1, std::min<std::size_t>(size - 1, 4096));
      break;
    }
    case 24: {
      const std::string reply(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
      std::uint8_t b = 0;
      std::uint16_t w = 0;
      (void)elv::Io88Input(reply, b);
      (void)elv::Csi7002Input(reply, b);
      (void)elv::PcIo16Input(reply, w);
      TRD30 rd;
      for (std::size_t i = 0; i < size && i < 4096; ++i) rd.TakeEvent(data[i]);
      if (size >= 4) rd.TakeStartAnswer(data);
      break;
    }
    default: {
      if (size < 1) break;
      TRavar_USB_IO24 u;
      for (int i = 0; i < 3; ++i) u.SetPortOutput(i, (data[0] >> i) & 1);
      Answers(u, data + 1, std::min<std::size_t>(size - 1, 4096));
      break;
    }
  }
  FreeComPortTable();
  return 0;
}
