/*
 * Takes every simulated access through the same steps: Allowed counts it and checks the
 * permission, DeviceAt looks for a plugged device, and Registers serves ports that have none.
 * Accesses that pass go into Log, which Writes and Reads filter; refused ones show only in the
 * counters. Permitted starts out all false, so ports must be granted before an access gets
 * through.
 */
#include "hardware/FakePortSpace.h"

#include "hardware/DRV_NT40.h"

int FakePortSpace::Grant(std::uint16_t first, std::uint32_t count, bool on) {
  Grants.push_back({first, count, on});
  // The 32-bit counter can reach 65536 and end the loop, where a 16-bit one would wrap to 0.
  for (std::uint32_t p = first; p < first + count && p < 65536; ++p) Permitted[p] = on;
  return 0;
}

void FakePortSpace::Plug(std::uint16_t first, std::uint32_t count, std::shared_ptr<FakePortDevice> device) {
  slots_.push_back({first, count, std::move(device)});
}

const FakePortSpace::Slot* FakePortSpace::DeviceAt(std::uint16_t port) const {
  // Searched from the newest plug back, which lets a later device cover an earlier one.
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
    if (port >= it->First && static_cast<std::uint32_t>(port - it->First) < it->Count) return &*it;
  return nullptr;
}

bool FakePortSpace::Allowed(std::uint16_t port, int width) {
  ++Accesses;
  // A word needs both of its ports. At 0xFFFF there is no second port, so the word is refused
  // before the index could leave the array.
  const bool ok = Permitted[port] && (width == 8 || (port < 0xFFFF && Permitted[port + 1u]));
  if (!ok) ++Refused;
  return ok;
}

std::uint8_t FakePortSpace::In(std::uint16_t port) {
  if (!Allowed(port, 8)) return 0xFF;
  const Slot* s = DeviceAt(port);
  const std::uint8_t v = s ? s->Device->In(static_cast<std::uint16_t>(port - s->First)) : Registers[port];
  Log.push_back({false, 8, port, v});
  return v;
}

void FakePortSpace::Out(std::uint16_t port, std::uint8_t value) {
  if (!Allowed(port, 8)) return;
  Log.push_back({true, 8, port, value});
  if (const Slot* s = DeviceAt(port))
    s->Device->Out(static_cast<std::uint16_t>(port - s->First), value);
  else
    Registers[port] = value;
}

std::uint16_t FakePortSpace::InWord(std::uint16_t port) {
  if (!Allowed(port, 16)) return 0xFFFF;
  const Slot* s = DeviceAt(port);
  // The device at the first port gets the whole word, even if its range ends there. Registers
  // combine low byte first: 0x34 and then 0x12 read as 0x1234.
  const std::uint16_t v = s ? s->Device->InWord(static_cast<std::uint16_t>(port - s->First))
                            : static_cast<std::uint16_t>(Registers[port] | Registers[port + 1u] << 8);
  Log.push_back({false, 16, port, v});
  return v;
}

void FakePortSpace::OutWord(std::uint16_t port, std::uint16_t value) {
  if (!Allowed(port, 16)) return;
  Log.push_back({true, 16, port, value});
  if (const Slot* s = DeviceAt(port)) {
    s->Device->OutWord(static_cast<std::uint16_t>(port - s->First), value);
  } else {
    Registers[port] = static_cast<std::uint8_t>(value);
    Registers[port + 1u] = static_cast<std::uint8_t>(value >> 8);
  }
}

std::vector<FakePortSpace::Access> FakePortSpace::Writes() const {
  std::vector<Access> v;
  for (const Access& a : Log)
    if (a.Write) v.push_back(a);
  return v;
}

std::vector<FakePortSpace::Access> FakePortSpace::Reads() const {
  std::vector<Access> v;
  for (const Access& a : Log)
    if (!a.Write) v.push_back(a);
  return v;
}

ScopedFakePortSpace::ScopedFakePortSpace() {
  auto s = std::make_unique<FakePortSpace>();
  // The pointer is taken before the move, which leaves s empty.
  space_ = s.get();
  PortAccess().SetBackend(std::move(s));
}

ScopedFakePortSpace::~ScopedFakePortSpace() {
  PortAccess().SetBackend(nullptr);
  PortAccess().SetPortsIniPath({});
}
