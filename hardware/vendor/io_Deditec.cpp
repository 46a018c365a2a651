/*
 * Drives the DELIB modules from two sides: an interface object holds the settings, dialog rows,
 * stored record and module handle, and the one port it creates does the data exchange. SimStart
 * opens the module, copies the handle into the port and lets AfterStart prepare the channel, so
 * that a handle of 0 keeps a port idle. During a run MachEsJetzt picks the next interface from the
 * list returned by Running and calls its port's Transfer. The output ports remember what they sent
 * last and write again on a difference, and AfterStart spoils that memory so a new run begins with
 * a write. The function number indexes several parallel tables (pin counts, function names,
 * library entries), which must keep the same order.
 */
#include "hardware/vendor/io_Deditec.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace {
// Indexed by the function number, in the order of functions_ in TDEDITEC_ReadDI and of fns in the
// port's Transfer. Entry 4 is the readback of 32 outputs, so 32 stands twice.
const int kDinPins[] = {1, 8, 16, 32, 32};
const int kDoutPins[] = {1, 8, 16, 32};
}  // namespace

// ---- ports -----------------------------------------------------------------------------------

TDEDITEC_DINPort::TDEDITEC_DINPort() {
  Name = "DIN";
  SetFunction(1);
}

void TDEDITEC_DINPort::SetFunction(std::int32_t f) {
  Function = std::clamp(f, 0, 4);
  // Pins of a record that already has the function's count stay as they were stored.
  if (PinCount() != kDinPins[Function]) {
    // A new count replaces all pins instead of adding or cutting some: going from function 1 to 2
    // frees 8 pins and creates IN1 to IN16.
    FreePins();
    for (int n = 1; n <= kDinPins[Function]; ++n) AddPin("DIN" + std::to_string(n), "IN" + std::to_string(n), 0, 5, false);
  }
  SetInputPort(true);
}

void TDEDITEC_DINPort::Transfer() {
  if (Handle == 0) return;
  const TDelibApi& api = Delib();
  const DapiGetFn fns[] = {api.DIGet1, api.DIGet8, api.DIGet16, api.DIGet32, api.DOReadback32};
  const DapiGetFn fn = fns[std::clamp(Function, 0, 4)];
  // An entry the library does not offer is null; the pins then keep their last levels and no wait
  // is started.
  if (!fn) return;
  const std::uint32_t bits = fn(Handle, static_cast<std::uint32_t>(Channel));
  // Bit 0 belongs to the first pin: a result of 5 (binary 101) sets IN1 and IN3 high and the
  // others low. The limit of 32 keeps the shift within the width of bits.
  for (int i = 0; i < PinCount() && i < 32; ++i) Pin(i).SetDigital(((bits >> i) & 1u) != 0);
  Wait(kWaitMs);
}

TDEDITEC_DOUTPort::TDEDITEC_DOUTPort() {
  Name = "DOUT";
  SetFunction(1);
}

void TDEDITEC_DOUTPort::SetFunction(std::int32_t f) {
  Function = std::clamp(f, 0, 3);
  // Pins of a record that already has the function's count stay as they were stored.
  if (PinCount() != kDoutPins[Function]) {
    FreePins();
    for (int n = 1; n <= kDoutPins[Function]; ++n) AddPin("DOUT" + std::to_string(n), "DO" + std::to_string(n), 0, 5, false);
  }
  SetInputPort(false);
}

