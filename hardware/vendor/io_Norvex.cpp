/*
 * Drives three USB devices from the values of their pins. Two of them share a base that checks the
 * library for the functions the device needs, opens the device at the run start and closes it at
 * the stop; the third does the same through a library of its own. The Opened flag links these
 * phases: a step does nothing until the start has set it. Relays and line outputs are written only
 * when their pattern changed, while the QB704A calls one selected library function on each falling
 * clock edge and puts the result on its pins.
 */
#include "hardware/vendor/io_Norvex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

namespace {

// A pin's value as a 32-bit argument: to the nearest integer (halves to even), bounded; not a
// number keeps the argument it gave last.
std::int32_t ToInt(const TPin& p) {
  // std::clamp lets a NaN through, as its comparisons are false, so DeviceInt still sees it.
  // Larger values stop at the bounds: 3e9 gives 2147483647.
  return static_cast<std::int32_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX));
}

// The row edits PendingAddress, not BaseAddress; the number counts only once setKonfigData takes
// it over. Without an open dialog nothing happens.
void AddDeviceRow(TIOInterface& itf, int maximum) {
  if (!itf.KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  itf.KonfigDlg->Rows().AddSpinProp(Translate("Ger\xE4t"), itf.PendingAddress, 60, maximum, 0);
}

}  // namespace

// ---- the QB704 devices ------------------------------------------------------------------------

std::vector<const char*> TQB704Interface::Entries() const { return {"QB704OpenDevice", "QB704CloseDevice"}; }

// Entries is virtual, so the check covers just the functions the actual device calls.
TVendorCheck TQB704Interface::Check() const { return CheckQB704(Entries()); }

bool TQB704Interface::EnsureLibrary() { return EnsureVendorLibrary(Check(), DeviceName()); }

// The result of the library check is ignored here, so the settings can be edited without the
// library too.
void TQB704Interface::getKonfigData() {
  TIOInterface::getKonfigData();
  EnsureLibrary();
  AddDeviceRow(*this, MaxDevice());
}

int TQB704Interface::ShowKonfigDialog() {
  EnsureLibrary();
  return TIOInterface::ShowKonfigDialog();
}

void TQB704Interface::setKonfigData() {
  // Clamped before the cast to 16 bits, as -1 would otherwise turn into device 65535.
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, MaxDevice()));
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

// Opened is cleared first, so a run without the library leaves every step idle. The device is
// opened before the base start and AfterOpen, which may then already use it.
void TQB704Interface::SimStart() {
  Opened = false;
  if (!EnsureLibrary()) return;
  QB704().OpenDevice(Device());
  Opened = true;
  TIOInterface::SimStart();
  AfterOpen();
}

void TQB704Interface::SimStop() {
  TIOInterface::SimStop();
  // The flag keeps a stop after a failed start, or a second stop, from closing a device that was
  // not opened.
  if (Opened && QB704().CloseDevice) QB704().CloseDevice(Device());
  Opened = false;
}

// ---- VRX relay board ----------------------------------------------------------------------------

