#pragma once
// Cards, printer-port devices and registers reached with the processor's port instructions.
// The four primitives are the only way such a device touches hardware; they go through the
// program's port access (DRV_NT40), which lets through only ports granted for this run.
//
// TDirectPortInterface is the pattern such a device follows: a base address from the settings
// ("Basisadresse", 4 hex digits), its port range asked for at run start, one transfer per step.
// A device whose base stands for "no card" asks for nothing and idles silently; a device whose
// range is refused (not permitted, below 0x100, the PCI configuration ports, wrapping past
// 0xFFFF, or no port access on this machine) hears one message and idles for the run, while
// the rest of the circuit runs on.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

std::uint8_t PortInByte(std::uint16_t port);
void PortOutByte(std::uint16_t port, std::uint8_t value);
// One 16-bit access (port and port + 1 in one bus cycle).
std::uint16_t PortInWord(std::uint16_t port);
void PortOutWord(std::uint16_t port, std::uint16_t value);

// The lowest address that stands for a configured card.
constexpr std::uint16_t kFirstCardAddress = 0x00FF;

class TDirectPortInterface : public TIOInterface {
  KEL_IO_CLASS(TDirectPortInterface, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Way(TDeviceWay::Ports); }
  // How many ports from the base the device occupies.
  virtual std::uint32_t PortSpan() const = 0;
  // Whether the base stands for a card at all.
  virtual bool Configured() const { return BaseAddress >= kFirstCardAddress; }

  int RequestPortAccess() override;
  void SimStart() override;
  void SimStop() override;
  void MachEsJetzt() override;
  // True between a run start whose grant took effect and the stop.
  bool PortsReady() const { return ready_; }

 protected:
  // The settings row on the pending address text: "<label> [hex]" (or another suffix).
  void AddAddressRow(const std::string& label, const std::string& suffix = " [hex]");
  // Applies the address typed (any text: the last four characters, non-hex digits as 0).
  void TakePendingAddress();
  // The ports to the pin editor of the pin dialog.
  void ShowPortsInPinEditor();

 private:
  bool asked_ = false;
  int grant_ = 0;
  bool ready_ = false;
};

// Pin helpers the port devices share.
// prefix + first, prefix + (first + 1), ..., count texts.
std::vector<std::string> Numbered(const std::string& prefix, int first, int count);
// An analog pin with its raw range 0..rawMax.
TPin& AddRawPin(TIOPort& port, const std::string& description, const std::string& name, Value min, Value max,
                bool editable, std::uint16_t rawMax);
// A pause shorter than a step for a card's timing (bus settle, a converter's clock): spun on the
// clock until that much time has passed; the circuit does not step meanwhile.
void SpinDelay(double ms);
void AddDigitalPins(TIOPort& port, const std::vector<std::string>& descriptions, const std::vector<std::string>& names);