void TDEDITEC_DOUTPort::Transfer() {
  if (Handle == 0) return;
  std::uint64_t bits = 0;
  // Packs the pins with the first one in bit 0; a pin counts as high only above 2.5, so exactly
  // 2.5 is low. DO1 and DO3 at 5 give 1 + 4 = 5.
  for (int i = 0; i < PinCount() && i < 64; ++i)
    if (Pin(i).GetValue() > 2.5L) bits |= std::uint64_t{1} << i;
  // An unchanged pattern causes no library call, but the wait below still follows, so the rotation
  // keeps its pace.
  if (bits != LastBits) {
    LastBits = bits;
    const TDelibApi& api = Delib();
    const DapiSetFn fns[] = {api.DOSet1, api.DOSet8, api.DOSet16, api.DOSet32};
    if (const DapiSetFn fn = fns[std::clamp(Function, 0, 3)])
      fn(Handle, static_cast<std::uint32_t>(Channel), static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
  }
  Wait(kWaitMs);
}

TDEDITEC_ADPort::TDEDITEC_ADPort() {
  Name = "AD";
  AddPin("AD", "AD", 0, 5, false);
  SetInputPort(true);
}

void TDEDITEC_ADPort::Transfer() {
  if (Handle == 0 || PinCount() == 0) return;
  const TDelibApi& api = Delib();
  const auto ch = static_cast<std::uint32_t>(Channel);
  // Function 0 puts the raw number on the pin unscaled; 1 and 2 fetch a float that is already in
  // volts or milliamperes. For function 0, f stays null and the block below is skipped.
  if (Function == 0 && api.ADGet) Pin(0).SetValue(api.ADGet(Handle, ch));
  const DapiGetFloatFn f = Function == 1 ? api.ADGetVolt : Function == 2 ? api.ADGetmA : nullptr;
  if (f) {
    const float v = f(Handle, ch);
    // NaN or infinity from the library becomes 0, so that neither spreads into the circuit.
    Pin(0).SetValue(std::isfinite(v) ? static_cast<Value>(v) : 0);
  }
  Wait(kWaitMs);
}

TDEDITEC_DAPort::TDEDITEC_DAPort() {
  Name = "DA";
  AddPin("DA", "DA", 0, 5, false);
  SetInputPort(false);
}

void TDEDITEC_DAPort::Transfer() {
  if (Handle == 0 || PinCount() == 0) return;
  const TDelibApi& api = Delib();
  TPin& p = Pin(0);
  const auto ch = static_cast<std::uint32_t>(Channel);
  const double value = static_cast<double>(p.GetValue());
  // Functions 0 and 3 send an integer, as a value or as a mode, and share LastInt; 1 and 2 send a
  // float limited to the range and use the pin's LastValue.
  if (Function == 0 || Function == 3) {
    // Halves to even, within the 32 bits the library takes.
    const auto v = static_cast<std::int32_t>(p.DeviceInt(std::clamp(value, -2147483648.0, 2147483647.0), INT32_MIN, INT32_MAX));
    if (v != LastInt) {
      if (const DapiSetFn fn = Function == 0 ? api.DASet : api.DASetMode) fn(Handle, ch, static_cast<std::uint32_t>(v));
      LastInt = v;
    }
  } else {
    double lo = 0, hi = 0;
    TDEDITECInterface::RangeClamp(Range, lo, hi);
    // The finite test must come first, because std::clamp hands NaN through. A non-finite value
    // counts as 0 and is then moved into the range: with 4-20mA it goes out as 4.
    const double c = std::isfinite(value) ? std::clamp(value, -1e13, 1e13) : 0.0;
    const float f = static_cast<float>(std::clamp(c, lo, hi));
    // Volts compare what is sent; milliamperes compare the pin's own value with it, so a value
    // outside the range goes out in every step.
    const Value compared = Function == 1 ? static_cast<Value>(f) : p.GetValue();
    // With 4-20mA and the pin at 25, f and LastValue are 20 and 25 differs from 20 each time. In
    // volts with 0V...5V and the pin at 7, 5 is compared with 5 and nothing is sent again.
    if (compared != p.LastValue) {
      if (const DapiSetFloatFn fn = Function == 1 ? api.DASetVolt : api.DASetmA) fn(Handle, ch, f);
      p.LastValue = f;
    }
  }
  Wait(kWaitMs);
}

TDEDITEC_TimeoutPort::TDEDITEC_TimeoutPort() {
  Name = "Timeout";
  AddPin("Timeout enable", "EN", 0, 5, false);
  SetInputPort(false);
}

void TDEDITEC_TimeoutPort::Transfer() {
  if (Handle == 0 || PinCount() == 0) return;
  TPin& en = Pin(0);
  const std::uint32_t now = TickCount();
  // The tick counter has wrapped to a smaller value; the interval starts anew from here instead of
  // being computed across the wrap.
  if (now < LastRefresh) LastRefresh = now;
  const bool level = en.GetDigital();
  // Sends on a change of EN, or once more than half the timeout has passed: with Seconds = 10 that
  // is 10 * 1000 / 2 = 5000 ms. The renewal repeats the command for the present level, 2 for high
  // and 3 for low.
  if (level != en.LastState || now - LastRefresh > static_cast<std::uint32_t>(std::max(Seconds, 0)) * 1000u / 2u) {
    en.LastState = level;
    if (const DapiSpecialFn fn = Delib().SpecialCommand) fn(Handle, 2, level ? 2 : 3, 0, 0);
    LastRefresh = now;
  }
  Wait(kWaitMs);
}

// ---- interface -------------------------------------------------------------------------------

std::vector<TDEDITECInterface*>& TDEDITECInterface::Running() {
  // Holds plain pointers and owns nothing: SimStart enters an interface, SimStop empties the list
  // and the destructor takes out its own entry.
  static std::vector<TDEDITECInterface*> list;
  return list;
}

TDEDITECInterface::TDEDITECInterface() {
  Name = "DELIB";
  HelpContext = 36011;
  FreePorts();
}

TDEDITECInterface::~TDEDITECInterface() {
  // A component deleted while a run holds it must leave the rotation.
  auto& list = Running();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<std::string>& TDEDITECInterface::Modules() {
  static std::vector<std::string> v;
  // Filled again on every call so that the translated first entry follows the current language.
  // The position in the list is the module type, which is why the reserved types keep their rows.
  v = {"0 = " + Translate("Kein"), "1 = USB-Controller8/USB-TTL-IN8-OUT8", "2 = Reserved", "3 = Reserved",
       "4 = Reserved", "5 = RO-SER", "6 = Reserved", "7 = RO-USB", "8 = RO-ETH", "9 = USB-MINI-STICK",
       "10 = Reseved", "11 = RO-CAN"};
  return v;
}

const std::vector<std::string>& TDEDITECInterface::Ranges() {
  static const std::vector<std::string> v = {"0V...10V", "0V...5V", "0V...2,5V", "-10V...+10V", "-5V...+5V", "-2,5V...+2,5V",
                                             "0-20mA", "4-20mA", "0-24mA", "0-25mA", "0-50mA"};
  return v;
}

namespace {
struct TRangeRow {
  std::uint32_t Code;
  double Lo, Hi;
};
// Rows stand in the order of the texts in Ranges(), since the index chosen there is stored and
// used here: index 7 is "4-20mA", with code 0x81 and limits 4 and 20.
const TRangeRow kRanges[] = {{0x00, 0, 10},   {0x01, 0, 5},   {0x02, 0, 2.5},   {0x40, -10, 10},
                             {0x41, -5, 5},   {0x42, -2.5, 2.5}, {0x80, 0, 20}, {0x81, 4, 20},
                             {0x82, 0, 24},   {0x83, 0, 25},  {0x84, 0, 50}};
}  // namespace

std::uint32_t TDEDITECInterface::RangeCode(int i) { return kRanges[std::clamp(i, 0, 10)].Code; }

void TDEDITECInterface::RangeClamp(int i, double& lo, double& hi) {
  lo = kRanges[std::clamp(i, 0, 10)].Lo;
  hi = kRanges[std::clamp(i, 0, 10)].Hi;
}

bool TDEDITECInterface::DriverLoaded() {
  // A library that cannot be loaded is reported as missing; one that loads must still pass the
  // check of its binding before the result can be true.
  if (LoadDELIB()) return EnsureVendorLibrary(DelibBinding().Check(), "DELIB");
  ShowDriverMissing("DELIB");
  return false;
}

int TDEDITECInterface::ShowKonfigDialog() {
  // Without the library the warning comes first; the settings can be made all the same, so that
  // a project is set up on a machine without the device.
  DriverLoaded();
  return TIOInterface::ShowKonfigDialog();
}

void TDEDITECInterface::SetFunction(std::int32_t f) {
  // For the components whose pin count does not depend on the function. The limit comes from
  // functions_, so that list must be filled first: three names allow 0 to 2, and an empty list
  // gives 0.
  if (port_) port_->Function = std::clamp(f, 0, std::max(0, static_cast<int>(functions_.size()) - 1));
  BuildPinList();
}

void TDEDITECInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  // The dialog works on a copy; the port keeps its function until setKonfigData applies the
  // choice.
  DialogFunction = port_ ? port_->Function : 0;
  functionChoice_.Reset();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  if (!KonfigDlg) {
    PinEditor().SetPortliste(ports);
    return;
  }
  TPropRows& rows = KonfigDlg->Rows();
  if (!timeout_) rows.AddCaptionProp(caption_);
  PinEditor().SetPortliste(ports);
  if (!timeout_) {
    const int* pins = pinsByFunction_;
    const int now = DialogFunction;
    functionChoice_.Add(rows, Translate("Funktion"), 200, functions_, now, SimRunning || CompiledMode,
                        [pins, now](int f) { return !pins || pins[f] == pins[now]; });
  }
  rows.AddCaptionProp(Translate("Parameter") + " (DELIB)");
  rows.AddComboProp("Interface", ModuleType, 200, Modules());
  rows.AddSpinProp("DevNo", ModuleNumber, devNoWidth_, 255, 0);
  if (timeout_)
    rows.AddSpinProp("Timeout [s]", static_cast<TDEDITEC_TimeoutPort&>(*port_).Seconds, 50, 30000, 1);
  else
    rows.AddSpinProp("Channel", port_->Channel, 50, 255, 0);
  if (hasRange_) rows.AddComboProp("Mode", port_->Range, 200, Ranges());
  rows.AddCaptionProp(Translate("Optionen"));
}

void TDEDITECInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  ModuleType = std::clamp(ModuleType, 0, 11);
  ModuleNumber = std::clamp(ModuleNumber, 0, 255);
  if (!timeout_) {
    // The choice is translated back into a function number before SetFunction, which may replace
    // the pins; the pin list is built after that.
    DialogFunction = functionChoice_.Chosen(DialogFunction);
    SetFunction(DialogFunction);
  }
  BuildPinList();
}

