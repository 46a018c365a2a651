/*
 * Polls measuring boards over a serial line with short commands and turns their fixed-length
 * replies into pin values. Each port keeps an exchange: sending a request sets Awaiting, Collect
 * gathers the reply over as many steps as it needs, and a full reply clears the flag. On the
 * Bluetooth boards the two ports share one line, so the board lets only one exchange run at a time
 * and answers a timeout by closing the line, pausing and starting again. The USB board has a
 * single port, which repeats an unanswered request by itself.
 */
#include "hardware/receivers/io_HTronic.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace {

bool Open(const TComPtr& c) { return c && c->Connected(); }

void SendBytes(const TComPtr& c, std::initializer_list<std::uint8_t> bytes) {
  // On a closed line the bytes are dropped without an error. The Bluetooth ports still count the
  // request as sent, so their timeout runs.
  if (!Open(c)) return;
  const std::vector<std::uint8_t> b(bytes);
  c->Write(b.data(), static_cast<int>(b.size()));
}

void AnalogPins(TIOPort& p, const char* prefix, Value max, std::uint16_t rawMax) {
  for (int n = 0; n < 8; ++n) {
    TPin& pin = p.AddPin(ByLanguage("Kanal ", "Channel ", "Canal ") + std::to_string(n), prefix + std::to_string(n), 0,
                         max, false);
    // The raw range is laid over the pin's range: 4095 counts over 4.095 make 0.001 a count, and
    // 1023 over 2.047 about 0.002.
    pin.RawMin = 0;
    pin.RawMax = rawMax;
  }
  p.SetInputPort(true);
}

// Starts an exchange's port: nothing awaited, what waited on the line dropped.
void StartExchange(TSerialPort& p, THTronicExchange& x) {
  x.Awaiting = false;
  x.TimedOut = false;
  x.RequestTime = TickCount();
  // The qualified call bypasses virtual dispatch; a plain SimStart would come back to the port's
  // override, which called this function.
  p.TIOPort::SimStart();
  // Late bytes of an earlier answer would otherwise be counted into the next one and shift its
  // pairs.
  if (Open(p.Comm)) p.Comm->PurgeIn();
}

}  // namespace

bool THTronicExchange::Collect(serial::TCate& c, std::size_t size) {
  // Only the missing bytes are read, so anything beyond this reply stays in the queue. The size
  // must not exceed the 32 bytes of buf; the callers ask for 17 and 6.
  if (Reply.size() < size) {
    const int n = std::min(c.InQueCount(), static_cast<int>(size - Reply.size()));
    if (n > 0) {
      char buf[32];
      const int got = c.Read(buf, n);
      if (got > 0) Reply.append(buf, static_cast<std::size_t>(got));
    }
  }
  return Reply.size() >= size;
}

// ---- Bluetooth family ---------------------------------------------------------------------

THTronic_BT_ModulAInPort::THTronic_BT_ModulAInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  AnalogPins(*this, "AIN", 4.095L, 4095);
}

void THTronic_BT_ModulAInPort::SimStart() {
  X.Reply.clear();
  StartExchange(*this, X);
}

void THTronic_BT_ModulAInPort::OwedAgain() {
  X.Reply.clear();
  StartExchange(*this, X);
}

void THTronic_BT_ModulAInPort::MachEsJetzt() {
  if (!PortRunning) return;
  if (!X.Awaiting) {
    X.Awaiting = true;
    X.RequestTime = TickCount();
    SendBytes(Comm, {'c', '0', '9'});
    return;
  }
  // The port only raises the flag; the board sees it in its next step and reconnects. The test
  // stands before the check for an open line, so a closed line times out too.
  if (TicksSince(X.RequestTime) > THTronicExchange::kTimeoutMs) X.TimedOut = true;
  if (!Open(Comm) || !X.Collect(*Comm, 17)) return;
  // Eight pairs of a high nibble and a low byte; the 17th byte is not used.
  for (std::size_t i = 0; i < 8 && i < Pins.size(); ++i) {
    // The casts keep bytes above 127 from turning negative where char is signed. A pair 0x08, 0x34
    // gives 8 * 256 + 52 = 2100 counts.
    const auto hi = static_cast<unsigned char>(X.Reply[2 * i]), lo = static_cast<unsigned char>(X.Reply[2 * i + 1]);
    Pins[i]->SetRaw(static_cast<std::uint16_t>((hi & 0x0F) * 256 + lo));
  }
  X.Reply.clear();
  X.Awaiting = false;
}

