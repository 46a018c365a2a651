/*
 * Runs measuring devices through the LIBADX control: a one-pin channel of selectable function, an
 * iM-AD25a with 16 inputs and 4 lines, and a USB-AD16f built on a base for devices named by a
 * device string. SimStart acquires a control for the device's address from a shared, counted
 * manager and hands the raw pointer to the ports. Their MachEsJetzt then moves values between pins
 * and control at a reduced rate, and outputs are written when they change. SimStop stops the run
 * first, clears the pointers and only then releases the address, because the last release closes
 * the control. A successful Acquire needs one Release, even when it returned null.
 */
#include "hardware/controls/Libadx.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

namespace libadx {
const ctl::TControlClass kLibadX{"TLIBADX", "{85D570E9-3167-46DC-B6DE-116150A92B8D}", "LIBADX.ocx"};
}  // namespace libadx

using ctl::TVariant;

namespace {

TVariant I4(std::int32_t v) { return TVariant::Integer(v); }

// A decimal integer text of the dialog; raises the run-time's message otherwise.
std::int32_t IntegerText(const std::string& s) {
  // strtoll sets errno on overflow but does not clear it, so an old error would make a good number
  // fail.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  // An empty text needs its own test, since strtoll returns 0 for it and leaves end on the
  // terminator. "12a" fails because end stops at the "a", and 3000000000 because it exceeds
  // INT32_MAX. Leading blanks pass, trailing ones do not.
  if (s.empty() || *end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    throw std::runtime_error(ByLanguage("'" + s + "' ist kein g\xFCltiger Integerwert", "'" + s + "' is not a valid integer value",
                                        "'" + s + "' n'est pas une valeur enti\xE8re valide"));
  return static_cast<std::int32_t>(v);
}

// Hands over plain pointers; the ports stay owned by the interface.
void PortsIntoPinEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

}  // namespace

// Turns a pin value into the 32-bit word for digital output and direction. The value is clamped
// before DeviceInt gets it, so 1e12 goes in as INT32_MAX.
std::int32_t LibadxInt(const TPin& p) {
  return static_cast<std::int32_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX));
}

// ---- the manager --------------------------------------------------------------------------------

TLibadxManager& LibadxManager() {
  // Never freed: its controls belong to plug-ins whose own statics may be gone at exit.
  static TLibadxManager* m = new TLibadxManager;
  return *m;
}

// Looks an entry up without counting it, so the result is good only while somebody else holds the
// address. An entry may be found whose Control is null.
const TLibadxManager::TEntry* TLibadxManager::Find(const std::string& address) const {
  for (const auto& e : entries_)
    if (e->Address == address) return e.get();
  return nullptr;
}

// The first caller for an address creates and opens the control, later callers share it and only
// raise the count. Two devices with one address bring it to 2; the first Release leaves 1 and the
// second closes. A null result is counted too, and callers that join while the entry is held get
// the same null without another attempt.
ctl::TControl* TLibadxManager::Acquire(const std::string& address) {
  for (auto& e : entries_)
    if (e->Address == address) {
      ++e->Count;
      return e->Control.get();
    }
  // A control that is missing stays missing for this address until the program ends, as on the
  // maker's platform.
  auto entry = std::make_unique<TEntry>();
  entry->Address = address;
  entry->Count = 1;
  entry->Control = ctl::Create(libadx::kLibadX);
  // The open's answer is looked at by the device that asked; a raise leaves no entry behind.
  if (entry->Control) entry->Control->Call(libadx::kOpen, {TVariant::WString(address)});
  entries_.push_back(std::move(entry));
  // The local pointer is empty after the move, so the control is fetched from the list.
  return entries_.back()->Control.get();
}

// Gives back one Acquire. An address that is not in the list is ignored.
void TLibadxManager::Release(const std::string& address) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    TEntry& e = **it;
    if (e.Address != address) continue;
    if (--e.Count > 0) return;
    // Gone from the list before the close, so that a close that raises leaves no entry.
    std::unique_ptr<TEntry> gone = std::move(*it);
    // This ends the life of the iterator, so the loop must not go on; the return below sees to
    // that.
    entries_.erase(it);
    if (gone->Control) gone->Control->Call(libadx::kClose);
    return;
  }
}

// ---- the generic channel ------------------------------------------------------------------------

