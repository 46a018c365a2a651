/*
 * Moves analog and digital values between the component's pins and an ME-4600 card through the
 * function table of the ME4000 library. The TME4600 constructor creates one analog input port, one
 * analog output port and four digital ports, and keeps raw pointers to them. SimStart of each port
 * prepares its run, and MachEsJetzt then transfers, provided the port runs and the library is
 * loaded. The dialog works on PendingAddress, Channels and PortDir, shows changes through
 * RowsChanged, and setKonfigData applies the result. Changing channels or directions has to be
 * followed by BuildPinList.
 */
#include "hardware/meilhaus/IO_Meilhaus_ME4600.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/meilhaus/MeilhausApi.h"

namespace {

std::string N(int i) { return std::to_string(i); }

// The static list is refilled on each call, so the captions follow the current translation.
// Callers share one vector, and a reference kept from an earlier call sees the new content. Index
// 0 is "#1", index 31 is "#32".
const std::vector<std::string>& CardList() {
  static std::vector<std::string> v;
  v.clear();
  for (int n = 1; n <= 32; ++n) v.push_back(Translate("Karte") + " #" + N(n));
  return v;
}

// Gate for each MachEsJetzt here: without the library test the transfers would call through the
// table of a library that is not loaded.
bool Live(const TIOPort& p) { return p.PortRunning && Me4000Binding().Loaded(); }

// Unipolar 2.5 V is [0][0], 0x20204; bipolar 10 V is [1][1], 0x20201.
constexpr MeInt kRangeCodes[2][2] = {{0x20204, 0x20203}, {0x20202, 0x20201}};  // [bipolar][range]

void PortsToEditor(TIOInterface& itf) {
  std::vector<TIOPort*> ports;
  for (auto& p : itf.Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
}

}  // namespace

// ---- analog inputs ------------------------------------------------------------------------------

TME4600AInPort::TME4600AInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  SetInputPort(true);
  SetChannelCount(4);
}

// Shrinks and grows at the end only, so the remaining lower channels keep their pins and settings.
// Going from 4 to 6 adds AD4 and AD5; going back to 4 drops just those two.
void TME4600AInPort::SetChannelCount(int n) {
  n = std::clamp(n, 1, TME4600::kMaxChannels);
  while (PinCount() > n) Pins.pop_back();
  while (PinCount() < n) {
    const int i = PinCount();
    TPin& p = AddPin(ByLanguage("Kanal ", "Channel ", "Canal ") + N(i), "AD" + N(i), -10, 10, true);
    p.Direction = 0;
  }
}

void TME4600AInPort::SimStart() {
  TIOPort::SimStart();
  if (!Me4000Binding().Loaded()) return;
  // Turns the stored settings into driver codes once per run, so a changed setting reaches the
  // card at the next start. Any value other than 1 counts as 2.5 V, unipolar or single-ended.
  for (auto& p : Pins) {
    p->Params[1] = kRangeCodes[p->Option2 == 1 ? 1 : 0][p->Params[0] == 1 ? 1 : 0];
    p->Params[2] = p->Option1 == 1 ? 0x20302 : 0x20301;
  }
}

void TME4600AInPort::MachEsJetzt() {
  if (!Live(*this)) return;
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    // Both start at 0 so that a driver call that stores nothing still leaves defined values for
    // the next line.
    std::uint16_t raw = 0;
    double volts = 0;
    Me4000().me4000AISingle(BaseAddress, i, p.Params[1], p.Params[2], 0x20401, 0, 0, &raw);
    Me4000().me4000AIDigitToVolt(raw, p.Params[1], &volts);
    // A NaN or infinite conversion result is dropped, and the pin keeps its previous value.
    if (std::isfinite(volts)) p.SetValue(volts);
  }
}

// ---- analog outputs -----------------------------------------------------------------------------

TME4600AOutPort::TME4600AOutPort() {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  for (int i = 0; i < 4; ++i) {
    TPin& p = AddPin(ByLanguage("Kanal ", "Channel ", "Canal ") + N(i), "DA" + N(i), -10, 10, false);
    p.RawMin = 0;
    p.RawMax = 4095;
  }
  SetInputPort(false);
}

void TME4600AOutPort::SimStart() {
  TIOPort::SimStart();
  // No real output is at -111 V: the first step writes every channel.
  for (auto& p : Pins) p->LastValue = -111.0L;
}

void TME4600AOutPort::MachEsJetzt() {
  if (!Live(*this)) return;
  for (int i = 0; i < PinCount(); ++i) {
    TPin& p = Pin(i);
    Value v = p.GetValue();
    if (v == p.LastValue) continue;
    // The limited value goes back into the pin as well as into LastValue. A pin at 12 is set to 10
    // and 10 is remembered, so the next step finds both equal and skips the write; without
    // SetValue, 12 would differ from 10 in each step.
    if (v > 10.0L || v < -10.0L) {
      v = std::clamp(v, -10.0L, 10.0L);
      p.SetValue(v);
    }
    std::uint16_t raw = 0;
    Me4000().me4000AOVoltToDigit(static_cast<double>(v), &raw);
    Me4000().me4000AOSingle(BaseAddress, i, 0x30101, 0, 0, raw);
    p.LastValue = v;
  }
}

