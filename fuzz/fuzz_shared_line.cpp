// Polled meters of one kind that share one COM line: 1-3 decoders of the 14-character line meter
// (type 0, asks with "D") read through one open line, a pseudo-terminal, as a run reads them.
// The first byte picks the number of meters, then each op takes a byte and its arguments:
//   0  the instrument sends 1-32 bytes (the next byte gives the count, the bytes follow)
//   1  the line's queued receive events are handled (the window's GUI thread)
//   2  the run's 50 ms tick, every meter
//   3  a meter's telegram window closes now (the next byte picks the meter)
//   4  the clock moves on by the next byte times 4 ms
//   5  every window whose period ended on the clock closes
//   6  a meter asks for its next telegram (the next byte picks it), as its watchdog does
// At the end the clock runs on with no more bytes until every meter read all there was.
//
// What must hold, whatever the bytes and their timing:
//   - each meter's telegrams, one after the other, are exactly the bytes the line gave it, in
//     order: none lost, none read twice, none invented; and at the end every byte was read (what
//     one window took off the line for the others was handed on);
//   - a window never reads past the point where another meter's request went out while it was
//     open: what follows answers that request and begins the next telegram;
//   - a reading changes only through a telegram of one whole line, or goes to 0 by the watchdog;
//   - no telegram holds more than the two reads of one window.
// The line is as strict as a real one at 7 data bits with software flow control: it carries
// no byte above 127, no XON or XOFF. Zero bytes are left out as well: the first read of a
// telegram ends at one (as the meters' text does), so a telegram would no longer show every
// byte it took.
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/Answers.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "hardware/dmm/Mm_text.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPort.h"

