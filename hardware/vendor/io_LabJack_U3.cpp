/*
 * Exchanges the pins of a LabJack with the circuit in batches sent to the LabJack driver.
 * TLabJackFlex holds the settings, start, step and stop; TLJFlexPort turns pins into requests and
 * results back into pin values, and the U3 classes supply the pin layout, the negative channels
 * and the pin dialog. At the start the timers and counters claim their lines before the ports
 * configure the rest. Each step then fills one batch, sends it once and reads every result from
 * that same batch. The kMode parameter of a pin decides which request it makes, so dialog, start
 * and step must agree on its numbers.
 */
#include "hardware/vendor/io_LabJack_U3.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/IniFile.h"

using namespace ljpin;

namespace {
constexpr int kBuzzerOff = 50;  // the buzzer period that means "silent"
constexpr Value kUnsent = -99;  // remembered value at run start: the first value always goes out
}  // namespace

// ---- ports ---------------------------------------------------------------------------------------

int TLJFlexPort::Line(int i) const {
  // F, E and C share one numbering of lines: EIO3 is 8 + 3 = 11 and CIO2 is 16 + 2 = 18. The D and
  // A ports count from 0 on their own, and a letter without lines, such as T or B, gives -1.
  switch (Letter) {
    case 'D':
    case 'A':
    case 'F':
      return i;
    case 'E':
      return 8 + i;
    case 'C':
      return 16 + i;
    default:
      return -1;
  }
}

TPin& TLJFlexPort::Add(const std::string& description, const std::string& name, Value min, Value max, bool editable,
                       int kind, int mode, bool output) {
  TPin& p = AddPin(description, name, min, max, editable);
  p.Params[kKind] = kind;
  p.Params[kMode] = mode;
  p.Direction = output ? 1 : 0;
  // && binds before ||, so kind 1 always gives 1, and kind 0 gives 1 except in modes 2 and 5. An
  // FIO pin (kind 0, mode 2) and a DAC (kind 2) get 0, a CIO pin (kind 1) gets 1.
  p.PinKind = kind == 1 || (kind == 0 && mode != 2 && mode != 5) ? 1 : 0;
  return p;
}

void TLJFlexPort::SimStart() {
  TIOPort::SimStart();
  if (Letter == 'T' || Letter == 'B') return;
  // For pins of kind 1 the direction wins over the stored mode: an output is put into mode 1
  // before the switch below and AddRequests look at it.
  for (auto& p : Pins)
    if (p->Params[kKind] == 1 && p->Direction == 1) p->Params[kMode] = 1;
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    // A line held by a timer or counter is left alone, since setting its function here would
    // interfere with that use. TLabJackFlex::SimStart sets the marks before it calls the base
    // start.
    if (p.Params[kReserved] == 0) {
      TLJBatch b(Handle);
      switch (p.Params[kMode]) {
        case 0:
        case 1:
          // Function 0 makes the line digital, for input and output alike; mode 2 below sends 1
          // for analog.
          b.Put(lj::kLineFunction, Line(i), 0.0);
          break;
        case 2:
          b.Put(lj::kLineFunction, Line(i), 1.0);
          break;
        case 3:
          b.Put(lj::kDacEnable, i, p.Params[kDisabled] != 0 ? 0.0 : 1.0);
          break;
        default:
          break;
      }
    }
    // Lies outside the range of the DAC pins (0.01 to 4.86) and of the buzzer pin (0 to 100), so
    // the comparison in AddRequests finds a difference in the first step.
    p.LastValue = kUnsent;
    p.LastState = p.GetDigital();
  }
}

