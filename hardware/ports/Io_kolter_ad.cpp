/*
 * Runs three families of A/D cards through their I/O ports without blocking on a conversion. Each
 * converter port is a small state machine: Selected and Started say whether the next MachEsJetzt
 * call selects a channel, starts the conversion or fetches the result, and a call does one of
 * these at most. The card classes own the ports, give them their address and range, and carry the
 * settings between the dialog, the stream and the hardware. After ports or pins are replaced,
 * ranges have to be set again and the pin list rebuilt.
 */
#include "hardware/ports/Io_kolter_ad.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"

namespace {
std::uint16_t Reg(const TIOPort& p, int offset) { return static_cast<std::uint16_t>(p.BaseAddress + offset); }

const std::string& AnalogInputs() {
  static const std::string t[3] = {"Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques"};
  return ByLanguage(t);
}

// The position is the index kept in InputRange and used for kMin and kMax in
// TPCIAnalogADInPort::SetRange, so all three lists must stay in the same order.
const std::vector<std::string>& PciRangeItems() {
  static const std::vector<std::string> items = {"+/- 10,0 V", "0...10,0 V", "+/-  5,0 V",
                                                 "0 .. 5,0 V", "0 .. 2,5 V", "0 .. 25 mA (Shunt)"};
  return items;
}
// The position is the board type that BuildPorts switches on and the stream stores, so new types
// can only go at the end.
const std::vector<std::string>& PciTypeItems() {
  static const std::vector<std::string> items = {"PCI-AD", "PCI-AD/DA", "PCI-DA", "PCI-ADGVT"};
  return items;
}

// The next channel of a 16-way multiplexer: 1, 2, ..., 15, 0.
std::uint8_t NextChannel(std::uint8_t c) { return static_cast<std::uint8_t>(c >= 15 ? 0 : c + 1); }
}  // namespace

// ---- PCI analog card ---------------------------------------------------------------------------

TPCIAnalogADInPort::TPCIAnalogADInPort() {
  const std::string d = ByLanguage("Analog ", "Analogue ", "Analogique ");
  for (int n = 0; n < 16; ++n) AddRawPin(*this, d + std::to_string(n), "A" + std::to_string(n), -10, 10, false, 65535);
  SetInputPort(true);
}

// Changes the scale of the pins but not the card, whose range is set by a jumper. The raw range is
// 0..65535 for every choice; index 4, for example, maps it to 0..2.5.
void TPCIAnalogADInPort::SetRange(int index) {
  static constexpr double kMin[6] = {-10, 0, -5, 0, 0, 0}, kMax[6] = {10, 10, 5, 5, 2.5, 25};
  const bool known = index >= 0 && index < 6;
  for (auto& p : Pins) {
    p->Min = known ? kMin[index] : -10;
    p->Max = known ? kMax[index] : 10;
    p->RawMin = 0;
    p->RawMax = 65535;
  }
}

// One channel needs at least three calls: select, start, fetch. A new port starts with
// CurrentChannel 0 and advances before selecting, so channel 1 is converted first and channel 0
// last in the round.
void TPCIAnalogADInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // Here a set bit means ready. The other two cards in this file signal ready with a cleared bit.
  const bool ready = PortInByte(Reg(*this, 1)) & 1;
  if (ready && Selected && Started) {
    Selected = Started = false;
    // The value written to the base register chooses which half the next read returns: 1 the high
    // byte, 3 the low byte. Reads of 0x12 and 0x34 make 0x1234.
    PortOutByte(BaseAddress, 1);
    const std::uint8_t high = PortInByte(BaseAddress);
    PortOutByte(BaseAddress, 3);
    const std::uint8_t low = PortInByte(BaseAddress);
    if (CurrentChannel < PinCount()) Pin(CurrentChannel).SetRaw(static_cast<std::uint16_t>(high << 8 | low));
  } else if (!Selected) {
    CurrentChannel = NextChannel(CurrentChannel);
    PortOutByte(Reg(*this, 4), CurrentChannel);
    Selected = true;
    Wait(SettleTime);  // the input settles while the circuit steps on
  } else if (!Started) {
    Started = true;
    // Writing 1 and then 0 gives the pulse that starts the conversion. Started is already set, so
    // later calls only wait for the ready bit.
    PortOutByte(BaseAddress, 1);
    PortOutByte(BaseAddress, 0);
  }
  // Otherwise the conversion still runs.
}

