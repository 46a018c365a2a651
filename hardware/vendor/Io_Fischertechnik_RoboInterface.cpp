#include "hardware/vendor/Io_Fischertechnik_RoboInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Props.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

namespace {
std::string ExtPrefix(int module) { return module == 0 ? "" : "ROBO Ext." + std::to_string(module) + ": "; }
}  // namespace

// The numbering runs on across the modules, eight inputs each: module 2 gives first = 17 and the
// name "ROBO Ext.2: E17..E24", while module 0 gets no prefix.
TRoboInterfaceDINPort::TRoboInterfaceDINPort(int module, std::size_t offset) : Offset(offset) {
  const int first = 8 * module + 1;
  Name = ExtPrefix(module) + "E" + std::to_string(first) + "..E" + std::to_string(first + 7);
  for (int i = 0; i < 8; ++i) {
    const std::string n = "E" + std::to_string(first + i);
    AddPin(n, n, 0, 5.0L, false);
  }
  SetInputPort(true);
}

void TRoboInterfaceDINPort::MachEsJetzt() {
  if (Area) SetPinsFromWord(At(Offset));
}

// Outputs count eight per module but motors four, since a motor takes two outputs: module 1 gives
// first = 9 and motor = 5, so the name reads "ROBO Ext.1: O9..O16 (M5-M8)".
TRoboInterfaceDOUTPort::TRoboInterfaceDOUTPort(int module, std::size_t offset) : Offset(offset) {
  const int first = 8 * module + 1, motor = 4 * module + 1;
  Name = ExtPrefix(module) + "O" + std::to_string(first) + "..O" + std::to_string(first + 7) + " (M" +
         std::to_string(motor) + "-M" + std::to_string(motor + 3) + ")";
  for (int i = 0; i < 8; ++i) {
    const std::string n = "O" + std::to_string(first + i);
    AddPin(n, n, 0, 5.0L, false);
  }
  SetInputPort(false);
}

void TRoboInterfaceDOUTPort::MachEsJetzt() {
  if (Area) Area[Offset] = static_cast<std::uint8_t>(PinsToWord() & 0xFF);
}

TRoboInterfacePWMPort::TRoboInterfacePWMPort() {
  Name = "PWM";
  for (int i = 1; i <= 32; ++i) {
    const std::string n = "PW" + std::to_string(i);
    AddPin(n, n, 0, 100, false);
  }
  SetInputPort(false);
}

// Each pin owns one byte from Offset on, so the 32 pins fill 0x50 to 0x6F and the limit of 32
// keeps the writes inside the area. For example, 50 % gives 3.5 and is stored as level 4.
void TRoboInterfacePWMPort::MachEsJetzt() {
  if (!Area) return;
  const int n = std::min(PinCount(), 32);
  for (int i = 0; i < n; ++i) {
    const long double v = std::clamp<long double>(Pin(i).GetValue(), 0, 100);
    // 0..100 % to the levels 0..7, halves to even; a value that is not a number keeps the level.
    TakeDeviceInt(7 * v / 100, Area[Offset + static_cast<std::size_t>(i)], 0, 7);
  }
}

// The table's order is the memory layout: MachEsJetzt computes the offset from the pin's index and
// not from the description, so entries must not be moved. AXE1 at index 8, for instance, is read
// from 0x10 + 16 = 0x20.
TRoboInterfaceAINPort::TRoboInterfaceAINPort() {
  Name = "A1,A2, AY, AY, ...";
  static const struct {
    const char* name;
    const char* description;
    int max;
  } pins[] = {{"AX", "AX (0x10)", 1023},       {"AY", "AY (0x12)", 1023},       {"A1", "A1 (0x14)", 10},
              {"A2", "A2 (0x16)", 10},         {"AZ", "AZ (0x18)", 10},         {"AV", "AV (0x1A)", 10},
              {"D1", "D1 (0x1C)", 10},         {"D2", "D2 (0x1E)", 10},         {"AXE1", "AX (Ext1) (0x20)", 1023},
              {"AXE2", "AX (Ext2) (0x22)", 1023}, {"AXE3", "AX (Ext3) (0x24)", 1023}, {"DS1", "DS1 (0x26)", 1023},
              {"DS2", "DS2 (0x28)", 1023},     {"Res1", "Res1 (0x2A)", 1023},   {"Res2", "Res2 (0x2C)", 1023},
              {"Res3", "Res3 (0x2E)", 1023}};
  for (const auto& p : pins) {
    TPin& pin = AddPin(p.description, p.name, 0, p.max, true);
    pin.RawMin = 0;
    pin.RawMax = 1023;
  }
  SetInputPort(true);
}

