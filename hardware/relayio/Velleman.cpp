#include "hardware/relayio/Velleman.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"

// ---- K8056 ----------------------------------------------------------------------------------

TK8056OutPort::TK8056OutPort() {
  Name = ByLanguage("Relais", "Relays", "Relais");
  for (int n = 1; n <= 8; ++n)
    AddPin(ByLanguage("Relais ", "Relay ", "Relais ") + std::to_string(n), "R" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(false);
}

void TK8056OutPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  std::uint8_t b = 0;
  // R1 is the highest bit of the card's relay byte.
  for (int i = 0; i < 8 && i < PinCount(); ++i)
    if (Pin(i).GetValue() > 2.5L) b |= static_cast<std::uint8_t>(0x80u >> i);
  if (b == LastSent && !Owed) return;
  Owed = false;
  Comm->SetBaudRate(serial::br2400);
  const std::uint8_t sum = static_cast<std::uint8_t>(0x0D + Address + 0x42 + b);
  relayio::Send(*Comm, {0x0D, Address, 0x42, b, static_cast<std::uint8_t>(0x100 - sum)});
  LastSent = b;
  // The card needs the pause before its next frame; the board steps on meanwhile.
  Wait(400);
}

TK8056::TK8056() {
  Name = "Velleman K8056";
  FreePorts();
  AddPort(std::make_unique<TK8056OutPort>());
  SetKartenAdresse(1);
  OutputCount = 8;
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 37000;
}

std::string TK8056::BiboName() const {
  return ByLanguage("Velleman K8056\rRelaiskarte", "Velleman K8056\rRelay card", "Carte relais\rVelleman K8056");
}

void TK8056::SetKartenAdresse(int v) {
  KartenAdresse = std::clamp(v, 1, 255);
  RelayPort().Address = static_cast<std::uint8_t>(KartenAdresse);
}

void TK8056::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
  c.SetBaudRate(serial::br2400);
  c.SetDatabits(serial::db8);
  c.Multimeter = false;
  c.BisteGDM = false;
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
}

void TK8056::getKonfigData() {
  TSerialInterface::getKonfigData();
  PendingKartenAdresse = KartenAdresse;
  if (KonfigDlg)
    KonfigDlg->Rows().AddSpinProp(Translate("Adresse") + " (" + Translate("Karte") + ")", PendingKartenAdresse, 90, 255, 1);
}

void TK8056::setKonfigData() {
  TSerialInterface::setKonfigData();
  SetKartenAdresse(PendingKartenAdresse);
  UpdatePorts();
}

void TK8056::writeToStream(TWriter& w) {
  w.Integer(KartenAdresse);
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TK8056::readFromStream(TReader& r) {
  const std::int32_t address = [&r] {
    TRecordField field("Card address");
    return r.Integer();
  }();
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 8);
  SetKartenAdresse(address);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

void TK8056::SimStart() {
  SetKartenAdresse(KartenAdresse);
  TSerialInterface::SimStart();
}

// ---- USB I/O 24 II --------------------------------------------------------------------------

TRavar_USB_IO24_Port::TRavar_USB_IO24_Port() {
  SetLetter('A');
  SetInputPort(true);
}

void TRavar_USB_IO24_Port::SetLetter(char l) {
  Letter = l;
  Name = std::string("Port ") + l;
  const bool input = InputPort;
  Pins.clear();
  for (int n = 0; n < 8; ++n)
    AddPin(std::string("Port ") + l + "; Bit " + std::to_string(n), std::string(1, l) + std::to_string(n), 0, 5.0L, false);
  SetInputPort(input);
}

void TRavar_USB_IO24_Port::MachEsJetzt() {
  if (InputPort || !relayio::IsOpen(Comm)) return;
  const std::uint8_t b = relayio::LowByte(*this);
  if (b == LastWritten) return;
  relayio::Send(*Comm, {static_cast<std::uint8_t>(Letter), b});
  LastWritten = b;
}

void TRavar_USB_IO24_Port::ResetPins() {
  LastWritten = 0xFFFF;
  AwaitingInput = false;
  Watch.Stop();
}

void TRavar_USB_IO24_Port::SimStart() {
  if (!Comm) return;
  Comm->SetBaudRate(serial::br9600);
  Comm->SetDatabits(serial::db8);
  Comm->Multimeter = false;
  Comm->SetParity(serial::paNone);
  Comm->SetStopbits(serial::sb1);
  relayio::Send(*Comm, {0x21, static_cast<std::uint8_t>(Letter), static_cast<std::uint8_t>(InputPort ? 0xFF : 0x00)});
}

void TRavar_USB_IO24_Port::OwedAgain() {
  LastWritten = 0xFFFF;
  AwaitingInput = false;
  Watch.Stop();
  if (relayio::IsOpen(Comm))
    relayio::Send(*Comm, {0x21, static_cast<std::uint8_t>(Letter), static_cast<std::uint8_t>(InputPort ? 0xFF : 0x00)});
}

void TRavar_USB_IO24_Port::RequestInput() {
  if (!relayio::IsOpen(Comm)) return;
  // Whatever waits now answers no request of ours.
  relayio::Drain(*Comm);
  AwaitingInput = true;
  relayio::Send(*Comm, {static_cast<std::uint8_t>(Letter - 'A' + 'a')});
  Watch.Start(*Comm, 1, 1);
}

void TRavar_USB_IO24_Port::ReadInput() {
  if (!relayio::IsOpen(Comm)) return;
  int last = -1;
  // The newest byte counts; bounded, so a line that keeps sending cannot hold the step.
  for (int i = 0; i < 4096 && Comm->InQueCount() > 0; ++i) {
    std::uint8_t b;
    if (Comm->Read(&b, 1) != 1) break;
    last = b;
  }
  if (last >= 0) {
    SetPinsFromLong(static_cast<std::uint32_t>(last));
    AwaitingInput = false;
    Watch.Stop();
  } else if (Watch.Expired()) {
    // No answer within the time-out: ask again.
    Watch.Stop();
    RequestInput();
  }
}

TRavar_USB_IO24::TRavar_USB_IO24() {
  Name = "USB I/O 24 II";
  FreePorts();
  for (char l : {'A', 'B', 'C'}) AddPort(std::make_unique<TRavar_USB_IO24_Port>()).SetLetter(l);
  CountOutputs();
  UpdatePorts();
  HelpContext = 37000;
  PollIndex = 0;
}

void TRavar_USB_IO24::CountOutputs() {
  int outputs = 0;
  for (auto& p : Ports)
    if (!p->InputPort) ++outputs;
  OutputCount = 8 * outputs;
  BuildPinList();
}

void TRavar_USB_IO24::SetPortOutput(int i, bool output) {
  Port(i).SetInputPort(!output);
  CountOutputs();
}

void TRavar_USB_IO24::SetDeviceDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.Multimeter = false;
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
}