// Inputs are asked for in every step, outputs only when they differ from the remembered value.
// That value is updated as the request is queued, not when the device has answered.
void TLJFlexPort::AddRequests(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    if (!Active(p)) continue;
    const int line = Line(i);
    switch (p.Params[kMode]) {
      case 0:
        b.Add(lj::kDigitalIn, line);
        break;
      case 1:
        if (p.GetDigital() != p.LastState) {
          p.LastState = p.GetDigital();
          b.Add(lj::kDigitalOut, line, p.LastState ? 1.0 : 0.0);
        }
        break;
      case 2:
        // Negative channel 0 in the list means single ended. ReadResults makes the same choice,
        // because a result is looked up under the request it was asked with.
        if (p.Params[kNeg] == 0)
          b.Add(lj::kAinSingle, line);
        else
          b.Add(lj::kAinDiff, line, 0, NegativeChannel(p, line));
        break;
      case 3:
        if (p.GetValue() != p.LastValue) {
          p.LastValue = p.GetValue();
          b.Add(lj::kDac, i, static_cast<double>(p.LastValue));
        }
        break;
      case 4:
        if (p.GetValue() != p.LastValue) {
          p.LastValue = p.GetValue();
          // The clamp comes before the conversion, and times ten the number stays within ten
          // million either way. A converted value of 5 gives 50 and switches the buzzer off; 0
          // sounds it with 50 in place of a zero period; 7 sounds it with 70.
          const long long e = p.DeviceInt(std::clamp<Value>(p.LastValue, -1e6L, 1e6L), -1000000, 1000000) * 10;
          if (e == kBuzzerOff)
            b.Add(lj::kBuzzer, 0, 0);
          else
            b.Add(lj::kBuzzer, 1, static_cast<double>(e == 0 ? kBuzzerOff : e));
        }
        break;
      default:
        break;
    }
  }
}

// Needs the batch that AddRequests filled, after its Go. Output pins have no result to fetch and
// keep their value.
void TLJFlexPort::ReadResults(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    // A pin that made no request has no result in the batch, so it shows 0 instead of its last
    // reading.
    if (!Active(p)) {
      p.SetValue(0);
      continue;
    }
    const int line = Line(i);
    // The result is a floating-point 0 or 1, and the middle separates the two.
    if (p.Params[kMode] == 0) p.SetDigital(b.Result(lj::kDigitalIn, line) > 0.5);
    if (p.Params[kMode] == 2)
      p.SetValue(static_cast<Value>(b.Result(p.Params[kNeg] == 0 ? lj::kAinSingle : lj::kAinDiff, line)));
  }
}

TU3FlexiblePort::TU3FlexiblePort(char letter) : TLJFlexPort(letter) {
  const std::string l(1, letter);
  switch (letter) {
    // The order of these eight pins is fixed: Cycle reaches them by index, with the timer reads at
    // 4 and 5 and the timer values at 6 and 7. Mode 5 matches no case in the port's own requests.
    case 'T':
      Name = "Timer/Counter";
      Add("Counter 0 Read", "CNT0", 0, 5, false, 0, 5, false);
      Add("Counter 1 Read", "CNT1", 0, 5, false, 0, 5, false);
      Add("Counter 0 Reset", "|RST0", 0, 5, false, 0, 5, true);
      Add("Counter 1 Reset", "|RST1", 0, 5, false, 0, 5, true);
      Add("Timer 0 Read", "T0R", 0, 5, false, 0, 5, false);
      Add("Timer 1 Read", "T1R", 0, 5, false, 0, 5, false);
      Add("Timer 0 Value", "T0V", 0, 255, false, 0, 5, true);
      Add("Timer 1 Value", "T1V", 0, 255, false, 0, 5, true);
      break;
    case 'B':
      Name = "Buzzer";
      Add("Buzzer noise (0..10)", "/BUZ", 0, 100, false, 0, 4, true);
      break;
    case 'D':
      Name = "DAC";
      for (int i = 0; i < 2; ++i)
        Add("DAC " + std::to_string(i), "DAC" + std::to_string(i), 0.01L, 4.86L, true, 2, 3, true);
      break;
    case 'C':
      Name = "CIO";
      for (int i = 0; i < 4; ++i) Add("Digital CIO " + std::to_string(i), "CIO" + std::to_string(i), 0, 5, true, 1, 0, false);
      break;
    // FIO and EIO lines begin as analog inputs (mode 2), and being of kind 0 they get the full
    // dialog in EditPin.
    default:  // F, E
      Name = l + "IO";
      for (int i = 0; i < 8; ++i)
        Add("Flexible " + l + "IO " + std::to_string(i), l + "IO" + std::to_string(i), 0, 5, true, 0, 2, false);
      break;
  }
}

