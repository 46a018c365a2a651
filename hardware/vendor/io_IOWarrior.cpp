/*
 * Carries the circuit's write ports to an IO-Warrior and its inputs back to the read ports, one
 * exchange per step. The constructors build ports and pins; the dialog or the settings choose the
 * device number, and SimStart turns that number into a handle and a product id. Each step then
 * gathers the write ports as bytes, has OutputReport shape them for that product, sends them and
 * spreads the answer over the read ports. Started links the phases: it is set only after the
 * library has loaded, and without it neither a step nor the base class's stop runs.
 */
#include "hardware/vendor/io_IOWarrior.h"

#include <algorithm>
#include <cstring>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

TWarriorDIOPort::TWarriorDIOPort(int digit, bool input) {
  // Must be set before Setup, which picks the port name and the R or W of the pin names from it.
  InputPort = input;
  Setup(digit);
}

void TWarriorDIOPort::Setup(int digit) {
  // Setup starts from an empty port, so calling it again with another digit replaces the pins
  // instead of adding eight more.
  FreePins();
  const std::string d = std::to_string(digit);
  Name = "Port " + d + (InputPort ? " (Read)" : " (Write)");
  // Digit 2 on a read port gives the pins R2.0 to R2.7, on a write port W2.0 to W2.7.
  for (int bit = 0; bit < 8; ++bit)
    AddPin("Port " + d + " Bit " + std::to_string(bit), (InputPort ? "R" : "W") + d + "." + std::to_string(bit), 0, 5.0L,
           false);
  SetInputPort(InputPort);
}

TWarrior::TWarrior() {
  Name = "CodeMercs\rIO-Warrior 24/40";
  FreePorts();
  AddPorts(0, 3);
  // Four write ports of eight bits; the 56 raises this to 7 * 8 = 56.
  OutputCount = 32;
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41340;
}

void TWarrior::AddPorts(int first, int last) {
  // The interface takes ownership through AddPort; WritePorts and ReadPorts only point at the
  // ports. In the 56 the ports lie as W0-W3, R0-R3, W4-W6, R4-R6, yet index k in either vector is
  // still port digit k, which the steps rely on.
  for (int d = first; d <= last; ++d) WritePorts.push_back(&AddPort(std::make_unique<TWarriorDIOPort>(d, false)));
  for (int d = first; d <= last; ++d) ReadPorts.push_back(&AddPort(std::make_unique<TWarriorDIOPort>(d, true)));
}

std::uint8_t TWarrior::WriteByte(int k) const {
  return static_cast<std::uint8_t>(WritePorts.at(static_cast<std::size_t>(k))->PinsToWord() & 0xFF);
}

bool TWarrior::DriverLoaded() {
  if (LoadIOWarriorDLL()) return EnsureVendorLibrary(IOWarriorBinding().Check(), Name);
  ShowDriverMissing(Name);
  return false;
}

std::vector<std::uint8_t> TWarrior::OutputReport(std::uint32_t productId, const std::vector<std::uint8_t>& ports) {
  std::size_t n = 0;
  if (productId == 0x1500) n = 4;
  if (productId == 0x1501 || productId == 0x1511 || productId == 0x1512) n = 2;
  if (productId == 0x1503) n = 7;
  // An unknown product, or fewer port bytes than it needs, gives an empty report, and the 24/40
  // step then writes nothing.
  if (n == 0 || ports.size() < n) return {};
  // The data follow a leading zero byte: product 0x1501 with ports 12, 34, 0, 0 (hex) gives 00 12
  // 34.
  std::vector<std::uint8_t> r{0};
  r.insert(r.end(), ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(n));
  return r;
}

void TWarrior::getKonfigData() {
  TIOInterface::getKonfigData();
  // The list is built once and then kept, so its position k stays device number k and position 0
  // stays "Kein".
  if (DeviceItems.empty()) {
    DeviceItems.push_back(Translate("Kein"));
    if (DriverLoaded()) {
      // The library's count, bounded: every item is a line of the list.
      const std::uint32_t n = std::min<std::uint32_t>(IOWarrior().GetNumDevs(), 255);
      for (std::uint32_t k = 1; k <= n; ++k) DeviceItems.push_back("IO-Warrior #" + std::to_string(k));
    }
  }
  PendingAddress = BaseAddress;
  // An address beyond the list shows as "Kein": with two devices the list has three entries, so
  // address 3 becomes 0. Confirming the dialog then stores that 0.
  if (PendingAddress >= static_cast<std::int32_t>(DeviceItems.size())) PendingAddress = 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, DeviceItems);
}

