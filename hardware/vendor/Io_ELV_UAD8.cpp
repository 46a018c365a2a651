#include "hardware/vendor/Io_ELV_UAD8.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

using namespace elvusb;

TUAD8AINPort::TUAD8AINPort() {
  Name = "ELV-UAD 8";
  for (int i = 0; i < 8; ++i) AddPin("AD " + std::to_string(i), "AD" + std::to_string(i), 0, 2.5L, false);
  SetInputPort(true);
}

TUDA7AOutPort::TUDA7AOutPort() {
  Name = "ELV-UDA 7";
  for (int i = 0; i < 8; ++i) AddPin("DA " + std::to_string(i), "DA" + std::to_string(i), 0, 2.55L, false);
  SetInputPort(false);
}

// ---- shared ----------------------------------------------------------------------------------------

bool TElvUsbConverter::DriverLoaded() {
  if (LoadUAD8FTD2XX()) return EnsureVendorLibrary(Uad8Binding().Check(), Name);
  ShowDriverMissing(Name);
  return false;
}

void TElvUsbConverter::OpenDevice() {
  Opened = false;
  Handle = nullptr;
  if (BaseAddress == 0) return;
  Handle = OpenNth(description_, BaseAddress);
  Opened = Handle != nullptr;
}

void TElvUsbConverter::getKonfigData() {
  TIOInterface::getKonfigData();
  const bool loaded = DriverLoaded();
  if (DeviceList.empty()) {
    DeviceList.push_back(Translate("Kein"));
    // k: the device's place in the whole FTDI list.
    if (loaded)
      for (std::uint32_t index : Matching(description_)) DeviceList.push_back(listItem_ + std::to_string(index + 1));
  }
  if (PendingAddress < 0 || PendingAddress >= static_cast<std::int32_t>(DeviceList.size())) PendingAddress = 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, DeviceList);
}

void TElvUsbConverter::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(PendingAddress, 0));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TElvUsbConverter::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  RequirePinCount(*this, 0, 8);
  UpdatePorts();
}

void TElvUsbConverter::SimStop() {
  TIOInterface::SimStop();
  if (DriverLoaded() && Opened) Uad8().Close(Handle);
  Opened = false;
}

void TElvUsbConverter::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TElvUsbConverter::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

// ---- UAD 8 ------------------------------------------------------------------------------------------

TUAD8::TUAD8() {
  Name = "ELV-UAD 8";
  description_ = "ELV USB-AD-Wandler";
  listItem_ = "ELV-UAD 8 #";
  Analog = &AddPort(std::make_unique<TUAD8AINPort>());
  BuildPinList();
  OutputCount = 0;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41362;
}

void TUAD8::SimStart() {
  if (!DriverLoaded()) return;
  OpenDevice();
  Waiting = false;
  Answer.clear();
  Channel = 1;
  TIOInterface::SimStart();
  UpdatePorts();
  if (!Opened) return;
  const TUad8Api& a = Uad8();
  a.SetBaudRate(Handle, 38400);
  a.SetDataCharacteristics(Handle, 8, 0, 2);
  std::uint8_t start[] = {kStx, 'k', '/', kEtx};
  std::uint32_t done = 0;
  a.Write(Handle, start, sizeof start, &done);
}

void TUAD8::MachEsJetzt() {
  if (!Opened || !PortRunning || !Uad8Binding().Loaded()) return;
  const TUad8Api& a = Uad8();
  std::uint32_t done = 0;
  if (!Waiting) {
    std::uint8_t request[] = {kStx, static_cast<std::uint8_t>('0' + Channel), kEtx};
    a.Write(Handle, request, sizeof request, &done);
    Waiting = true;
    return;
  }
  std::uint32_t n = 0;
  a.GetQueueStatus(Handle, &n);
  n = std::min(n, kMaxRead);
  std::uint8_t buf[kMaxRead] = {};
  std::uint32_t got = 0;
  if (n > 0) a.Read(Handle, buf, n, &got);
  got = std::min(got, n);  // the library's count, bounded by what was asked
  if (got == 0) return;
  Waiting = false;
  for (std::uint32_t i = 0; i < got; ++i)
    if (buf[i] != 0) Answer += static_cast<char>(buf[i]);
  if (Answer.size() < 6) return;
  if (Answer[0] == static_cast<char>(kStx) && Answer.find(static_cast<char>(kEtx)) == 5) {
    const std::string digits = Answer.substr(1, 4);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      Analog->Pin(Channel - 1).SetValue(std::stoi(digits) / 1000.0L);
  }
  Answer.clear();
  Channel = static_cast<std::uint8_t>(Channel % 8 + 1);
}

// ---- UDA 7 ------------------------------------------------------------------------------------------

TUDA7::TUDA7() {
  Name = "ELV-UDA 7";
  description_ = "ELV USB-DA-Wandler";
  listItem_ = "ELV-UDA 7 #";
  Analog = &AddPort(std::make_unique<TUDA7AOutPort>());
  BuildPinList();
  OutputCount = 8;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41363;
}

std::vector<std::uint8_t> TUDA7::Frame(int channel, long double value) {
  const long double v = std::clamp<long double>(value, 0, 2.55L);
  const auto b = static_cast<std::uint8_t>(std::clamp<long double>(std::nearbyintl(v * 100), 0, 255));
  std::vector<std::uint8_t> f{kStx, static_cast<std::uint8_t>('0' + channel)};
  if (b == 0x02 || b == 0x03 || b == 0x05) {
    f.push_back(0x05);
    f.push_back(static_cast<std::uint8_t>(b + 0x10));
  } else {
    f.push_back(b);
  }
  f.push_back(kEtx);
  return f;
}

void TUDA7::SimStart() {
  if (!DriverLoaded()) return;
  OpenDevice();
  Channel = 1;
  TIOInterface::SimStart();
  UpdatePorts();
  if (Opened) {
    Uad8().SetBaudRate(Handle, 19200);
    Uad8().SetDataCharacteristics(Handle, 8, 0, 2);
  }
  // Every channel differs from its last value: each is sent once in the first 8 steps.
  for (int i = 0; i < Analog->PinCount(); ++i) Analog->Pin(i).LastValue = Analog->Pin(i).GetValue() - 1;
}

void TUDA7::MachEsJetzt() {
  if (!Opened || !PortRunning || !Uad8Binding().Loaded()) return;
  Channel = static_cast<std::uint8_t>(Channel % 8 + 1);
  TPin& pin = Analog->Pin(Channel - 1);
  const long double v = pin.GetValue();
  if (v == pin.LastValue) return;
  pin.LastValue = v;
  // The hundredths the frame carries; a value that is not a number keeps those sent last.
  std::vector<std::uint8_t> f =
      Frame(Channel, static_cast<long double>(pin.DeviceInt(std::clamp<long double>(v, 0, 2.55L) * 100, 0, 255)) / 100);
  std::uint32_t done = 0;
  Uad8().Write(Handle, f.data(), static_cast<std::uint32_t>(f.size()), &done);
}

KEL_REGISTER_INTERFACE(TUAD8, "elv.bib");
KEL_REGISTER_INTERFACE(TUDA7, "elv.bib");