// Translates a position in NegativeChannels into the driver's channel. Position 0 is "Single
// ended", so the lines are shifted by one: position 10, "EIO1", gives channel 9, the same number
// Line gives for it.
std::int32_t TU3FlexiblePort::NegativeChannel(const TPin& p, int) const {
  const std::int32_t neg = p.Params[kNeg];
  if (neg == 17) return 30;  // "V ref"
  if (neg == 18) return 32;  // "0 - 3.6"
  return std::clamp(neg - 1, 0, 15);
}

// ---- shared interface ----------------------------------------------------------------------------

TLabJackFlex::TLabJackFlex(std::int32_t deviceType, int maxTimers, double waitMs)
    : DeviceType(deviceType), MaxTimers(maxTimers), WaitMs(waitMs) {
  // Mode 10 is the entry marked as the default in TimerModes. Both vectors keep MaxTimers entries
  // even when fewer timers are enabled.
  TimerMode.assign(static_cast<std::size_t>(maxTimers), 10);
  TimerLine.assign(static_cast<std::size_t>(maxTimers), 0);
  FreePorts();
}

// The position is what is stored and, with 20 added, sent to the device. The first three entries
// have no divisor; SimStart tests for position 3 and up, so the order must stay.
const std::vector<std::string>& TLabJackFlex::ClockBases() {
  static const std::vector<std::string> v = {"4 MHz", "12 MHz", "48 MHz", "1 MHz / Divisor", "4 MHz / Divisor",
                                             "12 MHz / Divisor", "48 MHz / Divisor"};
  return v;
}

// The position in this list is the mode number sent to the device and written to the stream. Cycle
// also tests for single positions, so entries can't be moved or inserted.
const std::vector<std::string>& TLabJackFlex::TimerModes() {
  static const std::vector<std::string> v = {"16-bit PWM output",
                                             "8-bit PWM output",
                                             "Period input (32-bit, rising edges)",
                                             "Period input (32-bit, falling edges)",
                                             "Duty cycle input",
                                             "Firmware counter input",
                                             "Firmware counter input (with debounce)",
                                             "Frequency output",
                                             "Quadrature input",
                                             "Timer stop input (odd timers only)",
                                             "System timer low read (default mode)",
                                             "System timer high read",
                                             "Period input (16-bit, rising edges)",
                                             "Period input (16-bit, falling edges)"};
  return v;
}

// The position equals the line number: "FIO0" is 0 and "EIO7" is 15, as in TLJFlexPort::Line.
const std::vector<std::string>& TLabJackFlex::PinOffsets() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out;
    for (const char* p : {"FIO", "EIO"})
      for (int i = 0; i < 8; ++i) out.push_back(p + std::to_string(i));
    return out;
  }();
  return v;
}

TLJFlexPort& TLabJackFlex::PortOf(char letter) {
  for (auto& p : Ports) {
    auto& lp = static_cast<TLJFlexPort&>(*p);
    if (lp.Letter == letter) return lp;
  }
  // An unknown letter yields the first port, so at least one port must exist. The casts need every
  // port of this interface to be a TLJFlexPort.
  return static_cast<TLJFlexPort&>(*Ports.front());
}

bool TLabJackFlex::DriverLoaded() {
  if (LoadLabJackUD()) return EnsureVendorLibrary(LabJackBinding().Check(), Caption);
  ShowDriverMissing(Caption);
  return false;
}

