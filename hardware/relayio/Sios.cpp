/*
 * Runs two polled serial interfaces, SIOS and CompuLAB, as state machines that do not wait inside
 * a step. When the send queue is empty and no answer is due, a step writes an output frame and
 * lets the current input port send its one request byte; the one-byte answer goes to that port's
 * pins and the turn passes to the other input port. Pending and Watch of the input port tie
 * request and answer together, and CurrentInput says whose answer it is. A run must start with
 * ResetPins, so that no old request counts as open.
 */
#include "hardware/relayio/Sios.h"

#include "core/RecordError.h"
#include "core/Translator.h"

namespace {
void SetSiosDefaults(serial::TCate& c) {
  c.SetBaudRate(serial::br19200);
  c.SetDatabits(serial::db8);
  c.Multimeter = false;
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb2);
}
std::string DigitalOutName() { return ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales"); }
// The literal is split after \xE9 because a hex escape takes in as many hex digits as follow: the
// e of "es" would become part of it.
std::string DigitalInName() { return ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9" "es digitales"); }
std::string AnalogInName() { return ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques"); }

// The record of both: the interface record, then the COM number as one raw byte.
void WriteRecord(TSerialInterface& itf, TWriter& w) {
  // The record holds one byte, so a number above 255 loses its upper bits: 258 is stored as 2.
  const std::uint8_t com = static_cast<std::uint8_t>(itf.ComNumber & 0xFF);
  w.Raw(&com, 1);
}
}  // namespace

void TPolledInPort::MachEsJetzt() {
  // One request at a time: a second one before the answer would leave two answers that cannot be
  // told apart.
  if (Pending || !relayio::IsOpen(Comm)) return;
  // Whatever waits now answers nothing we asked: it must not become the next answer.
  relayio::Drain(*Comm);
  relayio::Send(*Comm, {RequestByte()});
  Pending = true;
  Watch.Start(*Comm, 1, 1);
}

// Stopping the watch along with Pending keeps an old time-out from hitting the first request of
// the next run.
void TPolledInPort::ResetPins() {
  Pending = false;
  Watch.Stop();
  for (auto& p : Pins) p->SetValue(0);
}

// ---- SIOS -----------------------------------------------------------------------------------

TSiosDOutPort::TSiosDOutPort() { Name = DigitalOutName(); }

void TSiosDOutPort::MachEsJetzt() {
  if (relayio::IsOpen(Comm)) relayio::Send(*Comm, {0x10, relayio::LowByte(*this)});
}

// Sends zero to the module but leaves the pin values as they are.
void TSiosDOutPort::ResetPins() {
  if (relayio::IsOpen(Comm)) relayio::Send(*Comm, {0x10, 0x00});
}

TSiosAOutPort::TSiosAOutPort() {
  Name = ByLanguage("Analogausg\xE4nge", "Analogue outputs", "Sorties analogiques");
  AddPin(ByLanguage("Analog Ausgang A", "Analogue output A", "Sortie analogique A"), "AOA", 0, 5.0L, true);
  AddPin(ByLanguage("Analog Ausgang B", "Analogue output B", "Sortie analogique B"), "AOB", 0, 5.0L, true);
  SetInputPort(false);
}

void TSiosAOutPort::MachEsJetzt() {
  if (relayio::IsOpen(Comm) && PinCount() == 2) {
    // Turn 0 sends output B, turn 1 output A. The cast keeps the low eight bits, so the raw value
    // has to lie in 0..255.
    if (Turn == 0)
      relayio::Send(*Comm, {0x41, static_cast<std::uint8_t>(Pin(1).GetRaw())});
    else
      relayio::Send(*Comm, {0x40, static_cast<std::uint8_t>(Pin(0).GetRaw())});
  }
  Turn = Turn == 0 ? 1 : 0;
}

void TSiosAOutPort::ResetPins() {
  if (!relayio::IsOpen(Comm)) return;
  relayio::Send(*Comm, {0x40, 0x00});
  relayio::Send(*Comm, {0x41, 0x00});
}

TSiosDInPort::TSiosDInPort() {
  Name = DigitalInName();
  for (int i = 0; i < 8; ++i) AddPin("Bit " + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

TSiosAInPort::TSiosAInPort() {
  Name = AnalogInName();
  for (int i = 0; i < 4; ++i) {
    const std::string l(1, static_cast<char>('A' + i));
    // AIA and AIB get 5 V, AIC and AID 2.5 V as full scale.
    AddPin(ByLanguage("Analogeingang ", "Analogue input ", "Entr\xE9" "e analogique ") + l, "AI" + l, 0, i < 2 ? 5.0L : 2.5L,
           true);
  }
  SetInputPort(true);
}

TSios::TSios() {
  Name = "SIOS-Interface";
  ListedLast = true;
  FreePorts();
  // The order fixes the port numbers used below: 0 and 1 are outputs, 2 and 3 inputs. InPort
  // relies on it, and so does the cast to TSiosAInPort.
  AddPort(std::make_unique<TSiosDOutPort>());
  AddPort(std::make_unique<TSiosAOutPort>());
  AddPort(std::make_unique<TSiosDInPort>());
  AddPort(std::make_unique<TSiosAInPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TSios::SetDeviceDefaults(serial::TCate& c) { SetSiosDefaults(c); }

// Both flags are cleared before the base class runs, since a request left open would block its
// port until an answer or a time-out.
void TSios::ResetPins() {
  CurrentInput = 2;
  OutputTurn = 0;
  InPort(2).Pending = false;
  InPort(3).Pending = false;
  TSerialInterface::ResetPins();
}

void TSios::SimStart() {
  ResetPins();
  TSerialInterface::SimStart();
}

void TSios::MachEsJetzt() {
  if (!relayio::IsOpen(comm_)) return;
  serial::TCate& c = *comm_;
  TPolledInPort& in = InPort(CurrentInput);
  // Bytes still queued hold back new frames, but an answer is looked for all the same.
  if (c.OutQueCount() == 0) {
    // The turn passes only with a frame written: were it to pass on the steps that wait for an
    // answer too, a device that answers within one step would never get its analog frames.
    if (!in.Pending) {
      Port(OutputTurn).MachEsJetzt();
      OutputTurn = OutputTurn == 0 ? 1 : 0;
    }
    in.MachEsJetzt();
  }
  if (!in.Pending) return;
  if (c.InQueCount() >= 1) {
    std::uint8_t b = 0;
    // After a failed read Pending and the watch stay as they are, so the next step tries again or
    // times out.
    if (c.Read(&b, 1) != 1) return;
    in.Pending = false;
    in.Watch.Stop();
    if (CurrentInput == 2) {
      in.SetPinsFromWord(b);
      CurrentInput = 3;
    } else {
      auto& a = static_cast<TSiosAInPort&>(in);
      // Brings a stray channel back to 0 before it is used as a pin index.
      if (a.Channel < 0 || a.Channel > 3) a.Channel = 0;
      if (a.PinCount() == 4) a.Pin(a.Channel).SetRaw(b);
      a.Channel = (a.Channel + 1) % 4;
      CurrentInput = 2;
    }
  } else if (in.Watch.Expired()) {
    // No answer: the next step asks again (and writes its output frame).
    relayio::Drain(c);
    // CurrentInput stays, so the same port is asked again.
    in.Pending = false;
    in.Watch.Stop();
  }
}

void TSios::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteRecord(*this, w);
}

// The COM byte comes last, as WriteRecord puts it. The pin counts are checked first, because the
// steps rely on this layout.
void TSios::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 4);
  relayio::RequirePins(Port(0), 8);
  relayio::RequirePins(Port(1), 2);
  relayio::RequirePins(Port(2), 8);
  relayio::RequirePins(Port(3), 4);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

// ---- CompuLAB -------------------------------------------------------------------------------

TCompuLabDOutPort::TCompuLabDOutPort() { Name = DigitalOutName(); }

void TCompuLabDOutPort::MachEsJetzt() {
  if (relayio::IsOpen(Comm)) relayio::Send(*Comm, {0x48, relayio::LowByte(*this)});
}

TCompuLabDInPort::TCompuLabDInPort() {
  Name = DigitalInName();
  for (int i = 0; i < 8; ++i) AddPin("Bit " + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

TCompuLabAInPort::TCompuLabAInPort() {
  Name = AnalogInName();
  AddPin(ByLanguage("Analog A", "Analogue A", "Analogique A"), "AIA", 0, 5.0L, true);
  AddPin(ByLanguage("Analog B", "Analogue B", "Analogique B"), "AIB", 0, 5.0L, true);
  SetInputPort(true);
}

TCompuLab::TCompuLab() {
  Name = "CompuLAB-Interface";
  ListedLast = false;
  FreePorts();
  AddPort(std::make_unique<TCompuLabDOutPort>());
  AddPort(std::make_unique<TCompuLabDInPort>());
  AddPort(std::make_unique<TCompuLabAInPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TCompuLab::SetDeviceDefaults(serial::TCate& c) { SetSiosDefaults(c); }

void TCompuLab::ResetPins() {
  CurrentInput = 1;
  InPort(1).Pending = false;
  InPort(2).Pending = false;
  TSerialInterface::ResetPins();
}

void TCompuLab::SimStart() {
  ResetPins();
  TSerialInterface::SimStart();
}

void TCompuLab::MachEsJetzt() {
  if (!relayio::IsOpen(comm_)) return;
  serial::TCate& c = *comm_;
  TPolledInPort& in = InPort(CurrentInput);
  if (c.OutQueCount() == 0) {
    // With a single output port no turn is needed: its byte goes out ahead of each request, also
    // after a time-out.
    if (!in.Pending) Port(0).MachEsJetzt();
    in.MachEsJetzt();
  }
  if (!in.Pending) return;
  if (c.InQueCount() >= 1) {
    std::uint8_t b = 0;
    if (c.Read(&b, 1) != 1) return;
    in.Pending = false;
    in.Watch.Stop();
    if (CurrentInput == 1) {
      in.SetPinsFromWord(b);
      CurrentInput = 2;
    } else {
      auto& a = static_cast<TCompuLabAInPort&>(in);
      // Flag 0 means channel B, the second pin. It flips after the byte is stored, so it does not
      // change between request and answer.
      if (a.PinCount() == 2) a.Pin(a.ChannelFlag == 0 ? 1 : 0).SetRaw(b);
      a.ChannelFlag = a.ChannelFlag == 0 ? 1 : 0;
      CurrentInput = 1;
    }
  } else if (in.Watch.Expired()) {
    relayio::Drain(c);
    in.Pending = false;
    in.Watch.Stop();
  }
}

void TCompuLab::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteRecord(*this, w);
}

void TCompuLab::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // Three ports here against four for the SIOS, so the records of the two are not interchangeable.
  RequirePortCount(*this, 3);
  relayio::RequirePins(Port(0), 8);
  relayio::RequirePins(Port(1), 8);
  relayio::RequirePins(Port(2), 2);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TSios, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TCompuLab, "HW_Andere.bib");
