#pragma once
// An 8250/16550 UART in the simulated port space whose modem lines carry a line device (a
// converter wired by TChipOnLines): DTR and RTS follow the modem control register (B + 4), break
// follows bit 6 of the line control register (B + 3), and the modem status register (B + 6)
// shows the device's CTS and DSR. Every other register reads back what was written.
#include <cstdint>

#include "hardware/FakeLineBackend.h"
#include "hardware/FakePortSpace.h"

class TFakeUart : public FakePortDevice {
 public:
  explicit TFakeUart(TLineDevice* device = nullptr) : device_(device) {}
  void Attach(TLineDevice* device) { device_ = device; }
  std::uint8_t In(std::uint16_t offset) override;
  void Out(std::uint16_t offset, std::uint8_t value) override;

  bool Dtr() const { return regs_[4] & 1; }
  bool Rts() const { return regs_[4] & 2; }
  bool Break() const { return regs_[3] & 0x40; }
  // The DTR level at every rising edge of RTS (a converter's data bits on its clock).
  std::vector<bool> DtrAtRtsRise;
  // The RTS level at every rising edge of DTR.
  std::vector<bool> RtsAtDtrRise;

 private:
  TLineDevice* device_;
  std::uint8_t regs_[8] = {};
};
