#include "hardware/ports/Io_Port.h"

#include "core/Props.h"
#include "hardware/DRV_NT40.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

std::uint8_t PortInByte(std::uint16_t port) { return PortAccess().PortIn(port); }
void PortOutByte(std::uint16_t port, std::uint8_t value) { PortAccess().PortOut(port, value); }
std::uint16_t PortInWord(std::uint16_t port) { return PortAccess().PortInWord(port); }
void PortOutWord(std::uint16_t port, std::uint16_t value) { PortAccess().PortOutWord(port, value); }

int TDirectPortInterface::RequestPortAccess() {
  asked_ = false;
  grant_ = 0;
  if (!Configured()) return 0;
  asked_ = true;
  // The end is computed in 16 bits as the card sees its bus: a range running past 0xFFFF ends
  // below its start, and the port access refuses it.
  const auto last = static_cast<std::uint16_t>(BaseAddress + PortSpan() - 1);
  grant_ = PortAccess().SetPortAccess(BaseAddress, last, true);
  return grant_;
}

void TDirectPortInterface::SimStart() {
  ready_ = false;
  TIOInterface::SimStart();
  if (!asked_ || grant_ != 0) return;
  // The grant counts only once it took effect for this process.
  const std::uint32_t first = BaseAddress, last = first + PortSpan() - 1;
  for (std::uint32_t p = first; p <= last; ++p)
    if (p > 0xFFFF || !PortAccess().Granted(static_cast<std::uint16_t>(p))) return;
  ready_ = true;
}

void TDirectPortInterface::SimStop() {
  TIOInterface::SimStop();
  ready_ = false;
}

void TDirectPortInterface::MachEsJetzt() {
  if (ready_) TIOInterface::MachEsJetzt();
}

void TDirectPortInterface::AddAddressRow(const std::string& label, const std::string& suffix) {
  if (KonfigDlg) KonfigDlg->Rows().AddEditProp(label + suffix, PendingAddressText, 50, 4);
}

void TDirectPortInterface::TakePendingAddress() { BaseAddress = HexToWord(PendingAddressText); }

void TDirectPortInterface::ShowPortsInPinEditor() {
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

void AddDigitalPins(TIOPort& port, const std::vector<std::string>& descriptions, const std::vector<std::string>& names) {
  port.FreePins();
  for (std::size_t i = 0; i < names.size(); ++i) port.AddPin(descriptions[i], names[i], 0, 5.0L, false);
  port.SetInputPort(port.InputPort);
}

std::vector<std::string> Numbered(const std::string& prefix, int first, int count) {
  std::vector<std::string> v;
  for (int i = 0; i < count; ++i) v.push_back(prefix + std::to_string(first + i));
  return v;
}

TPin& AddRawPin(TIOPort& port, const std::string& description, const std::string& name, Value min, Value max,
                bool editable, std::uint16_t rawMax) {
  TPin& pin = port.AddPin(description, name, min, max, editable);
  pin.RawMin = 0;
  pin.RawMax = rawMax;
  return pin;
}

void SpinDelay(double ms) {
  // Measured on the clock, not counted in reads: a converter needs its time, however fast the
  // reads are.
  const std::int64_t freq = PerformanceFrequency();
  const std::int64_t start = PerformanceCounter();
  while (static_cast<double>(PerformanceCounter() - start) * 1000.0 / static_cast<double>(freq) < ms) {
  }
}
