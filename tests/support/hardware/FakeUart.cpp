/*
 * Keeps eight registers and passes line changes to the attached device: writes to offsets 3 and 4
 * drive it, and reads of offset 6 show its outputs.
 */
#include "hardware/FakeUart.h"

#include <sys/ioctl.h>

std::uint8_t TFakeUart::In(std::uint16_t offset) {
  if (offset == 6) {
    const int lines = device_ ? device_->Outputs() : 0;
    return static_cast<std::uint8_t>(((lines & TIOCM_CTS) ? 0x10 : 0) | ((lines & TIOCM_DSR) ? 0x20 : 0));
  }
  return offset < 8 ? regs_[offset] : 0xFF;
}

void TFakeUart::Out(std::uint16_t offset, std::uint8_t value) {
  if (offset >= 8) return;
  // Read before the store, because both levels come from regs_.
  const bool rtsBefore = Rts(), dtrBefore = Dtr();
  regs_[offset] = value;
  if (offset != 3 && offset != 4) return;
  if (Rts() && !rtsBefore) DtrAtRtsRise.push_back(Dtr());
  if (Dtr() && !dtrBefore) RtsAtDtrRise.push_back(Rts());
  if (device_) device_->Lines(Dtr(), Rts(), Break());
}