THTronic_BT_ModulDOutPort::THTronic_BT_ModulDOutPort() {
  Name = ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales");
  for (int n = 0; n < 8; ++n) AddPin(Translate("Kanal") + " " + std::to_string(n), "DO" + std::to_string(n), 0, 5, false);
  SetInputPort(false);
}

void THTronic_BT_ModulDOutPort::SimStart() {
  // The complement makes the first cycle send the outputs (unless they equal it).
  LastByte = static_cast<std::uint8_t>(~LastByte);
  StartExchange(*this, X);
}

void THTronic_BT_ModulDOutPort::OwedAgain() {
  X.Reply.clear();
  StartExchange(*this, X);
  // The complement of the present pins can never equal them, so the next step is sure to send the
  // outputs.
  LastByte = static_cast<std::uint8_t>(~(PinsToWord() & 0xFF));
}

void THTronic_BT_ModulDOutPort::MachEsJetzt() {
  if (!PortRunning) return;
  if (!X.Awaiting) {
    const auto v = static_cast<std::uint8_t>(PinsToWord() & 0xFF);
    // Unchanged outputs start no exchange, which leaves the line to the analogue port in the same
    // step.
    if (v == LastByte) return;
    X.Awaiting = true;
    X.RequestTime = TickCount();
    LastByte = v;
    // The output byte is followed by its complement: 0x05 goes out with 0xFA.
    SendBytes(Comm, {'c', '1', '9', v, static_cast<std::uint8_t>(v ^ 0xFF)});
    return;
  }
  if (TicksSince(X.RequestTime) > THTronicExchange::kTimeoutMs) X.TimedOut = true;
  // The answer's content is not used: its six bytes end the exchange.
  if (!Open(Comm) || !X.Collect(*Comm, 6)) return;
  X.Reply.clear();
  X.Awaiting = false;
}

THTronic_BT_Modul::THTronic_BT_Modul() {
  Name = "H-TRONIC Bluetooth";
  FreePorts();
  Ports.push_back(std::make_unique<THTronic_BT_ModulAInPort>());
  Ports.push_back(std::make_unique<THTronic_BT_ModulDOutPort>());
  BuildPinList();
  UpdatePorts();
}

THTronic_BT_ModulAInPort* THTronic_BT_Modul::AnalogPort() {
  return Ports.empty() ? nullptr : dynamic_cast<THTronic_BT_ModulAInPort*>(Ports[0].get());
}
THTronic_BT_ModulDOutPort* THTronic_BT_Modul::OutputPort() {
  // Null when the board has no second port, as on the HB627, so callers must test the result.
  return Ports.size() < 2 ? nullptr : dynamic_cast<THTronic_BT_ModulDOutPort*>(Ports[1].get());
}

void THTronic_BT_Modul::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.ReadTimeout = 3000;
  c.WriteTimeout = 3000;
}

void THTronic_BT_Modul::SimStart() {
  // Cleared before the base start, so an exception while opening leaves no old pause pending; the
  // caller in MachEsJetzt then begins a new one.
  reconnecting_ = false;
  TSerialInterface::SimStart();
}

void THTronic_BT_Modul::Reconnect() {
  // Closed now, opened again once the pause has passed; the board steps meanwhile.
  try {
    TSerialInterface::SimStop();
  } catch (const serial::ECommError&) {
  }
  // Set even when closing failed, so the pause and the new attempt still follow.
  reconnecting_ = true;
  reconnectSince_ = TickCount();
}

void THTronic_BT_Modul::MachEsJetzt() {
  if (reconnecting_) {
    if (TicksSince(reconnectSince_) < kReconnectPauseMs) return;
    try {
      // The call is virtual: an HB628 sends its watchdog setting again after each reconnect. A
      // failed opening starts another pause.
      SimStart();
    } catch (const serial::ECommError&) {
      Reconnect();
    }
    return;
  }
  // A line that hung up is looked for by the run's tick, as every COM line is; a reconnect of
  // its own would stop the port and forget the loss.
  if (LineGone()) return;
  auto* a = AnalogPort();
  auto* o = OutputPort();
  // One silent port is enough to restart the line for both, as they share it.
  if ((a && a->X.TimedOut) || (o && o->X.TimedOut)) {
    // No answer because the line hung up is that loss, even before the event thread told it.
    if (!ErrorIsLoss()) Reconnect();
    return;
  }
  try {
    // The outputs go first, so a change gets its turn between two analogue requests. Each port
    // runs only while the other awaits nothing; otherwise one could collect the other's reply
    // bytes.
    if (o && !(a && a->X.Awaiting)) o->MachEsJetzt();
    if (a && !(o && o->X.Awaiting)) a->MachEsJetzt();
  } catch (const serial::ECommError&) {
    if (!ErrorIsLoss()) Reconnect();
  }
}