const std::vector<std::string>& LibadxFunctionNames() {
  // The position is the function code 0 to 6. It must agree with kFunctionPins and the switch in
  // MachEsJetzt, and since the code is stored in the stream, a new order would change the meaning
  // of saved channels.
  static const std::vector<std::string> names{"AnalogIn [index, range]",   "AnalogOut [index, range]",
                                              "DigitalIn [index]",         "DigitalOut [index]",
                                              "DigitalInLine [index, line]", "DigitalOutLine [index, line]",
                                              "DigitalDirection [index]"};
  return names;
}

TBMC_LIBADXPort::TBMC_LIBADXPort() {
  Name = "LibadX";
  SetFunction(3);
}

namespace {
// The pin of each function: its name, whether the device writes it, whether its direction can
// be chosen.
struct TFunctionPin {
  const char* name;
  bool output, selectable;
};
// Indexed by the function code, in the order of LibadxFunctionNames.
const TFunctionPin kFunctionPins[7] = {{"AIN", false, false}, {"AOUT", true, false}, {"DIN", false, true},
                                       {"DOUT", true, true},  {"DIN", false, true},  {"DOUT", true, true},
                                       {"DIR", true, true}};
}  // namespace

// Replaces the channel's single pin by one that suits the function. A code outside 0 to 6 is
// clamped, so the table index is always valid. Pointers to the old pin must not be used
// afterwards, and callers rebuild the interface's pin list. Codes 0, 2 and 4 make an input port,
// the others an output port.
void TBMC_LIBADXPort::SetFunction(int code) {
  Function = static_cast<std::uint8_t>(std::clamp(code, 0, 6));
  FreePins();
  const TFunctionPin& r = kFunctionPins[Function];
  TPin& p = AddPin(r.name, r.name, 0, 5, false);
  p.Direction = r.output ? 1 : 0;
  p.PinKind = r.selectable ? 1 : 0;
  InputPort = !r.output;
}

void TBMC_LIBADXPort::MachEsJetzt() {
  if (!PortRunning || !Control || PinCount() < 1) return;
  // Thins out the transfers: after one, 100 calls only count down to 0 and the next call transfers
  // again, so one call in 101 reaches the control.
  if (Divider > 0) {
    --Divider;
    return;
  }
  Divider = 100;
  TPin& p = Pin(0);
  try {
    switch (Function) {
      case 0: p.SetValue(Control->Get(libadx::kAnalogIn, {I4(Index), I4(RangeOrLine)}).AsSingle()); break;
      case 1:
        // Written only on a change, which spares the device a call for a value it already has.
        if (p.GetValue() != p.LastValue)
          Control->Put(libadx::kAnalogOut, {I4(Index), I4(RangeOrLine), TVariant::Single(static_cast<float>(p.GetValue()))});
        break;
      case 2: p.SetValue(Control->Get(libadx::kDigitalIn, {I4(Index)}).AsInteger()); break;
      case 3:
        if (p.GetValue() != p.LastValue) Control->Put(libadx::kDigitalOut, {I4(Index), I4(LibadxInt(p))});
        break;
      // A line has two states; they become 5.0 and 0.0 on the pin.
      case 4: p.SetValue(Control->Get(libadx::kLineIn, {I4(Index), I4(RangeOrLine)}).AsBool() ? 5.0L : 0.0L); break;
      case 5:
        // Compares the logic level and not the value, so a voltage that moves without changing the
        // level writes nothing.
        if (p.GetDigital() != p.LastState)
          Control->Put(libadx::kLineOut, {I4(Index), I4(RangeOrLine), TVariant::WordBool(p.GetDigital())});
        break;
      case 6:
        if (p.GetValue() != p.LastValue) Control->Put(libadx::kDirection, {I4(Index), I4(LibadxInt(p))});
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    // The call is dropped and made again at the next transfer; the run goes on.
    p.SetValue(0);
    ReportDeviceErrorOnce(ErrorReported, Name, e.what());
  } catch (...) {
    p.SetValue(0);
    ReportDeviceErrorOnce(ErrorReported, Name, "?");
  }
  p.LastValue = p.GetValue();
  p.LastState = p.GetDigital();
  Wait(5);
}

TBMC_LIBADX::TBMC_LIBADX() {
  // Makes sure the manager exists from the first device on.
  LibadxManager();
  Name = "BMC-LIBADX V4";
  FreePorts();
  AddPort(std::make_unique<TBMC_LIBADXPort>());
  OutputCount = 0;
  BaseAddress = 0;
  HelpContext = 41703;
  BuildPinList();
}

// The order address, function, index, range or line is the stored format; readFromStream reads in
// the same order.
void TBMC_LIBADX::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.String(Address);
  w.Integer(Channel().Function);
  w.Integer(Channel().Index);
  w.Integer(Channel().RangeOrLine);
}

