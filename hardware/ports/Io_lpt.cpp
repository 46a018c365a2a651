/*
 * Turns the PC printer port into digital pins and builds two ELV devices on the same three
 * registers. TLPTInterface sets up one output and one input port; the device classes derive from
 * it, free those ports in their constructors and add their own, but keep its dialog and address
 * handling. The CSI 7001 shifts its inputs in bit by bit within one step, while the analyser
 * serves outputs and inputs in alternate steps, as both need the data lines. A port's MachEsJetzt
 * does nothing while its address is below kFirstCardAddress.
 */
#include "hardware/ports/Io_lpt.h"

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"

namespace {
std::uint16_t Reg(const TIOPort& p, int offset) { return static_cast<std::uint16_t>(p.BaseAddress + offset); }

// Drops the strobe pin that records of earlier versions held among the outputs.
void DropStrobePins(TIOPort& port) {
  // The match is on the name alone; a port without such a pin stays as it is.
  std::erase_if(port.Pins, [](const std::unique_ptr<TPin>& p) { return p->Name == "STR"; });
}
}  // namespace

// ---- printer port -----------------------------------------------------------------------------

TLPTInterfaceDOutPort::TLPTInterfaceDOutPort() {
  std::vector<std::string> d, n;
  // DATA 0 is on connector pin 2 and DATA 7 on pin 9. The order counts: MachEsJetzt finds the data
  // lines at indexes 0 to 7 and AF, IT and SLI at 8, 9 and 10.
  for (int i = 0; i < 8; ++i) {
    d.push_back("Pin " + std::to_string(i + 2) + "  - DATA " + std::to_string(i));
    n.push_back("D" + std::to_string(i));
  }
  d.insert(d.end(), {"Pin 14 - AUTOFEED", "Pin 16 - INIT", "Pin 17 - SELECT IN"});
  n.insert(n.end(), {"AF", "IT", "SLI"});
  AddDigitalPins(*this, d, n);
}

void TLPTInterfaceDOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  std::uint8_t d = 0;
  for (int i = 0; i < 8 && i < PinCount(); ++i)
    if (Pin(i).GetDigital()) d = static_cast<std::uint8_t>(d | 1u << i);
  PortOutByte(BaseAddress, d);
  // The port inverts control bits 0, 1 and 3 on the connector: every line follows its pin.
  std::uint8_t c = static_cast<std::uint8_t>(PortInByte(Reg(*this, 2)) & 0xF0);
  // A missing pin counts as low. Bit 0 stays clear, since no pin stands for the strobe, and the
  // upper four bits are kept from the read. With all three pins on the low half is 0x04, with all
  // three off 0x0A.
  auto high = [this](int i) { return i < PinCount() && Pin(i).GetDigital(); };
  if (!high(8)) c |= 0x02;
  if (high(9)) c |= 0x04;
  if (!high(10)) c |= 0x08;
  PortOutByte(Reg(*this, 2), c);
}

void TLPTInterfaceDOutPort::readFromStream(TReader& r) {
  TDOutPort::readFromStream(r);
  // Has to follow the base class's read, which can bring the old pin back; left in the list, it
  // could shift the indexes MachEsJetzt relies on.
  DropStrobePins(*this);
}

TLPTInterfaceDInPort::TLPTInterfaceDInPort() {
  AddDigitalPins(*this, {"Pin 15 - ERROR", "Pin 13 - SELECT", "Pin 12 - PE", "Pin 10 - ACK", "Pin 11 - BUSY"},
                 {"ERR", "SLT", "PE", "ACK", "BSY"});
}

// Needs all five pins, as they are indexed without a further check. Status bits 3 to 6 go to ERR,
// SLT, PE and ACK in pin order. A status of 0x08 turns on ERR, and BSY too, because bit 7 is
// clear.
void TLPTInterfaceDInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress || PinCount() < 5) return;
  const std::uint8_t s = PortInByte(Reg(*this, 1));
  for (int i = 0; i < 4; ++i) Pin(i).SetDigital((s >> (3 + i)) & 1);
  Pin(4).SetDigital(!(s & 0x80));  // BUSY is inverted on the connector
}