int TLabJackFlex::ShowKonfigDialog() {
  // Without the library the dialog doesn't open, and the caller sees the same result as for a
  // cancelled one.
  if (!DriverLoaded()) {
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TLabJackFlex::getKonfigData() {
  TIOInterface::getKonfigData();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  // Sends the pin editor's request to the EditPin of the actual device class.
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("Local ID");
  rows.AddEditProp(Translate("Adresse") + " (->LJControlPanel)", Address, 120, 15);
  rows.AddCaptionProp("Timers");
  // The upper limit comes before the lower one in AddSpinProp.
  rows.AddSpinProp("Number of timers enabled", NumTimers, 60, MaxTimers, 0);
  rows.AddComboProp("Pin offset", PinOffset, 60, PinOffsets());
  rows.AddCaptionProp("Timer clock");
  rows.AddComboProp("Base", ClockBase, 120, ClockBases());
  rows.AddSpinProp("Divisor", Divisor, 60, 255, 1);
  rows.AddCaptionProp("Timer mode");
  for (int i = 0; i < MaxTimers; ++i)
    rows.AddComboProp("Timer " + std::to_string(i), TimerMode[static_cast<std::size_t>(i)], 220, TimerModes());
  rows.AddCaptionProp("Counter");
  rows.AddCheckProp("Counter 0 enabled", CounterOn[0]);
  rows.AddCheckProp("Counter 1 enabled", CounterOn[1]);
}

void TLabJackFlex::setKonfigData() {
  TIOInterface::setKonfigData();
  NumTimers = std::clamp(NumTimers, 0, MaxTimers);
  PinOffset = std::clamp(PinOffset, 0, 15);
  ClockBase = std::clamp(ClockBase, 0, 6);
  Divisor = std::clamp(Divisor, 1, 255);
  BuildPinList();
  UpdatePorts();
}

// The order of the fields is the file format and must match readFromStream. The timer modes are
// written without a count, so a device class can't change its MaxTimers without making its older
// records unreadable.
void TLabJackFlex::writeToStream(TWriter& w) {
  // The run marks the lines its timers and counters hold: the aggregated copies follow first.
  BuildPinList();
  TIOInterface::writeToStream(w);
  w.String(Address);
  w.Integer(NumTimers);
  w.Integer(PinOffset);
  w.Integer(ClockBase);
  w.Integer(Divisor);
  for (std::int32_t m : TimerMode) w.Integer(m);
  w.Boolean(CounterOn[0]);
  w.Boolean(CounterOn[1]);
}

void TLabJackFlex::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Address");
  Address = r.String();
  // Values out of range come from files of other hands: each takes its nearest valid value.
  field.Is("Timer count");
  NumTimers = std::clamp(r.Integer(), 0, MaxTimers);
  field.Is("Pin offset");
  PinOffset = std::clamp(r.Integer(), 0, 15);
  field.Is("Clock base");
  ClockBase = std::clamp(r.Integer(), 0, 6);
  field.Is("Divisor");
  Divisor = std::clamp(r.Integer(), 1, 255);
  int t = 0;
  for (std::int32_t& m : TimerMode) {
    field.Is("Timer mode", t++);
    // Fourteen modes are listed, hence 0 to 13.
    m = std::clamp(r.Integer(), 0, 13);
  }
  field.Is("Counter enabled", 0);
  CounterOn[0] = r.Boolean();
  field.Is("Counter enabled", 1);
  CounterOn[1] = r.Boolean();
  BuildPinList();
}

void TLabJackFlex::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", Address);
}

void TLabJackFlex::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // Only the address comes back; the name written by SaveSettings is not read.
  Address = ini.ReadString(section, "ADDRESS", "0");
}