// ---- digital ports ------------------------------------------------------------------------------

TME4600DPort::TME4600DPort() { SetLetter('A'); }

void TME4600DPort::Name_() {
  Name = "Port " + std::string(1, Letter) +
         (Direction == 0 ? ByLanguage(" (Eingang)", " (Input)", " (Entr\xE9" "e)")
                         : ByLanguage(" (Ausgang)", " (Output)", " (Sortie)"));
}

// Replaces all pins, so pointers to the old ones must not be kept. SetDirection at the end gives
// the new pins the port's direction and rebuilds the name, which contains both letter and
// direction.
void TME4600DPort::SetLetter(char letter) {
  Letter = letter;
  FreePins();
  // letter + N(b) joins a char and a std::string, so 'B' and 3 give "B3"; with a plain int it
  // would be arithmetic.
  for (int b = 0; b < 8; ++b) AddPin("Port " + std::string(1, letter) + " - Bit" + N(b), letter + N(b), 0, 5, false);
  SetDirection(Direction);
}

// Anything but 1 becomes input, so Direction holds only 0 or 1.
void TME4600DPort::SetDirection(int direction) {
  Direction = direction == 1 ? 1 : 0;
  SetInputPort(Direction == 0);
  Name_();
}

void TME4600DPort::SimStart() {
  if (!Me4000Binding().Loaded()) return;
  PortRunning = true;
  // 'A' gives 0 and 'D' gives 3; other letters are limited to that range.
  PortNumber = std::clamp(Letter - 'A', 0, 3);
  Me4000().me4000DIOConfig(BaseAddress, PortNumber, Direction == 0 ? 0x40201 : 0x40202);
}

void TME4600DPort::MachEsJetzt() {
  if (!Live(*this)) return;
  if (Direction == 0) {
    std::uint8_t b = 0;
    Me4000().me4000DIOGetByte(BaseAddress, PortNumber, &b);
    SetPinsFromWord(b);
  } else {
    const std::uint16_t w = PinsToWord();
    if (w == LastWritten) return;
    LastWritten = w;
    Me4000().me4000DIOSetByte(BaseAddress, PortNumber, static_cast<std::uint8_t>(w));
  }
}

void TME4600DPort::writeToStream(TWriter& w) {
  TIOPort::writeToStream(w);
  w.Integer(Direction);
}

void TME4600DPort::readFromStream(TReader& r) {
  TIOPort::readFromStream(r);
  // The two record fields exist only inside the lambda, so their scope has ended before the pins
  // are rebuilt below. The allowed range 0..1 matches the two directions.
  const std::int32_t d = [&] {
    TRecordField port("Port", -1, &Name);
    TRecordField field("Direction");
    return field.Checked(r.Integer(), 0, 1);
  }();
  // The port's pins stay its eight lines whatever the record held.
  if (PinCount() != 8) SetLetter(Letter);
  // Must come after SetLetter, which applies the old Direction again, and after the base record,
  // so that Name is rebuilt from the direction just read.
  SetDirection(d);
}

// ---- interface ----------------------------------------------------------------------------------

TME4600::TME4600() {
  Name = ByLanguage("Meilhaus ME-4600-Karte", "Meilhaus ME-4600 card", "Carte d'extension Meilhaus ME-4600");
  FreePorts();
  // Ports takes ownership; AIn, AOut and DPorts only point into it and are valid as long as those
  // ports stay there.
  AIn = &AddPort(std::make_unique<TME4600AInPort>());
  AOut = &AddPort(std::make_unique<TME4600AOutPort>());
  for (int i = 0; i < 4; ++i) {
    DPorts[i] = &AddPort(std::make_unique<TME4600DPort>());
    // Each digital port is constructed as 'A', so the letter has to be given here.
    DPorts[i]->SetLetter(static_cast<char>('A' + i));
    DPorts[i]->SetDirection(0);
  }
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 36019;
}

// ShowKonfigDialog and SimStart ignore the result and go on without the library; the ports test
// for it themselves.
bool TME4600::DriverLoaded() { return EnsureVendorLibrary(Me4000Binding().Check(), "ME4600"); }

int TME4600::ChannelCount() const { return AIn->PinCount(); }

void TME4600::SetChannelCount(int n) {
  AIn->SetChannelCount(std::clamp(n, 1, kMaxChannels));
  BuildPinList();
}