TLPTInterface::TLPTInterface() {
  ListedLast = true;
  HelpContext = 18750;
  Name = ByLanguage("LPT-Port", "LPT port", "Port LPT");
  AddPort(std::make_unique<TLPTInterfaceDOutPort>());
  AddPort(std::make_unique<TLPTInterfaceDInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

std::string TLPTInterface::BiboName() const { return ByLanguage("LPT-Port", "LPT port", "Port LPT"); }

void TLPTInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  if (KonfigDlg) KonfigDlg->Rows().AddCaptionProp("LPT1=0378 LPT2=0278 LPT3=03BC");
  AddAddressRow(Translate("Adresse"), " [LPT]");
}

void TLPTInterface::setKonfigData() {
  TIOInterface::setKonfigData();
  TakePendingAddress();
  UpdatePorts();
}

void TLPTInterface::UpdateInfo() {
  InfoLines.clear();
  // An address below kFirstCardAddress counts as no port and is shown as "keine".
  if (BaseAddress < kFirstCardAddress) {
    InfoLines.push_back(Name + ": keine");
    return;
  }
  if (BaseAddress == 0x378) InfoLines.push_back(Name + ": LPT 1");
  if (BaseAddress == 0x278) InfoLines.push_back(Name + ": LPT 2");
}

// ---- CSI 7001 ---------------------------------------------------------------------------------

TCSI7001DOutPort::TCSI7001DOutPort() {
  Name = ByLanguage("Relaisaug\xE4nge", "Relay outputs", "Sorties relais");
  AddDigitalPins(*this, Numbered(Translate("Relais") + " ", 1, 8), Numbered("R", 1, 8));
}

void TCSI7001DOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  PortOutByte(BaseAddress, static_cast<std::uint8_t>(PinsToWord()));
}

void TCSI7001DOutPort::readFromStream(TReader& r) {
  TDOutPort::readFromStream(r);
  DropStrobePins(*this);
}

TCSI7001DInPort::TCSI7001DInPort() {
  Name = ByLanguage("Optoeing\xE4nge", "Opto inputs", "Entr\xE9" "es opto");
  AddDigitalPins(*this, Numbered(ByLanguage("Optoeingang ", "Input ", "Entr\xE9" "e "), 1, 8), Numbered("IN", 1, 8));
}

void TCSI7001DInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  const std::uint16_t ctl = Reg(*this, 2), status = Reg(*this, 1);
  // Load pulse on control bit 1, then eight bits shifted out with clock pulses on bit 0.
  PortOutByte(ctl, static_cast<std::uint8_t>(PortInByte(ctl) | 0x02));
  // Clearing bit 1 ends the load pulse. The mask clears the upper four bits as well, as 0x0E does
  // below when it ends a clock pulse.
  PortOutByte(ctl, static_cast<std::uint8_t>(PortInByte(ctl) & 0x0D));
  std::uint16_t v = 0;
  // A low status bit 6 means an active input, hence the negation. Each bit is read before the
  // clock pulse that brings the next one, and doubling v moves the earlier bits up: the first bit
  // read ends as bit 7, the last as bit 0. If only the first read is low, v is 128.
  for (int k = 0; k < 8; ++k) {
    v = static_cast<std::uint16_t>(v * 2);
    if (!(PortInByte(status) & 0x40)) v = static_cast<std::uint16_t>(v + 1);
    PortOutByte(ctl, static_cast<std::uint8_t>(PortInByte(ctl) | 0x01));
    PortOutByte(ctl, static_cast<std::uint8_t>(PortInByte(ctl) & 0x0E));
  }
  SetPinsFromWord(v);
}