TPCIAnalogDAOutPort::TPCIAnalogDAOutPort() {
  const char* const letters = "ABCD";
  for (int i = 0; i < 4; ++i)
    AddRawPin(*this, std::string("DAC ") + letters[i] + " out", std::string("DA") + letters[i], -10, 10, false, 4095);
  SetInputPort(false);
}

void TPCIAnalogDAOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  for (int i = 0; i < 4 && i < PinCount(); ++i) {
    const std::uint16_t raw = Pin(i).GetRaw();
    // Each output has its own pair of registers, 8 apart: output C, i = 2, uses base+48 for the
    // low byte and base+52 for the high one. The last is base+60, which is why PortSpan is 61.
    PortOutByte(Reg(*this, 32 + 8 * i), static_cast<std::uint8_t>(raw & 0xFF));
    PortOutByte(Reg(*this, 36 + 8 * i), static_cast<std::uint8_t>(raw >> 8));
  }
  (void)PortInByte(Reg(*this, 29));  // the card takes the four values with this read
}

TPCIAnalogDigitalOutPort::TPCIAnalogDigitalOutPort() { AddDigitalPins(*this, {"Digital Out"}, {"DO"}); }

void TPCIAnalogDigitalOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // A port without a pin writes 0, the same as a low pin.
  PortOutByte(Reg(*this, 16), PinCount() > 0 && Pin(0).GetDigital() ? 1 : 0);
}

TPCIAnalogDigitalInPort::TPCIAnalogDigitalInPort() { AddDigitalPins(*this, {"Digital In"}, {"DI"}); }

void TPCIAnalogDigitalInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // The input is bit 1 of the register, so the result of the mask is 2 or 0 and becomes a bool
  // before it reaches the pin.
  const bool on = PortInByte(Reg(*this, 17)) & 2;
  if (PinCount() > 0) Pin(0).SetDigital(on);
}

TPCIAnalogkarte::TPCIAnalogkarte() {
  ListedLast = true;
  Name = ByLanguage("Analoge Kolter PCI-Karte", "Analogue Kolter PCI card", "Carte analogique PCI Kolter");
  BoardType = 1;
  InputRange = 0;
  BuildPorts(1);
  BaseAddress = 0;
  // Needed although BuildPorts has already called it, because the address was assigned after that.
  UpdatePorts();
  BuildPinList();
}

std::string TPCIAnalogkarte::BiboName() const {
  return ByLanguage("Kolter\rPCI-Analogkarte", "Kolter\rPCI-AD/DA card", "Carte PCI-AN/NA\rKolter");
}
std::string TPCIAnalogkarte::Beschriftung() const {
  return ByLanguage("Kolter PCI-Analog", "Kolter PCI-AD/DA", "Kolter PCI-AN/NA");
}

// Looking at the front port is enough because BuildPorts adds the converter before any other port.
// With board type 2 the front port is the analog output and the cast gives null; a card without
// ports gives null too.
TPCIAnalogADInPort* TPCIAnalogkarte::Converter() {
  return Ports.empty() ? nullptr : dynamic_cast<TPCIAnalogADInPort*>(Ports.front().get());
}