void TLabJackFlex::SimStart() {
  LastReset = {false, false};
  // Stays false until the whole start is done, so an early return leaves the steps idle and
  // SimStop sends nothing to the device.
  Started = false;
  UpdatePorts();
  if (!DriverLoaded()) return;
  const TLabJackApi& api = LabJack();
  Handle = 0;
  api.OpenLabJack(DeviceType, lj::ConnectionType(Address), Address.c_str(), 0, &Handle);
  // The ports build their own batches from this handle when they start, so they must have it
  // before the base start below.
  for (auto& p : Ports) static_cast<TLJFlexPort&>(*p).Handle = Handle;
  TLJBatch b(Handle);
  // Clears the pin configuration of an earlier run, so it has to precede every setting that
  // follows.
  b.Put(lj::kPinConfigReset, 0, 0);
  // A divided clock base takes counter 0's place in the device.
  if (ClockBase >= 3) CounterOn[0] = false;
  b.Add(lj::kConfig, lj::kPinOffset, PinOffset);
  for (int n = 0; n < 2; ++n)
    if (CounterOn[static_cast<std::size_t>(n)]) b.Add(lj::kCounterEnable, n, 1.0);
  for (int i = 0; i < NumTimers; ++i) b.Add(lj::kTimerMode, i, TimerMode[static_cast<std::size_t>(i)]);
  b.Add(lj::kConfig, lj::kClockDivisor, Divisor);
  // The driver's clock constants start at 20 here: position 4, "4 MHz / Divisor", is sent as 24.
  b.Add(lj::kConfig, lj::kClockBase, ClockBase + 20);
  b.Add(lj::kConfig, lj::kTimersEnabled, NumTimers);
  b.Add(lj::kDacEnable, 1, 1.0);
  b.Go();

  for (int i = 0; i < MaxTimers; ++i) TimerLine[static_cast<std::size_t>(i)] = PinOffset + i;
  CounterLine[0] = PinOffset + NumTimers;
  CounterLine[1] = CounterOn[0] ? CounterLine[0] + 1 : CounterLine[0];
  auto held = [&](int line) {
    // TimerLine is filled for all MaxTimers, but only the first NumTimers of them hold a line.
    for (int i = 0; i < NumTimers; ++i)
      if (TimerLine[static_cast<std::size_t>(i)] == line) return true;
    for (int n = 0; n < 2; ++n)
      if (CounterOn[static_cast<std::size_t>(n)] && CounterLine[static_cast<std::size_t>(n)] == line) return true;
    return false;
  };
  for (auto& p : Ports) {
    auto& lp = static_cast<TLJFlexPort&>(*p);
    if (lp.Letter != 'F' && lp.Letter != 'E') continue;
    // Writes 0 as well as 1, so a line freed since the last run loses its old mark.
    for (int i = 0; i < lp.PinCount(); ++i) lp.Pin(i).Params[kReserved] = held(lp.Line(i)) ? 1 : 0;
  }
  TIOInterface::SimStart();
  Started = true;
}

void TLabJackFlex::MachEsJetzt() {
  // Waiting covers the pause begun at the end of the last full cycle. When a cycle throws, no
  // pause is begun.
  if (!Started || !LabJackBinding().Loaded() || Waiting || AnyPortWaiting()) return;
  // A record of other hands may lack pins the step reaches: the cycle ends, the next one tries again.
  try {
    Cycle();
  } catch (const std::exception&) {
    return;
  }
  Wait(WaitMs);
}

