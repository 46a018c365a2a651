/*
 * Drives three digital I/O cards by direct register access: a PCI card that comes in five types,
 * the Opto-3 and the PIO-32. Output ports pack their pins into a word or a long, and input ports
 * spread register bytes over their pins with BytePins. The Opto-3 and PIO-32 have fixed ports,
 * whereas TPCIDigitalkarte replaces its port objects when its type is set from the dialog or a
 * record. In setKonfigData the new address is taken first and UpdatePorts follows, since the ports
 * work with a BaseAddress of their own.
 */
#include "hardware/ports/Io_pci_d.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"

namespace {
// The table carries no length of its own, so it has to hold at least count texts.
std::vector<std::string> Prefixed(const char* const* texts, int count) {
  std::vector<std::string> v;
  for (int i = 0; i < count; ++i) v.push_back(std::string("Pin ") + texts[i]);
  return v;
}

// 5.0 for every set bit of the byte, for pins first .. first + 7.
void BytePins(TIOPort& port, int first, std::uint8_t byte) {
  // Pins past the end of the port are skipped. With first 8 and byte 0x05, pins 8 and 10 go on and
  // the other six of the group go off.
  for (int j = 0; j < 8 && first + j < port.PinCount(); ++j) port.Pin(first + j).SetDigital((byte >> j) & 1);
}

// The position in this list is the board type itself: TypeChanged and setKonfigData store the
// index, and BuildPorts switches on it. A new entry needs a case there and a higher limit in both;
// a new order would change what stored records mean.
const std::vector<std::string>& TypeItems() {
  static const std::vector<std::string> items = {"8 REL", "16 REL", "16 REL / 16 OPTO-IN", "16 IN  / 16 OUT (TTL)",
                                                 "16 IN  / 16 OUT (OPTO)"};
  return items;
}
}  // namespace

// ---- PCI ports -------------------------------------------------------------------------------

TRel8Port::TRel8Port() {
  AddDigitalPins(*this, Numbered(ByLanguage("Relais ", "Relay ", "Relais "), 1, 8), Numbered("Re", 1, 8));
}
void TRel8Port::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // The register is written as a word even for eight relays; the mask keeps its upper byte 0.
  PortOutWord(BaseAddress, static_cast<std::uint16_t>(PinsToWord() & 0x00FF));
}

TRel16Port::TRel16Port() {
  AddDigitalPins(*this, Numbered(ByLanguage("Relais ", "Relay ", "Relais "), 1, 16), Numbered("R", 1, 16));
}
void TRel16Port::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  PortOutWord(BaseAddress, PinsToWord());
}

TOpto16OutPort::TOpto16OutPort() {
  AddDigitalPins(*this, Numbered(ByLanguage("Optokanal ", "Output ", "Sortie "), 0, 16), Numbered("OA", 0, 16));
}
TTTL16OutPort::TTTL16OutPort() { AddDigitalPins(*this, Numbered("DATA-OUT ", 0, 16), Numbered("DO", 0, 16)); }

TOpto16InPort::TOpto16InPort() {
  AddDigitalPins(*this, Numbered(ByLanguage("Optokanal ", "Input ", "Entr\xE9" "e "), 0, 16), Numbered("OI", 0, 16));
}
// The inputs begin at offset 4, one byte for eight pins. Opto inputs read inverted: a register
// byte of 0xFE becomes 0x01, which turns on only the first pin of its group. With inverted_ clear,
// as the TTL port sets it, the byte is taken as read.
void TOpto16InPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  for (int k = 0; k < 2; ++k) {
    std::uint8_t b = PortInByte(static_cast<std::uint16_t>(BaseAddress + 4 + k));
    if (inverted_) b = static_cast<std::uint8_t>(~b);
    BytePins(*this, 8 * k, b);
  }
}
TTTL16InPort::TTTL16InPort() {
  inverted_ = false;
  AddDigitalPins(*this, Numbered("DATA-IN ", 0, 16), Numbered("DI", 0, 16));
}

TPCIDigitalkarte::TPCIDigitalkarte() {
  ListedLast = true;
  Name = ByLanguage("Digitale Kolter PCI-Karte", "Digital Kolter PCI card", "Carte digitale PCI Kolter");
  BoardType = 4;
  // Has to agree with BoardType above: the dialog and the record start from that field, the ports
  // from this argument.
  BuildPorts(4);
  BaseAddress = 0;
  UpdatePorts();
  BuildPinList();
}

std::string TPCIDigitalkarte::BiboName() const {
  return ByLanguage("Kolter\rPCI-Digitalkarte", "Kolter\rPCI-digital card", "Carte digitale PCI\rKolter");
}