void TBMC_LIBADX::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Device address");
  std::string address = r.String();
  field.Is("Function");
  // Checked before anything of this class is assigned, so a bad function code leaves address and
  // channel as they were.
  const std::int32_t function = field.Checked(r.Integer(), 0, 6);
  field.Is("Index");
  const std::int32_t index = r.Integer();
  field.Is("Range or line");
  const std::int32_t range = r.Integer();
  Address = std::move(address);
  Channel().SetFunction(function);
  // Index and range are taken as stored, without a range check; their meaning depends on the
  // function.
  Channel().Index = index;
  Channel().RangeOrLine = range;
  BuildPinList();
}

void TBMC_LIBADX::getKonfigData() {
  TIOInterface::getKonfigData();
  // The dialog edits these copies, and the channel takes them over in setKonfigData. They are
  // filled even when there is no dialog, because setKonfigData parses the two texts and an empty
  // one would raise.
  PendingFunction = Channel().Function;
  PendingIndex = std::to_string(Channel().Index);
  PendingRange = std::to_string(Channel().RangeOrLine);
  functionChoice_.Reset();
  if (!KonfigDlg) return;
  PortsIntoPinEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddEditProp("Open", Address, 120, 255);
  // A function that reads where this one writes moves the pin to the component's other side.
  const bool output = kFunctionPins[Channel().Function].output;
  // The predicate accepts functions on the same side as the present one: from code 3 it accepts 1,
  // 3, 5 and 6 and refuses 0, 2 and 4.
  functionChoice_.Add(rows, "Function", 200, LibadxFunctionNames(), PendingFunction, SimRunning || CompiledMode,
                      [output](int f) { return kFunctionPins[f].output == output; });
  rows.AddEditProp("Index", PendingIndex, 120, 15);
  rows.AddEditProp("Range/Line", PendingRange, 120, 15);
}

void TBMC_LIBADX::setKonfigData() {
  // Both texts are checked before anything changes; a bad one keeps the settings as they were.
  const std::int32_t index = IntegerText(PendingIndex), range = IntegerText(PendingRange);
  TIOInterface::setKonfigData();
  PendingFunction = functionChoice_.Chosen(PendingFunction);
  // Makes a new pin even if the function is unchanged, hence the BuildPinList at the end.
  Channel().SetFunction(PendingFunction);
  Channel().Index = index;
  Channel().RangeOrLine = range;
  BuildPinList();
}

void TBMC_LIBADX::SimStart() {
  Control = nullptr;
  Acquired = false;
  ctl::TControl* c = LibadxManager().Acquire(Address);
  // Set only after Acquire has returned, since a raise leaves nothing to release, but before the
  // null test, since a null control is counted as well.
  Acquired = true;
  if (!c) return;
  // Acquire opens only for the first user of an address and drops the answer, so the open is
  // called again here to learn it. On false the channel keeps no control and the base class is not
  // started; SimStop still releases the entry.
  if (!c->Call(libadx::kOpen, {TVariant::WString(Address)}).AsBool()) return;
  Control = c;
  TBMC_LIBADXPort& port = Channel();
  port.Control = c;
  // Cleared at the start so that a new run can report an error again.
  port.ErrorReported = false;
  // Primed so that an output function writes in the first transfer.
  TPin& p = port.Pin(0);
  p.LastValue = p.GetValue() - 1.0L;
  p.LastState = !p.GetDigital();
  TIOInterface::SimStart();
}

// The order matters: Release may close and destroy the control, so the run is stopped and both
// pointers are cleared before it.
void TBMC_LIBADX::SimStop() {
  TIOInterface::SimStop();
  Channel().Control = nullptr;
  Control = nullptr;
  if (Acquired) {
    Acquired = false;
    LibadxManager().Release(Address);
  }
}

void TBMC_LIBADX::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", Address);
}

// A missing key gives an empty address. The name is written by SaveSettings but not read here.
void TBMC_LIBADX::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  Address = ini.ReadString(section, "ADDRESS", "");
}

// ---- the iM-AD25a -------------------------------------------------------------------------------