void THTronic_BT_Modul::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void THTronic_BT_Modul::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

THTronic_HB628::THTronic_HB628() { Name = "H-TRONIC HB628"; }

void THTronic_HB628::SimStart() {
  THTronic_BT_Modul::SimStart();
  if (Open(comm_)) SendWatchdog();
}

void THTronic_HB628::SendWatchdog() {
  SendBytes(comm_, {'c', '1', '0', static_cast<std::uint8_t>(Watchdog ? '1' : '0')});
  // The watchdog command borrows the output port's exchange: six reply bytes end it, and both
  // ports hold back their own requests until then. A missing reply leads to the usual timeout.
  if (auto* o = OutputPort()) {
    o->X.Awaiting = true;
    o->X.RequestTime = TickCount();
  }
}

void THTronic_HB628::getKonfigData() {
  THTronic_BT_Modul::getKonfigData();
  if (KonfigDlg) KonfigDlg->Rows().AddCheckProp("Watchdog [3s]", Watchdog);
}

void THTronic_HB628::writeToStream(TWriter& w) {
  THTronic_BT_Modul::writeToStream(w);
  // The flag follows the complete base record, COM number included, and must be read back in that
  // place.
  w.Boolean(Watchdog);
}

void THTronic_HB628::readFromStream(TReader& r) {
  THTronic_BT_Modul::readFromStream(r);
  TRecordField field("Watchdog");
  Watchdog = r.Boolean();
}

THTronic_HB627::THTronic_HB627() {
  Name = "H-TRONIC HB627";
  // The base constructor has already made both ports, so the output port is removed and the pin
  // list built anew without its pins.
  Ports.pop_back();  // analog inputs only
  BuildPinList();
  UpdatePorts();
}

// ---- USB module ---------------------------------------------------------------------------

THTronic_USB_ModulAInPort::THTronic_USB_ModulAInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  AnalogPins(*this, "IN", 2.047L, 1023);
}

void THTronic_USB_ModulAInPort::SimStart() {
  X.Reply.clear();
  StartExchange(*this, X);
}

void THTronic_USB_ModulAInPort::MachEsJetzt() {
  if (!Open(Comm)) return;
  // An answer missing for five seconds is asked for again.
  if (X.Awaiting && TicksSince(X.RequestTime) > THTronicExchange::kTimeoutMs) {
    // A partial answer is discarded, or its bytes would shift the pairs of the repeated one.
    X.Reply.clear();
    X.Awaiting = false;
  }
  if (!X.Awaiting) {
    X.Awaiting = true;
    X.RequestTime = TickCount();
    SendBytes(Comm, {'s', '9'});
    return;
  }
  if (!X.Collect(*Comm, 17)) return;
  for (std::size_t i = 0; i < 8 && i < Pins.size(); ++i) {
    const auto hi = static_cast<unsigned char>(X.Reply[2 * i]), lo = static_cast<unsigned char>(X.Reply[2 * i + 1]);
    // Two bits of the high byte count here, so the largest reading is 3 * 256 + 255 = 1023, the
    // RawMax of these pins.
    Pins[i]->SetRaw(static_cast<std::uint16_t>((hi & 0x03) * 256 + lo));
  }
  X.Reply.clear();
  X.Awaiting = false;
}

THTronic_USB_Modul::THTronic_USB_Modul() {
  Name = "H-TRONIC USB";
  ListedLast = true;
  FreePorts();
  Ports.push_back(std::make_unique<THTronic_USB_ModulAInPort>());
  BuildPinList();
  UpdatePorts();
}

void THTronic_USB_Modul::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br115200);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

void THTronic_USB_Modul::MachEsJetzt() {
  // A line error costs this step's exchange; the next step asks again.
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
    // The reset comes after the exception has left the port's step, where Awaiting may still be
    // set; without it the port would wait out the timeout.
    if (auto* p = dynamic_cast<THTronic_USB_ModulAInPort*>(Ports.empty() ? nullptr : Ports[0].get())) {
      p->X.Reply.clear();
      p->X.Awaiting = false;
    }
  }
}

void THTronic_USB_Modul::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void THTronic_USB_Modul::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  // The COM number is the last byte of the record, matching writeToStream.
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(THTronic_BT_Modul, "Htronic.bib");
KEL_REGISTER_INTERFACE(THTronic_HB628, "Htronic.bib");
KEL_REGISTER_INTERFACE(THTronic_HB627, "Htronic.bib");
KEL_REGISTER_INTERFACE(THTronic_USB_Modul, "Htronic.bib");
