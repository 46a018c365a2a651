// Devices and peers that take nothing or answer nothing, as a run meets them (all on this
// machine, real time):
//   BM_SerialStalledLine   12 writes of 10,000 bytes to a COM port whose far end never reads
//                          (write time-out 1 s): longest_write_ms, blocked_ms (all writes
//                          together), kept_bytes (what the port holds afterwards).
//   BM_TcpSilentPeers/n    a raw TCP server with n peers that connect and never read, sending
//                          16 KiB texts until they are gone (at most 512 sends): longest_send_ms,
//                          peers_left.
//   BM_ConnectUnanswered   a connect (1 s time-out) to a peer that never answers, during a run:
//                          longest_gap_ms, the longest time the window's events did not run;
//                          passes, how often they ran.
//   BM_StepsWithSilentServer/k  a client (0 raw TCP, 1 Modbus TCP, 2 AVR-NET-IO, 3 value link)
//                          whose server never answers a connect: start_ms (the run start),
//                          longest_step_ms (the longest time the run did not step) over 1.5 s
//                          of steps in the second and minute of a new attempt; steps.
// Run alone: --benchmark_filter='BM_Serial|BM_Tcp|BM_Connect|BM_Steps', with KELVANTO_HOME set to a
// scratch folder (the COM port is mapped in its Devices.ini).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "hardware/modbus/IO_ModbusTCP.h"
#include "hardware/net/AvrNetIo.h"
#include "hardware/net/NetPools.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/TcpValueLink.h"
#include "hardware/net/ValueLink.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/NetSocket.h"
#include "platform/devices/SerialPort.h"
#include "tests/common/FullListener.h"
#include "tests/common/SilentPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_SerialStalledLine(benchmark::State& state) {
  for (auto _ : state) {
    int master = -1, slave = -1;
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
      state.SkipWithError("no pty");
      return;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    TIniFile(files::SettingsDir() + "Devices.ini").WriteString("COM", "COM42", name);
    serial::TCate port;
    port.WriteTimeout = 1000;
    port.SetPort(42);
    if (!port.Connected()) {
      state.SkipWithError("the pty did not open as COM42");
      return;
    }
    const std::string chunk(10000, 'w');
    double longest = 0, blocked = 0;
    for (int i = 0; i < 12; ++i) {
      const auto t0 = Clock::now();
      port.Write(chunk.data(), static_cast<int>(chunk.size()));
      const double ms = Ms(Clock::now() - t0);
      longest = std::max(longest, ms);
      blocked += ms;
    }
    state.counters["longest_write_ms"] = longest;
    state.counters["blocked_ms"] = blocked;
    state.counters["kept_bytes"] = port.OutQueCount();
    port.SetPort(0);
    ::close(slave);
    ::close(master);
  }
}
BENCHMARK(BM_SerialStalledLine)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TcpSilentPeers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    net::TTcpServer server;
    std::string error;
    if (!server.Start("127.0.0.1", 0, {}, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::vector<int> peers;
    for (int i = 0; i < n; ++i) peers.push_back(ConnectSilentPeer(server.LocalPort()));
    for (int i = 0; i < 2000 && server.PeerCount() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string text(16 * 1024, 'q');
    double longest = 0;
    for (int i = 0; i < 512 && server.PeerCount() > 0; ++i) {
      const auto t0 = Clock::now();
      server.SendToAll(text);
      longest = std::max(longest, Ms(Clock::now() - t0));
    }
    state.counters["longest_send_ms"] = longest;
    state.counters["peers_left"] = server.PeerCount();
    server.Stop();
    for (int fd : peers) ::close(fd);
  }
}
BENCHMARK(BM_TcpSilentPeers)->Arg(4)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

// Records when the window's events last ran.
class TGapPlatform : public TRunPlatform {
 public:
  TGapPlatform() { SetRunPlatform(this); }
  ~TGapPlatform() override { SetRunPlatform(nullptr); }
  void ProcessMessages(bool) override {
    const auto now = Clock::now();
    Longest = std::max(Longest, Ms(now - last));
    last = now;
    ++Passes;
  }
  void Start() { last = Clock::now(); }
  void End() { ProcessMessages(false); }
  double Longest = 0;
  int Passes = 0;

 private:
  Clock::time_point last;
};

void BM_ConnectUnanswered(benchmark::State& state) {
  // The program's pools (and what comes with them) as the main window makes them.
  CreateRawNetPools();
  for (auto _ : state) {
    const TFullListener silent;
    TGapPlatform window;
    const bool wasRunning = Running;
    Running = true;
    net::TTcpClient client;
    window.Start();
    client.Connect("127.0.0.1", silent.Port(), 1000);
    window.End();
    Running = wasRunning;
    state.counters["longest_gap_ms"] = window.Longest;
    state.counters["passes"] = window.Passes - 1;
  }
  FreeRawClientPool();
  FreeRawServerPool();
}
BENCHMARK(BM_ConnectUnanswered)->Iterations(1)->Unit(benchmark::kMillisecond);

// A client whose server never answers its connect, as a run steps it: the run start, then
// 1.5 s of steps at about 1 kHz in the seconds and the minute in which each kind tries again.
void BM_StepsWithSilentServer(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  static const char* const kNames[] = {"raw TCP", "Modbus TCP", "AVR-NET-IO", "value link"};
  state.SetLabel(kNames[kind]);
  CreateRawNetPools();
  CreateValueLinkPools();
  for (auto _ : state) {
    const TFullListener silent;
    const std::uint16_t port = silent.Port();
    std::unique_ptr<TIOInterface> itf;
    if (kind == 0) {
      auto t = std::make_unique<TPureTCP>();
      t->TcpPort = port;
      itf = std::move(t);
    } else if (kind == 1) {
      auto t = std::make_unique<TModbus_ReadRegs>();
      t->Host = "127.0.0.1";
      t->TcpPort = port;
      itf = std::move(t);
    } else if (kind == 2) {
      auto t = std::make_unique<TNetAVRTCP>();
      t->Host = "127.0.0.1";
      t->TcpPort = port;
      itf = std::move(t);
    } else {
      auto t = std::make_unique<TTCP>();
      t->TcpPort = port;
      itf = std::move(t);
    }
    WallTime at;
    at.Year = 2026;
    ScopedFakeWallClock wall(at);
    const auto s0 = Clock::now();
    itf->SimStart();
    state.counters["start_ms"] = Ms(Clock::now() - s0);
    at.Minute = 1;  // second 0 of a new minute
    wall.Set(at);
    double longest = 0;
    int steps = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < end) {
      const auto t0 = Clock::now();
      itf->MachEsJetzt();
      longest = std::max(longest, Ms(Clock::now() - t0));
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["longest_step_ms"] = longest;
    state.counters["steps"] = steps;
    itf->SimStop();
    ClearNetPools();
  }
  FreeValueLinkClientPool();
  FreeRawClientPool();
  FreeValueLinkServerPool();
  FreeRawServerPool();
}
BENCHMARK(BM_StepsWithSilentServer)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
