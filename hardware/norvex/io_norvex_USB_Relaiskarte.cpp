#include "hardware/norvex/io_norvex_USB_Relaiskarte.h"

#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Clock.h"

TNorvexRelaisOutPort::TNorvexRelaisOutPort() {
  Name = Translate("Relais");
  const std::string word = LanguageIndex == 1 ? "Relay " : "Relais ";
  for (int i = 1; i <= 8; ++i) AddPin(word + std::to_string(i), "RL" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

void TNorvexRelaisOutPort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0 || !Comm->Connected()) return;
  // One relay every ten milliseconds, kept on the tick count rather than waited in the step.
  const std::uint32_t now = TickCount();
  if (Looked && now - LastLook < kCycleMs) return;
  Looked = true;
  LastLook = now;
  if (NextRelay == 0 || NextRelay > 8) NextRelay = 1;
  TPin& p = Pin(NextRelay - 1);
  const bool on = p.GetDigital();
  if (on != p.LastState) {
    const std::uint8_t b = static_cast<std::uint8_t>(NextRelay | (on ? 0x80 : 0));
    try {
      Comm->Write(&b, 1);
      p.LastState = on;
    } catch (const serial::ECommError&) {
      // Not taken: the relay is sent again on its next turn.
    }
  }
  NextRelay = static_cast<std::uint8_t>(NextRelay % 8 + 1);
}

TNorvexRelais::TNorvexRelais() {
  Name = ByLanguage("NORVEX USB-Relaiskarte", "NORVEX USB relay card", "Carte relais USB NORVEX");
  FreePorts();
  AddPort(std::make_unique<TNorvexRelaisOutPort>());
  ListedLast = true;
  HelpContext = 37000;
  BuildPinList();
  UpdatePorts();
}

std::string TNorvexRelais::BiboName() const {
  return ByLanguage("NORVEX\rUSB-Relaiskarte", "NORVEX\rUSB relay card", "NORVEX\rCarte relais USB");
}

std::string TNorvexRelais::Beschriftung() const {
  return ByLanguage("USB-Relaiskarte", "USB relay card", "Carte relais USB");
}

void TNorvexRelais::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.BisteGDM = false;
}

void TNorvexRelais::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TNorvexRelais::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  CheckPinCounts(*this, {8});
  TRecordField field("COM port");
  const std::int32_t com = field.Checked(r.Integer(), 0, 100);
  SetCom(com);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TNorvexRelais, "Norvex.bib");
