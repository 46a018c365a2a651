/*
 * Runs a data acquisition board through a vendor library, with or without timers and counters.
 * SimStart opens the device, copies its handle into the ports, sends the configuration and marks
 * the lines that timers and counters occupy. After that, MachEsJetzt lets the ports queue requests
 * into one batch, adds the timer and counter requests itself, sends the batch and hands the
 * results back to the pins. The per-pin settings live in TPin::Params and Option2, where the pin
 * dialog writes them and the ports read them. CounterTimer is null in the plain variant, and that
 * pointer switches the timer and counter parts of dialog, stream and run.
 */
#include "hardware/vendor/IO_LabJack_UE9.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/io_LabJack_U3.h"
#include "platform/IniFile.h"

namespace {
constexpr int kRange = 2;     // TPin::Params: range index 0..3
constexpr int kDisabled = 4;  // 1: switched off by the user
constexpr int kReserved = 5;  // 1: a timer or counter holds the line in this run
constexpr Value kUnsent = -99;

// The digital ports use the same test when queuing and when reading back, so a result is fetched
// only for a line that was asked for. Analog inputs look at kDisabled alone, as timers and
// counters never take their channels.
bool Active(const TPin& p) { return p.Params[kDisabled] == 0 && p.Params[kReserved] == 0; }
}  // namespace

// An index outside the port is ignored.
void TLJPort::SetReserved(int i, bool reserved) {
  if (i >= 0 && i < PinCount()) Pin(i).Params[kReserved] = reserved ? 1 : 0;
}

// ---- digital lines ----------------------------------------------------------------------------

TLJDigitalPort::TLJDigitalPort(char letter) : Letter(letter) {
  const std::string l(1, letter);
  Name = "Port " + l;
  // Any other letter gives no pins. The DAC port relies on this: it passes 'D' and then adds its
  // own two.
  const int n = letter == 'C' ? 4 : letter == 'M' ? 3 : letter == 'F' || letter == 'E' ? 8 : 0;
  for (int i = 0; i < n; ++i) {
    TPin& p = AddPin(l + "IO " + std::to_string(i), l + "IO" + std::to_string(i), 0, 5, true);
    p.PinKind = 1;
  }
}

int TLJDigitalPort::Line(int i) const {
  switch (Letter) {
    case 'E':
      return 8 + i;
    case 'C':
      return 16 + i;
    case 'M':
      return 20 + i;
    default:
      return i;
  }
}

void TLJDigitalPort::AddRequests(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i) {
    const TPin& p = Pin(i);
    if (!Active(p)) continue;
    // Outputs are queued in every step, changed or not, unlike the DACs, which are compared with
    // the value queued last.
    if (p.Direction == 1)
      b.Add(lj::kDigitalOut, Line(i), p.GetDigital() ? 1.0 : 0.0);
    else
      b.Add(lj::kDigitalIn, Line(i));
  }
}

void TLJDigitalPort::ReadResults(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    // The result is a double, so 0.5 is the threshold between low and high. Output pins are
    // skipped because no input request was queued for them.
    if (Active(p) && p.Direction == 0) p.SetDigital(b.Result(lj::kDigitalIn, Line(i)) > 0.5);
  }
}

// ---- analog inputs ----------------------------------------------------------------------------

TLabJack_UE9AINPort::TLabJack_UE9AINPort() {
  Name = "AIN 0..13";
  for (int i = 0; i < 14; ++i) AddPin("AIN " + std::to_string(i), "AI" + std::to_string(i), 0, 5, true);
  SetInputPort(true);
}

const std::vector<std::string>& TLabJack_UE9AINPort::Ranges() {
  static const std::vector<std::string> v = {"5,000 V", "2,500 V", "1,250 V", "0,625 V"};
  return v;
}

// Bipolar wins over the stored range. Otherwise the index picks a code in steps of two: index 2
// (1,250 V) gives 103 + 2 * 2 = 107. The clamp keeps a stray stored index within 103..109.
std::int32_t TLabJack_UE9AINPort::RangeCode(const TPin& p) {
  if (p.Option2 == 1) return 3;
  return 103 + 2 * std::clamp(p.Params[kRange], 0, 3);
}

