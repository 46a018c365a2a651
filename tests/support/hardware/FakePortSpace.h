#pragma once
// A simulated port space for the port-access layer: 65,536 byte registers, the grants the
// layer made, and every access that reached it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/devices/PortIo.h"

class FakePortSpace : public devices::PortIoBackend {
 public:
  struct GrantCall {
    std::uint16_t First;
    std::uint32_t Count;
    bool On;
  };
  int Probe() override { return ProbeError; }
  int Grant(std::uint16_t first, std::uint32_t count, bool on) override;
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  int ProbeError = 0;
  std::array<std::uint8_t, 65536> Registers{};
  std::array<bool, 65536> Permitted{};  // what the process holds now
  std::vector<GrantCall> Grants;
  int Accesses = 0;
  int Refused = 0;  // accesses to ports the process does not hold (a real CPU would fault)
};

// Installs a fake port space into the program's port access for the lifetime of the object
// (the object owns nothing: the port access owns the fake and frees it on destruction).
class ScopedFakePortSpace {
 public:
  ScopedFakePortSpace();
  ~ScopedFakePortSpace();
  FakePortSpace& Space() { return *space_; }

 private:
  FakePortSpace* space_;
};