void TDEDITECInterface::writeToStream(TWriter& w) {
  // A run changes pins (ranges read back, values): the aggregated copies follow first.
  BuildPinList();
  TIOInterface::writeToStream(w);
  // readFromStream takes these integers back in the same order. Range is present only with
  // hasRange_, so the records of the digital components are one integer shorter.
  w.Integer(ModuleType);
  w.Integer(ModuleNumber);
  w.Integer(port_->Function);
  w.Integer(port_->Channel);
  if (hasRange_) w.Integer(port_->Range);
}

void TDEDITECInterface::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  std::int32_t f;
  {
    TRecordField field("Module type");
    ModuleType = std::clamp(r.Integer(), 0, 11);
    field.Is("Module number");
    ModuleNumber = std::clamp(r.Integer(), 0, 255);
    field.Is("Function");
    f = r.Integer();
    field.Is("Channel");
    port_->Channel = std::clamp(r.Integer(), 0, 255);
    if (hasRange_) {
      field.Is("Range");
      port_->Range = std::clamp(r.Integer(), 0, 10);
    }
  }
  // Applied last, when the base record has already brought the stored pins: if their number fits
  // the function they stay, otherwise they are created anew. The port's SetFunction also limits
  // the number read.
  SetFunction(f);
}

void TDEDITECInterface::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  // The module number is stored in hexadecimal, so module 18 is written with the digits 12;
  // LoadSettings reads it the same way.
  ini.WriteString(section, "Device", HexWord(static_cast<std::uint16_t>(ModuleNumber)));
}