// Words are stored low byte first. The 16th pin ends at 0x2F, right before the timer words.
void TRoboInterfaceAINPort::MachEsJetzt() {
  if (!Area) return;
  const int n = std::min(PinCount(), 16);
  for (int i = 0; i < n; ++i) Pin(i).SetRaw(WordAt(0x10 + 2 * static_cast<std::size_t>(i)));
}

TRoboInterfaceRFPort::TRoboInterfaceRFPort() {
  Name = "IR Control";
  for (const char* n : {"T0", "T1", "T2", "T3", "C"}) AddPin(n, n, 0, 5.0L, false);
  SetInputPort(true);
}

// The port has five pins, so the upper three bits of the byte are masked off.
void TRoboInterfaceRFPort::MachEsJetzt() {
  if (Area) SetPinsFromWord(At(0x0E) & 0x1F);
}

TRoboInterfaceTimerPort::TRoboInterfaceTimerPort() {
  Name = "Timer";
  static const char* const pins[][2] = {{"1ms", "Timer 1ms inc."},   {"10ms", "Timer 10ms inc."},
                                        {"100ms", "Timer 100ms inc."}, {"1s", "Timer 1s inc."},
                                        {"10s", "Timer 10s inc."},   {"1m", "Timer 1min inc."}};
  for (const auto& p : pins) AddPin(p[1], p[0], 0, 5.0L, false);
  SetInputPort(true);
}

// The six counters are consecutive words from 0x30 to 0x3B, and each count goes to its pin as the
// value, without the raw range the analog port uses.
void TRoboInterfaceTimerPort::MachEsJetzt() {
  if (!Area) return;
  const int n = std::min(PinCount(), 6);
  for (int i = 0; i < n; ++i) Pin(i).SetValue(WordAt(0x30 + 2 * static_cast<std::size_t>(i)));
}

// ---- interface ---------------------------------------------------------------------------------

TRoboInterface::TRoboInterface() {
  Name = "ROBO Interface";
  AddPort(std::make_unique<TRoboInterfaceDINPort1>());
  AddPort(std::make_unique<TRoboInterfaceDINPort2>());
  AddPort(std::make_unique<TRoboInterfaceDINPort3>());
  AddPort(std::make_unique<TRoboInterfaceDINPort4>());
  AddPort(std::make_unique<TRoboInterfaceDOUTPort1>());
  AddPort(std::make_unique<TRoboInterfaceDOUTPort2>());
  AddPort(std::make_unique<TRoboInterfaceDOUTPort3>());
  AddPort(std::make_unique<TRoboInterfaceDOUTPort4>());
  AddPort(std::make_unique<TRoboInterfaceAINPort>());
  AddPort(std::make_unique<TRoboInterfaceRFPort>());
  AddPort(std::make_unique<TRoboInterfacePWMPort1>());
  AddPort(std::make_unique<TRoboInterfaceTimerPort>());
  BuildPinList();
  OutputCount = 64;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41361;
}

bool TRoboInterface::DriverLoaded() {
  if (LoadFtLib()) return EnsureVendorLibrary(FtLibBinding().Check(), Name);
  ShowDriverMissing(Name);
  return false;
}