bool TBMC_AD25APort::Due() {
  // Has a side effect: each call counts down, and one in 101 returns true, as in the generic
  // channel.
  if (Divider > 0) {
    --Divider;
    return false;
  }
  Divider = 100;
  return true;
}

TBMC_AD25A_AInPort::TBMC_AD25A_AInPort() {
  Name = "AIN";
  for (int n = 1; n <= 16; ++n) AddPin("Anal. In" + std::to_string(n), "An" + std::to_string(n), 0, 10, false);
  SetInputPort(true);
}

void TBMC_AD25A_AInPort::MachEsJetzt() {
  // Due stands last so that the countdown rests while there is no control.
  if (!Control || !Due()) return;
  for (int n = 1; n <= 16 && n <= PinCount(); ++n) {
    // Tested again for each channel, because the run may be stopped during the waits of a scan.
    if (!PortRunning) return;
    // The control numbers channels from 1 and the pins start at 0: pin 0 gets channel 1, pin 15
    // channel 16.
    Pin(n - 1).SetValue(Control->Get(libadx::kAnalogIn, {I4(n), I4(Range)}).AsSingle());
    Wait(25);
  }
}

TBMC_AD25A_Digital1bis4::TBMC_AD25A_Digital1bis4() {
  Name = "DOUT";
  for (int n = 1; n <= 4; ++n) AddPin("DOUT " + std::to_string(n), "D" + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

void TBMC_AD25A_Digital1bis4::MachEsJetzt() {
  if (!Control || !Due()) return;
  for (int l = 0; l < 4 && l < PinCount(); ++l) {
    TPin& p = Pin(l);
    const bool level = p.GetDigital();
    if (level == p.LastState) continue;
    // Leaves before LastState is updated, so a change that was not sent still counts as a change.
    if (!PortRunning) return;
    // Lines are numbered from 0 here, unlike the analogue channels.
    Control->Put(libadx::kLineOut, {I4(1), I4(l), TVariant::WordBool(level)});
    p.LastState = level;
    Wait(25);
  }
}

TBMC_AD25A::TBMC_AD25A() {
  ListedLast = true;
  LibadxManager();
  Name = "BMC iM-AD25a";
  FreePorts();
  AddPort(std::make_unique<TBMC_AD25A_AInPort>());
  AddPort(std::make_unique<TBMC_AD25A_Digital1bis4>());
  OutputCount = 4;
  BaseAddress = 0;
  HelpContext = 41704;
  BuildPinList();
}

void TBMC_AD25A::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.String(IPAddress);
  w.Integer(AIn().Range);
}

void TBMC_AD25A::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("IP address");
  std::string ip = r.String();
  field.Is("Range");
  // Range is an index into the two voltage ranges of the dialog, so only 0 and 1 are accepted.
  const std::int32_t range = field.Checked(r.Integer(), 0, 1);
  IPAddress = std::move(ip);
  AIn().Range = range;
  BuildPinList();
}

void TBMC_AD25A::getKonfigData() {
  TIOInterface::getKonfigData();
  PendingAddressText = std::to_string(BaseAddress);
  if (!KonfigDlg) return;
  // The position in this list is the range code passed to the control with each analogue reading.
  static const std::vector<std::string> ranges{"+/-  5.12 V", "+/- 10.24 V"};
  PortsIntoPinEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddEditProp(Translate("Adresse") + " (IP)", IPAddress, 120, 15);
  // The maker's address stays a hint: nothing connects before the user names one.
  rows.AddCaptionProp(ByLanguage("Werksadresse: ", "Factory address: ", "Adresse d'usine : ") + libadx::kFactoryAddress);
  rows.AddCaptionProp(Translate("Spannung"));
  rows.AddComboProp(Translate("Bereich"), AIn().Range, 130, ranges);
}

void TBMC_AD25A::setKonfigData() {
  TIOInterface::setKonfigData();
  // Keeps the code within what readFromStream accepts; -1, for example, becomes 0.
  AIn().Range = std::clamp(AIn().Range, 0, 1);
  BuildPinList();
}