void TWarrior::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(PendingAddress, 0));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TWarrior::SimStart() {
  Started = false;
  // Leaving here keeps Started false, so the run goes on without the device.
  if (!DriverLoaded()) return;
  const TIOWarriorApi& api = IOWarrior();
  Handle = api.GetDeviceHandle(BaseAddress);
  ProductId = static_cast<std::uint16_t>(api.GetProductId(Handle));
  api.SetTimeout(Handle, 1000);
  LastWritten = 0xFFFFFFFFu;
  // The all-ones value above is also a legal output of four ports with every pin high, so only
  // this flag guarantees the first write.
  FirstWrite = true;
  Started = true;
  TIOInterface::SimStart();
  UpdatePorts();
}

void TWarrior::SimStop() {
  if (Started) TIOInterface::SimStop();
  Started = false;
}

void TWarrior::MachEsJetzt() {
  if (Waiting || !Started || !PortRunning || !IOWarriorBinding().Loaded()) return;
  const TIOWarriorApi& api = IOWarrior();
  std::vector<std::uint8_t> bytes;
  for (int k = 0; k < 4; ++k) bytes.push_back(WriteByte(k));
  std::vector<std::uint8_t> report = OutputReport(ProductId, bytes);
  // At most four data bytes after the leading zero fit the 32-bit value compared below.
  if (!report.empty() && report.size() <= 5) {
    std::uint32_t value = 0;
    // Port 0 lands in the lowest byte: the report 00 12 34 becomes 0x3412.
    for (std::size_t i = 1; i < report.size(); ++i) value |= static_cast<std::uint32_t>(report[i]) << (8 * (i - 1));
    if (FirstWrite || value != LastWritten) {
      api.Write(Handle, 0, reinterpret_cast<char*>(report.data()), static_cast<std::uint32_t>(report.size()));
      LastWritten = value;
      FirstWrite = false;
    }
  }
  std::uint32_t v = 0;
  if (api.ReadImmediate(Handle, &v))
    for (int k = 0; k < 4; ++k) ReadPorts[static_cast<std::size_t>(k)]->SetPinsFromWord(static_cast<std::uint16_t>((v >> (8 * k)) & 0xFF));
  Wait(kWaitMs);
}

void TWarrior::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TWarrior::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // An absent entry reads as 0, which is no device.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

TWarrior56::TWarrior56() {
  Name = "CodeMercs\rIO-Warrior 56";
  // The base constructor has already made ports 0 to 3; these complete the seven.
  AddPorts(4, 6);
  OutputCount = 56;
  BuildPinList();
  UpdatePorts();
  HelpContext = 41341;
}

void TWarrior56::MachEsJetzt() {
  // With this product id and seven bytes OutputReport returns exactly 8 bytes, the fixed length
  // written below.
  if (Waiting || !Started || !PortRunning || !IOWarriorBinding().Loaded() || ProductId != 0x1503) return;
  const TIOWarriorApi& api = IOWarrior();
  std::vector<std::uint8_t> bytes;
  for (int k = 0; k < 7; ++k) bytes.push_back(WriteByte(k));
  std::vector<std::uint8_t> report = OutputReport(ProductId, bytes);
  api.Write(Handle, 0, reinterpret_cast<char*>(report.data()), 8);
  // Byte 0 of the answer is not port data, so port k takes in[k + 1]. The cast to an unsigned byte
  // there keeps a value such as 0x80 from being sign-extended where char is signed.
  char in[8] = {};
  const std::uint32_t got = api.ReadNonBlocking(Handle, 0, in, 8);
  // Nothing new: the read ports keep what they showed.
  if (got > 0 && got <= 8)
    for (int k = 0; k < 7; ++k)
      ReadPorts[static_cast<std::size_t>(k)]->SetPinsFromWord(static_cast<std::uint8_t>(in[k + 1]));
  Wait(kWaitMs);
}

KEL_REGISTER_INTERFACE(TWarrior, "CodeMercs.bib");
KEL_REGISTER_INTERFACE(TWarrior56, "CodeMercs.bib");
