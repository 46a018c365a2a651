// How long a run does not step when a device or peer has something to say (real time, all on
// this machine). A modal box holds the step until the user clicks it; here the user reads each
// box for kReadingMs before clicking OK, so a run that opens a box stands still at least that
// long, while a run that puts the report into its notes list steps on.
//   BM_RunNeverReadingPeer   a run of a raw TCP server component sending 16 KiB texts to four
//                            peers that connect and never read, started with a bad
//                            [TCP] AllowedPeers entry once, then without: start_to_step_ms (from
//                            the start with the bad entry to its first step), longest_gap_ms
//                            (the longest time between two steps while the peers were dropped),
//                            boxes (message boxes opened), notes (times the notes list was shown).
// Run alone: --benchmark_filter=BM_RunNeverReadingPeer, with KELVANTO_HOME set to a scratch folder.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/GrundBT.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "hardware/BT_Hardware.h"
#include "hardware/Io_helpers.h"
#include "hardware/net/NetPools.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/ValueLink.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "tests/common/SilentPeer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kReadingMs = 2000;

// A user who reads every box for kReadingMs, then clicks OK.
class TReadingUser : public ui::UiServices {
 public:
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons buttons, ui::Icon) override {
    ++Boxes;
    std::this_thread::sleep_for(std::chrono::milliseconds(kReadingMs));
    return ui::DefaultAnswer(buttons);
  }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  int Boxes = 0;
};

// A text and a pulse for the server's $TX and SND; records the longest time between two steps.
class TBenchPulse : public TGrundBT {
  KEL_CLASS(TBenchPulse)

 public:
  TBenchPulse() {
    SetOutputCount(2);
    Output(0).SetName("$T");
    Output(1).SetName("P");
    Prefix = "PLS";
  }
  void Calculate() override {
    const auto now = Clock::now();
    if (Steps > 0) Longest = std::max(Longest, Ms(now - last_));
    last_ = now;
    if (Steps == 0) First = now;
    ++Steps;
    SetOutputString(0, Text);
    high_ = !high_;
    SetOutputBool(1, high_);
  }
  void SimStart() override {
    Steps = 0;
    Longest = 0;
  }
  std::string Text;
  int Steps = 0;
  double Longest = 0;
  Clock::time_point First;

 private:
  bool high_ = false;
  Clock::time_point last_;
};

TSegment& Wire(TPlatine& b, const TBauteilPin& from, const TBauteilPin& to) {
  auto s = std::make_unique<TSegment>(TPoint{from.X, from.Y}, TPoint{to.X, to.Y});
  auto& seg = static_cast<TSegment&>(b.AddBauteil(std::move(s)));
  seg.Selected = false;
  return seg;
}

template <class T>
T& Put(TPlatine& b, int x, int y, std::unique_ptr<T> o) {
  o->MoveBy({x - o->X, y - o->Y});
  T& ref = static_cast<T&>(b.AddBauteil(std::move(o)));
  b.SelectAll(false);
  return ref;
}

class FixedTimer : public TRunTimer {
 public:
  void SetEnabled(bool on) override { On = on; }
  bool Enabled() const override { return On; }
  bool On = false;
};

void BM_RunNeverReadingPeer(benchmark::State& state) {
  CreateRawNetPools();
  CreateValueLinkPools();
  TReadingUser user;
  ui::SetUi(&user);
  int notes = 0;
  devnotes::SetShower([&notes](const std::string&) { ++notes; });
  const bool wasFast = FastMode;
  FastMode = false;
  for (auto _ : state) {
    TPlatine main;
    auto& pulse = Put(main, 1000, 1000, std::make_unique<TBenchPulse>());
    auto& hw = Put(main, 4000, 1000, TBTHardware::CreateForInterface("TPureTCP"));
    auto& tcp = static_cast<TPureTCP&>(*hw.Interface());
    tcp.Type = 1;
    tcp.TcpPort = 0;
    tcp.FrameSuffix = "13";
    Wire(main, pulse.Output(0), hw.Input(0));
    Wire(main, pulse.Output(1), hw.Input(1));
    pulse.Text = std::string(16 * 1024, 'q');
    FixedTimer tick, sim;
    TRunHost host;
    TRunController ctl(main, tick, sim, host);

    // The start with a bad entry: until its first step.
    TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "127.0.0.1;10.1.2.3");
    const auto t0 = Clock::now();
    ctl.StartSimulation();
    main.Step();
    state.counters["start_to_step_ms"] = Ms(pulse.First - t0);
    ctl.StopSimulation();

    // Peers that never read, dropped while the run steps.
    TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
    ctl.StartSimulation();
    std::vector<int> peers;
    if (tcp.ServerEntry)
      for (int i = 0; i < 4; ++i) peers.push_back(ConnectSilentPeer(tcp.ServerEntry->Server.LocalPort()));
    for (int i = 0; i < 2000 && tcp.ServerEntry && tcp.ServerEntry->Server.PeerCount() < 4; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Steps paced as a slow run's (1 ms each), until the peers are gone and 200 steps more.
    int after = -1;
    for (int i = 0; i < 20000 && after != 0; ++i) {
      main.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      if (after > 0) --after;
      if (after < 0 && tcp.ServerEntry && tcp.ServerEntry->Server.PeerCount() == 0) after = 200;
    }
    state.counters["longest_gap_ms"] = pulse.Longest;
    ctl.StopSimulation();
    for (int fd : peers) ::close(fd);
    state.counters["boxes"] = user.Boxes;
    state.counters["notes"] = notes;
  }
  TIniFile(DevicesIniPath()).WriteString("TCP", "AllowedPeers", "");
  FastMode = wasFast;
  devnotes::SetShower(nullptr);
  ui::SetUi(nullptr);
  ClearNetPools();
  FreeValueLinkClientPool();
  FreeRawClientPool();
  FreeValueLinkServerPool();
  FreeRawServerPool();
}
BENCHMARK(BM_RunNeverReadingPeer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
