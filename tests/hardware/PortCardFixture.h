#pragma once
// The rig of the converter and counter card tests: the simulated port space with the
// administrator's permitted ranges, a message box that records, an injected clock that moves a
// fixed amount whenever it is read (so every wait, spun or stepped, ends and can be measured),
// and a run platform that counts the passes a stepping wait makes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/RunSeams.h"
#include "core/Translator.h"
#include "hardware/DRV_NT40.h"
#include "hardware/FakePortSpace.h"
#include "hardware/Io_ports.h"
#include "HwFixture.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace portcards {

using Access = FakePortSpace::Access;
inline Access W8(std::uint16_t port, std::uint16_t v) { return {true, 8, port, v}; }
inline Access W16(std::uint16_t port, std::uint16_t v) { return {true, 16, port, v}; }

// Moves StepUs microseconds whenever read; Reads counts the reads.
class TStepClock : public ClockSource {
 public:
  TStepClock() { SetClockSource(this); }
  ~TStepClock() override { SetClockSource(nullptr); }
  std::int64_t Counter() override {
    ++Reads;
    return now_ += StepUs;
  }
  std::int64_t Frequency() override { return 1000000; }
  double Ms() const { return static_cast<double>(now_) / 1000.0; }
  void AdvanceMs(double ms) { now_ += static_cast<std::int64_t>(ms * 1000.0); }
  std::int64_t StepUs = 10;
  int Reads = 0;

 private:
  std::int64_t now_ = 0;
};

// Counts the passes of stepping waits; sleeps nothing (the clock moves on its own).
class TCountingPlatform : public TRunPlatform {
 public:
  TCountingPlatform() { SetRunPlatform(this); }
  ~TCountingPlatform() override { SetRunPlatform(nullptr); }
  void ProcessMessages(bool) override { ++Passes; }
  void Sleep(int) override { ++Sleeps; }
  int Passes = 0, Sleeps = 0;
};

inline std::string PortsIni(const std::string& ranges) {
  const std::string path = files::TempDir() + "port_cards.ini";
  ::unlink(path.c_str());
  std::ofstream(path) << "[Ports]\n" << ranges;
  ::chmod(path.c_str(), 0644);
  return path;
}

struct CardRig {
  ui::ScopedScriptedUi ui;
  ScopedFakePortSpace fake;
  FakePortSpace& space = fake.Space();
  TStepClock clock;
  TCountingPlatform platform;
  FastModeScope fast{true};
  explicit CardRig(const std::string& ranges = "Cards=100-FFFE\n") {
    LanguageIndex = 0;
    InitTranslator();
    PortAccess().SetPortsIniPath(PortsIni(ranges));
  }
  ~CardRig() { FreeTranslator(); }
  std::size_t Messages() const { return ui.Boxes.size(); }
  // The writes to one port, in order.
  std::vector<std::uint16_t> WritesTo(std::uint16_t port) const {
    std::vector<std::uint16_t> v;
    for (const Access& a : space.Log)
      if (a.Write && a.Port == port) v.push_back(a.Value);
    return v;
  }
  int ReadsOf(std::uint16_t port) const {
    int n = 0;
    for (const Access& a : space.Log) n += !a.Write && a.Port == port;
    return n;
  }
};

// One step as the hardware component does it: the circuit's levels to the device, a transfer.
inline void Step(TIOInterface& d, const std::vector<std::pair<int, Value>>& levels = {}) {
  for (const auto& [i, v] : levels) d.SetOutputValue(i, v);
  d.MachEsJetzt();
}

inline void Start(TIOInterface& d, std::uint16_t base) {
  d.BaseAddress = base;
  d.UpdatePorts();
  d.SimStart();
}

}  // namespace portcards