void TLabJack_UE9AINPort::SimStart() {
  TLJPort::SimStart();
  for (int i = 0; i < PinCount(); ++i) {
    // Ranges are set here once per start and not in the step, so a range changed during a run is
    // not sent until the next start. Handle must already be set, which is why the interface copies
    // it to the ports before calling its base SimStart.
    double code = RangeCode(Pin(i));
    if (const LJeGetFn f = LabJack().eGet) f(Handle, lj::kAinRange, i, &code, 0);
  }
}

void TLabJack_UE9AINPort::AddRequests(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i)
    if (Pin(i).Params[kDisabled] == 0) b.Add(lj::kAinSingle, i);
}

void TLabJack_UE9AINPort::ReadResults(TLJBatch& b) {
  // A disabled channel has no request in the batch, so its pin is set to 0 instead of keeping an
  // old reading.
  for (int i = 0; i < PinCount(); ++i)
    Pin(i).SetValue(Pin(i).Params[kDisabled] == 0 ? static_cast<Value>(b.Result(lj::kAinSingle, i)) : 0);
}

// ---- DACs --------------------------------------------------------------------------------------

TLabJack_UE9AOutPort::TLabJack_UE9AOutPort() : TLJDigitalPort('D') {
  // The base constructor has added no pins for 'D' and has set a port name, which is replaced
  // here.
  Name = "DAC 0..1";
  for (int i = 0; i < 2; ++i) AddPin("DAC " + std::to_string(i), "DA" + std::to_string(i), 0.01L, 4.86L, false);
  SetInputPort(false);
}

void TLabJack_UE9AOutPort::SimStart() {
  TLJPort::SimStart();
  // kUnsent lies outside the pins' 0.01..4.86 range, so the first step sees a change and sends
  // both DACs, whatever the previous run left in LastValue.
  for (auto& p : Pins) p->LastValue = kUnsent;
}

void TLabJack_UE9AOutPort::AddRequests(TLJBatch& b) {
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    // An unchanged DAC costs no request; the comparison is with the value queued last, not with
    // one read back from the device.
    if (p.GetValue() == p.LastValue) continue;
    p.LastValue = p.GetValue();
    b.Add(lj::kDac, i, static_cast<double>(p.LastValue));
  }
}

// ---- timers and counters ----------------------------------------------------------------------

TLabJack_UE9CounterTimerPort::TLabJack_UE9CounterTimerPort() {
  Name = "";
  AddPin("Counter 0 Read", "CNT0", 0, 5, false);
  AddPin("Counter 1 Read", "CNT1", 0, 5, false);
  for (int n = 0; n < 2; ++n) {
    TPin& p = AddPin("Counter " + std::to_string(n) + " Reset", "|RST" + std::to_string(n), 0, 5, false);
    p.Direction = 1;
    p.PinKind = 1;
  }
  for (int n = 0; n < 6; ++n) AddPin("Timer " + std::to_string(n) + " Read", "T" + std::to_string(n) + "R", 0, 5, false);
  for (int n = 0; n < 6; ++n) {
    TPin& p = AddPin("Timer " + std::to_string(n) + " Value", "T" + std::to_string(n) + "V", 0, 255, false);
    p.Direction = 1;
  }
}

// ---- interface ---------------------------------------------------------------------------------

TLabJack_UE9::TLabJack_UE9() {
  Version = 2;
  Name = "LabJack UE9";
  FreePorts();
  AddPort(std::make_unique<TLabJack_UE9AINPort>());
  AddPort(std::make_unique<TLabJack_UE9AOutPort>());
  for (char c : {'F', 'E', 'C', 'M'}) AddPort(std::make_unique<TLJDigitalPort>(c));
  BuildPinList();
  BaseAddress = 0;
  Address = "0";
  UpdatePorts();
  HelpContext = 41451;
}

const std::vector<std::string>& TLabJack_UE9::ClockBases() {
  static const std::vector<std::string> v = {"750 kHz", "48 MHz"};
  return v;
}

// A library that does not load brings up the missing-driver message; one that loads must still
// pass the binding check.
bool TLabJack_UE9::DriverLoaded() {
  if (LoadLabJackUD()) return EnsureVendorLibrary(LabJackBinding().Check(), "LabJack UE9");
  ShowDriverMissing("LabJack UE9");
  return false;
}

int TLabJack_UE9::ShowKonfigDialog() {
  if (!DriverLoaded()) {
    // Without the driver the dialog never opens, so the saved settings are restored and the call
    // counts as cancelled.
    RestoreKonfigData();
    return mrCancel;
  }
  return TIOInterface::ShowKonfigDialog();
}