namespace {

constexpr std::size_t kLineLength = 14;  // one answer of the meter
constexpr std::size_t kStreamMax = 8 * 1024;
constexpr int kOpsMax = 400;

struct Meter;

// What the line gave, and where each request that went out stood in it.
struct Run {
  std::string stream;
  struct Cut {
    int by;
    std::size_t at;
  };
  std::vector<Cut> cuts;
  std::vector<std::unique_ptr<Meter>> meters;
};
Run* g_run = nullptr;

// What the meter wrote to the line, read at the instrument's end within a bounded wait.
std::string Heard(int waitMs) {
  fuzz::PtyLine& pty = fuzz::TheLine();
  std::string got;
  char buf[256];
  pollfd p{pty.master, POLLIN, 0};
  while (::poll(&p, 1, got.empty() ? waitMs : 0) > 0 && (p.revents & POLLIN)) {
    const ssize_t n = ::read(pty.master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

struct Meter : TMetex {
  int index;
  std::size_t read = 0;          // bytes of the stream its telegrams took so far
  std::size_t windowCuts = 0;    // requests that had gone out when its window opened
  double shown1 = 0, shown2 = 0;  // the reading as its last whole line gave it
  std::string shownText;

  explicit Meter(int i) : TMetex(0), index(i) {}

  void RxChar(int count) override {
    const bool open = TelegramTimer.Enabled();
    TMetex::RxChar(count);
    if (!open && TelegramTimer.Enabled()) windowCuts = g_run->cuts.size();
  }

  void Parse() override {
    const std::string& t = Telegram;
    if (t.size() > 2 * static_cast<std::size_t>(kReadChunk)) __builtin_trap();
    // The bytes the line gave, in order, from where the last telegram ended.
    if (read + t.size() > g_run->stream.size() || g_run->stream.compare(read, t.size(), t) != 0) __builtin_trap();
    for (std::size_t k = windowCuts; k < g_run->cuts.size(); ++k) {
      const Run::Cut& c = g_run->cuts[k];
      if (c.by != index && c.at > read && c.at < read + t.size()) __builtin_trap();
    }
    read += t.size();
    TMetex::Parse();
    if (t.size() == kLineLength) {
      shown1 = ChannelValue(1);
      shown2 = ChannelValue(2);
      shownText = DisplayText();
    }
  }

  void Request() override {
    (void)Heard(0);  // nothing of an earlier request may count as this one's
    const std::size_t at = g_run->stream.size();
    TMetex::Request();
    // A request another meter sent during this one's window is not sent again: then nothing
    // comes. A pseudo-terminal hands a write over within microseconds; 10 ms is ample.
    if (Heard(10).find('D') != std::string::npos) g_run->cuts.push_back({index, at});
  }

  void Check() {
    const double v1 = ChannelValue(1), v2 = ChannelValue(2);
    if (v1 == 0 && v2 == 0 && SilentTicks.load() >= 2) shown1 = shown2 = 0;  // the watchdog's zero
    // A line may read as not-a-number: the same reading all the same.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (!same(v1, shown1) || !same(v2, shown2) || DisplayText() != shownText) __builtin_trap();
  }
};

// The one line of the meters' COM number, open for the whole process as a run holds it.
const std::shared_ptr<serial::TCate>& SharedLine() {
  static const std::shared_ptr<serial::TCate> line = [] {
    fuzz::TheLine();  // COM 1 in Devices.ini
    auto l = std::make_shared<serial::TCate>();
    // As the first meter's share leaves it before the run opens it: an open line's buffer sizes
    // stay, and every meter of this kind asks for these.
    l->SetReadBufferSize(256);
    l->SetWriteBufferSize(256);
    l->SetPort(1);
    if (!l->Connected()) __builtin_trap();
    return l;
  }();
  return line;
}
serial::TCate& Line() { return *SharedLine(); }

void Send(std::string bytes) {
  if (g_run->stream.size() + bytes.size() > kStreamMax) bytes.resize(kStreamMax - g_run->stream.size());
  if (bytes.empty()) return;
  for (char& c : bytes) {
    c = static_cast<char>(c & 0x7F);
    if (c == 0 || c == 0x11 || c == 0x13) c = '?';
  }
  fuzz::TheLine().Send(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  g_run->stream += bytes;
}

void HandleEvents() {
  Line().DeliverEvents();
  QCoreApplication::processEvents();
}

void TickAll() {
  for (auto& m : g_run->meters) m->Tick();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  static ScopedManualMMTimers manual;  // the windows close when the input says so
  static FakeClock clock;
  SetClockSource(&clock);
  if (size < 1) return 0;
  fuzz::Answers in{data, size};
  serial::TCate& line = Line();
  (void)Heard(0);
  line.PurgeIn();

  Run run;
  g_run = &run;
  const int count = 1 + in.Byte() % 3;
  for (int i = 0; i < count; ++i) {
    run.meters.push_back(std::make_unique<Meter>(i));
    run.meters.back()->ShareLine(SharedLine());
    run.meters.back()->WatchdogTimer.Restart();
  }
  auto pick = [&]() -> Meter& { return *run.meters[in.Byte() % run.meters.size()]; };

  for (int op = 0; op < kOpsMax && in.More(); ++op) {
    switch (in.Byte() % 7) {
      case 0: {
        const std::size_t n = 1 + in.Byte() % 32;
        std::string bytes;
        for (std::size_t k = 0; k < n && in.More(); ++k) bytes += static_cast<char>(in.Byte());
        Send(bytes);
        break;
      }
      case 1: HandleEvents(); break;
      case 2:
        clock.AdvanceMs(50);
        TickAll();
        break;
      case 3: pick().TelegramTimer.Fire(); break;
      case 4: clock.AdvanceMs(4.0 * in.Byte()); break;
      case 5: FireDueMMTimers(); break;
      default: pick().Request(); break;
    }
    for (auto& m : run.meters) m->Check();
  }

  // No more bytes: the run's own roads (events, ticks, windows on the clock) hand every meter
  // all the line gave.
  auto allRead = [&] {
    for (auto& m : run.meters)
      if (m->read != run.stream.size() || m->TelegramTimer.Enabled()) return false;
    return true;
  };
  for (int stall = 0; !allRead();) {
    std::size_t before = 0;
    for (auto& m : run.meters) before += m->read;
    HandleEvents();
    clock.AdvanceMs(50);
    TickAll();
    clock.AdvanceMs(200);
    FireDueMMTimers();
    for (auto& m : run.meters) m->Check();
    std::size_t after = 0;
    for (auto& m : run.meters) after += m->read;
    if (after != before) {
      stall = 0;
    } else if (++stall > 200) {
      __builtin_trap();  // a meter never got bytes the line gave it
    } else {
      ::poll(nullptr, 0, 1);  // the line's event thread sees what waits
    }
  }
  for (auto& m : run.meters) m->StopTimers();
  run.meters.clear();
  g_run = nullptr;
  return 0;
}