void TDEDITECInterface::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A missing entry means module 0, and anything above 255 is cut to 255: 01FF is 511 and becomes
  // 255.
  ModuleNumber = std::min<std::int32_t>(HexToWord(ini.ReadString(section, "Device", "0000")), 255);
}

void TDEDITECInterface::SimStart() {
  auto& list = Running();
  // The search keeps an interface that is started twice from getting two turns per round.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  Handle = 0;
  // Type 0 is the choice for no module and opens nothing. The interface stays in the rotation even
  // so, and its Transfer returns at once.
  if (DriverLoaded() && ModuleType > 0 && Delib().OpenModule)
    Handle = Delib().OpenModule(static_cast<std::uint32_t>(ModuleType), static_cast<std::uint32_t>(ModuleNumber));
  port_->Handle = Handle;
  StartTick = TickCount();
  TIOInterface::SimStart();
  // Must come after the handle is set and passed on, as the overrides send their channel settings
  // through it.
  AfterStart();
}

void TDEDITECInterface::SimStop() {
  TIOInterface::SimStop();
  // The first interface to stop ends the rotation for all of them; the others still close their
  // own handles in their own SimStop.
  Running().clear();
  if (DelibBinding().Loaded() && Handle != 0) {
    if (Delib().CloseModule) Delib().CloseModule(Handle);
    Handle = 0;
    port_->Handle = 0;
  }
}

