/*
 * Drives two port-mapped converter cards from the circuit's steps, each card with one port object
 * for its outputs and one for its inputs. The card copies its base address to both ports, and
 * MachEsJetzt then works on the registers, with CurrentChannel and the flags holding the place
 * between calls. SimStart puts that place back to channel 0. The ADA16-2 ports share no state,
 * while both ADA 8 ports build their writes on the byte from ADA8Control and must keep each
 * other's bits.
 */
#include "hardware/ports/Io_elv_ada.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"

namespace {
std::uint16_t Reg(const TIOPort& p, int offset) { return static_cast<std::uint16_t>(p.BaseAddress + offset); }
std::string ChannelText(int n) { return ByLanguage("Kanal ", "Channel ", "Canal ") + std::to_string(n); }
std::uint8_t Next8(std::uint8_t c) { return static_cast<std::uint8_t>(c >= 7 ? 0 : c + 1); }

std::string OutputsName() { return ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques"); }
// The French literal is split because a hex escape takes in every hex digit that follows: in one
// piece, \xE9 would swallow the next e.
std::string InputsName() { return ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques"); }
}  // namespace

// ---- ADA16-2 -----------------------------------------------------------------------------------

TADA162AOutPort::TADA162AOutPort() {
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "DA" + std::to_string(n), -2, 2, false, 4095);
  SetInputPort(false);
}

void TADA162AOutPort::SimStart() {
  TAOutPort::SimStart();
  CurrentChannel = 0;
}

void TADA162AOutPort::MachEsJetzt() {
  if (BaseAddress == 0 || CurrentChannel >= PinCount()) return;
  const std::uint16_t raw = Pin(CurrentChannel).GetRaw();
  // The channel goes in the high nibble above raw bits 8..11, and the low byte follows: channel 3
  // with raw 0xABC writes 0x3A to base+2, then 0xBC to base+1.
  PortOutByte(Reg(*this, 2), static_cast<std::uint8_t>(CurrentChannel * 16 + ((raw >> 8) & 0x0F)));
  PortOutByte(Reg(*this, 1), static_cast<std::uint8_t>(raw & 0xFF));
  CurrentChannel = Next8(CurrentChannel);
}

TADA162AInPort::TADA162AInPort() {
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "AD" + std::to_string(n), 0, 2, false, 65535);
  SetInputPort(true);
}

void TADA162AInPort::SimStart() {
  TAInPort::SimStart();
  CurrentChannel = 0;
  Started = false;
}

void TADA162AInPort::SetResolution(int index) {
  Resolution = static_cast<std::uint8_t>(index);
  for (auto& p : Pins) {
    p->RawMin = 0;
    if (index >= 0 && index < 8) p->RawMax = static_cast<std::uint16_t>(0xFFFFu >> index);
  }
}

// While Started is false a call only sends the selection and waits. Later calls poll the status
// and leave the pin and channel alone until bit 0 is set.
void TADA162AInPort::MachEsJetzt() {
  if (BaseAddress == 0 || CurrentChannel >= PinCount()) return;
  // Resolution index 4 with channel 3 gives 0x43. The members are read when the lambda is called,
  // so the use after Next8 below already names the new channel.
  const auto select = [this] { return static_cast<std::uint8_t>(Resolution * 16 + CurrentChannel); };
  if (!Started) {
    PortOutByte(BaseAddress, select());
    Wait(2.0);
    Started = true;
    return;
  }
  StatusByte = PortInByte(Reg(*this, 2));
  if (!(StatusByte & 1)) return;  // still converting
  TPin& pin = Pin(CurrentChannel);
  std::uint16_t raw;
  if (StatusByte & 2) {
    raw = pin.RawMax;  // overrange: full scale
  } else {
    const std::uint16_t high = PortInByte(Reg(*this, 1));
    raw = static_cast<std::uint16_t>(high << 8 | PortInByte(BaseAddress));
    if (raw == 0xFFFF) raw = 0;
  }
  pin.SetRaw(raw);
  // The sign is applied after SetRaw because it works on the value the raw number was turned into.
  if (!(StatusByte & 4)) pin.Val = -pin.Val;  // the range is a magnitude; bit 2 is the sign
  CurrentChannel = Next8(CurrentChannel);
  Started = false;
  PortOutByte(BaseAddress, select());
  Wait(1.0);
}

void TADA162AInPort::writeToStream(TWriter& w) {
  TAInPort::writeToStream(w);
  w.Integer(Resolution);
}

void TADA162AInPort::readFromStream(TReader& r) {
  TAInPort::readFromStream(r);
  TRecordField port("Port", -1, &Name);
  TRecordField field("Resolution");
  SetResolution(r.Integer());
}