void TLabJack_UE9::getKonfigData() {
  TIOInterface::getKonfigData();
  std::vector<TIOPort*> ports;
  // The editor gets plain pointers; the ports stay owned by Ports.
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("(@USB: Local ID)   (@Ethernet: IP)");
  rows.AddEditProp(Translate("Adresse") + " (->LJControlPanel)", Address, 120, 15);
  // CounterTimer is null in the plain variant, so its dialog ends with the address.
  if (!CounterTimer) return;
  rows.AddCaptionProp("Timers");
  rows.AddSpinProp("Number of timers enabled", NumTimers, 60, kMaxTimers, 0);
  rows.AddCaptionProp("Timer clock");
  rows.AddComboProp("Base", ClockBase, 120, ClockBases());
  rows.AddSpinProp("Divisor", Divisor, 60, 255, 1);
  rows.AddCaptionProp("Timer mode");
  for (int i = 0; i < kMaxTimers; ++i)
    rows.AddComboProp("Timer " + std::to_string(i), TimerMode[static_cast<std::size_t>(i)], 220, TLabJackFlex::TimerModes());
  rows.AddCaptionProp("Counter");
  rows.AddCheckProp("Counter 0 enabled", CounterOn[0]);
  rows.AddCheckProp("Counter 1 enabled", CounterOn[1]);
}

void TLabJack_UE9::setKonfigData() {
  TIOInterface::setKonfigData();
  // These limits keep later uses valid: NumTimers bounds loops over the six-element TimerMode, and
  // ClockBase is an index into ClockBases().
  NumTimers = std::clamp(NumTimers, 0, kMaxTimers);
  ClockBase = std::clamp(ClockBase, 0, 1);
  Divisor = std::clamp(Divisor, 1, 255);
  BuildPinList();
  UpdatePorts();
}

// Pins with a nonzero PinKind get direction and switch-off, the others get polarity, range and
// switch-off. The dialog edits local copies, so leaving it without OK changes nothing in the pin.
void TLabJack_UE9::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin) return;
  auto dlg = LJPinDialog(*pin);
  bool disabled = pin->Params[kDisabled] != 0;
  if (pin->PinKind != 0) {
    std::int32_t dir = pin->Direction != 0 ? 1 : 0;
    // The direction moves the line to the component's other side, which a running board keeps;
    // switching it off keeps the pin.
    const bool dirRow = !SimRunning && !CompiledMode;
    if (dirRow) dlg->Rows().AddComboProp(Translate("Richtung"), dir, 150, {Translate("Eingang"), Translate("Ausgang")});
    dlg->Rows().AddCheckProp(Translate("Kanal deaktivieren"), disabled);
    if (dlg->ShowModal() != mrOK) return;
    if (dirRow) pin->Direction = dir == 1 ? 1 : 0;
    pin->Params[kDisabled] = disabled ? 1 : 0;
    editor.ShowPin(pin);
    return;
  }
  std::int32_t polarity = pin->Option2 != 0 ? 1 : 0;
  std::int32_t range = std::clamp(pin->Params[kRange], 0, 3);
  TPropRows& rows = dlg->Rows();
  TPropRow* pol = &rows.AddComboProp(Translate("Polarit\xE4t"), polarity, 150, {Translate("Unipolar"), Translate("Bipolar")});
  TPropRow* rng = &rows.AddComboProp(Translate("Bereich"), range, 150, TLabJack_UE9AINPort::Ranges());
  TPropRow* c = &rows.AddCheckProp(Translate("Kanal deaktivieren"), disabled);
  // Keeps the rows consistent: a disabled channel locks both choices, and bipolar locks the range
  // at entry 0, since RangeCode knows just one bipolar code. The captured row pointers belong to
  // dlg, so the handler must not be used after it is gone.
  auto apply = [pol, rng, c](TPropRow&) {
    if (c->Checked()) {
      pol->SetEnabled(false);
      rng->SetEnabled(false);
      return;
    }
    pol->SetEnabled(true);
    const bool unipolar = pol->ItemIndex() == 0;
    rng->SetEnabled(unipolar);
    if (!unipolar) rng->SetItemIndex(0);
  };
  pol->OnChange = apply;
  c->OnChange = apply;
  // Neither handler has run yet when the dialog opens, so this call sets the initial state of the
  // rows.
  apply(*c);
  if (dlg->ShowModal() != mrOK) return;
  static const Value kMax[] = {5, 2.5L, 1.25L, 0.625L};
  pin->Option2 = polarity == 1 ? 1 : 0;
  pin->Params[kRange] = range;
  // Min and Max follow the choice: unipolar with range 2 gives 0..1.25, bipolar with range 0 gives
  // -5..5.
  pin->Min = polarity == 1 ? -5 : 0;
  pin->Max = kMax[std::clamp(range, 0, 3)];
  pin->Params[kDisabled] = disabled ? 1 : 0;
  editor.ShowPin(pin);
}