// Every pointer or reference to an old port or pin is invalid after this. A new converter port has
// the range -10..10 and starts again at the select stage, so callers apply InputRange afterwards.
// The pin list is left to the caller as well.
void TPCIAnalogkarte::BuildPorts(int type) {
  FreePorts();
  auto ad = [this](double settle) {
    auto& p = AddPort(std::make_unique<TPCIAnalogADInPort>());
    p.Name = AnalogInputs();
    p.SettleTime = settle;
  };
  auto da = [this] {
    AddPort(std::make_unique<TPCIAnalogDAOutPort>()).Name =
        ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  };
  auto digital = [this] {
    AddPort(std::make_unique<TPCIAnalogDigitalOutPort>()).Name = ByLanguage("Digitalausgang", "Digital output", "Sortie digitale");
    AddPort(std::make_unique<TPCIAnalogDigitalInPort>()).Name =
        ByLanguage("Digitaleingang", "Digital input", "Entr\xE9" "e digitale");
  };
  switch (type) {
    case 0:
      ad(0.05);
      digital();
      break;
    case 1:
      ad(0.05);
      da();
      digital();
      break;
    case 2:
      da();
      digital();
      break;
    case 3:
      // This type gets a longer settling time than the 0.05 of types 0 and 1, and has neither
      // outputs nor digital pins.
      ad(0.3);
      break;
    default:
      break;  // a damaged record: a card without ports
  }
  UpdatePorts();
}

void TPCIAnalogkarte::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  TypeChoice = BoardType;
  typeRow_ = rangeRow_ = nullptr;
  // The type can be changed only while nothing runs, because a change replaces all ports. Without
  // the row, typeRow_ stays null and TypeChanged leaves the ports alone.
  if (KonfigDlg && !SimRunning && !CompiledMode) {
    typeRow_ = &KonfigDlg->Rows().AddComboProp(Translate("Typ"), TypeChoice, 130, PciTypeItems());
    typeRow_->OnChange = [this](TPropRow&) { TypeChanged(); };
  }
  AddAddressRow(Translate("Basisadresse"));
  RangeChoice = InputRange;
  if (KonfigDlg) {
    rangeRow_ = &KonfigDlg->Rows().AddComboProp(Translate("Bereich") + " [Jumper]", RangeChoice, 130, PciRangeItems());
    rangeRow_->OnChange = [this](TPropRow&) { RangeChanged(); };
  }
  // Both handlers are called once by hand so that ports, range row and pin editor agree before the
  // user touches anything.
  TypeChanged();
  RangeChanged();
}

// Acts at once, while the dialog is still open: the ports are rebuilt for the chosen type so that
// the pin editor can show them. The new converter then gets the current range, as rebuilding has
// put it back to -10..10.
void TPCIAnalogkarte::TypeChanged() {
  if (!SimRunning && !CompiledMode && typeRow_) {
    const int index = typeRow_->ItemIndex();
    if (index >= 0 && index <= 3) {
      BoardType = static_cast<std::uint8_t>(index);
      BuildPorts(BoardType);
    }
  }
  if (BoardType != 2)
    if (auto* ad = Converter()) ad->SetRange(InputRange);
  if (rangeRow_) {
    if (rangeRow_->ItemIndex() != InputRange) rangeRow_->SetItemIndex(InputRange);
    // Type 2 has no analog inputs, so there is no range to choose.
    rangeRow_->SetEnabled(BoardType != 2);
  }
  ShowPortsInPinEditor();
}

void TPCIAnalogkarte::RangeChanged() {
  if (BoardType == 2) return;
  // A negative index means no selection and keeps the range as it is.
  if (rangeRow_ && rangeRow_->ItemIndex() >= 0) InputRange = static_cast<std::uint8_t>(rangeRow_->ItemIndex());
  if (auto* ad = Converter()) ad->SetRange(InputRange);
  ShowPortsInPinEditor();
}