void TDEDITECInterface::MachEsJetzt() {
  auto& list = Running();
  // The last entry is the one served most recently. While its port waits nobody is served,
  // whichever interface was called, so transfers never overlap.
  if (list.empty() || list.back()->port_->Waiting) return;
  // With A, B, C in the list, this call makes it B, C, A and serves A; the next makes it C, A, B
  // and serves B.
  std::rotate(list.begin(), list.begin() + 1, list.end());
  list.back()->port_->Transfer();
}

// ---- the five classes --------------------------------------------------------------------------

TDEDITEC_ReadDI::TDEDITEC_ReadDI() {
  Name = "DELIB - Digital In";
  Library = "Digital In";
  functions_ = {"DapiDIGet1", "DapiDIGet8", "DapiDIGet16", "DapiDIGet32", "DapiDOReadback32"};
  pinsByFunction_ = kDinPins;
  port_ = &AddPort(std::make_unique<TDEDITEC_DINPort>());
  // Needs port_, which the override uses without a check; a virtual call inside a constructor
  // reaches this class's own version.
  SetFunction(1);
}

void TDEDITEC_ReadDI::SetFunction(std::int32_t f) {
  static_cast<TDEDITEC_DINPort&>(*port_).SetFunction(f);
  BuildPinList();
}

TDEDITEC_WriteDO::TDEDITEC_WriteDO() {
  Name = "DELIB - DapiDOSet";
  Library = "Digital Out";
  caption_ = "DEDITEC DELIB API";
  functions_ = {"DapiDOSet1", "DapiDOSet8", "DapiDOSet16", "DapiDOSet32"};
  pinsByFunction_ = kDoutPins;
  port_ = &AddPort(std::make_unique<TDEDITEC_DOUTPort>());
  SetFunction(1);
}

void TDEDITEC_WriteDO::SetFunction(std::int32_t f) {
  static_cast<TDEDITEC_DOUTPort&>(*port_).SetFunction(f);
  BuildPinList();
}

void TDEDITEC_WriteDO::AfterStart() {
  auto& p = static_cast<TDEDITEC_DOUTPort&>(*port_);
  // The complement of a sent pattern has its upper 32 bits set, which at most 32 pins cannot
  // produce. The first transfer therefore sees a change and writes even when all outputs are low.
  p.LastBits = ~p.LastBits;
}

TDEDITEC_ReadAD::TDEDITEC_ReadAD() {
  Name = "DELIB - Analogue In";
  Library = "Analog In";
  functions_ = {"ADGet", "ADGetVolt", "ADGetmA"};
  hasRange_ = true;
  port_ = &AddPort(std::make_unique<TDEDITEC_ADPort>());
  SetFunction(0);
}