// All requests go into one batch and out with a single Go, and results exist only after it. The
// timer port is left out of both port loops, because its pins are served here directly.
void TLabJackFlex::Cycle() {
  TLJBatch b(Handle);
  for (auto& p : Ports) {
    auto& lp = static_cast<TLJFlexPort&>(*p);
    if (lp.Letter != 'T') lp.AddRequests(b);
  }
  TLJFlexPort& t = *timerPort_;
  for (int n = 0; n < 2; ++n) {
    if (!CounterOn[static_cast<std::size_t>(n)]) continue;
    b.Add(lj::kCounter, n);
    const bool level = t.Pin(rstPin_[static_cast<std::size_t>(n)]).GetDigital();
    if (level != LastReset[static_cast<std::size_t>(n)]) {
      // The reset acts on the falling edge. LastReset starts as false, so a pin that is low from
      // the start does nothing; going high is only remembered, and the next drop sends the reset.
      if (!level) {
        b.Add(lj::kCounterReset, n, 1.0);
        // Mode 8 is the quadrature input. Where the device class asks for it, the timer with the
        // counter's number is set to zero along with the counter.
        if (resetTouchesQuadrature_ && TimerMode[static_cast<std::size_t>(n)] == 8) b.Add(lj::kTimerValue, n, 0);
      }
      LastReset[static_cast<std::size_t>(n)] = level;
    }
  }
  for (int i = 0; i < NumTimers; ++i) {
    const std::int32_t mode = TimerMode[static_cast<std::size_t>(i)];
    // The two PWM outputs, the debounced counter and the frequency output take a value from the
    // circuit; the other modes are only read.
    if (mode == 0 || mode == 1 || mode == 6 || mode == 7) {
      TPin& v = t.Pin(valuePin_[static_cast<std::size_t>(i)]);
      // Without timerValueOnChange_ the value is sent in every cycle, otherwise only when the pin
      // has changed.
      if (!timerValueOnChange_ || v.GetValue() != v.LastValue) {
        v.LastValue = v.GetValue();
        b.Add(lj::kTimerValue, i, static_cast<double>(v.LastValue));
      }
    }
    b.Add(lj::kTimer, i);
  }
  b.Go();
  // Runs over all timers, not just the enabled ones, so the pins of disabled timers show 0. The
  // counters below do the same.
  for (int i = 0; i < MaxTimers; ++i)
    t.Pin(readPin_[static_cast<std::size_t>(i)]).SetValue(i < NumTimers ? static_cast<Value>(lj::Low32(b.Result(lj::kTimer, i))) : 0);
  for (int n = 0; n < 2; ++n)
    t.Pin(cntPin_[static_cast<std::size_t>(n)])
        .SetValue(CounterOn[static_cast<std::size_t>(n)] ? static_cast<Value>(lj::Low32(b.Result(lj::kCounter, n))) : 0);
  for (auto& p : Ports) {
    auto& lp = static_cast<TLJFlexPort&>(*p);
    if (lp.Letter != 'T') lp.ReadResults(b);
  }
}

void TLabJackFlex::SimStop() {
  if (Started && LabJackBinding().Loaded()) {
    // Switches off the enabled counters and all timers on the device, so that they don't keep
    // their lines after the run.
    TLJBatch b(Handle);
    for (int n = 0; n < 2; ++n)
      if (CounterOn[static_cast<std::size_t>(n)]) b.Put(lj::kCounterEnable, n, 0.0);
    b.Put(lj::kConfig, lj::kTimersEnabled, 0);
  }
  Started = false;
  TIOInterface::SimStop();
}

// ---- U3 ------------------------------------------------------------------------------------------

TLabJack_U3::TLabJack_U3() : TLabJackFlex(lj::kU3, 2, kWaitMs) {
  Name = "LabJack U3";
  Caption = "LabJack U3";
  for (char c : {'T', 'B', 'D', 'C', 'F', 'E'}) AddPort(std::make_unique<TU3FlexiblePort>(c));
  // Cycle dereferences this pointer, so it is set as soon as the ports exist.
  timerPort_ = &PortOf('T');
  // Positions of T0R and T1R in the timer port, and in the next line of T0V and T1V, as
  // TU3FlexiblePort adds them.
  readPin_ = {4, 5};
  valuePin_ = {6, 7};
  BuildPinList();
  BaseAddress = 1;
  Address = "1";
  UpdatePorts();
  HelpContext = 41450;
}

// Positions 17 and 18, "V ref" and "0 - 3.6", are picked out by number in NegativeChannel, and
// EditPin limits the choice to 0 to 18; a new entry has to be added in all three places.
const std::vector<std::string>& TLabJack_U3::NegativeChannels() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> out{"Single ended"};
    for (const char* p : {"FIO", "EIO"})
      for (int i = 0; i < 8; ++i) out.push_back(p + std::to_string(i));
    out.push_back("V ref");
    out.push_back("0 - 3.6");
    return out;
  }();
  return v;
}

// The pin dialog's frame: the pin's description as caption, no help, no pin button.
std::unique_ptr<TOptionsDialog> LJPinDialog(const TPin& pin) {
  auto dlg = NewOptionsDialog();
  dlg->SetCaption(pin.Description);
  dlg->SetHelpContext(0);
  dlg->ShowPinButton(false);
  return dlg;
}