void TBMC_AD25A::SimStart() {
  Control = nullptr;
  Acquired = false;
  // Without an address nothing is acquired. The run starts all the same, and the ports return at
  // once because their control is null.
  if (!IPAddress.empty()) {
    // Kept for SimStop, so that the release names the acquired address even if IPAddress is edited
    // during the run.
    AcquiredAddress = DeviceAddress();
    Control = LibadxManager().Acquire(AcquiredAddress);
    Acquired = true;
  }
  // The cast requires that every port of this interface derives from TBMC_AD25APort, as the two
  // added in the constructor do.
  for (auto& p : Ports) static_cast<TBMC_AD25APort&>(*p).Control = Control;
  TIOInterface::SimStart();
}

void TBMC_AD25A::SimStop() {
  TIOInterface::SimStop();
  for (auto& p : Ports) static_cast<TBMC_AD25APort&>(*p).Control = nullptr;
  Control = nullptr;
  if (Acquired) {
    Acquired = false;
    LibadxManager().Release(AcquiredAddress);
  }
}

void TBMC_AD25A::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", IPAddress);
}

void TBMC_AD25A::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  IPAddress = ini.ReadString(section, "ADDRESS", "");
}

// ---- LibadX devices with a device string --------------------------------------------------------

TBMC_Device::TBMC_Device() {
  LibadxManager();
  Name = "BMC Device";
  FreePorts();
  OutputCount = 0;
  BaseAddress = 0;
  BuildPinList();
}

void TBMC_Device::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.String(DeviceString);
}

void TBMC_Device::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Device string");
  DeviceString = r.String();
  BuildPinList();
}

void TBMC_Device::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsIntoPinEditor(*this);
  KonfigDlg->ShowPinButton(false);
  KonfigDlg->Rows().AddEditProp("Open", DeviceString, 120, 15);
}

void TBMC_Device::setKonfigData() {
  TIOInterface::setKonfigData();
  BuildPinList();
}

// Same sequence as the generic channel: acquire, note it for SimStop, then ask for the open's
// answer. If the control is missing or the open fails, the ports keep no control and the base
// class is not started.
void TBMC_Device::SimStart() {
  Control = nullptr;
  Acquired = false;
  AcquiredAddress = DeviceString;
  ctl::TControl* c = LibadxManager().Acquire(AcquiredAddress);
  Acquired = true;
  if (!c) return;
  if (!c->Call(libadx::kOpen, {TVariant::WString(DeviceString)}).AsBool()) return;
  Control = c;
  // A derived class may therefore add only ports that derive from TBMC_DevicePort.
  for (auto& p : Ports) static_cast<TBMC_DevicePort&>(*p).Control = c;
  TIOInterface::SimStart();
}

void TBMC_Device::SimStop() {
  TIOInterface::SimStop();
  for (auto& p : Ports) static_cast<TBMC_DevicePort&>(*p).Control = nullptr;
  Control = nullptr;
  if (Acquired) {
    Acquired = false;
    LibadxManager().Release(AcquiredAddress);
  }
}

void TBMC_Device::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", DeviceString);
}

void TBMC_Device::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  DeviceString = ini.ReadString(section, "ADDRESS", "");
}

// ---- USB-AD16f ----------------------------------------------------------------------------------

