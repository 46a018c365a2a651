#include "hardware/FakePortSpace.h"

#include "hardware/DRV_NT40.h"

int FakePortSpace::Grant(std::uint16_t first, std::uint32_t count, bool on) {
  Grants.push_back({first, count, on});
  for (std::uint32_t p = first; p < first + count && p < 65536; ++p) Permitted[p] = on;
  return 0;
}

std::uint8_t FakePortSpace::In(std::uint16_t port) {
  ++Accesses;
  if (!Permitted[port]) {
    ++Refused;
    return 0xFF;
  }
  return Registers[port];
}

void FakePortSpace::Out(std::uint16_t port, std::uint8_t value) {
  ++Accesses;
  if (!Permitted[port]) {
    ++Refused;
    return;
  }
  Registers[port] = value;
}

ScopedFakePortSpace::ScopedFakePortSpace() {
  auto s = std::make_unique<FakePortSpace>();
  space_ = s.get();
  PortAccess().SetBackend(std::move(s));
}

ScopedFakePortSpace::~ScopedFakePortSpace() {
  PortAccess().SetBackend(nullptr);
  PortAccess().SetPortsIniPath("/etc/kelvanto/ports.ini");
}
