#include "hardware/ports/Io_rwprt.h"

#include "core/Translator.h"

namespace {
std::string DataPortName() { return ByLanguage("Daten", "Data", "Donn\xE9" "es"); }

void MakeDataPins(TIOPort& port, int width, bool frenchBits) {
  std::vector<std::string> descriptions, names;
  for (int i = 0; i < width; ++i) {
    descriptions.push_back((frenchBits ? "Bits " : "Bit ") + std::to_string(i));
    names.push_back("D" + std::to_string(i));
  }
  AddDigitalPins(port, descriptions, names);
  port.Name = DataPortName();
}
}  // namespace

TrPortDInPort::TrPortDInPort(int width) { MakeDataPins(*this, width, width == 16 && LanguageIndex == 2); }

void TrPortDInPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  SetPinsFromWord(Pins.size() > 8 ? PortInWord(BaseAddress) : PortInByte(BaseAddress));
}

TwPortDOutPort::TwPortDOutPort(int width) { MakeDataPins(*this, width, false); }

void TwPortDOutPort::MachEsJetzt() {
  if (BaseAddress < kFirstCardAddress) return;
  if (Pins.size() > 8)
    PortOutWord(BaseAddress, PinsToWord());
  else
    PortOutByte(BaseAddress, static_cast<std::uint8_t>(PinsToWord()));
}

TGenericPort::TGenericPort(bool write, int width) : write_(write), width_(width) {
  ListedLast = true;
  HelpContext = 42000;
  BaseAddress = 0;
}

std::string TGenericPort::GetOutputName(int i) {
  if (i == ClockIndex()) return "|CK";
  return write_ ? TIOInterface::GetOutputName(i) : std::string();
}

void TGenericPort::SetOutputValue(int i, Value x) {
  if (i == ClockIndex()) {
    const bool level = x > 2.5L;
    if (level == ClockLevel) return;
    ClockLevel = level;
    if (!level) TransferPending = true;
    return;
  }
  // A damaged record may have made fewer pins than the port is wide.
  if (write_ && i >= 0 && i < width_ && i < static_cast<int>(Pins.size())) TIOInterface::SetOutputValue(i, x);
}

void TGenericPort::SetOutputUsed(int i, bool b) {
  if (write_ && i >= 0 && i < width_ && i < static_cast<int>(Pins.size())) TIOInterface::SetOutputUsed(i, b);
}

void TGenericPort::MachEsJetzt() {
  if (!TransferPending) return;
  if (PortsReady() && !Ports.empty()) Ports[0]->MachEsJetzt();
  TransferPending = false;
}

void TGenericPort::SimStart() {
  ClockLevel = false;
  TransferPending = false;
  TDirectPortInterface::SimStart();
}

void TGenericPort::getKonfigData() {
  TIOInterface::getKonfigData();
  ShowPortsInPinEditor();
  AddAddressRow(Translate("Adresse"));
}

void TGenericPort::setKonfigData() {
  TakePendingAddress();
  UpdatePorts();
  TIOInterface::setKonfigData();
  CountClock();
}

void TGenericPort::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  CountClock();
}

TrPort::TrPort() : TGenericPort(false, 8) {
  Name = ByLanguage("8-Bit-Register (read)", "Port read (8 bit)", "Lecture port (8 bits)");
  AddPort(std::make_unique<TrPortDInPort>());
  UpdatePorts();
  BuildPinList();
  CountClock();
}
std::string TrPort::BiboName() const { return ByLanguage("Port-READ", "Port-READ", "Port-Lecture"); }

TwPort::TwPort() : TGenericPort(true, 8) {
  Name = ByLanguage("8-Bit-Register (write)", "Port write (8 bit)", "Ecriture port (8 bits)");
  AddPort(std::make_unique<TwPortDOutPort>());
  UpdatePorts();
  BuildPinList();
  CountClock();
}
std::string TwPort::BiboName() const { return ByLanguage("Port-WRITE", "Port-WRITE", "Port-Ecriture"); }

TrPort16::TrPort16() : TGenericPort(false, 16) {
  Name = ByLanguage("16-Bit-Register (read)", "Port read (16 bit)", "Lecture Port (16 bits)");
  AddPort(std::make_unique<TrPort16DInPort>());
  UpdatePorts();
  BuildPinList();
  CountClock();
}
std::string TrPort16::BiboName() const { return ByLanguage("Port-READ\r(16)", "Port-READ\r(16)", "Port-Lecture\r(16)"); }
std::string TrPort16::Beschriftung() const { return ByLanguage("Port-READ (16)", "Port-READ (16)", "Port-Lecture (16)"); }

TwPort16::TwPort16() : TGenericPort(true, 16) {
  Name = ByLanguage("16-Bit-Register (write)", "Port write (16 bit)", "Ecriture port (16 bits)");
  AddPort(std::make_unique<TwPort16DOutPort>());
  UpdatePorts();
  BuildPinList();
  CountClock();
}
std::string TwPort16::BiboName() const { return ByLanguage("Port-WRITE\r(16)", "Port-WRITE\r(16)", "Port-Ecriture\r(16)"); }
std::string TwPort16::Beschriftung() const { return ByLanguage("Port-WRITE (16)", "Port-WRITE (16)", "Port-Ecriture (16)"); }

KEL_REGISTER_INTERFACE(TrPort, "ports.bib");
KEL_REGISTER_INTERFACE(TwPort, "ports.bib");
KEL_REGISTER_INTERFACE(TrPort16, "ports.bib");
KEL_REGISTER_INTERFACE(TwPort16, "ports.bib");