void TPCIAnalogkarte::setKonfigData() {
  typeRow_ = rangeRow_ = nullptr;
  TakePendingAddress();
  // When the type row was not offered, TypeChoice still holds the value getKonfigData copied from
  // BoardType, so the type stays. The ports are made anew in either case, which is why range, pin
  // list and addresses all follow.
  if (TypeChoice >= 0 && TypeChoice <= 3) BoardType = static_cast<std::uint8_t>(TypeChoice);
  BuildPorts(BoardType);
  if (BoardType != 2) {
    if (RangeChoice >= 0) InputRange = static_cast<std::uint8_t>(RangeChoice);
    if (auto* ad = Converter()) ad->SetRange(InputRange);
  }
  BuildPinList();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

void TPCIAnalogkarte::RestoreKonfigData() {
  typeRow_ = rangeRow_ = nullptr;
  TIOInterface::RestoreKonfigData();
}

void TPCIAnalogkarte::writeToStream(TWriter& w) {
  // Type and range go ahead of the base class data because the reader must build the matching
  // ports before the base class reads. Changing this order makes stored records unreadable.
  w.Integer(BoardType);
  w.Integer(InputRange);
  TIOInterface::writeToStream(w);
}

void TPCIAnalogkarte::readFromStream(TReader& r) {
  std::int32_t type, range;
  {
    TRecordField field("Board type");
    type = r.Integer();
    // The field is renamed between the two reads so that it describes the value being read. The
    // enclosing block ends it before the base class reads its own data.
    field.Is("Input range");
    range = r.Integer();
  }
  // A damaged type gives a card without ports, as it would have had; a byte's worth is kept.
  BoardType = static_cast<std::uint8_t>(type);
  BuildPorts(type);
  InputRange = static_cast<std::uint8_t>(range);
  if (type != 2)
    if (auto* ad = Converter()) ad->SetRange(range);
  TIOInterface::readFromStream(r);
}

// ---- ADGVT -------------------------------------------------------------------------------------

TADGVTAInPort::TADGVTAInPort() {
  const std::string d = ByLanguage("Kanal ", "Channel ", "Canal ");
  for (int n = 1; n <= 16; ++n) AddRawPin(*this, d + std::to_string(n), "K" + std::to_string(n), -10, 10, false, 65535);
  SetInputPort(true);
  SetRange(2);
}

// Index 0 gives ten thirds, index 1 gives 5, and any other index gives 10, each used as both the
// negative and the positive limit.
void TADGVTAInPort::SetRange(int index) {
  InputRange = static_cast<std::uint8_t>(index);
  // "+/- 3.3 Volt" is 10/3 V as a double, the precision of the card's own table.
  const double full = index == 0 ? 10.0 / 3.0 : index == 1 ? 5.0 : 10.0;
  for (auto& p : Pins) {
    p->Min = -full;
    p->Max = full;
    p->RawMin = 0;
    p->RawMax = 65535;
  }
}

void TADGVTAInPort::Control(std::uint8_t v) {
  for (int i = 0; i < 6; ++i) PortOutByte(Reg(*this, 1), v);
}

// The same three stages as the PCI card, but with a serial result. Fetching takes 35 Control
// calls, 3 ahead of the loop and 2 for each of the 16 bits, which is 210 port writes in one step.
void TADGVTAInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  const bool ready = (PortInByte(BaseAddress) & 1) == 0;
  if (ready && Selected && Started) {
    Selected = Started = false;
    // Bit 0 stays set during the whole readout while bit 1 goes up and down as the clock. This
    // first pulse comes before any data bit is read.
    Control(1);
    Control(3);
    Control(1);
    std::uint16_t value = 0;
    for (int k = 0; k < 16; ++k) {
      Control(3);
      // Only the whole byte high is a 1: a bus that floats part-way reads as 0.
      if (PortInByte(BaseAddress) == 0xFF) value = static_cast<std::uint16_t>(value | 1);
      // The most significant bit arrives first and is shifted 15 times, ending at bit 15: a lone 1
      // in the first read gives 0x8000. A shift after the last bit would push it out.
      if (k != 15) value = static_cast<std::uint16_t>(value << 1);
      Control(1);
    }
    if (CurrentChannel < PinCount()) Pin(CurrentChannel).SetRaw(value);
  } else if (!Selected) {
    CurrentChannel = NextChannel(CurrentChannel);
    for (int i = 0; i < 6; ++i) PortOutByte(BaseAddress, CurrentChannel);
    Selected = true;
  } else if (!Started) {
    Started = true;
    // The start pulse is on bit 1 with bit 0 clear, which distinguishes it from the readout clock,
    // where bit 0 is set.
    Control(0);
    Control(2);
    Control(0);
  }
}

void TADGVTAInPort::writeToStream(TWriter& w) {
  TAInPort::writeToStream(w);
  w.Integer(InputRange);
}

