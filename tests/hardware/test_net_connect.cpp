// Connects of the network clients (raw TCP, Modbus TCP, AVR-NET-IO, value link) against a peer
// that never answers a connect (its accept queue full): the steps go on without waiting, the
// connection state says "not connected" while the attempt is under way and "connected" once the
// peer takes it; an attempt ends at its time-out on the run's clock and the next one follows
// the schedule (seconds 0 and 30, or a new clock minute).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NetFixture.h"
#include "common/FullListener.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "hardware/modbus/IO_ModbusTCP.h"
#include "hardware/modbus/Modbus.h"
#include "hardware/net/AvrNetIo.h"
#include "hardware/net/PureTcp.h"
#include "hardware/net/TcpValueLink.h"

namespace {

// The window as a network wait of the GUI thread meets it (through the wait pump): each pass
// is counted and ends the wait at once, so a step that waits shows here instead of holding the
// test for the whole time-out.
class TWaitSpy : public TRunPlatform {
 public:
  TWaitSpy() : wasRunning_(Running) {
    SetRunPlatform(this);
    Running = true;
  }
  ~TWaitSpy() override {
    SetRunPlatform(nullptr);
    Running = wasRunning_;
    StartCancelled = false;
  }
  void ProcessMessages(bool) override {
    ++Passes;
    Running = false;
    StartCancelled = true;
  }
  int Passes = 0;

 private:
  bool wasRunning_;
};

WallTime At(int minute, int second) {
  WallTime t;
  t.Year = 2026;
  t.Month = 12;
  t.Day = 14;
  t.Hour = 12;
  t.Minute = minute;
  t.Second = second;
  return t;
}

struct TClientKind {
  const char* Name;
  std::function<std::unique_ptr<TIOInterface>(std::uint16_t port)> Make;
  // One step, then the connection state the component shows (the board has no pin for it).
  std::function<bool(TIOInterface&)> Step;
  std::function<bool(TIOInterface&)> Connecting;
  // Once connected the board would command a peer that never answers: it is asked, not stepped.
  bool AskOnceOpen = false;
};

bool StepCn(TIOInterface& itf, int port, int pin) {
  itf.MachEsJetzt();
  return itf.Port(port).Pin(pin).GetDigital();
}

std::vector<TClientKind> Kinds() {
  const auto raw = [](TIOInterface& i) -> TPureTCP& { return static_cast<TPureTCP&>(i); };
  const auto rawConnecting = [raw](TIOInterface& i) {
    return raw(i).ClientEntry && raw(i).ClientEntry->Connecting();
  };
  return {
      {"raw TCP",
       [](std::uint16_t port) {
         auto t = std::make_unique<TPureTCP>();
         t->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(t));
       },
       [](TIOInterface& i) { return StepCn(i, 1, 1); }, rawConnecting},
      {"Modbus TCP",
       [](std::uint16_t port) {
         auto t = std::make_unique<TModbus_ReadRegs>();
         t->Host = "127.0.0.1";
         t->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(t));
       },
       [](TIOInterface& i) { return StepCn(i, 1, 1); }, rawConnecting},
      {"AVR-NET-IO",
       [](std::uint16_t port) {
         auto t = std::make_unique<TNetAVRTCP>();
         t->Host = "127.0.0.1";
         t->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(t));
       },
       [raw](TIOInterface& i) {
         i.MachEsJetzt();
         return raw(i).ClientConnected();
       },
       rawConnecting, true},
      {"value link",
       [](std::uint16_t port) {
         auto t = std::make_unique<TTCP>();
         t->TcpPort = port;
         return std::unique_ptr<TIOInterface>(std::move(t));
       },
       [](TIOInterface& i) { return StepCn(i, 1, 1); },
       [](TIOInterface& i) {
         auto& t = static_cast<TTCP&>(i);
         return t.ClientEntry && t.ClientEntry->Connecting();
       }},
  };
}