void TLabJack_UE9::writeToStream(TWriter& w) {
  // The run marks the lines its timers and counters hold: the aggregated copies follow first.
  BuildPinList();
  TIOInterface::writeToStream(w);
  w.String(Address);
  // The timer fields exist only in records of the variant with CounterTimer. readFromStream makes
  // the same test and must read the fields in the same order.
  if (!CounterTimer) return;
  w.Integer(NumTimers);
  w.Integer(ClockBase);
  w.Integer(Divisor);
  for (std::int32_t m : TimerMode) w.Integer(m);
  w.Boolean(CounterOn[0]);
  w.Boolean(CounterOn[1]);
}

void TLabJack_UE9::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Address");
  // Records before version 2 hold no address string, so the text is made from the numeric
  // BaseAddress; a BaseAddress of 3 becomes "3".
  Address = StoredVersion >= 2 ? r.String() : std::to_string(BaseAddress);
  if (CounterTimer) {
    field.Is("Timer count");
    NumTimers = std::clamp(r.Integer(), 0, kMaxTimers);
    field.Is("Clock base");
    ClockBase = std::clamp(r.Integer(), 0, 1);
    field.Is("Divisor");
    Divisor = std::clamp(r.Integer(), 1, 255);
    int t = 0;
    for (std::int32_t& m : TimerMode) {
      field.Is("Timer mode", t++);
      // Stored values are clamped, not rejected, so a record with an odd number still loads.
      m = std::clamp(r.Integer(), 0, 13);
    }
    field.Is("Counter enabled", 0);
    CounterOn[0] = r.Boolean();
    field.Is("Counter enabled", 1);
    CounterOn[1] = r.Boolean();
  }
  Version = 2;
  BuildPinList();
}

void TLabJack_UE9::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "ADDRESS", Address);
}

void TLabJack_UE9::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  Address = ini.ReadString(section, "ADDRESS", "0");
}

void TLabJack_UE9::SimStart() {
  LastReset = {false, false};
  // Stays false until the end of this method, so MachEsJetzt does nothing when the driver is
  // absent.
  Started = false;
  UpdatePorts();
  if (!DriverLoaded()) return;
  Handle = 0;
  LabJack().OpenLabJack(lj::kUE9, lj::ConnectionType(Address), Address.c_str(), 0, &Handle);
  // The cast is unchecked: whatever is put into Ports must derive from TLJPort. The same holds in
  // MachEsJetzt.
  for (auto& p : Ports) static_cast<TLJPort&>(*p).Handle = Handle;
  TLJBatch b(Handle);
  b.Put(lj::kPinConfigReset, 0, 0);
  // The plain variant has no timers, and the zero is also sent to the device as the number of
  // enabled timers.
  const int timers = CounterTimer ? NumTimers : 0;
  for (int n = 0; n < 2; ++n)
    if (CounterTimer && CounterOn[static_cast<std::size_t>(n)]) b.Add(lj::kCounterEnable, n, 1.0);
  for (int i = 0; i < timers; ++i) b.Add(lj::kTimerMode, i, TimerMode[static_cast<std::size_t>(i)]);
  b.Add(lj::kConfig, lj::kClockDivisor, Divisor);
  b.Add(lj::kConfig, lj::kClockBase, ClockBase);
  b.Add(lj::kConfig, lj::kTimersEnabled, timers);
  b.Add(lj::kDacEnable, 1, 1.0);
  b.Go();

  CounterLine[0] = timers;
  CounterLine[1] = CounterTimer && CounterOn[0] ? timers + 1 : timers;
  for (auto& p : Ports) {
    auto* d = dynamic_cast<TLJDigitalPort*>(p.get());
    if (!d || d->Letter != 'F') continue;
    for (int i = 0; i < d->PinCount(); ++i) {
      bool held = i < timers;
      for (int n = 0; n < 2; ++n)
        if (CounterTimer && CounterOn[static_cast<std::size_t>(n)] && CounterLine[static_cast<std::size_t>(n)] == i) held = true;
      // Called for free lines too, which clears marks left by a run with more timers or counters.
      d->SetReserved(i, held);
    }
  }
  TIOInterface::SimStart();
  Started = true;
}