void TADGVTAInPort::readFromStream(TReader& r) {
  TAInPort::readFromStream(r);
  TRecordField port("Port", -1, &Name);
  TRecordField field("Input range");
  // The pins carry their range; the index only tells the dialog.
  InputRange = static_cast<std::uint8_t>(r.Integer());
}

TADGVT::TADGVT() {
  Name = "Kolter ADGVT";
  ListedLast = true;
  AddPort(std::make_unique<TADGVTAInPort>()).Name =
      ByLanguage("ADGVT Analogeing\xE4nge", "ADGVT analogue inputs", "Entr\xE9" "es analogiques ADGVT");
  BaseAddress = 0x0300;
  UpdatePorts();
  BuildPinList();
}

// Drops a conversion in progress, so the next MachEsJetzt call selects a channel. CurrentChannel
// is kept, and the round goes on from there.
void TADGVT::ResetPins() {
  Converter().Selected = Converter().Started = false;
  TIOInterface::ResetPins();
}

void TADGVT::SimStart() {
  TDirectPortInterface::SimStart();
  if (BaseAddress >= kFirstCardAddress) ResetPins();
}

void TADGVT::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  RangeChoice = Converter().InputRange;
  static const std::vector<std::string> items = {"+/- 3.3 Volt", "+/- 5 Volt", "+/- 10 Volt"};
  if (KonfigDlg) KonfigDlg->Rows().AddComboProp(Translate("Bereich"), RangeChoice, 160, items);
}

// The port is kept and only its scale changes, so a conversion under way is not interrupted.
void TADGVT::setKonfigData() {
  TakePendingAddress();
  Converter().SetRange(RangeChoice);
  TIOInterface::setKonfigData();
  UpdatePorts();
  BuildPinList();
}

// ---- AD12LC ------------------------------------------------------------------------------------

TAD12AInPort::TAD12AInPort() {
  const std::string d = ByLanguage("Analog ", "Analogue ", "Analogique ");
  for (int n = 0; n < 16; ++n) AddRawPin(*this, d + std::to_string(n), "A" + std::to_string(n), 0, 5, false, 4095);
  SetInputPort(true);
  SetRange(true);
}

void TAD12AInPort::SetRange(bool unipolar) {
  Unipolar = unipolar;
  for (auto& p : Pins) {
    p->Min = unipolar ? 0.0L : -2.5L;
    p->Max = unipolar ? 5.0L : 2.5L;
    p->RawMin = 0;
    p->RawMax = 4095;
  }
}

void TAD12AInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // Bit 7 is set while the conversion runs and clear when the result can be read.
  const bool ready = (PortInByte(Reg(*this, 2)) & 0x80) == 0;
  if (ready && Selected && Started) {
    Selected = Started = false;
    const std::uint16_t high = PortInByte(Reg(*this, 6));
    const std::uint16_t low = PortInByte(Reg(*this, 7));
    // The 12 bits are left-aligned over two registers: high 0xAB and low 0xC0 give 0xAB0 + 0xC =
    // 0xABC.
    if (CurrentChannel < PinCount()) Pin(CurrentChannel).SetRaw(static_cast<std::uint16_t>(high * 16 + (low >> 4)));
  } else if (!Selected) {
    CurrentChannel = NextChannel(CurrentChannel);
    PortOutByte(Reg(*this, 1), CurrentChannel);
    Selected = true;
  } else if (!Started) {
    Started = true;
    (void)PortInByte(Reg(*this, 4));  // the read starts the conversion
  }
}

void TAD12AInPort::writeToStream(TWriter& w) {
  TAInPort::writeToStream(w);
  w.Boolean(Unipolar);
}

void TAD12AInPort::readFromStream(TReader& r) {
  TAInPort::readFromStream(r);
  TRecordField port("Port", -1, &Name);
  TRecordField field("Unipolar");
  // Only the flag is set and SetRange is not called, because the pins bring their own range from
  // the stream, as with the ADGVT.
  Unipolar = r.Boolean();
}