// Named *Threads: the value link's reader thread starts once connected.
class NetConnectThreads : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    CreateValueLinkPools();
  }
  void TearDown() override {
    ClearNetPools();
    FreeValueLinkClientPool();
    FreeValueLinkServerPool();
    NetTest::TearDown();
  }
  // Steps of ms each on the run's clock.
  void Steps(TIOInterface& itf, int count, int ms = 10) {
    for (int i = 0; i < count; ++i) {
      clock.AdvanceMs(ms);
      itf.MachEsJetzt();
    }
  }
};

}  // namespace

TEST_F(NetConnectThreads, AConnectNobodyAnswersNeverHoldsTheStep) {
  for (const TClientKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    TFullListener silent;
    ScopedFakeWallClock wall(At(0, 0));  // second 0 and a new minute: every kind may try now
    TWaitSpy window;
    auto itf = kind.Make(silent.Port());
    itf->SimStart();
    // Three seconds of steps inside the retry second, far from any time-out.
    for (int i = 0; i < 300; ++i) {
      clock.AdvanceMs(10);
      ASSERT_FALSE(kind.Step(*itf)) << "step " << i;
    }
    EXPECT_EQ(window.Passes, 0) << "a step waited for the connect";
    EXPECT_TRUE(kind.Connecting(*itf)) << "the one attempt is still under way";
    if (auto* modbus = dynamic_cast<TModbusTCP*>(itf.get())) {
      EXPECT_EQ(modbus->Status().Pin(0).GetValue(), modbus::kErrNotConnected);
    }
    // The peer takes the connection: the same attempt gets through and the state says so.
    silent.Open();
    EXPECT_TRUE(WaitFor(
        [&] {
          clock.AdvanceMs(1);
          return kind.AskOnceOpen ? static_cast<TPureTCP&>(*itf).ClientConnected() : kind.Step(*itf);
        }));
    EXPECT_FALSE(kind.Connecting(*itf));
    EXPECT_EQ(window.Passes, 0);
    itf->SimStop();
    ClearNetPools();
  }
}

TEST_F(NetConnectThreads, AnAttemptEndsAtItsTimeOutAndTheScheduleStartsTheNext) {
  TFullListener silent;
  ScopedFakeWallClock wall(At(0, 5));
  TWaitSpy window;
  {
    TPureTCP t;
    t.TcpPort = silent.Port();
    t.SimStart();
    ASSERT_TRUE(t.ClientEntry && t.ClientEntry->Connecting());
    Steps(t, 1990);  // 19.9 s of the run start's 20 s
    EXPECT_TRUE(t.ClientEntry->Connecting());
    Steps(t, 20);
    EXPECT_FALSE(t.ClientEntry->Connecting()) << "ended at 20 s";
    Steps(t, 500);  // second 5 still: no new attempt
    EXPECT_EQ(t.ClientEntry->Attempts, 1);
    wall.Set(At(0, 30));
    Steps(t, 1);
    EXPECT_EQ(t.ClientEntry->Attempts, 2);
    EXPECT_TRUE(t.ClientEntry->Connecting());
    wall.Set(At(0, 31));
    Steps(t, 999);
    EXPECT_TRUE(t.ClientEntry->Connecting());
    Steps(t, 2);
    EXPECT_FALSE(t.ClientEntry->Connecting()) << "the cycle's attempt ends at 10 s";
    EXPECT_FALSE(t.Port(1).Pin(1).GetDigital());
    t.SimStop();
  }
  ClearNetPools();
  {
    // The value link tries once a clock minute, each attempt for 20 s.
    wall.Set(At(0, 5));
    TTCP v;
    v.TcpPort = silent.Port();
    v.SimStart();
    ASSERT_TRUE(v.ClientEntry && v.ClientEntry->Connecting());
    Steps(v, 2010);
    EXPECT_FALSE(v.ClientEntry->Connecting());
    Steps(v, 500);
    EXPECT_FALSE(v.ClientEntry->Connecting()) << "the same minute: no new attempt";
    wall.Set(At(1, 0));
    Steps(v, 1);
    EXPECT_TRUE(v.ClientEntry->Connecting());
    EXPECT_FALSE(v.Port(1).Pin(1).GetDigital());
    v.SimStop();
  }
  EXPECT_EQ(window.Passes, 0);
}
