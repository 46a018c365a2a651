/*
 * Drives the four port groups of an 8255 from the circuit's pins, one transfer per group and step.
 * Directions exist in three forms that have to agree: the control word sent to the chip and stored
 * in the project, the Direction values the dialog edits, and each port's own input flag. Opening
 * the settings decodes the control word into Direction, and applying them builds it again and sets
 * the ports. The groups are handled by index in the order A, B, CL, CH throughout.
 */
#include "hardware/ports/Io_8255.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"

namespace {
// Control-word bits that make a group an input: A, B, C low, C high.
constexpr std::uint8_t kInputBit[4] = {0x10, 0x02, 0x01, 0x08};

// The order is fixed by Direction: index 0 is input, 1 is output.
std::vector<std::string> DirectionItems() { return {Translate("Eingang"), Translate("Ausgang")}; }
}  // namespace

void T8255Port::MachEsJetzt() {
  // An interface with base 0 gives its ports addresses 0 to 3, which fall below this limit, so
  // they transfer nothing.
  if (BaseAddress < kFirstCardAddress) return;
  if (InputPort)
    SetPinsFromWord(PortInByte(BaseAddress));
  else
    PortOutByte(BaseAddress, static_cast<std::uint8_t>(PinsToWord()));
}

T8255PortA::T8255PortA(char letter) : letter_(letter) {
  for (int i = 0; i < 8; ++i)
    AddPin(std::string("Port ") + letter_ + " - Bit " + std::to_string(i), letter_ + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

void T8255PortA::NamePins() {
  for (int i = 0; i < 8 && i < PinCount(); ++i) Pin(i).Name = letter_ + std::to_string(i);
}

void T8255PortA::SetAsInput() {
  const std::string port = std::string("Port ") + letter_;
  // The French literal is split because a hex escape takes in every hex digit that follows:
  // joined, the last "e" would become part of the escape.
  Name = ByLanguage("8255 " + port + " als Eingang", "8255 " + port + " as input", "8255 " + port + " comme entr\xE9" "e");
  NamePins();
  T8255Port::SetAsInput();
}

void T8255PortA::SetAsOutput() {
  const std::string port = std::string("Port ") + letter_;
  Name = ByLanguage("8255 " + port + " als Ausgang", "8255 " + port + " as output", "8255 " + port + " comme sortie");
  NamePins();
  T8255Port::SetAsOutput();
}

T8255PortCL::T8255PortCL(int firstBit) : firstBit_(firstBit) {
  for (int i = 0; i < 4; ++i)
    AddPin("Port C - Bit " + std::to_string(firstBit_ + i), "C" + std::to_string(firstBit_ + i), 0, 5.0L, false);
  SetInputPort(false);
}

void T8255PortCL::NamePins() {
  for (int i = 0; i < 4 && i < PinCount(); ++i) Pin(i).Name = "C" + std::to_string(firstBit_ + i);
}

void T8255PortCL::SetAsInput() {
  const std::string bits = firstBit_ ? "(Bit 4..7)" : "(Bit 0..3)";
  Name = ByLanguage("8255 Port C als Eingang " + bits, "8255 Port C as input " + bits, "8255 Port C comme entr\xE9" "e " + bits);
  NamePins();
  T8255Port::SetAsInput();
}

void T8255PortCL::SetAsOutput() {
  const std::string bits = firstBit_ ? "(Bit 4..7)" : "(Bit 0..3)";
  Name = ByLanguage("8255 Port C als Ausgang " + bits, "8255 Port C as output " + bits, "8255 Port C comme sortie " + bits);
  NamePins();
  T8255Port::SetAsOutput();
}

// With base 0x300 the port address is 0x303 and port C is read at 0x302. For the upper half, a
// read of 0x50 sets pins 0 and 2, which are bits 4 and 6. Outputs are sent one bit at a time so
// that the other half, which shares the register, keeps its state: pin 1 of the upper half is bit
// 5 and sends 11 for high, 10 for low. These commands stay below 16, so bit 7 is clear and the
// chip does not take them for a mode word.
void T8255PortCL::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  if (InputPort) {
    const std::uint8_t c = PortInByte(static_cast<std::uint16_t>(BaseAddress - 1));
    for (int i = 0; i < 4 && i < PinCount(); ++i) Pin(i).SetDigital((c >> (firstBit_ + i)) & 1);
    return;
  }
  // The bit set/reset command: bit number times two, plus one to set.
  for (int i = 0; i < 4 && i < PinCount(); ++i)
    PortOutByte(BaseAddress, static_cast<std::uint8_t>((firstBit_ + i) * 2 + (Pin(i).GetDigital() ? 1 : 0)));
}

T8255Interface::T8255Interface() {
  ListedLast = true;
  Name = "8255-Chip";
  // The order of these calls fixes the indices that kInputBit, the address offsets and Direction
  // rely on.
  AddPort(std::make_unique<T8255PortA>()).SetAsOutput();
  AddPort(std::make_unique<T8255PortB>()).SetAsInput();
  AddPort(std::make_unique<T8255PortCL>()).SetAsOutput();
  AddPort(std::make_unique<T8255PortCH>()).SetAsInput();
  BaseAddress = 0;
  UpdatePorts();
  // 0x80 plus 0x02 and 0x08: B and C high are inputs, A and C low outputs, as set on the ports
  // above.
  ControlWord = 0x8A;
  BuildPinList();
  HelpContext = 18760;
}

std::string T8255Interface::BiboName() const { return ByLanguage("8255-Port", "8255 port", "Port 8255"); }

// Both halves of port C get offset 3. Call this after each change of the base address, or the
// ports keep transferring at the old one.
void T8255Interface::UpdatePorts() {
  static constexpr int kOffset[4] = {0, 1, 3, 3};
  for (int i = 0; i < 4 && i < static_cast<int>(Ports.size()); ++i)
    Port(i).BaseAddress = static_cast<std::uint16_t>(BaseAddress + kOffset[i]);
}

// The mode goes out before the pins are reset because an 8255 clears its output latches when it
// receives a mode word. Outside a run with granted ports only the pins are reset.
void T8255Interface::ResetPins() {
  if (BaseAddress != 0 && PortsReady()) PortOutByte(static_cast<std::uint16_t>(BaseAddress + 3), ControlWord);
  TIOInterface::ResetPins();
}

void T8255Interface::SimStart() {
  TDirectPortInterface::SimStart();
  // The ports become ready only at the end of the inherited start, so the control word can be sent
  // no earlier than here.
  ResetPins();
}

void T8255Interface::getKonfigData() {
  TIOInterface::getKonfigData();
  // A set bit means input. 0x8A gives 1, 0, 1, 0: A and C low out, B and C high in.
  for (int i = 0; i < 4; ++i) Direction[static_cast<std::size_t>(i)] = (ControlWord & kInputBit[i]) ? 0 : 1;
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
  // Drops row pointers from an earlier dialog before the early return below, so DirectionChanged
  // never reads them.
  rows_ = {};
  if (!KonfigDlg || SimRunning || CompiledMode) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Richtung"));
  static const char* kNames[4] = {"Port A", "Port B", "Port CL", "Port CH"};
  const std::vector<std::string> items = DirectionItems();
  for (int i = 0; i < 4; ++i) {
    TPropRow& row = rows.AddComboProp(kNames[i], Direction[static_cast<std::size_t>(i)], 100, items);
    row.OnChange = [this](TPropRow&) { DirectionChanged(); };
    rows_[static_cast<std::size_t>(i)] = &row;
  }
  DirectionChanged();
}

// Previews the choice on the ports only; the control word waits for setKonfigData. A group without
// a row falls back to Direction, and a choice other than 1 counts as input.
void T8255Interface::DirectionChanged() {
  if (SimRunning || CompiledMode) return;
  for (int i = 0; i < 4; ++i) {
    TPropRow* row = rows_[static_cast<std::size_t>(i)];
    const int choice = row ? row->ItemIndex() : Direction[static_cast<std::size_t>(i)];
    if (choice == 1)
      PortAt(i).SetAsOutput();
    else
      PortAt(i).SetAsInput();
  }
  ShowPortsInPinEditor();
}

void T8255Interface::setKonfigData() {
  TIOInterface::setKonfigData();
  rows_ = {};
  TakePendingAddress();
  // Opened during a run or in a compiled program, the dialog showed no direction rows: the
  // directions stay as they are.
  if (!SimRunning && !CompiledMode) {
    // Starts from the mode-set flag with all groups as mode 0 outputs, then adds the input bits.
    // Direction 0, 1, 1, 0 gives 0x80 + 0x10 + 0x08 = 0x98.
    ControlWord = 0x80;
    for (int i = 0; i < 4; ++i) {
      const bool input = Direction[static_cast<std::size_t>(i)] == 0;
      if (input) ControlWord |= kInputBit[i];
      if (input)
        PortAt(i).SetAsInput();
      else
        PortAt(i).SetAsOutput();
    }
  }
  // Has to follow TakePendingAddress, since the port addresses derive from the new base.
  UpdatePorts();
  BuildPinList();
}

void T8255Interface::RestoreKonfigData() {
  rows_ = {};
  TIOInterface::RestoreKonfigData();
}

void T8255Interface::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // Follows the inherited record; readFromStream must read in the same order.
  w.Integer(ControlWord);
}

void T8255Interface::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  ControlWord = [&r] {
    TRecordField field("Control word");
    // The range is checked on the full integer, before the cast could cut it to a byte.
    return static_cast<std::uint8_t>(field.Checked(r.Integer(), 0, 255));
  }();
  // A port's name tells its direction; the stored directions decide it.
  for (int i = 0; i < 4 && i < static_cast<int>(Ports.size()); ++i) {
    if (PortAt(i).InputPort)
      PortAt(i).SetAsInput();
    else
      PortAt(i).SetAsOutput();
  }
  BuildPinList();
}

KEL_REGISTER_INTERFACE(T8255Interface, "ports.bib");