// The base constructor cannot reach the override below, so it is called here to give the pins
// their names from the start.
TAD12DigitalPort::TAD12DigitalPort() { SetAsInput(); }

void TAD12DigitalPort::Rename() {
  Name = "IO-Port";
  for (int i = 0; i < PinCount(); ++i) Pin(i).Name = "P" + std::to_string(i + 1);
}

// Rename comes after the base call so that the names given here are the last ones set, whichever
// direction is chosen.
void TAD12DigitalPort::SetAsInput() {
  T8255PortA::SetAsInput();
  Rename();
}

void TAD12DigitalPort::SetAsOutput() {
  T8255PortA::SetAsOutput();
  Rename();
}

TAD12LC::TAD12LC() {
  Name = "Kolter AD12LC";
  ListedLast = true;
  // The converter must be port 0 and the digital port 1, since Converter() and Digital() cast by
  // position without a check.
  AddPort(std::make_unique<TAD12AInPort>()).Name = AnalogInputs();
  AddPort(std::make_unique<TAD12DigitalPort>()).SetAsInput();
  BaseAddress = 0;
  ControlWord = 0x98;
  UpdatePorts();
  BuildPinList();
}

void TAD12LC::ResetPins() {
  // Only once the grant took effect: the control word must not reach a port not held.
  if (!PortsReady() || BaseAddress == 0) return;
  Converter().Selected = Converter().Started = false;
  // This is the mode register of the 8255. A mode word also clears the chip's output latches, so
  // the pins are reset after it and not before.
  PortOutByte(static_cast<std::uint16_t>(BaseAddress + 3), ControlWord);
  TIOInterface::ResetPins();
}

void TAD12LC::SimStart() {
  TDirectPortInterface::SimStart();
  ResetPins();
}

void TAD12LC::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  ModeChoice = Converter().Unipolar ? 0 : 1;
  // Bit 4 of an 8255 mode word makes port A an input: 0x98 has it set, 0x88 does not.
  DirectionChoice = (ControlWord & 0x10) ? 0 : 1;
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddComboProp(Translate("Analog"), ModeChoice, 100, {Translate("Unipolar"), Translate("Bipolar")});
  // The digital port's direction moves its eight pins to the component's other side, which a
  // running board keeps.
  if (!SimRunning && !CompiledMode)
    KonfigDlg->Rows().AddComboProp(Translate("Digital"), DirectionChoice, 100, {Translate("Eingang"), Translate("Ausgang")});
}

void TAD12LC::setKonfigData() {
  // Starts from port A as output; choosing input adds bit 4 and gives 0x98. The word and the
  // direction of the digital port must change together, or the card and the pins would disagree.
  ControlWord = 0x88;
  TakePendingAddress();
  Converter().SetRange(ModeChoice == 0);
  if (DirectionChoice == 0) {
    ControlWord = static_cast<std::uint8_t>(ControlWord + 0x10);
    Digital().SetAsInput();
  } else {
    Digital().SetAsOutput();
  }
  // Needed after the direction is set, because that changes the pins of the digital port.
  BuildPinList();
  UpdatePorts();
  TIOInterface::setKonfigData();
  ResetPins();  // during a run the card takes the new control word at once
}

void TAD12LC::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Integer(ControlWord);
}

void TAD12LC::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  // The lambda limits the field to this one read, and values outside 0..255 go through the check
  // before the cast could cut them down.
  ControlWord = [&r] {
    TRecordField field("Control word");
    return static_cast<std::uint8_t>(field.Checked(r.Integer(), 0, 255));
  }();
  // The direction comes from the port the base class has just read, not from the control word.
  // Running the setter again also restores the port and pin names through Rename.
  if (Digital().InputPort)
    Digital().SetAsInput();
  else
    Digital().SetAsOutput();
  BuildPinList();
}

KEL_REGISTER_INTERFACE(TPCIAnalogkarte, "kolter.bib");
KEL_REGISTER_INTERFACE(TADGVT, "kolter.bib");
KEL_REGISTER_INTERFACE(TAD12LC, "kolter.bib");