// Frees the current ports and creates new ones, so a port or pin fetched earlier must not be used
// after the call. The order of the AddPort calls belongs to the type: type 2 has its outputs
// first, types 3 and 4 their inputs. The pin list is not rebuilt here.
void TPCIDigitalkarte::BuildPorts(int type) {
  FreePorts();
  // Types 1 and 2 share this port, types 2 and 4 the opto inputs below.
  auto rel16 = [] {
    auto p = std::make_unique<TRel16Port>();
    p->Name = ByLanguage("16 Relaisausg\xE4nge", "16 Relay outputs", "16 sorties relais");
    return p;
  };
  auto opto16in = [] {
    auto p = std::make_unique<TOpto16InPort>();
    p->Name = ByLanguage("16 Optoeing\xE4nge", "16 Digital inputs", "16 entr\xE9" "es digitales");
    return p;
  };
  switch (type) {
    case 0: {
      auto p = std::make_unique<TRel8Port>();
      p->Name = ByLanguage("8 Relaisausg\xE4nge", "8 Relay outputs", "8 sorties relais");
      AddPort(std::move(p));
      break;
    }
    case 1:
      AddPort(rel16());
      break;
    case 2:
      AddPort(rel16());
      AddPort(opto16in());
      break;
    case 3: {
      auto in = std::make_unique<TTTL16InPort>();
      in->Name = ByLanguage("16 TTL-Eing\xE4nge", "16 TTL inputs", "16 entr\xE9" "es TTL");
      AddPort(std::move(in));
      auto out = std::make_unique<TTTL16OutPort>();
      out->Name = ByLanguage("16 TTL-Ausg\xE4nge", "16 TTL outputs", "16 sorties TTL");
      AddPort(std::move(out));
      break;
    }
    case 4: {
      AddPort(opto16in());
      auto out = std::make_unique<TOpto16OutPort>();
      out->Name = ByLanguage("16 Optoausg\xE4nge", "16 Digital outputs", "16 sorties digitales");
      AddPort(std::move(out));
      break;
    }
    default:
      break;  // a damaged record: a card without ports
  }
  UpdatePorts();
}

void TPCIDigitalkarte::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  // Set even when no type row is shown, so that setKonfigData then keeps the current type.
  TypeChoice = BoardType;
  // No type row in a run or in compiled mode, because choosing a type replaces the port objects.
  if (KonfigDlg && !SimRunning && !CompiledMode) {
    TPropRow& row = KonfigDlg->Rows().AddComboProp(Translate("Typ"), TypeChoice, 160, TypeItems());
    row.OnChange = [this](TPropRow& r) { TypeChanged(r.ItemIndex()); };
  }
  AddAddressRow(Translate("Basisadresse"));
}

// Rebuilds the ports at once, so that the pin editor shows those of the new type while the dialog
// is still open. An index outside 0..4, such as -1 for nothing selected, keeps the ports and only
// refreshes the display.
void TPCIDigitalkarte::TypeChanged(int index) {
  if (!SimRunning && !CompiledMode && index >= 0 && index <= 4) {
    BoardType = static_cast<std::uint8_t>(index);
    BuildPorts(BoardType);
  }
  ShowPortsInPinEditor();
}

// The ports are rebuilt even if the type is unchanged. BuildPinList therefore has to come after
// BuildPorts; a list made earlier would describe ports already freed.
void TPCIDigitalkarte::setKonfigData() {
  TakePendingAddress();
  if (TypeChoice >= 0 && TypeChoice <= 4) BoardType = static_cast<std::uint8_t>(TypeChoice);
  BuildPorts(BoardType);
  BuildPinList();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

void TPCIDigitalkarte::writeToStream(TWriter& w) {
  // The type goes ahead of the base class's part, because the reader needs it to build the ports
  // before that part is read.
  w.Integer(BoardType);
  TIOInterface::writeToStream(w);
}

void TPCIDigitalkarte::readFromStream(TReader& r) {
  const std::int32_t type = [&r] {
    TRecordField field("Board type");
    return r.Integer();
  }();
  // A damaged type gives a card without ports, as it would have had; a byte's worth is kept.
  BoardType = static_cast<std::uint8_t>(type);
  // Takes the full number, not BoardType: 260 cut to a byte would be 4 and would build the ports
  // of a valid type.
  BuildPorts(type);
  TIOInterface::readFromStream(r);
}

// ---- Opto-3 ----------------------------------------------------------------------------------

TOpto3DOutPort::TOpto3DOutPort() {
  // Entry i names the connector pin of bit i: OA0 is on pin 11, OA1 on pin 30. The order has to
  // follow the bits, since MachEsJetzt packs the pins by index.
  static const char* const kPins[16] = {"11", "30", "12", "31", "13", "32", "14", "33",
                                        "34", "16", "35", "17", "36", "18", "37", "19"};
  AddDigitalPins(*this, Prefixed(kPins, 16), Numbered("OA", 0, 16));
}
void TOpto3DOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // Offset 4 gets 0 before each transfer, here and in the input port. The output word then goes to
  // offset 2, behind the two input bytes.
  PortOutByte(static_cast<std::uint16_t>(BaseAddress + 4), 0);
  PortOutWord(static_cast<std::uint16_t>(BaseAddress + 2), PinsToWord());
}

