/*
 * Exchanges all values of a LabJack U12 with the program's pins through its device control. The
 * ports mostly just hold pins; the interface does the work in Transfer(), at most once per
 * interval. One call there sends directions, output states, analogue outputs and the counter reset
 * and brings back line states and the count; three sampling calls then fetch the analogue inputs.
 * The input port packs its channel and gain words at run start, so the control must exist before
 * the ports start. An error in a transfer is reported once per run and the run goes on.
 */
#include "hardware/controls/LabJackU12.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace u12 {
const ctl::TControlClass kLjackuwx{"TLjackuwx", "{E46BCC05-8469-11D5-B00B-00008654A834}", "ljackuwx.ocx"};

// The index is the range code stored in a pin's Option2, and RangeVolts() uses the same order; the
// two tables must change together.
const std::vector<std::string>& RangeTexts() {
  static const std::vector<std::string> texts{"+/- 20 V", "+/- 10 V", "+/- 5 V", "+/- 4 V",
                                              "+/- 2,5 V", "+/- 2 V", "+/- 1,25 V", "+/- 1 V"};
  return texts;
}

// Codes outside the table are clamped, not refused: 4 gives 2.5 V, and 9 is taken as 7 and gives 1
// V.
Value RangeVolts(int code) {
  static const Value volts[8] = {20, 10, 5, 4, 2.5L, 2, 1.25L, 1};
  return volts[std::clamp(code, 0, 7)];
}
}  // namespace u12

using ctl::TVariant;

namespace {

TVariant I4(std::int32_t v) { return TVariant::Integer(v); }

std::string Numbered(const std::string& s, int n) { return s + std::to_string(n); }

}  // namespace

// ---- ports --------------------------------------------------------------------------------------

void TLabJack_U12Port::PinsFromBits(std::uint32_t bits) {
  // One time stamp for the whole port, because the bits come from a single call.
  const std::int64_t stamp = PerformanceCounter();
  for (int i = 0; i < PinCount() && i < 32; ++i) {
    Pin(i).SetValue((bits >> i & 1u) ? 5.0L : 0.0L);
    Pin(i).TimeStamp = stamp;
  }
}

std::uint32_t TLabJack_U12Port::BitsAbove() const {
  std::uint32_t bits = 0;
  // Stops at 32 pins, since shifting a 32-bit value by 32 or more is undefined. A pin at exactly
  // 2.5 V counts as low, and so does one holding NaN, as the comparison is then false.
  for (int i = 0; i < PinCount() && i < 32; ++i)
    if (Pin(i).GetValue() > 2.5L) bits |= 1u << i;
  return bits;
}

TLabJack_U12_AInPort::TLabJack_U12_AInPort(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Analog IN", "Analogue IN", "Analogique IN"), true) {
  // Only the even pins can be edited: mode and range belong to a pair of neighbours, and the even
  // pin holds them for both.
  for (int n = 0; n < 8; ++n) AddPin(Numbered(Name, n), Numbered("AI", n), -10, 10, n % 2 == 0);
  SetInputPort(true);
}

void TLabJack_U12_AInPort::SimStart() {
  TLabJack_U12Port::SimStart();
  ctl::TControl* c = Holder.Control.get();
  if (!c) return;
  // Three words of four channel numbers each: 0..3 and 4..7 for the single inputs, 8..11 for the
  // four differential pairs. They don't change in a run, so they are packed once here.
  for (int k = 0; k < 3; ++k)
    Channels[static_cast<std::size_t>(k)] = c->Call(u12::kPack, {I4(4 * k), I4(4 * k + 1), I4(4 * k + 2), I4(4 * k + 3)}).AsInteger();
  // The gain of a pair comes from its even pin. A pin that doesn't exist counts as code 0, and a
  // stored code above 7 is clamped before it is packed.
  auto code = [&](int pin) { return I4(pin < PinCount() ? std::clamp<int>(Pin(pin).Option2, 0, 7) : 0); };
  Gains = c->Call(u12::kPack, {code(0), code(2), code(4), code(6)}).AsInteger();
}