void TRavar_USB_IO24::MachEsJetzt() {
  for (auto& p : Ports)
    if (!p->InputPort) p->MachEsJetzt();
  if (PollIndex > 2) PollIndex = 0;
  auto& polled = IoPort(PollIndex);
  if (polled.InputPort) {
    if (!polled.AwaitingInput) {
      polled.RequestInput();
      return;
    }
    polled.ReadInput();
    if (polled.AwaitingInput) return;
  }
  PollIndex = static_cast<std::uint8_t>(PollIndex >= 2 ? 0 : PollIndex + 1);
}

void TRavar_USB_IO24::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (DialogDirections.empty()) DialogDirections = {Translate("Eingang"), Translate("Ausgang")};
  for (int i = 0; i < 3; ++i) PortDirection[static_cast<std::size_t>(i)] = Port(i).InputPort ? 0 : 1;
  // A port's direction moves its eight pins to the component's other side, which a running
  // board keeps: during a run only the line can be changed.
  if (!KonfigDlg || SimRunning || CompiledMode) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Digital"));
  for (int i = 0; i < 3; ++i)
    rows.AddComboProp(Port(i).Name, PortDirection[static_cast<std::size_t>(i)], 120, DialogDirections);
}

void TRavar_USB_IO24::setKonfigData() {
  TSerialInterface::setKonfigData();
  // Opened during a run or in a compiled program, the dialog showed no directions: they stay.
  if (!SimRunning && !CompiledMode)
    for (int i = 0; i < 3; ++i) Port(i).SetInputPort(PortDirection[static_cast<std::size_t>(i)] == 0);
  CountOutputs();
  UpdatePorts();
}

void TRavar_USB_IO24::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  const std::uint8_t com = static_cast<std::uint8_t>(ComNumber & 0xFF);
  w.Raw(&com, 1);
  CountOutputs();
}

void TRavar_USB_IO24::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 3);
  for (int i = 0; i < 3; ++i) relayio::RequirePins(Port(i), 8);
  TRecordField field("COM port");
  std::uint8_t com = 0;
  r.Raw(&com, 1);
  SetCom(com);
  CountOutputs();
  UpdatePorts();
}

void TRavar_USB_IO24::SimStart() {
  TSerialInterface::SimStart();
  // The direction commands must reach the module: the input is flushed without reopening the
  // line, which would drop what it has not sent yet.
  if (relayio::IsOpen(comm_)) relayio::Drain(*comm_);
  TIOInterface::ResetPins();
  PollIndex = 0;
}

KEL_REGISTER_INTERFACE(TK8056, "Velleman.bib");
KEL_REGISTER_INTERFACE(TRavar_USB_IO24, "HW_Andere.bib");