TOpto3DInPort::TOpto3DInPort() {
  static const char* const kPins[16] = {"2", "21", "3", "22", "4", "23", "5", "24",
                                        "25", "7", "26", "8", "27", "9", "28", "10"};
  AddDigitalPins(*this, Prefixed(kPins, 16), Numbered("OI", 0, 16));
}
void TOpto3DInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  PortOutByte(static_cast<std::uint16_t>(BaseAddress + 4), 0);
  // The complement is computed as an int, so the cast is needed to bring it back to a byte: 0xFE
  // gives 0x01. A low bit thus turns its pin on.
  for (int k = 0; k < 2; ++k)
    BytePins(*this, 8 * k, static_cast<std::uint8_t>(~PortInByte(static_cast<std::uint16_t>(BaseAddress + k))));
}

TOpto3::TOpto3() {
  ListedLast = true;
  Name = ByLanguage("Kolter Opto-3 Karte", "Kolter Opto-3 card", "Carte Kolter Opto-3");
  AddPort(std::make_unique<TOpto3DOutPort>());
  AddPort(std::make_unique<TOpto3DInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TOpto3::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
}

void TOpto3::setKonfigData() {
  TakePendingAddress();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

// ---- PIO-32 ----------------------------------------------------------------------------------

TPIO32DOutPort::TPIO32DOutPort() {
  // Numbered takes a first number and a count: 16 outputs on Bu 1, then pins 2 to 9 on Bu 2 and on
  // Bu 3, 32 together. Texts and names must grow in step, as they are paired by position.
  std::vector<std::string> d = Numbered("Bu 1 - Pin ", 1, 16), n = Numbered("1A", 1, 16);
  for (int s = 2; s <= 3; ++s) {
    const auto dd = Numbered("Bu " + std::to_string(s) + " - Pin ", 2, 8);
    const auto nn = Numbered(std::to_string(s) + "A", 2, 8);
    d.insert(d.end(), dd.begin(), dd.end());
    n.insert(n.end(), nn.begin(), nn.end());
  }
  AddDigitalPins(*this, d, n);
}
void TPIO32DOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // Bits 0 to 15 belong to Bu 1, 16 to 23 to Bu 2 and 24 to 31 to Bu 3. With only 2A2 on, the mask
  // is 0x10000, so the first word is 0 and the second is 1.
  const std::uint32_t mask = PinsToLong();
  PortOutWord(BaseAddress, static_cast<std::uint16_t>(mask & 0xFFFF));
  PortOutWord(static_cast<std::uint16_t>(BaseAddress + 2), static_cast<std::uint16_t>(mask >> 16));
}

TPIO32DInPort::TPIO32DInPort() {
  // Same grouping as the outputs, with other connector pins: 20 to 35 on Bu 1, 15 to 22 on Bu 2
  // and Bu 3.
  std::vector<std::string> d = Numbered("Bu 1 - Pin ", 20, 16), n = Numbered("1E", 20, 16);
  for (int s = 2; s <= 3; ++s) {
    const auto dd = Numbered("Bu " + std::to_string(s) + " - Pin ", 15, 8);
    const auto nn = Numbered(std::to_string(s) + "E", 15, 8);
    d.insert(d.end(), dd.begin(), dd.end());
    n.insert(n.end(), nn.begin(), nn.end());
  }
  AddDigitalPins(*this, d, n);
}
void TPIO32DInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  // The inputs are read at the same four addresses the outputs are written to, and they are not
  // inverted. Byte 2 covers pins 16 to 23, so a value of 0x02 there turns on 2E16.
  for (int k = 0; k < 4; ++k) BytePins(*this, 8 * k, PortInByte(static_cast<std::uint16_t>(BaseAddress + k)));
}

TPIO32::TPIO32() {
  ListedLast = true;
  Name = ByLanguage("ELV-PIO32-Karte", "ELV-PIO32 extension card", "Carte d'extension ELV-PIO32");
  AddPort(std::make_unique<TPIO32DOutPort>());
  AddPort(std::make_unique<TPIO32DInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TPIO32::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Basisadresse"));
}

void TPIO32::setKonfigData() {
  TakePendingAddress();
  UpdatePorts();
  TIOInterface::setKonfigData();
}

// An address below kFirstCardAddress counts as no card, shown as "keine". Otherwise the card's
// four byte addresses are listed, one line each, from the base up.
void TPIO32::UpdateInfo() {
  InfoLines.clear();
  if (BaseAddress < kFirstCardAddress) {
    InfoLines.push_back(Name + ": keine");
    return;
  }
  for (int k = 0; k < 4; ++k) InfoLines.push_back(Name + ": $" + HexWord(static_cast<std::uint16_t>(BaseAddress + k)));
}

KEL_REGISTER_INTERFACE(TPCIDigitalkarte, "kolter.bib");
KEL_REGISTER_INTERFACE(TOpto3, "kolter.bib");
KEL_REGISTER_INTERFACE(TPIO32, "elv.bib");
