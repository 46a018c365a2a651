/*
 * Drives four serial modules, each with its own protocol: two output modules that send a frame
 * when their pin byte changes, a digital input module that reports pin changes as single event
 * bytes, and an analog module polled by request and answer. MachEsJetzt does the work of one step
 * and returns early unless PortRunning is set, the line is connected and the pin counts fit.
 * SimStart brings the line and the protocol state to a known start. The stream methods must write
 * and read their fields in the same order: base record, COM byte, then the settings.
 */
#include "hardware/relayio/ModulBus.h"

#include <algorithm>
#include <cmath>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "platform/Clock.h"

namespace {
void SetBusDefaults(serial::TCate& c, int baud, int stop) {
  c.SetBaudRate(baud);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(stop);
  c.Multimeter = false;
}
void AddNamedPins(TIOPort& p, const char* prefix, int first, int last, Value max) {
  for (int n = first; n <= last; ++n) {
    const std::string name = prefix + std::to_string(n);
    p.AddPin(name, name, 0, max, false);
  }
}
void WriteCom(TSerialInterface& itf, TWriter& w) {
  const std::uint8_t com = static_cast<std::uint8_t>(itf.ComNumber & 0xFF);
  w.Raw(&com, 1);
}
// A stored address or group outside its row's range is no record of ours.
std::int32_t InRange(TReader& r, const char* label, std::int32_t lo, std::int32_t hi) {
  TRecordField field(label);
  return field.Checked(r.Integer(), lo, hi);
}
void ReadCom(TSerialInterface& itf, TReader& r) {
  TRecordField field("COM port");
  itf.SetCom(r.RawU8());
}
// Asks Connected(), where relayio::IsOpen looks at the port number.
bool Open(const TComPtr& c) { return c && c->Connected(); }
}  // namespace

TRelIntDigitalPort::TRelIntDigitalPort() {
  Name = "REL";
  AddNamedPins(*this, "REL", 1, 8, 5.0L);
  SetInputPort(false);
}
TRD30DigitalPort::TRD30DigitalPort() {
  Name = "DIN";
  AddNamedPins(*this, "D", 1, 30, 5.0L);
  SetInputPort(true);
}
TWR64DigitalPort::TWR64DigitalPort() {
  Name = "DOUT";
  AddNamedPins(*this, "D", 0, 7, 5.0L);
  SetInputPort(false);
}
TAD210AInPort::TAD210AInPort() {
  Name = "ADC";
  // The top of the range is the raw maximum at 0.03 a count: 1023 * 0.03 = 30.69, the same factor
  // MachEsJetzt applies.
  for (int n = 1; n <= 2; ++n) AddPin("ADC " + std::to_string(n), "A" + std::to_string(n), 0, 30.69L, false).RawMax = 1023;
  SetInputPort(true);
}
TAD210DigitalPort::TAD210DigitalPort() {
  Name = "DOUT";
  AddPin("PWM [0..255]", "D1", 0, 255, false);
  SetInputPort(false);
}

// ---- relay interface ------------------------------------------------------------------------

TRelInt::TRelInt() {
  Name = "RelInt";
  FreePorts();
  AddPort(std::make_unique<TRelIntDigitalPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TRelInt::SetDeviceDefaults(serial::TCate& c) { SetBusDefaults(c, serial::br9600, serial::sb2); }

void TRelInt::MachEsJetzt() {
  if (!PortRunning || !Open(comm_) || Port(0).PinCount() != 8) return;
  const std::uint8_t v = relayio::LowByte(Port(0));
  // The line stays quiet while the relays do not change.
  if (v == LastSent) return;
  LastSent = v;
  // Five bytes, with the relay states in the fourth: REL1 and REL3 on give 0x05 there.
  relayio::Send(*comm_, {0x1B, static_cast<std::uint8_t>(Address & 0xFF), 0x40, v, 0x00});
}

void TRelInt::SimStart() {
  TSerialInterface::SimStart();
  // The first step sends the relays, unless they equal this complement.
  LastSent = static_cast<std::uint8_t>(~LastSent);
}

void TRelInt::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddCaptionProp(Translate("Adresse"));
  // The limits 1 and 255 are those readFromStream accepts; change both together, or a value set
  // here could not be loaded again.
  KonfigDlg->Rows().AddSpinProp(Translate("Ger\xE4t"), Address, 120, 255, 1);
}

void TRelInt::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
  w.Integer(Address);
}

void TRelInt::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 8);
  ReadCom(*this, r);
  Address = InRange(r, "Device address", 1, 255);
  UpdatePorts();
}