TCSI7001::TCSI7001() {
  // The base constructor has already added the plain printer ports; without this call they would
  // stay in front of the card's own.
  FreePorts();
  Name = "ELV-CSI 7001";
  AddPort(std::make_unique<TCSI7001DOutPort>());
  AddPort(std::make_unique<TCSI7001DInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

// ---- ELV analyser -----------------------------------------------------------------------------

TELVAnalyserDOutPort::TELVAnalyserDOutPort() {
  AddDigitalPins(*this, Numbered(Translate("Ausgang") + " A", 1, 12), Numbered("A", 1, 12));
}

// The twelve outputs go out as two bytes over the same data lines: control 0 then 6 follows the
// low byte, 5 then 6 the high one. With A1 and A12 on, m is 0x0801, so 0x01 is sent first and 0x08
// second. The data lines return to 0 at the end.
void TELVAnalyserDOutPort::MachEsJetzt() {
  if (!PortRunning || BaseAddress < kFirstCardAddress) return;
  const std::uint16_t m = PinsToWord();
  PortOutByte(BaseAddress, static_cast<std::uint8_t>(m & 0xFF));
  PortOutByte(Reg(*this, 2), 0);
  PortOutByte(Reg(*this, 2), 6);
  PortOutByte(BaseAddress, static_cast<std::uint8_t>(m >> 8));
  PortOutByte(Reg(*this, 2), 5);
  PortOutByte(Reg(*this, 2), 6);
  Wait(1);
  PortOutByte(BaseAddress, 0);
}

TELVAnalyserDInPort::TELVAnalyserDInPort() {
  AddDigitalPins(*this, Numbered(Translate("Eingang") + " E", 1, 12), Numbered("E", 1, 12));
}

void TELVAnalyserDInPort::MachEsJetzt() {
  if (!PortRunning || BaseAddress < kFirstCardAddress) return;
  std::uint16_t v = 0;
  // Runs from E12 down, so that doubling v leaves E1 in bit 0. A low status bit 6 counts as on.
  for (int k = 11; k >= 0; --k) {
    // Indexes 0 to 7 give the addresses 0x80 to 0x87, indexes 8 to 11 give 0x08, 0x18, 0x28 and
    // 0x38.
    const int a = k < 8 ? 0x80 + k : 0x08 + 16 * (k - 8);
    PortOutByte(BaseAddress, static_cast<std::uint8_t>(a));
    PortOutByte(Reg(*this, 2), 0);
    PortOutByte(Reg(*this, 2), 6);
    Wait(1);
    v = static_cast<std::uint16_t>(v * 2);
    if (!(PortInByte(Reg(*this, 1)) & 0x40)) v = static_cast<std::uint16_t>(v + 1);
    PortOutByte(BaseAddress, 0);
  }
  SetPinsFromWord(v);
}

TELVAnalyser::TELVAnalyser() {
  FreePorts();
  Name = "ELV-Analyzer";
  AddPort(std::make_unique<TELVAnalyserDOutPort>());
  AddPort(std::make_unique<TELVAnalyserDInPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

// A step serves one port and flips Toggle, so each port gets every second step, the inputs first
// because Toggle starts clear. The tests come before the flip, so a step that finds the ports not
// ready or still waiting costs no turn.
void TELVAnalyser::MachEsJetzt() {
  if (!PortsReady() || AnyPortWaiting() || Ports.size() < 2) return;
  if (Toggle) {
    Toggle = false;
    Ports[0]->MachEsJetzt();
  } else {
    Toggle = true;
    Ports[1]->MachEsJetzt();
  }
}

// Sends the same sequence as the output port's MachEsJetzt with both bytes 0, leaving the pins
// alone.
void TELVAnalyser::ClearOutputs() {
  if (!PortsReady()) return;
  const auto ctl = static_cast<std::uint16_t>(BaseAddress + 2);
  PortOutByte(BaseAddress, 0);
  PortOutByte(ctl, 0);
  PortOutByte(ctl, 6);
  PortOutByte(BaseAddress, 0);
  PortOutByte(ctl, 5);
  PortOutByte(ctl, 6);
  Wait(1);
  PortOutByte(BaseAddress, 0);
}

// The base class starts first, since ClearOutputs writes only when the ports are ready.
void TELVAnalyser::SimStart() {
  TLPTInterface::SimStart();
  ClearOutputs();
}

// Returns at once outside a run, which lets ResetPins call it even if its own start did not
// succeed.
void TELVAnalyser::SimStop() {
  if (!PortRunning) return;
  // The device is switched off before the run gives its ports back.
  if (PortsReady()) PortOutByte(static_cast<std::uint16_t>(BaseAddress + 2), 4);
  TLPTInterface::SimStop();
}

// Outside a run, a short one is opened around the reset: SimStart clears the device's outputs and
// SimStop switches the device off again. A run already going is left going.
void TELVAnalyser::ResetPins() {
  if (PortRunning) {
    TIOInterface::ResetPins();
    return;
  }
  SimStart();
  TIOInterface::ResetPins();
  SimStop();
}

KEL_REGISTER_INTERFACE(TLPTInterface, "ports.bib");
KEL_REGISTER_INTERFACE(TCSI7001, "elv.bib");
KEL_REGISTER_INTERFACE(TELVAnalyser, "elv.bib");