TADA162::TADA162() {
  ListedLast = true;
  Name = ByLanguage("ELV ADA16-2 Karte", "ELV ADA16-2 card", "Carte ELV ADA16-2");
  // Outputs must be added first and inputs second, because Inputs() casts Port(1) without checking
  // its type.
  AddPort(std::make_unique<TADA162AOutPort>()).Name = OutputsName();
  AddPort(std::make_unique<TADA162AInPort>()).Name = InputsName();
  BuildPinList();
  BaseAddress = 0x0300;
  UpdatePorts();
}

void TADA162::UpdatePorts() {
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

void TADA162::SimStart() {
  TDirectPortInterface::SimStart();
  UpdatePorts();
}

void TADA162::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  // The dialog works on this copy and setKonfigData applies it. The position in the list is the
  // index SetResolution takes, so the order of the items matters.
  ResolutionChoice = Inputs().Resolution;
  static const std::vector<std::string> items = {"16 Bit", "15 Bit", "14 Bit", "13 Bit",
                                                 "12 Bit", "11 Bit", "10 Bit", "  9 Bit"};
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp(Translate("Aufl\xF6sung"), ResolutionChoice, 90, items);
}

void TADA162::setKonfigData() {
  TakePendingAddress();
  if (ResolutionChoice >= 0 && ResolutionChoice < 8) Inputs().SetResolution(ResolutionChoice);
  BuildPinList();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

// ---- ADA 8 -------------------------------------------------------------------------------------

std::uint8_t& ADA8Control() {
  static std::uint8_t control = 0;
  return control;
}

TADA8AOutPort::TADA8AOutPort() {
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "DA" + std::to_string(n), 0, 2.55L, true, 255);
  SetInputPort(false);
}

void TADA8AOutPort::SimStart() {
  TAOutPort::SimStart();
  CurrentChannel = 0;
  StrobeSet = false;
}

// A channel takes two calls: the first raises the strobe and writes channel and value, the second
// only lowers the strobe. A round of eight outputs needs sixteen calls.
void TADA8AOutPort::MachEsJetzt() {
  if (BaseAddress == 0 || CurrentChannel >= PinCount()) return;
  std::uint8_t& control = ADA8Control();
  if (StrobeSet) {
    control &= 0xBF;
    PortOutByte(Reg(*this, 3), control);
    StrobeSet = false;
    return;
  }
  const std::uint16_t raw = Pin(CurrentChannel).GetRaw();
  control |= 0x40;
  PortOutByte(Reg(*this, 3), control);
  // The mask keeps the strobe and the input channel: control 0x58 with output channel 5 becomes
  // 0x5D.
  control = static_cast<std::uint8_t>((control & 0xF8) | (CurrentChannel & 7));
  PortOutByte(Reg(*this, 3), control);
  PortOutByte(Reg(*this, 2), static_cast<std::uint8_t>(raw));
  CurrentChannel = Next8(CurrentChannel);
  StrobeSet = true;
}

TADA8AInPort::TADA8AInPort() {
  for (int n = 0; n < 8; ++n) AddRawPin(*this, ChannelText(n), "AD" + std::to_string(n), 0, 2.55L, true, 255);
  SetInputPort(true);
}

void TADA8AInPort::SimStart() {
  TAInPort::SimStart();
  CurrentChannel = 0;
}

// All eight inputs are converted within one call, so the call lasts eight times both delays.
void TADA8AInPort::MachEsJetzt() {
  if (BaseAddress == 0) return;
  std::uint8_t& control = ADA8Control();
  for (int n = 0; n < 8 && CurrentChannel < PinCount(); ++n) {
    // Only bits 3..5 are replaced, input channel 5 giving 0x28; the output port's strobe and
    // channel bits pass through unchanged.
    control = static_cast<std::uint8_t>((control & 0xC7) | ((CurrentChannel * 8) & 0x38));
    PortOutByte(Reg(*this, 3), control);
    SpinDelay(0.1);  // the multiplexer settles; the circuit does not step meanwhile
    PortOutByte(BaseAddress, 0);
    SpinDelay(0.3);  // the conversion
    Pin(CurrentChannel).SetRaw(PortInByte(BaseAddress));
    CurrentChannel = Next8(CurrentChannel);
  }
}

TADA8::TADA8() {
  ListedLast = true;
  Name = ByLanguage("ELV ADA8 Wandlerkarte", "ELV ADA8 extension card", "Carte d'exetension ELV ADA8");
  AddPort(std::make_unique<TADA8AOutPort>()).Name = OutputsName();
  AddPort(std::make_unique<TADA8AInPort>()).Name = InputsName();
  BuildPinList();
  BaseAddress = 0x0300;
  UpdatePorts();
}

void TADA8::UpdatePorts() {
  for (auto& p : Ports) p->BaseAddress = BaseAddress;
}

void TADA8::SimStart() {
  TDirectPortInterface::SimStart();
  UpdatePorts();
}

void TADA8::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
}

void TADA8::setKonfigData() {
  TIOInterface::setKonfigData();
  TakePendingAddress();
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TADA162, "elv.bib");
KEL_REGISTER_INTERFACE(TADA8, "elv.bib");
