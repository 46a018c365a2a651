#pragma once
// A simulated port space for the port-access layer: 65,536 byte registers, device models
// plugged in at address ranges, the grants the layer made, and a log of every access that
// reached it (width, address, value). The program itself never runs on it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/devices/PortIo.h"

// A device at a range of ports; offsets count from the first port of its range. Without an
// override a byte register file answers: what was written last is read back.
class FakePortDevice {
 public:
  virtual ~FakePortDevice() = default;
  virtual std::uint8_t In(std::uint16_t offset) { return regs_[offset & 0xFF]; }
  virtual void Out(std::uint16_t offset, std::uint8_t value) { regs_[offset & 0xFF] = value; }
  // A word access is one bus cycle; models that tell the widths apart override these.
  virtual std::uint16_t InWord(std::uint16_t offset) {
    return static_cast<std::uint16_t>(In(offset) | In(static_cast<std::uint16_t>(offset + 1)) << 8);
  }
  virtual void OutWord(std::uint16_t offset, std::uint16_t value) {
    Out(offset, static_cast<std::uint8_t>(value));
    Out(static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
  }

 private:
  std::array<std::uint8_t, 256> regs_{};
};

class FakePortSpace : public devices::PortIoBackend {
 public:
  struct GrantCall {
    std::uint16_t First;
    std::uint32_t Count;
    bool On;
  };
  struct Access {
    bool Write;
    int Width;  // 8 or 16
    std::uint16_t Port;
    std::uint16_t Value;
    bool operator==(const Access&) const = default;
  };
  int Probe() override { return ProbeError; }
  int Grant(std::uint16_t first, std::uint32_t count, bool on) override;
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint16_t InWord(std::uint16_t port) override;
  void OutWord(std::uint16_t port, std::uint16_t value) override;

  // Puts a device at first .. first + count - 1 (a later plug wins where ranges overlap).
  void Plug(std::uint16_t first, std::uint32_t count, std::shared_ptr<FakePortDevice> device);
  // The logged writes (or reads) only, in order.
  std::vector<Access> Writes() const;
  std::vector<Access> Reads() const;

  int ProbeError = 0;  // an errno value: the space plays a machine without port access
  std::array<std::uint8_t, 65536> Registers{};  // ports without a device
  std::array<bool, 65536> Permitted{};  // what the process holds now
  std::vector<GrantCall> Grants;
  std::vector<Access> Log;
  int Accesses = 0;
  int Refused = 0;  // accesses to ports the process does not hold (a real CPU would fault)

 private:
  struct Slot {
    std::uint16_t First;
    std::uint32_t Count;
    std::shared_ptr<FakePortDevice> Device;
  };
  const Slot* DeviceAt(std::uint16_t port) const;
  bool Allowed(std::uint16_t port, int width);
  std::vector<Slot> slots_;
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