namespace ad16f {

TAinPort::TAinPort() {
  Name = "Analog IN (AutoRange)";
  for (int n = 0; n < 16; ++n) AddPin("AIn" + std::to_string(n), "AI" + std::to_string(n), -10, 10, false);
  SetInputPort(true);
  // Starts at the widest range; the first readings narrow it.
  Range.fill(3);
}

// One reading of a channel counted from 0; the control counts from 1.
float TAinPort::Read(int channel, int range) {
  return Control->Get(libadx::kAnalogIn, {I4(channel + 1), I4(range)}).AsSingle();
}

// Reads at most one used channel per step and moves on in turn, passing over unused pins without
// waiting. Without pins the loop does not run, so the modulo by n never meets zero.
void TAinPort::MachEsJetzt() {
  if (!PortRunning || !Control) return;
  const int n = std::min(PinCount(), 16);
  for (int k = 0; k < n; ++k) {
    const int c = Current % n;
    TPin& p = Pin(c);
    if (p.Used) {
      if (!IntervalElapsed(50)) return;  // the same channel in a later step
      int r = std::min<int>(Range[static_cast<std::size_t>(c)], 3);
      const Value before = std::fabs(p.GetValue());
      // The last value picks the range to try: code 0 below 1, code 1 below 2, code 2 below 5,
      // otherwise code 3. Range 3 with a last value of 0.4 steps through 2 and 1 to 0; with a last
      // value of 3 it stops at 2.
      if (before < 5 && r > 2) --r;
      if (before < 2 && r > 1) --r;
      if (before < 1 && r > 0) --r;
      float v = Read(c, r);
      // Widens again if the signal has grown. Starting at 0 with an input of 6, a reading above 1
      // leads to range 1, one above 2 to range 2 and one above 5 to range 3. Each step reads anew,
      // so the next test and the pin use the wider range's value; a step may take four readings.
      if (std::fabs(v) > 1 && r < 1) v = Read(c, ++r);
      if (std::fabs(v) > 2 && r < 2) v = Read(c, ++r);
      if (std::fabs(v) > 5 && r < 3) v = Read(c, ++r);
      Range[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(r);
      p.SetValue(v);
      // May lie beyond the last pin: with 4 pins, c = 3 stores 4, which the modulo n above turns
      // back into 0.
      Current = static_cast<std::uint8_t>((c + 1) % 16);
      return;
    }
    Current = static_cast<std::uint8_t>((c + 1) % 16);
  }
}

TAoutPort::TAoutPort() {
  Name = "Analog OUT";
  for (int n = 0; n < 2; ++n) AddPin("AOut" + std::to_string(n), "AO" + std::to_string(n), -10, 10, false);
  SetInputPort(false);
}

void TAoutPort::MachEsJetzt() {
  if (!PortRunning || !Control || !IntervalElapsed(50)) return;
  for (int n = 0; n < 2 && n < PinCount(); ++n) {
    if (!PortRunning) return;
    TPin& p = Pin(n);
    const Value v = p.GetValue();
    if (v == p.LastValue) continue;
    // Outputs count from 1 as well: pin 0 is output 1. LastValue follows only after the call, so a
    // call that raises leaves the change due.
    Control->Put(libadx::kAnalogOut, {I4(n + 1), I4(0), TVariant::Single(static_cast<float>(v))});
    p.LastValue = v;
  }
}

TDinPort::TDinPort() {
  Name = "Digital IN";
  for (int n = 0; n < 4; ++n) AddPin("DIn" + std::to_string(n), "DI" + std::to_string(n), 0, 5, false).PinKind = 1;
  SetInputPort(true);
}

void TDinPort::MachEsJetzt() {
  if (!PortRunning || !Control || !IntervalElapsed(50)) return;
  for (int l = 0; l < 4 && l < PinCount(); ++l) {
    if (!PortRunning) return;
    Pin(l).SetDigital(Control->Get(libadx::kLineIn, {I4(1), I4(l)}).AsBool());
  }
}

TDoutPort::TDoutPort() {
  Name = "Digital OUT";
  for (int n = 0; n < 4; ++n) AddPin("DOut" + std::to_string(n), "DO" + std::to_string(n), 0, 5, false).PinKind = 1;
  SetInputPort(false);
}

void TDoutPort::MachEsJetzt() {
  if (!PortRunning || !Control || !IntervalElapsed(50)) return;
  for (int l = 0; l < 4 && l < PinCount(); ++l) {
    if (!PortRunning) return;
    TPin& p = Pin(l);
    const bool level = p.GetDigital();
    if (level == p.LastState) continue;
    Control->Put(libadx::kLineOut, {I4(2), I4(l), TVariant::WordBool(level)});
    p.LastState = level;
  }
}

}  // namespace ad16f

TAD16f::TAD16f() {
  ListedLast = true;
  Name = "USB-AD16f";
  AddPort(std::make_unique<ad16f::TAinPort>());
  AddPort(std::make_unique<ad16f::TAoutPort>());
  AddPort(std::make_unique<ad16f::TDinPort>());
  AddPort(std::make_unique<ad16f::TDoutPort>());
  // Two analogue and four digital outputs.
  OutputCount = 6;
  HelpContext = 41705;
  // Needed although the base constructor built the list, because there were no ports then.
  BuildPinList();
}

void TAD16f::getKonfigData() {
  // Filled in before the base class shows the text in its edit row.
  if (DeviceString.empty()) DeviceString = "usbbase";
  TBMC_Device::getKonfigData();
}

// TBMC_Device is not registered here; it serves as the base of TAD16f.
KEL_REGISTER_INTERFACE(TBMC_LIBADX, "bmc.bib");
KEL_REGISTER_INTERFACE(TBMC_AD25A, "bmc.bib");
KEL_REGISTER_INTERFACE(TAD16f, "bmc.bib");