TNORVEX_VRX_Port::TNORVEX_VRX_Port() {
  Name = "REL";
  for (int i = 1; i <= 8; ++i) AddPin("REL" + std::to_string(i), "REL" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

TNORVEX_VRX::TNORVEX_VRX() {
  Name = "USB VRX";
  FreePorts();
  AddPort(std::make_unique<TNORVEX_VRX_Port>());
  BuildPinList();
  HelpContext = 41310;
}

std::vector<const char*> TNORVEX_VRX::Entries() const {
  // SetOutput is listed because Out calls it without testing the pointer.
  return {"QB704OpenDevice", "QB704CloseDevice", "QB704SetOutput"};
}

void TNORVEX_VRX::Out(std::int32_t value) { QB704().SetOutput(Device(), 0x3F, 0x3F, value); }

// Shifts the eight relay bits out serially: 0x20 carries the bit, a pulse of 0x08 moves it on, and
// a single pulse of 0x01 ends the transfer. For 0x81 the first and last rounds send 0x20, 0x28,
// 0x20 and the six between them 0, 0x08, 0.
void TNORVEX_VRX::WriteRelays(std::uint8_t pattern) {
  Out(0);
  Out(0);
  // REL8 first: the last bit shifted in lands in the register's first stage.
  for (int bit = 7; bit >= 0; --bit) {
    const std::int32_t data = (pattern >> bit) & 1 ? 0x20 : 0;
    // The data bit is set before the pulse and held until after it, so it does not change while
    // 0x08 is high.
    Out(data);
    Out(data | 0x08);
    Wait(5);
    Out(data);
  }
  Out(0);
  Out(0x01);
  Wait(5);
  Out(0);
}

void TNORVEX_VRX::MachEsJetzt() {
  if (!Opened || !PortRunning) return;
  const auto pattern = static_cast<std::uint8_t>(Port(0).PinsToWord() & 0xFF);
  // A write takes nine Wait(5) calls, so an unchanged pattern is skipped.
  if (pattern == LastRelays) return;
  WriteRelays(pattern);
  LastRelays = pattern;
}

// ---- USB-LINE9 ----------------------------------------------------------------------------------

namespace {
// Entry i is the bit for OUTi. The entries are single bits, all different and not in ascending
// order, so their position matters.
const std::int32_t kLine9Bits[9] = {0x00400, 0x02000, 0x00200, 0x00800, 0x04000, 0x00100, 0x10000, 0x08000, 0x20000};
}

// Mask 0x005 (OUT0 and OUT2) gives 0x00400 | 0x00200 = 0x00600; mask bits above the ninth are
// ignored.
std::int32_t UsbLine9Value(std::uint16_t mask) {
  std::int32_t v = 0;
  for (int i = 0; i < 9; ++i)
    if (mask & (1u << i)) v |= kLine9Bits[i];
  return v;
}

TUSBLINE9Port::TUSBLINE9Port() {
  Name = "DIGITAL OUT";
  static const char* const pinNo[9] = {"10", "11", "12", "13", "14", "15", "16", "17", "1"};
  for (int i = 0; i < 9; ++i)
    AddPin("OUT " + std::to_string(i) + "  - Pin " + pinNo[i], "OUT" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

void TUSBLINE9Port::MachEsJetzt() {
  if (!Owner || !Owner->Opened || !PortRunning) return;
  const std::uint16_t mask = PinsToWord() & 0x1FF;
  if (mask != LastOut) {
    LastOut = mask;
    ULine9().SetOutput(BaseAddress, -1, -1, UsbLine9Value(mask));
  }
  // Waits in every step of an open device, even when nothing was sent.
  Wait(1);
}

TUSBLINE9::TUSBLINE9() {
  Name = "USB-LINE9";
  ListedLast = true;
  FreePorts();
  // The port needs its owner to see whether the device is open; the pointer does not own it.
  AddPort(std::make_unique<TUSBLINE9Port>()).Owner = this;
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41311;
}

bool TUSBLINE9::EnsureLibrary() { return EnsureVendorLibrary(CheckULine9(), Name); }

void TUSBLINE9::SimStart() {
  Opened = false;
  if (!EnsureLibrary()) return;
  auto& port = static_cast<TUSBLINE9Port&>(Port(0));
  // Inverted, so that the first cycle of every run writes all nine outputs.
  port.LastOut = static_cast<std::uint16_t>(~port.LastOut);
  ULine9().OpenDevice(Device());
  Opened = true;
  TIOInterface::SimStart();
}

void TUSBLINE9::SimStop() {
  TIOInterface::SimStop();
  if (Opened && ULine9().CloseDevice) ULine9().CloseDevice(Device());
  Opened = false;
}

void TUSBLINE9::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TUSBLINE9::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A section without the key gives device 0; UpdatePorts then follows, since the port sends with
  // its own BaseAddress.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

// ---- QB704A -------------------------------------------------------------------------------------

const std::vector<std::string>& QB704AFunctionNames() {
  // The position is the function number, which is also stored in the record. This list, the entry
  // table and the switch in Perform must keep the same order, and new names belong at the end.
  static const std::vector<std::string> names = {
      "MemWriteAddr0", "MemWriteAddr1", "MemReadAddr0", "MemReadAddr1", "EPPWriteData", "EPPWriteAddr",
      "EPPReadData",   "EPPReadAddr",   "EPPSetAddr",   "GetStatus",    "GetInput",     "SetOutput",
      "Set_D5_D0",     "StreamI2C",     "ReadI2C",      "WriteI2C",     "ReadEEPROM",   "WriteEEPROM",
      "SetStream",     "BitStreamSPI",  "StreamSPI4",   "StreamSPI3"};
  return names;
}

const char* QB704AEntry(int function) {
  static const char* const entries[] = {
      "QB704MemWriteAddr0", "QB704MemWriteAddr1", "QB704MemReadAddr0", "QB704MemReadAddr1", "QB704EppWriteData",
      "QB704EppWriteAddr",  "QB704EppReadData",   "QB704EppReadAddr",  "QB704EppSetAddr",   "QB704GetStatus",
      "QB704GetInput",      "QB704SetOutput",     "QB704Set_D5_D0",    "QB704StreamI2C",    "QB704ReadI2C",
      "QB704WriteI2C",      "QB704ReadEEPROM",    "QB704WriteEEPROM",  "QB704SetStream",    "QB704BitStreamSPI",
      "QB704StreamSPI4",    "QB704StreamSPI3"};
  return function >= 0 && function < TQB704A::kFunctionCount ? entries[function] : entries[0];
}

// A negative textLength means that no text limits the count. ClampCount(10, 4) gives 4, and a
// count of -3 gives 0.
std::int32_t ClampCount(std::int64_t n, std::int64_t textLength) {
  n = std::clamp<std::int64_t>(n, 0, TQB704A::kBufferSize);
  if (textLength >= 0) n = std::min(n, textLength);
  return static_cast<std::int32_t>(n);
}

TQB704APort::TQB704APort() {
  Name = Translate("Parameter");
  // Perform addresses these pins by index: 0 to 2 numbers, 4 text, 5 clock, 6 to 9 result bytes,
  // 10 result text, 11 error. The first six are outputs of the circuit.
  const char* const names[12][2] = {{"wa", "wa"}, {"wb", "wb"},   {"wc", "wc"}, {"wd", "wd"}, {"$w", "$w1"}, {"|CLK", "Clock"},
                                    {"ra", "ra"}, {"rb", "rb"},   {"rc", "rc"}, {"rd", "rd"}, {"$r", "$r1"}, {"ERR", "Error"}};
  for (int i = 0; i < 12; ++i) AddPin(names[i][1], names[i][0], 0, 5.0L, false).Direction = i < 6 ? 1 : 0;
}

TQB704A::TQB704A() {
  Name = "QB704A";
  FreePorts();
  AddPort(std::make_unique<TQB704APort>());
  BuildPinList();
  HelpContext = 41312;
}

std::vector<const char*> TQB704A::Entries() const {
  // Only the selected function is required, so a library without the others still serves.
  return {"QB704OpenDevice", "QB704CloseDevice", QB704AEntry(Function)};
}

void TQB704A::getKonfigData() {
  TQB704Interface::getKonfigData();
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp(Translate("Funktion"), Function, 250, QB704AFunctionNames());
}

void TQB704A::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(Function);
}

void TQB704A::readFromStream(TReader& r) {
  // Must read in the order writeToStream wrote: the base record, then the function number.
  TIOInterface::readFromStream(r);
  TRecordField field("Function");
  const std::int32_t f = field.Checked(r.Integer(), 0, kFunctionCount - 1);
  Function = f;
}

void TQB704A::MachEsJetzt() {
  if (!Opened || !PortRunning) return;
  TPin& clk = Port(0).Pin(5);
  const bool level = clk.GetDigital();
  // A rising edge is only remembered; the call runs when the level goes from high to low, once per
  // pulse.
  if (level == clk.LastState) return;
  clk.LastState = level;
  if (!level) Perform();
}

void TQB704A::Perform() {
  TIOPort& p = Port(0);
  const TQB704Api& api = QB704();
  const std::uint32_t dev = Device();
  const std::int32_t a = ToInt(p.Pin(0)), b = ToInt(p.Pin(1)), c = ToInt(p.Pin(2));
  const std::string& text = p.Pin(4).Text;
  const auto textLen = static_cast<std::int64_t>(std::min<std::size_t>(text.size(), kBufferSize));
  // The text argument, zero-terminated, in a buffer of its own that no count reaches past.
  std::vector<char> w(kBufferSize + 1, 0);
  std::memcpy(w.data(), text.data(), static_cast<std::size_t>(textLen));
  std::vector<std::uint8_t> buf(kBufferSize, 0);
  bool ok = false;
  std::int32_t n = 0;
  bool textResult = false;
  auto write = [&](QB704WriteFn fn) {
    // The count never exceeds the text: a = 10 with "abc" sends 3 bytes.
    n = ClampCount(a, textLen);
    ok = fn && fn(dev, w.data(), &n);
  };
  auto read = [&](QB704ReadFn fn) {
    n = ClampCount(a);
    ok = fn && fn(dev, buf.data(), &n);
    // The library gets a pointer to n and may change it, so it is bounded again before it sizes
    // the result text.
    n = ClampCount(n);
    textResult = true;
  };
  auto read32 = [&](QB704Read32Fn fn) {
    std::uint32_t v = 0;
    ok = fn && fn(dev, &v);
    // Lowest byte first: 0x12345678 puts 0x78, 0x56, 0x34 and 0x12 on pins 6 to 9, while the text
    // reads "12345678".
    for (int i = 0; i < 4; ++i) p.Pin(6 + i).SetValue(static_cast<Value>((v >> (8 * i)) & 0xFF));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", v);
    p.Pin(10).Text = hex;
  };
  switch (Function) {
    case 0: write(api.MemWriteAddr0); break;
    case 1: write(api.MemWriteAddr1); break;
    case 2: read(api.MemReadAddr0); break;
    case 3: read(api.MemReadAddr1); break;
    case 4: write(api.EppWriteData); break;
    case 5: write(api.EppWriteAddr); break;
    case 6: read(api.EppReadData); break;
    case 7: read(api.EppReadAddr); break;
    case 8: ok = api.EppSetAddr && api.EppSetAddr(dev, a); break;
    case 9: read32(api.GetStatus); break;
    case 10: read32(api.GetInput); break;
    case 11: ok = api.SetOutput && api.SetOutput(dev, a, b, c); break;
    case 12: ok = api.Set_D5_D0 && api.Set_D5_D0(dev, a, b); break;
    case 13:
      n = ClampCount(b);
      ok = api.StreamI2C &&
           api.StreamI2C(dev, ClampCount(a, textLen), reinterpret_cast<const std::uint8_t*>(w.data()), n, buf.data());
      textResult = true;
      break;
    case 14:
      ok = api.ReadI2C && api.ReadI2C(dev, static_cast<std::uint8_t>(a), b, buf.data());
      n = 1;
      textResult = true;
      p.Pin(6).SetValue(buf[0]);
      break;
    case 15: ok = api.WriteI2C && api.WriteI2C(dev, static_cast<std::uint8_t>(a), b, c); break;
    case 16:
      n = ClampCount(c);
      ok = api.ReadEEPROM && api.ReadEEPROM(dev, static_cast<std::uint8_t>(a), b, n, buf.data());
      textResult = true;
      break;
    case 17:
      ok = api.WriteEEPROM && api.WriteEEPROM(dev, static_cast<std::uint8_t>(a), b, ClampCount(c, textLen), w.data());
      break;
    case 18: ok = api.SetStream && api.SetStream(dev, a); break;
    case 19:
      n = ClampCount(a);
      // One buffer serves both directions. With a = 5 and text "ab", two characters and three
      // zeros go out, and the bytes in the buffer afterwards become the result.
      std::memcpy(buf.data(), w.data(), static_cast<std::size_t>(std::min<std::int64_t>(n, textLen)));
      ok = api.BitStreamSPI && api.BitStreamSPI(dev, n, buf.data());
      textResult = true;
      break;
    case 20:
    case 21: {
      const QB704StreamSPIFn fn = Function == 20 ? api.StreamSPI4 : api.StreamSPI3;
      n = ClampCount(b);
      ok = fn && fn(dev, a, n, buf.data());
      textResult = true;
      break;
    }
    default: break;
  }
  // Assigned by length, so zero bytes inside the result are kept.
  if (textResult) p.Pin(10).Text.assign(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
  p.Pin(11).SetDigital(!ok);
}

// The common base is not registered, only the three devices that can be used.
KEL_REGISTER_INTERFACE(TNORVEX_VRX, "Norvex.bib");
KEL_REGISTER_INTERFACE(TUSBLINE9, "Norvex.bib");
KEL_REGISTER_INTERFACE(TQB704A, "Norvex.bib");