void TDEDITEC_ReadAD::AfterStart() {
  // The range is sent once per run, so a Mode changed during a run takes effect at the next start.
  if (Handle != 0 && Delib().ADSetMode)
    Delib().ADSetMode(Handle, static_cast<std::uint32_t>(port_->Channel), RangeCode(port_->Range));
}

TDEDITEC_WriteDA::TDEDITEC_WriteDA() {
  Name = "DELIB - Analog Out";
  Library = "Analog Out";
  functions_ = {"DASet", "DASetVolt", "DASetmA", "DASetMode"};
  hasRange_ = true;
  devNoWidth_ = 50;
  port_ = &AddPort(std::make_unique<TDEDITEC_DAPort>());
  SetFunction(0);
}

void TDEDITEC_WriteDA::AfterStart() {
  auto& p = static_cast<TDEDITEC_DAPort&>(*port_);
  // The complement always differs from LastInt, so an integer unchanged since the last run is sent
  // again; LastValue, set one above the pin, does the same for volts and milliamperes within the
  // range.
  p.LastInt = ~p.LastInt;
  if (p.PinCount() > 0) p.Pin(0).LastValue = p.Pin(0).GetValue() + 1;
  // Sets the range before the first transfer. With function 3 the port later sends the pin's
  // integer through this same call and replaces the mode set here.
  if (Handle != 0 && Delib().DASetMode)
    Delib().DASetMode(Handle, static_cast<std::uint32_t>(p.Channel), RangeCode(p.Range));
}

TDEDITEC_Timeout::TDEDITEC_Timeout() {
  Name = "DELIB - Timeout";
  Library = "Timeout";
  timeout_ = true;
  devNoWidth_ = 50;
  port_ = &AddPort(std::make_unique<TDEDITEC_TimeoutPort>());
  BuildPinList();
}

void TDEDITEC_Timeout::writeToStream(TWriter& w) {
  // A run changes pins (ranges read back, values): the aggregated copies follow first.
  BuildPinList();
  TIOInterface::writeToStream(w);
  w.Integer(ModuleType);
  w.Integer(ModuleNumber);
  // Seconds takes the place of function, channel and range, so this record has its own layout and
  // its own reader.
  w.Integer(static_cast<TDEDITEC_TimeoutPort&>(*port_).Seconds);
}

void TDEDITEC_Timeout::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Module type");
  ModuleType = std::clamp(r.Integer(), 0, 11);
  field.Is("Module number");
  ModuleNumber = std::clamp(r.Integer(), 0, 255);
  field.Is("Seconds");
  static_cast<TDEDITEC_TimeoutPort&>(*port_).Seconds = std::clamp(r.Integer(), 0, 30000);
  BuildPinList();
}

void TDEDITEC_Timeout::AfterStart() {
  auto& p = static_cast<TDEDITEC_TimeoutPort&>(*port_);
  p.LastRefresh = TickCount();
  if (Handle != 0 && Delib().SpecialCommand) {
    // Passes the timeout in seconds first, then sends the command that Transfer uses for a low EN;
    // a high EN switches it on in a later transfer.
    Delib().SpecialCommand(Handle, 2, 1, static_cast<std::uint32_t>(p.Seconds), 0);
    Delib().SpecialCommand(Handle, 2, 3, 0, 0);
  }
}

// The shared base class is not registered: its port_ stays null, while SimStart and writeToStream
// use it unchecked.
KEL_REGISTER_INTERFACE(TDEDITEC_ReadDI, "Deditec.bib");
KEL_REGISTER_INTERFACE(TDEDITEC_WriteDO, "Deditec.bib");
KEL_REGISTER_INTERFACE(TDEDITEC_ReadAD, "Deditec.bib");
KEL_REGISTER_INTERFACE(TDEDITEC_WriteDA, "Deditec.bib");
KEL_REGISTER_INTERFACE(TDEDITEC_Timeout, "Deditec.bib");