// The ports hold copies of the pointer, so this has to run after Area is set or cleared; otherwise
// they would go on using the previous address.
void TRoboInterface::UpdatePorts() {
  TIOInterface::UpdatePorts();
  for (auto& p : Ports)
    if (auto* rp = dynamic_cast<TRoboInterfacePort*>(p.get())) rp->Area = Area;
}

void TRoboInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  const bool loaded = DriverLoaded();
  const TFtLibApi& api = FtLib();
  if (loaded) {
    api.InitFtLib();
    api.InitFtUsbDeviceList();
  }
  if (DeviceList.empty()) {
    DeviceList.push_back(Translate("Kein"));
    if (loaded && api.GetAnzFtUsbDevice) {
      // The library's count, bounded: every device is a line of the list.
      const std::uint32_t n = std::min<std::uint32_t>(api.GetAnzFtUsbDevice(), 255);
      for (std::uint32_t k = 1; k <= n; ++k) {
        const char* name = api.GetFtLongNameStrg(api.GetFtUsbDeviceHandle(static_cast<std::int32_t>(k - 1)));
        DeviceList.push_back("Interface #" + std::to_string(k) + "-" +
                             (name ? std::string(name, strnlen(name, 255)) : std::string()));
      }
    }
  }
  // A stored address may lie beyond the devices found now: with two devices the list has three
  // lines, so 3 falls back to 0.
  if (PendingAddress >= static_cast<std::int32_t>(DeviceList.size()) || PendingAddress < 0) PendingAddress = 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 250, DeviceList);
}

int TRoboInterface::ShowKonfigDialog() {
  if (!FtLibBinding().Loaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TRoboInterface::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(PendingAddress, 0));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

void TRoboInterface::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  static const int counts[] = {8, 8, 8, 8, 8, 8, 8, 8, 16, 5, 32, 6};
  RequirePortCount(*this, std::size(counts));
  for (std::size_t i = 0; i < Ports.size(); ++i) RequirePinCount(*this, i, counts[i]);
  UpdatePorts();
}

// Opened and Area are reset first, so each early return leaves MachEsJetzt idle. Base address 1
// opens library index 0, and an open result of 0 means success. The base class starts only once
// the area's address is known, and UpdatePorts then passes it to the ports.
void TRoboInterface::SimStart() {
  Opened = false;
  Area = nullptr;
  if (!DriverLoaded()) return;
  const TFtLibApi& api = FtLib();
  api.InitFtLib();
  api.InitFtUsbDeviceList();
  Handle = api.GetFtUsbDeviceHandle(static_cast<std::int32_t>(BaseAddress) - 1);
  Opened = api.OpenFtUsbDevice(Handle) == 0;
  if (!Opened) return;
  if (api.SetFtDistanceSensorMode) api.SetFtDistanceSensorMode(Handle, 1, 20, 20, 500, 500, 2, 2);
  api.StartFtTransferArea(Handle, 0);
  Area = api.GetFtTransferAreaAddress(Handle);
  TIOInterface::SimStart();
  UpdatePorts();
}

// The transfer is stopped before the handle it runs on is closed, and only if this instance opened
// the device. Clearing Area and updating the ports keeps them from touching the area after the
// close.
void TRoboInterface::SimStop() {
  TIOInterface::SimStop();
  if (FtLibBinding().Loaded() && Opened) {
    FtLib().StopFtTransferArea(Handle);
    FtLib().CloseFtDevice(Handle);
  }
  Opened = false;
  Area = nullptr;
  UpdatePorts();
}

void TRoboInterface::MachEsJetzt() {
  // Without a transfer area there is nothing to read or write.
  if (Opened && Area) TIOInterface::MachEsJetzt();
}

void TRoboInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

// A missing entry reads as "0000", which selects no device.
void TRoboInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TRoboInterface, "fischertechnik.bib");