// ---- RD30 -----------------------------------------------------------------------------------

TRD30::TRD30() {
  Name = "RD30";
  FreePorts();
  AddPort(std::make_unique<TRD30DigitalPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TRD30::SetDeviceDefaults(serial::TCate& c) { SetBusDefaults(c, serial::br9600, serial::sb1); }

// The low five bits are the pin number from 1, bit 7 means on and bit 6 off: 0x85 sets D5, 0x45
// clears it. Numbers 0 and 31 name no pin and are ignored, as is a byte with neither bit; with
// both bits set, on wins.
void TRD30::TakeEvent(std::uint8_t b) {
  const int n = b & 0x1F;
  if (n < 1 || n > 30 || Port(0).PinCount() != 30) return;
  if (b & 0x80)
    Port(0).Pin(n - 1).SetDigital(true);
  else if (b & 0x40)
    Port(0).Pin(n - 1).SetDigital(false);
}

void TRD30::TakeStartAnswer(const std::uint8_t b[4]) {
  // Lowest byte first, so bit 0 of b[0] belongs to D1. The last byte adds six bits, 24 + 6 = 30
  // pins; its 0x20 becomes bit 29, and the two bits above are masked off.
  const std::uint32_t mask = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3] & 0x3F) << 24);
  Port(0).SetPinsFromLong(mask);
}

void TRD30::MachEsJetzt() {
  if (!PortRunning || !Open(comm_)) return;
  std::uint8_t buf[256];
  // The whole queue of events, bounded so a line that keeps sending cannot hold the step.
  for (int pass = 0; pass < 64 && comm_->InQueCount() > 0; ++pass) {
    const int got = comm_->Read(buf, static_cast<int>(sizeof buf));
    if (got <= 0) break;
    // Events apply in the order received, so the last one for a pin decides its state.
    for (int i = 0; i < got; ++i) TakeEvent(buf[i]);
  }
}

void TRD30::SimStart() {
  TSerialInterface::SimStart();
  // With the flag down MachEsJetzt returns at once, so a step taken during the waits below cannot
  // read the start answer as events.
  PortRunning = false;
  if (Open(comm_)) {
    serial::TCate& c = *comm_;
    // Old bytes would otherwise count towards the four that are awaited.
    c.PurgeIn();
    c.PurgeOut();
    RunPlatform().Sleep(100);
    for (std::uint8_t q : {0x20, 0x21, 0x22, 0x23}) relayio::Send(c, {q});
    // Up to a second for the four answer bytes; it ends as soon as they are there.
    for (int i = 0; i < 100 && c.InQueCount() < 4; ++i) RunPlatform().Sleep(10);
    if (c.InQueCount() >= 4) {
      std::uint8_t b[4];
      if (c.Read(b, 4) == 4) TakeStartAnswer(b);
    }
  }
  PortRunning = true;
}

void TRD30::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
}

void TRD30::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 30);
  ReadCom(*this, r);
  UpdatePorts();
}

// ---- WR64 -----------------------------------------------------------------------------------

TWR64::TWR64() {
  Name = "WR64";
  FreePorts();
  AddPort(std::make_unique<TWR64DigitalPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TWR64::SetDeviceDefaults(serial::TCate& c) { SetBusDefaults(c, serial::br9600, serial::sb1); }

void TWR64::MachEsJetzt() {
  if (!PortRunning || !Open(comm_) || Port(0).PinCount() != 8) return;
  const std::uint8_t v = relayio::LowByte(Port(0));
  if (v == LastSent) return;
  LastSent = v;
  // Address, group and states, three bytes without a start or end mark.
  relayio::Send(*comm_, {static_cast<std::uint8_t>(Address & 0xFF), static_cast<std::uint8_t>(Group & 0xFF), v});
}

void TWR64::SimStart() {
  TSerialInterface::SimStart();
  if (Open(comm_)) {
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  LastSent = static_cast<std::uint8_t>(~LastSent);
}

void TWR64::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddCaptionProp(Translate("Adresse"));
  KonfigDlg->Rows().AddSpinProp(Translate("Ger\xE4t"), Address, 120, 255, 1);
  KonfigDlg->Rows().AddSpinProp(Translate("Gruppe"), Group, 120, 8, 1);
}

void TWR64::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
  w.Integer(Address);
  w.Integer(Group);
}

void TWR64::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 1);
  relayio::RequirePins(Port(0), 8);
  ReadCom(*this, r);
  // The record holds the address before the group, but Address is set last: if reading the group
  // raises an error, the old address stays.
  const std::int32_t a = InRange(r, "Device address", 1, 255);
  Group = InRange(r, "Group", 1, 8);
  Address = a;
  UpdatePorts();
}

