// The readers of the maker's serial modules, chosen by the first byte of the input:
//   0..4  a record of ROTX3, PINBAY18, the frequency module, the relay card, THERMA
//   5     a THERMA configuration file
//   6     what a module answers: the second byte picks ROTX3, PINBAY18, the frequency module or
//         THERMA, the rest comes over a pseudo-terminal while the run steps on a fake clock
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
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/norvex/io_NORVEX_Multi.h"
#include "hardware/norvex/io_NORVEX_ROTX.h"
#include "hardware/norvex/io_NORVEX_THERMA.h"
#include "hardware/norvex/io_norvex_FreqCounter.h"
#include "hardware/norvex/io_norvex_USB_Relaiskarte.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

using fuzz::TheLine;

using fuzz::ReadRecord;

void ConfigFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = files::SettingsDir() + "fuzz.THERMA";
  files::WriteAllAtomic(path, std::vector<std::uint8_t>(data, data + size));
  TThermaConfig cfg;
  TThermaFileExtras e;
  try {
    LoadThermaFile(path, cfg, e);
  } catch (const StreamError&) {
  }
  for (auto& c : cfg.Channels)
    if (c.ChannelName.size() > TChannelData::kNameMax || c.SensUnit.size() > TChannelData::kUnitMax) __builtin_trap();
  if (cfg.UploadPackets(true, 1).size() != 26) __builtin_trap();
}

void Answer(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const int kind = data[0] % 4;
  ++data;
  --size;
  ScopedFakeClock clock;
  std::unique_ptr<TSerialInterface> itf;
  switch (kind) {
    case 0: itf = std::make_unique<TNORVEX_Rotx>(); break;
    case 1: itf = std::make_unique<TNORVEX_Multi>(); break;
    case 2: itf = std::make_unique<TNorvexFreq>(); break;
    default: {
      auto t = std::make_unique<TNORVEX_THERMA>();
      t->AutoUpload = false;
      itf = std::move(t);
      break;
    }
  }
  itf->SetCom(1);
  itf->UpdatePorts();
  itf->SimStart();
  clock.AdvanceMs(500);
  fuzz::PtyLine& line = TheLine();
  for (std::size_t at = 0; at < size || at == 0; at += 1024) {
    line.Send(data + at, std::min<std::size_t>(1024, size - at));
    for (int i = 0; i < 40; ++i) {
      itf->MachEsJetzt();
      clock.AdvanceMs(20);
    }
    line.Drain();
    if (auto* t = dynamic_cast<TNORVEX_THERMA*>(itf.get()); t && t->Reader.Line.size() > TThermaConfig::kReplyMax)
      __builtin_trap();
    if (size == 0) break;
  }
  clock.AdvanceMs(3000);
  itf->MachEsJetzt();
  itf->SimStop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  FreeComPortTable();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 7) {
    case 0: ReadRecord<TNORVEX_Rotx>(data, size); break;
    case 1: ReadRecord<TNORVEX_Multi>(data, size); break;
    case 2: ReadRecord<TNorvexFreq>(data, size); break;
    case 3: ReadRecord<TNorvexRelais>(data, size); break;
    case 4: ReadRecord<TNORVEX_THERMA>(data, size); break;
    case 5: ConfigFile(data, size); break;
    default: Answer(data, std::min<std::size_t>(size, 8192)); break;
  }
  FreeComPortTable();
  return 0;
}
