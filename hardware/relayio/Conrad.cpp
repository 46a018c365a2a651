/*
 * Drives a chain of relay cards on one COM port, with one port object of eight pins for each card.
 * A card's port turns its pins into a mask and sends a frame only when the mask differs from
 * LastMask, while the interface sends the set-up frame and sets the number of cards. Changing that
 * number makes all ports anew, so port pointers held elsewhere must be fetched again.
 */
#include "hardware/relayio/Conrad.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Pin_edit.h"
#include "hardware/relayio/Exchange.h"
#include "platform/Clock.h"

TSerRelaisOutPort::TSerRelaisOutPort() { SetCardNumber(1); }

void TSerRelaisOutPort::SetCardNumber(int address) {
  // The constructor has already made pins for card 1; without clearing them a renumbered card
  // would have sixteen.
  Pins.clear();
  Address = static_cast<std::uint8_t>(address);
  for (int k = 1; k <= 8; ++k)
    AddPin(ByLanguage("Relais ", "Relay ", "Relais ") + std::to_string(k), std::to_string(address) + "K" + std::to_string(k),
           0, 5.0L, false);
  SetInputPort(false);
}

void TSerRelaisOutPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  const std::uint8_t mask = relayio::LowByte(*this);
  if (mask == LastMask) return;
  Comm->SetBaudRate(serial::br19200);
  // The last byte is the XOR of the three before it: card 2 with mask 0x05 gives 03 02 05 04.
  relayio::Send(*Comm, {0x03, Address, mask, static_cast<std::uint8_t>(0x03 ^ Address ^ mask)});
  LastMask = mask;
  // The card takes its next frame only after a short pause.
  RunPlatform().Sleep(10);
}

void TSerRelaisOutPort::OwedAgain() {
  TSerialPort::OwedAgain();
  // The complement differs from the present mask in every bit, so the next MachEsJetzt sends even
  // when no relay has changed.
  LastMask = static_cast<std::uint8_t>(~relayio::LowByte(*this));
}

TSerRelais::TSerRelais() {
  ListedLast = true;
  Name = ByLanguage("serielle Relaiskarten", "Relay cards (COM)", "Carte relais (COM)");
  SetKartenAnz(1);
  OutputCount = 8;
  BuildPinList();
  SetCom(0);
  UpdatePorts();
  HelpContext = 37000;
}

std::string TSerRelais::BiboName() const {
  return ByLanguage("Relaiskarte\rseriell (CONRAD)", "Relay card\r(serial)", "Carte relais\r(s\xE9rie)");
}
std::string TSerRelais::Beschriftung() const {
  return ByLanguage("Relaiskarte an COM", "Relay card (COM)", "Carte relais (COM)");
}

void TSerRelais::SetKartenAnz(int n) {
  // A count outside 1 to kMaxCards is pulled to the nearer limit; 3 cards give 24 outputs, named
  // 1K1 to 3K8.
  KartenAnz = std::clamp(n, 1, kMaxCards);
  FreePorts();
  for (int a = 1; a <= KartenAnz; ++a) {
    auto& p = AddPort(std::make_unique<TSerRelaisOutPort>());
    p.Name = ByLanguage("Relaiskarte ", "Relay card ", "Carte relais ") + std::to_string(a);
    p.SetCardNumber(a);
  }
  OutputCount = KartenAnz * 8;
  BuildPinList();
  UpdatePorts();
}

void TSerRelais::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
  c.SetBaudRate(serial::br19200);
  c.SetDatabits(serial::db8);
  c.Multimeter = false;
  c.BisteGDM = false;
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
}

void TSerRelais::getKonfigData() {
  TSerialInterface::getKonfigData();
  PendingKartenAnz = KartenAnz;
  // Without the row the pending count stays equal to KartenAnz, so setKonfigData leaves a running
  // chain's ports alone.
  if (!KonfigDlg || CompiledMode || SimRunning) return;
  TPropRow& row = KonfigDlg->Rows().AddSpinProp(Translate("Karten"), PendingKartenAnz, 90, kMaxCards, 1);
  // The cards follow the spin row at once, so the pin dialog shows them while it is open;
  // Cancel reads the snapshot back, whose record begins with the card count.
  row.OnChange = [this](TPropRow& changed) {
    SetKartenAnz(changed.IntValue());
    std::vector<TIOPort*> ports;
    for (auto& p : Ports) ports.push_back(p.get());
    PinEditor().SetPortliste(ports);
  };
}

void TSerRelais::setKonfigData() {
  TSerialInterface::setKonfigData();
  // After a change in the spin row the counts already agree. Making the cards again here would
  // replace the pins just edited with default ones.
  if (PendingKartenAnz != KartenAnz) SetKartenAnz(PendingKartenAnz);
  UpdatePorts();
}

void TSerRelais::writeToStream(TWriter& w) {
  // The count stands before the base record because readFromStream needs it to make the ports.
  w.Integer(KartenAnz);
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TSerRelais::readFromStream(TReader& r) {
  const std::int32_t n = [&r] {
    TRecordField field("Card count");
    return field.Checked(r.Integer(), 1, kMaxCards);
  }();
  // The cards are made first, so that their port records have ports to go to.
  SetKartenAnz(n);
  TSerialInterface::readFromStream(r);
  for (auto& p : Ports) relayio::RequirePins(*p, 8);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

void TSerRelais::SimStart() {
  TSerialInterface::SimStart();
  if (relayio::IsOpen(comm_)) relayio::Send(*comm_, {0x01, 0x01, 0x00, 0x00});
}

void TSerRelais::LineReturned() {
  // A chain plugged in anew waits for its set-up frame, as at the start.
  if (relayio::IsOpen(comm_)) relayio::Send(*comm_, {0x01, 0x01, 0x00, 0x00});
}

KEL_REGISTER_INTERFACE(TSerRelais, "Conrad.bib");