TLabJack_U12_AOutPort::TLabJack_U12_AOutPort(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Analog OUT", "Analogue OUT", "Analogique OUT"), false) {
  // The limits 0 and 5 are more than display values: Transfer() clamps what it sends to the pin's
  // Min and Max.
  for (int n = 0; n < 2; ++n) AddPin(Numbered(Name, n), Numbered("AO", n), 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_IO_IN0bis3::TLabJack_U12_IO_IN0bis3(TControlHolder& h) : TLabJack_U12Port(h, "Digital IN IO0..IO3", true) {
  for (int n = 0; n < 4; ++n) AddPin(Numbered("Digital IN IO", n), Numbered("IO", n), 0, 5, false);
  SetInputPort(true);
}

TLabJack_U12_IO_OUT0bis3::TLabJack_U12_IO_OUT0bis3(TControlHolder& h) : TLabJack_U12Port(h, "Digital OUT IO0..IO3", false) {
  for (int n = 0; n < 4; ++n) AddPin(Numbered("Digital OUT IO", n), Numbered("IO", n), 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_DIR0bis3::TLabJack_U12_DIR0bis3(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Richtung DIO0..DIO3 (Low=Ausgang)", "Direction DIO0..DIO3 (Low=Output)", "Direction DIO0..DIO3 (Low=Output)"),
                       false) {
  // Low means output on these pins, while the control gets a set bit for an output; Transfer()
  // inverts them.
  for (int n = 0; n < 4; ++n) AddPin(Numbered(ByLanguage("Richtung IO", "Direction IO", "Direction IO"), n), Numbered("DIO", n), 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_DIN0bis15::TLabJack_U12_DIN0bis15(TControlHolder& h) : TLabJack_U12Port(h, "Digital IN D0..D15", true) {
  for (int n = 0; n < 16; ++n) AddPin(Numbered("Digital IN D", n), Numbered("DI", n), 0, 5, false);
  SetInputPort(true);
}

TLabJack_U12_DOUT0bis15::TLabJack_U12_DOUT0bis15(TControlHolder& h) : TLabJack_U12Port(h, "Digital OUT D0..D15", false) {
  for (int n = 0; n < 16; ++n) AddPin(Numbered("Digital OUT D", n), Numbered("DO", n), 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_DIR0bis15::TLabJack_U12_DIR0bis15(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Richtung DD0..DD15 (Low=Ausgang)", "Direction DD0..DD15 (Low=Output)", "Direction DD0..DD15 (Low=Output)"),
                       false) {
  for (int n = 0; n < 16; ++n) AddPin(Numbered(ByLanguage("Richtung D", "Direction D", "Direction D"), n), Numbered("DD", n), 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_Control::TLabJack_U12_Control(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Steuerung", "Control", "Commande"), false) {
  // Transfer() addresses these two by position, so the reset stays pin 0 and the LED pin 1. The
  // reset is active low: a pin left at 0 V keeps asking for it.
  AddPin("Reset counter", "/RES", 0, 5, false);
  AddPin("LED", "LED", 0, 5, false);
  SetInputPort(false);
}

TLabJack_U12_Counter::TLabJack_U12_Counter(TControlHolder& h)
    : TLabJack_U12Port(h, ByLanguage("Z\xE4hler", "Counter", "Compteur"), true) {
  AddPin(ByLanguage("Z\xE4hlerstand", "Count", "Compteur"), "CNT", 0, 0, false);
  SetInputPort(true);
}

// ---- the interface ------------------------------------------------------------------------------

TLabJack_U12::TLabJack_U12() {
  // Ports are reached later by fixed index and cast to their type without a check, so the order in
  // which they are added must agree with those indices.
  FreePorts();
  Name = "LabJack U12";
  AddPort(std::make_unique<TLabJack_U12_AInPort>(holder_));
  AddPort(std::make_unique<TLabJack_U12_AOutPort>(holder_));
  AddPort(std::make_unique<TLabJack_U12_IO_IN0bis3>(holder_));
  AddPort(std::make_unique<TLabJack_U12_IO_OUT0bis3>(holder_));
  AddPort(std::make_unique<TLabJack_U12_DIR0bis3>(holder_));
  AddPort(std::make_unique<TLabJack_U12_DIN0bis15>(holder_));
  AddPort(std::make_unique<TLabJack_U12_DOUT0bis15>(holder_));
  AddPort(std::make_unique<TLabJack_U12_DIR0bis15>(holder_));
  AddPort(std::make_unique<TLabJack_U12_Control>(holder_));
  AddPort(std::make_unique<TLabJack_U12_Counter>(holder_));
  // The sum of the output pins: 2 analogue, 4 + 4 for IO states and directions, 16 + 16 for D
  // states and directions, and 2 for control.
  OutputCount = 44;
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
  HelpContext = 18820;
}

ctl::TControl* TLabJack_U12::EnsureControl() {
  // A failed creation leaves the holder empty, and the next call tries once more.
  if (!holder_.Control) holder_.Control = ctl::Create(u12::kLjackuwx);
  return holder_.Control.get();
}

void TLabJack_U12::UpdatePorts() {
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

void TLabJack_U12::getKonfigData() {
  TIOInterface::getKonfigData();
  EnsureControl();
  PendingAddressText = std::to_string(BaseAddress);
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  // The callback holds this interface by pointer, so the pin editor must not call it after the
  // interface is gone.
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditPin(e); };
  KonfigDlg->Rows().AddEditProp("Local ID (LJControlPanel)", PendingAddressText, 50, 4);
}

void TLabJack_U12::setKonfigData() {
  TIOInterface::setKonfigData();
  // errno must be zeroed before strtol, which sets it on overflow but never resets it. The whole
  // text has to be a decimal number from 0 to 65535: "3" is accepted, while an empty text, "3x"
  // and "-1" raise and leave BaseAddress unchanged.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(PendingAddressText.c_str(), &end, 10);
  if (PendingAddressText.empty() || *end != 0 || errno != 0 || v < 0 || v > 0xFFFF)
    throw std::runtime_error(ByLanguage("'" + PendingAddressText + "' ist kein g\xFCltiger Integerwert",
                                        "'" + PendingAddressText + "' is not a valid integer value",
                                        "'" + PendingAddressText + "' n'est pas une valeur enti\xE8re valide"));
  BaseAddress = static_cast<std::uint16_t>(v);
  UpdatePorts();
  BuildPinList();
}

int TLabJack_U12::ShowKonfigDialog() {
  // The warning, then the settings all the same: a project is set up without the device.
  if (!holder_.Control) ShowDriverMissing(Name);
  return TIOInterface::ShowKonfigDialog();
}

// Opened from the pin editor for one analogue input. Pins not marked editable, the odd ones of
// each pair, are left out.
void TLabJack_U12::EditPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin || !pin->Editable) return;
  std::unique_ptr<TOptionsDialog> dlg = NewOptionsDialog();
  const std::vector<std::string> modes{"Single ended", "Differential"};
  dlg->SetHelpContext(0);
  dlg->SetCaption(pin->Description);
  dlg->ShowPinButton(false);
  ModeChoice = pin->Option1 ? 1 : 0;
  // The dialog works on copies, so a cancel leaves the pin as it was. The clamp gives the
  // drop-down a valid index even if the stored code is too large.
  std::int32_t range = std::clamp<std::int32_t>(pin->Option2, 0, 7);
  dlg->Rows().AddComboProp(ByLanguage("Modus", "Mode", "Mode"), ModeChoice, 150, modes);
  dlg->Rows().AddComboProp(Translate("Bereich"), range, 150, u12::RangeTexts());
  if (dlg->ShowModal() == mrOK) {
    pin->Option1 = static_cast<std::uint8_t>(ModeChoice == 1 ? 1 : 0);
    pin->Option2 = static_cast<std::uint8_t>(std::clamp<std::int32_t>(range, 0, 7));
    // The limits follow the chosen range: code 3 gives -4 to 4 V.
    pin->Max = u12::RangeVolts(pin->Option2);
    pin->Min = -pin->Max;
  }
  // The options dialog is closed for good before the editor redraws the pin, which happens after a
  // cancel too.
  dlg.reset();
  editor.ShowPin(pin);
}

void TLabJack_U12::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TIOPort& ain = AIn();
  // Min is derived from the Max that was read, so the range is symmetrical whatever the record
  // held. Editable is set again by the rule of the constructor.
  for (int n = 0; n < ain.PinCount(); ++n) {
    TPin& p = ain.Pin(n);
    p.Min = -p.Max;
    p.Editable = n % 2 == 0;
  }
  UpdatePorts();
  BuildPinList();
}

void TLabJack_U12::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  // Hexadecimal here and in LoadSettings(), although the dialog shows the same number in decimal:
  // a device entered as 16 is stored as hex 10.
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TLabJack_U12::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A section without the entry gives device number 0.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

void TLabJack_U12::SimStart() {
  // Comes before the base class start, because the analogue input port needs the control to pack
  // its channel words when it starts.
  EnsureControl();
  UpdatePorts();
  // Counting from now puts the first transfer one full interval after the start.
  LastTransfer = TickCount();
  errorReported_ = false;
  TIOInterface::SimStart();
}

// Reads four channels in one call. The packed channels go in at position 6, the gains at 7, and
// the results come back in positions 10 to 13, so the argument order and the mask below must stay
// in step.
std::array<float, 4> TLabJack_U12::Sample(ctl::TControl& c, std::int32_t channels, std::int32_t gains, std::int32_t led) {
  std::vector<TVariant> a{I4(BaseAddress), I4(0), I4(0), I4(0), I4(led), I4(4), I4(channels), I4(gains), I4(0), I4(0),
                          TVariant::Single(0), TVariant::Single(0), TVariant::Single(0), TVariant::Single(0)};
  // By reference: the local ID, the two Integers not read afterwards, and the four values.
  c.CallByRef(u12::kSample, a, 1u << 0 | 1u << 2 | 1u << 9 | 0xFu << 10);
  return {a[10].AsSingle(), a[11].AsSingle(), a[12].AsSingle(), a[13].AsSingle()};
}

void TLabJack_U12::MachEsJetzt() {
  ctl::TControl* c = holder_.Control.get();
  if (!c || !PortRunning) return;
  if (TicksSince(LastTransfer) <= u12::kIntervalMs) return;
  // Noted before the transfer, so a call that fails also waits for the next interval instead of
  // being repeated in each pass.
  LastTransfer = TickCount();
  try {
    Transfer(*c);
  } catch (const std::exception& e) {
    // Dropped: the next transfer calls again, and the run goes on.
    ReportDeviceErrorOnce(errorReported_, Name, e.what());
  }
}

void TLabJack_U12::Transfer(ctl::TControl& device) {
  ctl::TControl* c = &device;
  auto port = [this](PortIndex i) -> TLabJack_U12Port& { return static_cast<TLabJack_U12Port&>(Port(i)); };

  // Reset while /RES is low; the LED lights while its pin is high.
  TIOPort& control = Port(kControl);
  // Both tests are strict, so a pin at exactly 2.5 V neither resets the counter nor lights the
  // LED.
  const std::int32_t reset = control.Pin(0).GetValue() < 2.5L ? 1 : 0;
  const std::int32_t led = control.Pin(1).GetValue() > 2.5L ? 1 : 0;
  // A high direction pin makes its line an input; a low one leaves it an output.
  const std::int32_t ioDirs = static_cast<std::int32_t>(0x0Fu & ~port(kIODir).BitsAbove());
  // With DD0 and DD1 high, BitsAbove() gives 0x0003 and the inverted word is 0xFFFC: D2 to D15 are
  // outputs. The mask removes the upper 16 bits that the inversion sets.
  const std::int32_t dDirs = static_cast<std::int32_t>(0xFFFFu & ~port(kDDir).BitsAbove());
  const std::int32_t ioStates = static_cast<std::int32_t>(port(kIOOut).BitsAbove());
  const std::int32_t dStates = static_cast<std::int32_t>(port(kDOut).BitsAbove());

  TIOPort& aout = Port(kAOut);
  auto limited = [&](int i) {
    const TPin& p = aout.Pin(i);
    Value v = p.GetValue();
    // NaN has to be caught first, since its comparisons are false and std::clamp would pass it on
    // to the device. The pin's minimum is sent instead.
    if (std::isnan(v)) v = p.Min;
    return static_cast<float>(std::clamp(v, p.Min, p.Max));
  };
  // Positions 4 and 5 serve both ways: they carry the output states in and the line states out.
  // Position 8 brings the count back, and 9 and 10 are the two analogue outputs, passed by value.
  std::vector<TVariant> a{I4(BaseAddress), I4(0), I4(dDirs), I4(ioDirs), I4(dStates), I4(ioStates),
                          I4(1), I4(reset), TVariant::Double(0), TVariant::Single(limited(0)), TVariant::Single(limited(1))};
  // The mask marks positions 0, 4, 5 and 8 as by reference. A result whose bit is missing here
  // would not be brought back into the list.
  c->CallByRef(u12::kDigital, a, 1u << 0 | 1u << 4 | 1u << 5 | 1u << 8);
  const std::uint32_t dBack = static_cast<std::uint32_t>(a[4].AsInteger());
  const std::uint32_t ioBack = static_cast<std::uint32_t>(a[5].AsInteger());
  Port(kCounter).Pin(0).SetValue(a[8].AsDouble());

  TLabJack_U12_AInPort& ain = AIn();
  // Both halves are first read as single inputs with gain word 0: k = 0 fills pins 0 to 3, k = 1
  // pins 4 to 7. Differential pairs are overwritten further down.
  for (int k = 0; k < 2; ++k) {
    // Taken before the call, so the four values share the moment at which their sampling was asked
    // for.
    const std::int64_t stamp = PerformanceCounter();
    const std::array<float, 4> v = Sample(*c, ain.Channels[static_cast<std::size_t>(k)], 0, led);
    for (int i = 0; i < 4; ++i) {
      TPin& p = ain.Pin(4 * k + i);
      p.SetValue(v[static_cast<std::size_t>(i)]);
      p.TimeStamp = stamp;
    }
  }
  const std::int64_t stamp = PerformanceCounter();
  // The differential channels are sampled in each transfer, whether or not a pair uses them.
  const std::array<float, 4> diff = Sample(*c, ain.Channels[2], ain.Gains, led);
  for (int pair = 0; pair < 4; ++pair) {
    // The mode stands on the even pin. For pair 2 that is pin 4, and if it is differential, pins 4
    // and 5 both get diff[2] with the later time stamp; otherwise they keep their single readings.
    if (ain.Pin(2 * pair).Option1 != 1) continue;
    for (int k = 0; k < 2; ++k) {
      TPin& p = ain.Pin(2 * pair + k);
      p.SetValue(diff[static_cast<std::size_t>(pair)]);
      p.TimeStamp = stamp;
    }
  }
  // Line states are shown last, so an error in a sampling call leaves the digital inputs at their
  // previous values. The mask keeps the four IO bits.
  port(kIOIn).PinsFromBits(ioBack & 0x0F);
  port(kDIn).PinsFromBits(dBack & 0xFFFF);
}

KEL_REGISTER_INTERFACE(TLabJack_U12, "labjack.bib");
