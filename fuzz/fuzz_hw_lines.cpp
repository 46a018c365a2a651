// The readers of the devices clocked through COM control lines, chosen by the first byte:
//   0  an interface record: the second byte picks the class (LineClasses order)
//   1  line samples: the second byte picks the class, every further byte is one reading of
//      the modem lines (bit 0 CTS, bit 1 DSR) as the converter or module answers its clocks;
//      the device runs a few steps on a pseudo-terminal with these answers
// Nothing may crash or hang, and every input pin holds a finite value.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "hardware/IO_srial.h"
#include "hardware/Io_ports.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPort.h"

namespace {

const char* const kClasses[] = {"TCOM_D",        "TADS12_API",   "TLTC2400",   "T8KanalInterface_API", "TSerai812_API",
                                "TSerai610_API", "TSerai18_API", "TOpto4In",   "TOpto4Out",            "TMini_Proto",
                                "TMini_IO",      "TMini_DAC",    "TMini_Counter", "TVModulAD",         "TVModulADUSB",
                                "TMini_AD",      "TVModul",      "TVModulUSB", "TxcomUSB"};
constexpr std::size_t kClassCount = sizeof kClasses / sizeof kClasses[0];

// Answers the modem status of the fuzzing thread from the input; the ports' event threads
// see quiet lines, so a run does not depend on their timing.
class ReplayLines : public serial::TLineBackend {
 public:
  void Use(const std::uint8_t* data, std::size_t size) {
    std::lock_guard<std::mutex> lk(m_);
    samples_.assign(data, data + size);
    at_ = 0;
  }
  bool SetModemLine(int, int, bool) override { return true; }
  bool SetBreak(int, bool) override { return true; }
  int ModemStatus(int) override {
    if (std::this_thread::get_id() != main_) return 0;
    std::lock_guard<std::mutex> lk(m_);
    if (samples_.empty()) return 0;
    const std::uint8_t s = samples_[at_++ % samples_.size()];
    return ((s & 1) ? TIOCM_CTS : 0) | ((s & 2) ? TIOCM_DSR : 0);
  }
  bool Counters(int, serial::TLineCounters&) override { return false; }
  bool WriteBytes(int, const void*, int) override { return true; }

 private:
  std::mutex m_;
  std::vector<std::uint8_t> samples_;
  std::size_t at_ = 0;
  std::thread::id main_ = std::this_thread::get_id();
};

// Every reading of the clock moves it 1 ms on: the devices' waits end without sleeping.
class TickingClock : public ClockSource {
 public:
  std::int64_t Counter() override { return now_ += 1000; }
  std::int64_t Frequency() override { return 1000000; }

 private:
  std::int64_t now_ = 0;
};

class NoSleep : public TRunPlatform {
 public:
  void Sleep(int) override {}
};

struct Setup {
  int master = -1, slave = -1;
  ReplayLines lines;
  TickingClock clock;
  NoSleep platform;
  Setup() {
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) __builtin_trap();
    ::close(slave);  // the device opens the slave itself
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM1", name);
    serial::SetLineBackend(&lines);
    SetClockSource(&clock);
    SetRunPlatform(&platform);
    FastMode = true;
  }
};

Setup& TheSetup() {
  static Setup s;
  return s;
}

std::unique_ptr<TIOInterface> Make(std::uint8_t which) {
  auto f = FindInterfaceClass(kClasses[which % kClassCount]);
  if (!f) __builtin_trap();
  return f();
}

void ReadRecord(std::uint8_t which, const std::uint8_t* data, std::size_t size) {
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

void Run(std::uint8_t which, const std::uint8_t* data, std::size_t size) {
  Setup& s = TheSetup();
  s.lines.Use(data, size);
  auto itf = Make(which);
  if (auto* serialItf = dynamic_cast<TSerialInterface*>(itf.get()))
    serialItf->SetCom(1);
  else
    itf->BaseAddress = 1;
  itf->UpdatePorts();
  try {
    itf->SimStart();
    for (int step = 0; step < 6; ++step) {
      for (int i = 0; i < itf->OutputCount; ++i) itf->SetOutputValue(i, (step + i) % 2 ? 5.0L : 0.0L);
      itf->MachEsJetzt();
    }
  } catch (const std::exception&) {
  }
  itf->SimStop();
  for (auto& p : itf->Ports)
    for (auto& pin : p->Pins)
      if (!std::isfinite(static_cast<double>(pin->Val))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  TheSetup();
  if (size < 2) return 0;
  FreeComPortTable();
  const std::uint8_t kind = data[0], which = data[1];
  data += 2;
  size -= 2;
  if (kind % 2 == 0)
    ReadRecord(which, data, size);
  else
    Run(which, data, std::min<std::size_t>(size, 4096));
  FreeComPortTable();
  return 0;
}