// ---- AD210 ----------------------------------------------------------------------------------

TAD210::TAD210() {
  Name = "AD210";
  FreePorts();
  AddPort(std::make_unique<TAD210AInPort>());
  AddPort(std::make_unique<TAD210DigitalPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TAD210::SetDeviceDefaults(serial::TCate& c) { SetBusDefaults(c, serial::br38400, serial::sb1); }

std::uint8_t TAD210::PwmByte(const TPin& p) {
  // Clamped to a byte; not a number keeps the byte sent last.
  return static_cast<std::uint8_t>(p.DeviceInt(std::clamp<Value>(p.GetValue(), 0, 255), 0, 255));
}

// NextCommand goes round 0x40, 0x3A, 0x3B: the PWM value, then ADC 1, then ADC 2. The PWM command
// awaits no answer and moves on at once; the two readings keep their command until a full answer
// has come, because it also tells which pin the value belongs to.
void TAD210::MachEsJetzt() {
  if (!PortRunning || !Open(comm_) || Port(0).PinCount() != 2 || Port(1).PinCount() != 1) return;
  serial::TCate& c = *comm_;
  if (!Awaiting) {
    const std::uint32_t now = TickCount();
    // A tick count below the last request has wrapped. The wait starts anew from now, which costs
    // at most one more delay.
    if (now < LastRequest) LastRequest = now;
    // The sum is made in 64 bits, since near the top of the tick range it would overflow 32. The
    // delay counts from the sending of the last request, and a negative one acts as 0.
    if (static_cast<std::uint64_t>(now) < static_cast<std::uint64_t>(LastRequest) + static_cast<std::uint64_t>(std::max(RequestDelay, 0)))
      return;
    LastRequest = now;
    if (NextCommand == 0x40) {
      relayio::Send(c, {0x40});
      relayio::Send(c, {PwmByte(Port(1).Pin(0))});
      NextCommand = 0x3A;
    } else {
      // A leftover byte would be taken for the high byte of this answer.
      relayio::Drain(c);
      relayio::Send(c, {NextCommand});
      Awaiting = true;
      Received.clear();
      Watch.Start(c, 1, 2);
    }
    return;
  }
  if (c.InQueCount() > 0) {
    std::uint8_t b;
    if (c.Read(&b, 1) != 1) return;
    Received += static_cast<char>(b);
    // One byte is taken a step, so the first waits in Received until a later step brings the
    // second.
    if (Received.size() < 2) return;
    const auto hi = static_cast<std::uint8_t>(Received[0]), lo = static_cast<std::uint8_t>(Received[1]);
    // High byte first: 0x01 0xF4 is 500, and 500 * 0.03 gives 15.
    Port(0).Pin(NextCommand == 0x3A ? 0 : 1).SetValue((hi * 256 + lo) * 0.03L);
    Received.clear();
    Awaiting = false;
    Watch.Stop();
    NextCommand = NextCommand == 0x3A ? 0x3B : 0x40;
  } else if (Watch.Expired()) {
    // No answer, or half of one: dropped, and the same channel is asked again.
    relayio::Drain(c);
    Received.clear();
    Awaiting = false;
    Watch.Stop();
  }
}

void TAD210::SimStart() {
  Received.clear();
  TSerialInterface::SimStart();
  if (Open(comm_)) {
    RunPlatform().Sleep(500);
    comm_->PurgeIn();
    comm_->PurgeOut();
  }
  Awaiting = false;
  Watch.Stop();
  // A run begins with the PWM output, so the module has its set value before the first reading is
  // asked for.
  NextCommand = 0x40;
}

void TAD210::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  KonfigDlg->Rows().AddCaptionProp(Translate("Optionen"));
  // The same range, 0 to 5300, is enforced when the record is read.
  KonfigDlg->Rows().AddSpinProp("Request Delay [ms] ", RequestDelay, 120, 5300, 0);
}

void TAD210::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
  w.Integer(RequestDelay);
}

void TAD210::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  // Both ports must exist before their pins are checked by index.
  RequirePortCount(*this, 2);
  relayio::RequirePins(Port(0), 2);
  relayio::RequirePins(Port(1), 1);
  ReadCom(*this, r);
  RequestDelay = InRange(r, "Request delay", 0, 5300);
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TRelInt, "modulbus.bib");
KEL_REGISTER_INTERFACE(TRD30, "modulbus.bib");
KEL_REGISTER_INTERFACE(TWR64, "modulbus.bib");
KEL_REGISTER_INTERFACE(TAD210, "modulbus.bib");