void TLabJack_UE9::MachEsJetzt() {
  if (!Started || !LabJackBinding().Loaded() || Waiting || AnyPortWaiting()) return;
  // A record of other hands may lack pins the step reaches: the cycle ends, the next one tries again.
  try {
    TLJBatch b(Handle);
    for (auto& p : Ports) static_cast<TLJPort&>(*p).AddRequests(b);
    TLabJack_UE9CounterTimerPort* ct = CounterTimer;
    if (ct) {
      for (int n = 0; n < 2; ++n) {
        if (!CounterOn[static_cast<std::size_t>(n)]) continue;
        b.Add(lj::kCounter, n);
        const bool level = ct->Pin(TLabJack_UE9CounterTimerPort::Rst(n)).GetDigital();
        // The counter is reset on the falling edge of its reset pin: levels 0, 1, 1, 0 queue one
        // reset, at the last 0. LastReset starts as false, so a pin that is high at the start
        // merely arms the edge.
        if (level != LastReset[static_cast<std::size_t>(n)]) {
          if (!level) b.Add(lj::kCounterReset, n, 1.0);
          LastReset[static_cast<std::size_t>(n)] = level;
        }
      }
      for (int i = 0; i < NumTimers; ++i) {
        const std::int32_t mode = TimerMode[static_cast<std::size_t>(i)];
        // Only these modes send the Timer Value pin to the device; in the others its level has no
        // effect on the step.
        if (mode == 0 || mode == 1 || mode == 7)
          b.Add(lj::kTimerValue, i, static_cast<double>(ct->Pin(TLabJack_UE9CounterTimerPort::TimerValue(i)).GetValue()));
        b.Add(lj::kTimer, i);
      }
    }
    b.Go();
    if (ct) {
      // All six pins are written, but results are fetched only for enabled timers, since no
      // request was queued for the rest; those read 0.
      for (int i = 0; i < kMaxTimers; ++i)
        ct->Pin(TLabJack_UE9CounterTimerPort::TimerRead(i))
            .SetValue(i < NumTimers ? static_cast<Value>(lj::Low32(b.Result(lj::kTimer, i))) : 0);
      for (int n = 0; n < 2; ++n)
        ct->Pin(TLabJack_UE9CounterTimerPort::Cnt(n))
            .SetValue(CounterOn[static_cast<std::size_t>(n)] ? static_cast<Value>(lj::Low32(b.Result(lj::kCounter, n))) : 0);
    }
    for (auto& p : Ports) static_cast<TLJPort&>(*p).ReadResults(b);
  } catch (const std::exception&) {
    // Leaves before Wait, so no delay is started for a failed step.
    return;
  }
  Wait(kWaitMs);
}

TLabJack_UE9_Timer_Counter::TLabJack_UE9_Timer_Counter() {
  auto ct = std::make_unique<TLabJack_UE9CounterTimerPort>();
  CounterTimer = ct.get();
  // Ports takes ownership while CounterTimer keeps the plain pointer taken before the move.
  // Inserting at the front puts the timer and counter pins ahead of the ports the base constructor
  // added.
  Ports.insert(Ports.begin(), std::move(ct));
  for (auto& p : Ports) {
    auto* d = dynamic_cast<TLJDigitalPort*>(p.get());
    if (d && (d->Letter == 'E' || d->Letter == 'C' || d->Letter == 'M')) d->SetInputPort(false);
  }
  // The base constructor built the list before this port existed, so it has to be built again.
  BuildPinList();
  UpdatePorts();
  HelpContext = 41452;
}

KEL_REGISTER_INTERFACE(TLabJack_UE9, "labjack.bib");
KEL_REGISTER_INTERFACE(TLabJack_UE9_Timer_Counter, "labjack.bib");