// Digital lines (direction) and DACs (only the check box) are alike on U3 and U6.
bool LJEditDigitalOrDac(TPinEdit& editor, TPin& pin, bool pinsFixed) {
  const std::int32_t kind = pin.Params[kKind];
  // False tells the caller that the pin is of another kind and needs its own dialog.
  if (kind != 1 && kind != 2) return false;
  auto dlg = LJPinDialog(pin);
  std::int32_t dir = pin.Direction != 0 ? 1 : 0;
  bool disabled = pin.Params[kDisabled] != 0;
  // The direction moves the line to the component's other side, which a running board keeps;
  // switching it off keeps the pin.
  const bool dirRow = kind == 1 && !pinsFixed;
  if (dirRow) dlg->Rows().AddComboProp(Translate("Richtung"), dir, 150, {Translate("Eingang"), Translate("Ausgang")});
  dlg->Rows().AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  // Cancelling also returns true, since the pin has been dealt with. The rows edit local copies,
  // so nothing has changed yet.
  if (dlg->ShowModal() != mrOK) return true;
  if (dirRow) {
    pin.Direction = dir == 1 ? 1 : 0;
    // Mode and direction carry the same number for these lines and must change together, as the
    // step looks only at the mode.
    pin.Params[kMode] = dir == 1 ? 1 : 0;
  }
  pin.Params[kDisabled] = disabled ? 1 : 0;
  editor.ShowPin(&pin);
  return true;
}

void TLabJack_U3::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin || LJEditDigitalOrDac(editor, *pin, SimRunning || CompiledMode)) return;
  auto dlg = LJPinDialog(*pin);
  // Works on limited copies: a stored value outside the lists opens at the nearest entry, and the
  // pin is written only after OK.
  std::int32_t mode = std::clamp(pin->Params[kMode], 0, 2);
  std::int32_t neg = std::clamp(pin->Params[kNeg], 0, 18);
  bool disabled = pin->Params[kDisabled] != 0;
  TPropRows& rows = dlg->Rows();
  // The mode makes the line an input or an output of the component, which a running board keeps:
  // then only the negative channel and switching it off can change.
  const std::int32_t modeNow = mode;
  TPropRow* m = SimRunning || CompiledMode
                    ? nullptr
                    : &rows.AddComboProp("Flexible mode", mode, 150, {"Digital IN", "Digital OUT", "Analog. IN"});
  TPropRow* n = &rows.AddComboProp("Neg. Channel", neg, 150, NegativeChannels());
  TPropRow* c = &rows.AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  // A disabled channel greys out the other rows. Otherwise the negative channel is open only for
  // an analog input and falls back to "Single ended" for a digital one. If the mode row is absent,
  // the mode found at opening decides.
  auto apply = [m, n, c, modeNow](TPropRow&) {
    if (c->Checked()) {
      if (m) m->SetEnabled(false);
      n->SetEnabled(false);
      return;
    }
    if (m) m->SetEnabled(true);
    const bool analog = (m ? m->ItemIndex() : modeNow) == 2;
    n->SetEnabled(analog);
    if (!analog) n->SetItemIndex(0);
  };
  if (m) m->OnChange = apply;
  c->OnChange = apply;
  // Called once by hand, because the handlers run only on a change and the rows must fit the pin
  // when the dialog opens.
  apply(*c);
  if (dlg->ShowModal() != mrOK) return;
  pin->Params[kMode] = mode;
  pin->Params[kNeg] = neg;
  pin->Params[kDisabled] = disabled ? 1 : 0;
  // Direction and PinKind follow from the mode: digital out gives 1 and 1, digital in 0 and 1,
  // analog in 0 and 0. Writing the mode alone would leave the pin contradicting itself.
  pin->Direction = mode == 1 ? 1 : 0;
  pin->PinKind = mode != 2 ? 1 : 0;
  editor.ShowPin(pin);
}

KEL_REGISTER_INTERFACE(TLabJack_U3, "labjack.bib");
