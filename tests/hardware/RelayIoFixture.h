#pragma once
// What the relay and I/O module tests share: a started interface on a pty peer, a fake clock
// and a run platform whose sleeps move it, frames written as byte lists.
#include <initializer_list>
#include <memory>
#include <string>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "platform/Clock.h"

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

class RelayIoTest : public SerialTest {
 protected:
  // The interface on COM 1, started; the peer stands for the device.
  void Start(TSerialInterface& itf) {
    peer = &Peer(1);
    itf.SetCom(1);
    itf.UpdatePorts();
    itf.SimStart();
    ASSERT_TRUE(itf.Comm().Connected());
  }
  // What the interface has sent, waiting for n bytes.
  std::string Sent(std::size_t n) { return peer->Receive(n); }
  // True when nothing more arrives within a short while.
  bool NothingSent() { return peer->Receive(1, 60).empty(); }
  void Advance(double ms) { clock.AdvanceMs(ms); }

  ScopedFakeClock clock;
  // Waits inside a transfer sleep, and the sleeps move the fake clock.
  FastModeScope slow{false};
  FakeRunPlatform platform{clock};
  TPtyPeer* peer = nullptr;
};