void TME4600::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  PortsToEditor(*this);
  TPropRows& rows = KonfigDlg->Rows();
  PendingAddress = std::clamp(PendingAddress, 0, 31);
  rows.AddComboProp(Translate("Karte"), PendingAddress, 130, CardList());
  // Channels and PortDir start as copies of the present state. If the rows below are not created,
  // setKonfigData therefore applies the same values again and changes no pins.
  Channels = ChannelCount();
  for (int i = 0; i < 4; ++i) PortDir[i] = DPorts[i]->Direction;
  // Null means "row not shown" to RowsChanged, and pointers from an earlier dialog must not
  // survive.
  ChannelSpin = nullptr;
  for (auto& r : DirRows) r = nullptr;
  // The channel count and the ports' directions lay the component's pins, which a running board
  // keeps: only another card can be chosen then.
  if (!SimRunning && !CompiledMode) {
    rows.AddCaptionProp(Translate("A/D"));
    ChannelSpin = &rows.AddSpinProp(Translate("Kan\xE4le"), Channels, 50, kMaxChannels, 1);
    ChannelSpin->OnChange = [this](TPropRow&) { RowsChanged(); };
    rows.AddCaptionProp(Translate("Richtung"));
    const std::vector<std::string> dirs = {Translate("Eingang"), Translate("Ausgang")};
    for (int i = 0; i < 4; ++i) {
      DirRows[i] = &rows.AddComboProp("Port " + std::string(1, static_cast<char>('A' + i)), PortDir[i], 130, dirs);
      DirRows[i]->OnChange = [this](TPropRow&) { RowsChanged(); };
    }
  }
  RowsChanged();
  PinEditor().OnEditPin = [this](TPinEdit& e) { EditAnalogPin(e); };
  PinEditor().OnChange = [](TPinEdit& e) {
    // Cleared first so that a pin that is not editable does not keep the text of the analog input
    // selected before it.
    e.RangeTextOverride.reset();
    if (e.CurrentPin && e.CurrentPin->Editable) e.RangeTextOverride = AnalogPinInfo(*e.CurrentPin);
  };
}

void TME4600::RowsChanged() {
  if (ChannelSpin) SetChannelCount(ChannelSpin->IntValue());
  for (int i = 0; i < 4; ++i)
    if (DirRows[i]) DPorts[i]->SetDirection(DirRows[i]->ItemIndex());
  PortsToEditor(*this);
  BuildPinList();
}

void TME4600::setKonfigData() {
  ChannelSpin = nullptr;
  for (auto& r : DirRows) r = nullptr;
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 31));
  SetChannelCount(Channels);
  for (int i = 0; i < 4; ++i) DPorts[i]->SetDirection(PortDir[i]);
  TIOInterface::setKonfigData();
  BuildPinList();
  UpdatePorts();
}

int TME4600::ShowKonfigDialog() {
  DriverLoaded();
  const int r = TIOInterface::ShowKonfigDialog();
  // Repeated here because the rows must not be used after the dialog has closed, whether or not
  // setKonfigData ran.
  ChannelSpin = nullptr;
  for (auto& row : DirRows) row = nullptr;
  return r;
}

void TME4600::SimStart() {
  // The library is looked for now, not when the card was made: its ports start only on it.
  DriverLoaded();
  TIOInterface::SimStart();
  UpdatePorts();
}

// Params[0] = 1, Option2 = 1 and Option1 = 0 give "10 Volt, bipolar, single-ended". A field
// holding neither 0 nor 1 adds nothing.
std::string TME4600::AnalogPinInfo(const TPin& p) {
  std::string s;
  if (p.Params[0] == 0) s += "2.5 Volt, ";
  if (p.Params[0] == 1) s += "10 Volt, ";
  if (p.Option2 == 0) s += "unipolar, ";
  if (p.Option2 == 1) s += "bipolar, ";
  if (p.Option1 == 0) s += "single-ended";
  if (p.Option1 == 1) s += "differential";
  return s;
}

void TME4600::EditAnalogPin(TPinEdit& editor) {
  TPin* pin = editor.CurrentPin;
  if (!pin) return;
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetHelpContext(0);
  dlg.SetCaption(pin->Description);
  dlg.ShowPinButton(false);
  // The rows edit these locals, which live until ShowModal has returned; the pin itself changes
  // only on OK.
  std::int32_t range = pin->Params[0], polarity = pin->Option2 == 1 ? 1 : 0, mode = pin->Option1 == 1 ? 1 : 0;
  dlg.Rows().AddComboProp(Translate("Bereich"), range, 120, {"2,5 V", "10 V"});
  dlg.Rows().AddComboProp(Translate("Polarit\xE4t"), polarity, 120, {Translate("Unipolar"), Translate("Bipolar")});
  dlg.Rows().AddComboProp(Translate("Modus"), mode, 120, {"Single-ended", "Differential"});
  if (dlg.ShowModal() == mrOK) {
    // A row value other than 0 or 1 leaves the stored range as it was.
    if (range == 0 || range == 1) pin->Params[0] = range;
    pin->Option2 = polarity == 1 ? 1 : 0;
    pin->Option1 = mode == 1 ? 1 : 0;
  }
  editor.ShowPin(pin);
}

KEL_REGISTER_INTERFACE(TME4600, "meilhaus.bib");
