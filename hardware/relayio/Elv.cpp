/*
 * Builds and parses the frames of several ELV interfaces and runs their exchanges step by step.
 * The ports of a device share one line, so the interface classes give them turns: on the PC-IO,
 * CSI 7002 and M232 a port keeps its turn while Awaiting is set, whereas the IO88 alternates its
 * two ports and pauses after each. A request first drops old input, and a reply is gathered in
 * later steps until its end byte or a time-out. The M232 also splits eight lines between an output
 * and an input port, and all its parts must agree on Directions.
 */
#include "hardware/relayio/Elv.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/Hex_Fkt.h"
#include "hardware/Pin_edit.h"

namespace elv {
namespace {
// The mask keeps sums and XORs, which are computed as int, to one byte.
void Put(std::string& s, int b) { s += static_cast<char>(b & 0xFF); }
// The start byte 0x01, the end byte 0x04 and the escape byte 0x10 may not stand bare inside a
// frame: 0x04 goes out as 10 84.
void EscPcIo(std::string& s, std::uint8_t x) {
  if (x == 0x01 || x == 0x04 || x == 0x10) {
    Put(s, 0x10);
    Put(s, x + 0x80);
  } else {
    Put(s, x);
  }
}
// Escapes the same three bytes but adds 0x10 instead of 0x80, so 0x04 becomes 10 14 and 0x10
// becomes 10 20. The two forms can't be swapped.
void EscCsi(std::string& s, std::uint8_t x) {
  if (x == 0x01 || x == 0x04 || x == 0x10) {
    Put(s, 0x10);
    Put(s, x + 0x10);
  } else {
    Put(s, x);
  }
}
// Plain char may be signed, so without the cast 0x84 would compare as a negative number. The
// caller checks the index first.
std::uint8_t At(const std::string& s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }
}  // namespace

std::string Io88Output(std::uint8_t v) {
  std::string s;
  Put(s, 0x02);
  Put(s, 0x6F);
  // The start byte 0x02, the end byte 0x03 and the escape 0x05 are escaped with 0x05: the value
  // 0x03 gives 02 6F 05 13 03.
  if (v == 0x02 || v == 0x03 || v == 0x05) {
    Put(s, 0x05);
    Put(s, v + 0x10);
  } else {
    Put(s, v);
  }
  Put(s, 0x03);
  return s;
}

std::string Csi7002Output(std::uint8_t v) {
  std::string s;
  Put(s, 0x01);
  Put(s, 0x41);
  EscCsi(s, v);
  // The check byte is the XOR of start byte, command and value, and 0x01 ^ 0x41 is 0x40. It is
  // escaped on its own: value 0x41 has the check 0x01, so the frame is 01 41 41 10 11 04.
  EscCsi(s, v ^ 0x40);
  Put(s, 0x04);
  return s;
}

std::string PcIo16Output(std::uint16_t w) {
  const auto lo = static_cast<std::uint8_t>(w & 0xFF), hi = static_cast<std::uint8_t>(w >> 8);
  std::string s;
  Put(s, 0x01);
  Put(s, 0x43);
  EscPcIo(s, lo);
  EscPcIo(s, hi);
  // 0x42 is 0x01 ^ 0x43, start byte and command. The XOR takes the bytes before escaping: the word
  // 0x0104 gives 01 43 10 84 10 81 47 04.
  EscPcIo(s, static_cast<std::uint8_t>(lo ^ hi ^ 0x42));
  Put(s, 0x04);
  return s;
}

bool Io88Input(const std::string& r, std::uint8_t& v) {
  // 02 49 byte 03, or 02 49 05 (byte + 0x10) 03.
  if (r.size() < 4 || At(r, 0) != 0x02 || At(r, r.size() - 1) != 0x03 || At(r, 1) != 0x49) return false;
  // v is written before the escape is checked, so a caller may use it only when the result is
  // true.
  v = At(r, 2);
  if (v == 0x05) {
    if (r.size() < 5) return false;
    const std::uint8_t e = At(r, 3);
    // Undoes the + 0x10 of the escape: 02 49 05 13 03 gives 0x03. An unknown code gives 0.
    v = e == 0x12 ? 0x02 : e == 0x13 ? 0x03 : e == 0x15 ? 0x05 : 0;
  }
  return true;
}

bool Csi7002Input(const std::string& r, std::uint8_t& v) {
  // The byte stands after the start byte; the end byte is not part of it.
  const std::size_t body = r.empty() ? 0 : r.size() - 1;
  if (body < 2) return false;
  v = At(r, 1);
  if (v == 0x10) {
    if (body < 3) return false;
    const std::uint8_t e = At(r, 2);
    // The reverse of EscCsi: 10 14 gives 0x04. An unknown code gives 0x10.
    v = e == 0x11 ? 0x01 : e == 0x14 ? 0x04 : e == 0x20 ? 0x10 : 0x10;
  }
  return true;
}

bool PcIo16Input(const std::string& r, std::uint16_t& w) {
  const std::size_t body = r.empty() ? 0 : r.size() - 1;
  auto unescape = [](std::uint8_t e) -> std::uint8_t { return e == 0x81 ? 0x01 : e == 0x84 ? 0x04 : e == 0x90 ? 0x10 : 0x10; };
  // An escaped low byte moves the high byte along, so k walks through the reply and is checked
  // against body before each read. 01 10 84 02 followed by the end byte gives 0x0204. w is written
  // only on success.
  std::size_t k = 1;
  if (body <= k) return false;
  std::uint8_t lo = At(r, k++);
  if (lo == 0x10) {
    if (body <= k) return false;
    lo = unescape(At(r, k++));
  }
  if (body <= k) return false;
  std::uint8_t hi = At(r, k++);
  if (hi == 0x10) {
    if (body <= k) return false;
    hi = unescape(At(r, k));
  }
  w = static_cast<std::uint16_t>(hi * 256 + lo);
  return true;
}
}  // namespace elv

namespace {
std::string DigitalOutName() { return ByLanguage("Digitalausg\xE4nge", "Digital outputs", "Sorties digitales"); }
std::string DigitalInName() { return ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9" "es digitales"); }
void SetLine(serial::TCate& c, int baud, int parity, int stop, bool multimeter) {
  c.SetBaudRate(baud);
  c.SetDatabits(serial::db8);
  c.SetParity(parity);
  c.SetStopbits(stop);
  c.Multimeter = multimeter;
}
void WriteCom(TSerialInterface& itf, TWriter& w) {
  // One raw byte, which the readFromStream methods take back with RawU8.
  const std::uint8_t com = static_cast<std::uint8_t>(itf.ComNumber & 0xFF);
  w.Raw(&com, 1);
}
}  // namespace

// ---- SOH members ----------------------------------------------------------------------------

void TElvFramedPort::Ask(const std::string& frame, int answerBytes) {
  relayio::Drain(*Comm);
  Reply.clear();
  relayio::Send(*Comm, frame);
  Awaiting = true;
  Watch.Start(*Comm, static_cast<int>(frame.size()), answerBytes);
}

// Takes at most one byte per call and returns true only on the end byte, so a reply of six bytes
// needs six calls. False means either still waiting or timed out; after a time-out Awaiting is off
// and Reply is empty, which callers use to tell the two apart.
bool TElvFramedPort::TakeByte() {
  if (Comm->InQueCount() <= 0) {
    if (Watch.Expired()) {
      relayio::Drain(*Comm);
      Reply.clear();
      Awaiting = false;
      Watch.Stop();
    }
    return false;
  }
  std::uint8_t b;
  if (Comm->Read(&b, 1) != 1) return false;
  // The end byte always stays, so a long reply keeps its frame end.
  if (Reply.size() < elv::kReplyMax || b == 0x04) Reply += static_cast<char>(b);
  if (b != 0x04) return false;
  Awaiting = false;
  Watch.Stop();
  return true;
}

TElvDOutPort::TElvDOutPort(bool pcio16) : PcIo16(pcio16) {
  if (pcio16) {
    Name = DigitalOutName();
    // Bank A gets connector pins 2 to 9 and bank B 15 to 22; A0 is added first and B7 last.
    for (char bank : {'A', 'B'})
      for (int n = 0; n < 8; ++n)
        AddPin(Translate("Ausgang") + " " + bank + std::to_string(n) + " - Pin " + std::to_string(n + (bank == 'A' ? 2 : 15)),
               std::string("O") + bank + std::to_string(n), 0, 5.0L, false);
  } else {
    Name = Translate("Relais") + " 1-8";
    for (int n = 1; n <= 8; ++n) AddPin(Translate("Relais") + " " + std::to_string(n), "R" + std::to_string(n), 0, 5.0L, false);
  }
  SetInputPort(false);
}

void TElvDOutPort::SimStart() {
  TSerialPort::SimStart();
  if (!PcIo16 || !relayio::IsOpen(Comm)) return;
  // The start command's answer is read by the first output cycle.
  Ask(std::string("\x01\x53\x52\x04", 4), 2);
}

void TElvDOutPort::MachEsJetzt() {
  if (!Comm) return;
  // The PC-IO has sixteen outputs and the CSI 7002 eight relays, so only the former needs the
  // whole word.
  const std::uint32_t w = PcIo16 ? PinsToWord() : relayio::LowByte(*this);
  if (Awaiting) {
    TakeByte();
    // A finished reply holds at least its end byte, so an empty one can only mean a time-out. -1
    // equals no output word, which makes the next turn send.
    if (!Awaiting && Reply.empty()) LastSent = -1;  // timed out: the frame goes again
    return;
  }
  if (static_cast<std::int32_t>(w) == LastSent) return;
  LastSent = static_cast<std::int32_t>(w);
  if (!relayio::IsOpen(Comm)) return;
  Ask(PcIo16 ? elv::PcIo16Output(static_cast<std::uint16_t>(w)) : elv::Csi7002Output(static_cast<std::uint8_t>(w)), 2);
}

TElvDInPort::TElvDInPort(bool pcio16) : PcIo16(pcio16) {
  if (pcio16) {
    Name = DigitalInName();
    for (char bank : {'A', 'B'})
      for (int n = 0; n < 8; ++n)
        AddPin(Translate("Eingang") + " " + bank + std::to_string(n) + " - Pin " + std::to_string(n + (bank == 'A' ? 2 : 15)),
               std::string("I") + bank + std::to_string(n), 0, 5.0L, false);
  } else {
    Name = Translate("Eingang") + " 1-8";
    for (int n = 1; n <= 8; ++n) AddPin(Translate("Eingang") + " " + std::to_string(n), "IN" + std::to_string(n), 0, 5.0L, false);
  }
  SetInputPort(true);
}

void TElvDInPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  if (!Awaiting) {
    // The third byte is again the XOR of the first two: 0x01 ^ 0x46 is 0x47, and 0x01 ^ 0x44 is
    // 0x45.
    Ask(PcIo16 ? std::string("\x01\x46\x47\x04", 4) : std::string("\x01\x44\x45\x04", 4), PcIo16 ? 6 : 4);
    return;
  }
  // After a time-out Awaiting is off too, so Cycle passes the turn to the outputs and the inputs
  // are asked again on their next turn.
  if (!TakeByte()) return;
  // A reply too short for its positions changes no pin.
  if (PcIo16) {
    std::uint16_t w;
    if (elv::PcIo16Input(Reply, w)) SetPinsFromWord(w);
  } else {
    std::uint8_t v;
    if (elv::Csi7002Input(Reply, v)) SetPinsFromWord(v);
  }
  Reply.clear();
}

TELVInterface::TELVInterface() : TELVInterface(true) {}

TELVInterface::TELVInterface(bool pcio16) : PcIo16(pcio16) {
  Name = pcio16 ? "ELV PC-IO Interface" : "ELV-CSI 7002";
  ListedLast = pcio16;
  FreePorts();
  AddPort(std::make_unique<TElvDOutPort>(pcio16));
  AddPort(std::make_unique<TElvDInPort>(pcio16));
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TELVInterface::SetDeviceDefaults(serial::TCate& c) { SetLine(c, serial::br38400, serial::paOdd, serial::sb2, false); }

// Gives the line to one port at a time. State changes only when the port has nothing outstanding,
// so neither port reads the other's reply; outputs without a change give up their turn in the same
// step.
void TELVInterface::Cycle() {
  if (Port(0).PinCount() != PinsPerPort() || Port(1).PinCount() != PinsPerPort()) return;
  if (State == 0) {
    Out().MachEsJetzt();
    if (!Out().Awaiting) State = 1;
  } else {
    In().MachEsJetzt();
    if (!In().Awaiting) State = 0;
  }
}

void TELVInterface::MachEsJetzt() {
  if (!relayio::IsOpen(comm_)) return;
  Cycle();
}

void TELVInterface::SimStart() {
  // State 0 is the output port's turn, and that port has to read the answer to the start command.
  // Out().Awaiting is left alone here because the port's own SimStart sets it through Ask.
  State = 0;
  In().Awaiting = false;
  Out().LastSent = -1;
  TSerialInterface::SimStart();
}

void TELVInterface::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
}

void TELVInterface::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 2);
  relayio::RequirePins(Port(0), PinsPerPort());
  relayio::RequirePins(Port(1), PinsPerPort());
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

TCSI7002::TCSI7002() : TELVInterface(false) {}

void TCSI7002::ResetPins() {
  Out().Awaiting = false;
  Out().LastSent = -1;
  In().Awaiting = false;
  State = 0;
}

void TCSI7002::SimStart() {
  TSerialInterface::SimStart();
  // Here the reset can follow the base call: with PcIo16 false the output port sends no start
  // command, so no answer is lost by clearing Awaiting.
  ResetPins();
}

// ---- IO88 -----------------------------------------------------------------------------------

TIO88DOutPort::TIO88DOutPort() {
  Name = DigitalOutName();
  Pins.clear();
  for (int n = 0; n < 8; ++n) AddPin(Translate("Ausgang") + " " + std::to_string(n), "DO" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(false);
}

void TIO88DOutPort::SimStart() {
  TSerialPort::SimStart();
  // -1 is no byte value, so the first cycle sends the outputs even if all are off.
  LastSent = -1;
}

void TIO88DOutPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  const std::uint8_t v = relayio::LowByte(*this);
  if (v != LastSent) {
    relayio::Send(*Comm, elv::Io88Output(v));
    LastSent = v;
  }
  NoMessages = true;
  // No answer is read here. The pause spaces the exchanges, since TIO88::MachEsJetzt does nothing
  // while a port is waiting.
  Wait(10);
}

TIO88DInPort::TIO88DInPort() {
  Name = DigitalInName();
  Pins.clear();
  for (int n = 0; n < 8; ++n) AddPin(Translate("Eingang") + " " + std::to_string(n), "DI" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(true);
}

void TIO88DInPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  relayio::Send(*Comm, std::string("\x02\x49\x03", 3));
  NoMessages = true;
  Wait(10);
  // Takes what has arrived by now, at most 256 bytes per turn. An unfinished frame stays in
  // Received and is completed on a later turn.
  const int n = std::min(Comm->InQueCount(), 256);
  for (int i = 0; i < n; ++i) {
    std::uint8_t b;
    if (Comm->Read(&b, 1) != 1) break;
    // A start byte always begins a frame (inside one it is escaped), so a stray or cut frame
    // costs one reply, never the ones after it.
    if (b == 0x02) Received.clear();
    if (Received.size() < elv::kReplyMax) Received += static_cast<char>(b);
    if (b == 0x03) {
      std::uint8_t v;
      if (elv::Io88Input(Received, v)) SetPinsFromWord(v);
      Received.clear();
    }
  }
}

TIO88::TIO88() {
  Name = "ELV-IO88";
  ListedLast = true;
  FreePorts();
  AddPort(std::make_unique<TIO88DOutPort>());
  AddPort(std::make_unique<TIO88DInPort>());
  BuildPinList();
  HelpContext = 37000;
  UpdatePorts();
}

void TIO88::SetDeviceDefaults(serial::TCate& c) { SetLine(c, serial::br9600, serial::paEven, serial::sb1, true); }

void TIO88::MachEsJetzt() {
  if (AnyPortWaiting()) return;
  if (Port(0).PinCount() != 8 || Port(1).PinCount() != 8) return;
  TIOPort& p = InputTurn ? Port(1) : Port(0);
  // The turn changes before the port runs, so it passes on whatever the port does; p already
  // refers to the port chosen.
  InputTurn = !InputTurn;
  p.MachEsJetzt();
}

void TIO88::SimStart() {
  TSerialInterface::SimStart();
  if (relayio::IsOpen(comm_)) {
    // The line settings are put back to the defaults at each start. If the port refuses them, the
    // run starts all the same.
    try {
      SetDeviceDefaults(*comm_);
    } catch (const serial::ECommError&) {
    }
  }
}

void TIO88::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
}

void TIO88::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 2);
  relayio::RequirePins(Port(0), 8);
  relayio::RequirePins(Port(1), 8);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

// ---- M232 -----------------------------------------------------------------------------------

namespace {
std::string LineName(int n) { return "I0" + std::to_string(n); }
std::string LineText(int n) { return "Digital I/O " + std::to_string(n); }
}  // namespace

TM232DOutPort::TM232DOutPort() {
  Name = DigitalOutName();
  Pins.clear();
  SetInputPort(false);
}

std::uint8_t TM232DOutPort::OutputByte() const {
  std::uint8_t v = 0xFF;
  std::size_t next = 0;
  for (int n = 0; n < 8; ++n) {
    if (Directions[static_cast<std::size_t>(n)]) continue;
    if (next < Pins.size() && !(Pins[next]->GetValue() > 2.5L)) v = static_cast<std::uint8_t>(v & ~(1u << n));
    ++next;
  }
  return v;
}

void TM232DOutPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  // Only the byte 0x06 confirms the output. Any other byte is read and dropped while the wait goes
  // on, and a time-out ends the wait so that the other ports get their turns.
  if (Awaiting) {
    if (Comm->InQueCount() > 0) {
      std::uint8_t b;
      if (Comm->Read(&b, 1) == 1 && b == 0x06) {
        Awaiting = false;
        Watch.Stop();
      }
    } else if (Watch.Expired()) {
      relayio::Drain(*Comm);
      Awaiting = false;
      Watch.Stop();
    }
    return;
  }
  static const char hex[] = "0123456789ABCDEF";
  const std::uint8_t v = OutputByte();
  relayio::Drain(*Comm);
  // The byte goes out as two hex digits, high one first: 0xEF is sent as the characters E and F.
  // It is sent on each turn, changed or not.
  relayio::Send(*Comm, {0x01, 0x57, static_cast<std::uint8_t>(hex[v >> 4]), static_cast<std::uint8_t>(hex[v & 15]), 0x0D});
  Awaiting = true;
  Watch.Start(*Comm, 5, 1);
}

TM232DInPort::TM232DInPort() {
  Name = DigitalInName();
  Pins.clear();
  SetInputPort(true);
}

namespace {
// One byte of an ACK-ended reply; true when the reply ended with it. A time-out drops it.
bool TakeReplyByte(serial::TCate& c, std::string& reply, bool& awaiting, relayio::TAnswerWatch& watch) {
  if (c.InQueCount() <= 0) {
    if (watch.Expired()) {
      relayio::Drain(c);
      reply.clear();
      awaiting = false;
      watch.Stop();
    }
    return false;
  }
  std::uint8_t b;
  if (c.Read(&b, 1) != 1) return false;
  // The ACK is not added to the reply, so the length checks of the callers count only the digits.
  if (b == 0x06) {
    awaiting = false;
    watch.Stop();
    return true;
  }
  if (reply.size() < elv::kReplyMax) reply += static_cast<char>(b);
  return false;
}
}  // namespace

void TM232DInPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  if (!Awaiting) {
    relayio::Drain(*Comm);
    Reply.clear();
    relayio::Send(*Comm, {0x01, 0x72, 0x0D});
    Awaiting = true;
    // Three bytes go out and three are due: two hex digits and the ACK.
    Watch.Start(*Comm, 3, 3);
    return;
  }
  if (!TakeReplyByte(*Comm, Reply, Awaiting, Watch)) return;
  if (Reply.size() < 2) return;  // too short: no pin changes
  const std::uint8_t v = HexByteValue(Reply.substr(0, 2));
  std::size_t next = 0;
  for (int n = 0; n < 8; ++n) {
    if (!Directions[static_cast<std::size_t>(n)]) continue;
    // Bit n belongs to line n, but the pin is found by counting input lines. With all lines as
    // inputs the reply A5 sets pins 0, 2, 5 and 7 high.
    if (next < Pins.size()) Pins[next]->SetDigital((v >> n) & 1);
    ++next;
  }
}

TM232AInPort::TM232AInPort() {
  Name = ByLanguage("Analogeing\xE4nge", "Analogue inputs", "Entr\xE9" "es analogiques");
  for (int n = 0; n < 6; ++n)
    AddPin(ByLanguage("Analog ", "Analogue ", "Analogique ") + std::to_string(n) + "-Pin " + std::to_string(n + 1),
           "AN" + std::to_string(n), 0, 5.0L, true)
        .RawMax = 1024;
  SetInputPort(true);
}

void TM232AInPort::SimStart() {
  TSerialPort::SimStart();
  Channel = 0;
  Awaiting = false;
  Reply.clear();
  if (!relayio::IsOpen(Comm)) return;
  relayio::Drain(*Comm);
  relayio::Send(*Comm, {0x01, 0x4D, 0x30, 0x0D});
  // Its ACK is taken here before the cycle begins, so no other port mistakes it for its own.
  Starting = true;
  Watch.Start(*Comm, 4, 1);
}

void TM232AInPort::MachEsJetzt() {
  if (!relayio::IsOpen(Comm)) return;
  if (Starting) {
    bool awaiting = true;
    std::string ignored;
    TakeReplyByte(*Comm, ignored, awaiting, Watch);
    // The flag falls on the ACK and on a time-out alike, so a device that doesn't answer can't
    // hold up the cycle for good.
    Starting = awaiting;
    return;
  }
  if (!Awaiting) {
    relayio::Drain(*Comm);
    Reply.clear();
    if (Channel < 0 || Channel > 5) Channel = 0;
    relayio::Send(*Comm, {0x01, 0x61, static_cast<std::uint8_t>('0' + Channel), 0x0D});
    Awaiting = true;
    // The answer is three hex digits and the ACK.
    Watch.Start(*Comm, 4, 4);
    return;
  }
  if (!TakeReplyByte(*Comm, Reply, Awaiting, Watch)) return;
  if (Reply.size() < 3 || PinCount() != 6) return;  // too short: the channel is asked again
  // The first digit is the high part: 3FF gives 3 * 256 + 255 = 1023.
  const std::uint8_t high = HexByteValue(Reply.substr(0, 1)), low = HexByteValue(Reply.substr(1, 2));
  Pin(Channel).SetRaw(static_cast<std::uint16_t>(high * 256 + low));
  Channel = Channel >= 5 ? 0 : Channel + 1;
}

TM232::TM232() {
  Name = "M232-Interface";
  ListedLast = true;
  // True means input, so a new interface has eight inputs and no output pin.
  Directions.fill(true);
  FreePorts();
  AddPort(std::make_unique<TM232DOutPort>());
  AddPort(std::make_unique<TM232DInPort>());
  AddPort(std::make_unique<TM232AInPort>());
  Out().Directions = Directions;
  In().Directions = Directions;
  ApplyDirections();
  HelpContext = 37000;
  UpdatePorts();
}

void TM232::SetDeviceDefaults(serial::TCate& c) { SetLine(c, serial::br2400, serial::paNone, serial::sb1, false); }

void TM232::ApplyDirections() {
  Port(0).Pins.clear();
  Port(1).Pins.clear();
  for (int n = 0; n < 8; ++n) {
    TIOPort& p = Port(Directions[static_cast<std::size_t>(n)] ? 1 : 0);
    p.AddPin(LineText(n), LineName(n), 0, 5.0L, false);
  }
  Port(0).SetInputPort(false);
  Port(1).SetInputPort(true);
  BuildPinList();
}

void TM232::MachEsJetzt() {
  if (!relayio::IsOpen(comm_)) return;
  // The answer to the analog port's start command comes first; no other port may use the line
  // until it is in or has timed out.
  if (Analog().Starting) {
    Analog().MachEsJetzt();
    return;
  }
  if (State < 0 || State > 2) State = 0;
  TIOPort& p = Port(State);
  p.MachEsJetzt();
  const bool awaiting = State == 0 ? Out().Awaiting : State == 1 ? In().Awaiting : Analog().Awaiting;
  // Outputs, inputs and one analog channel take turns. Since each round reads a single channel,
  // all six need at least six rounds.
  if (!awaiting) State = (State + 1) % 3;
}

void TM232::ResetPins() {
  State = 0;
  Out().Awaiting = false;
  In().Awaiting = false;
  Analog().Awaiting = false;
}

void TM232::SimStart() {
  TSerialInterface::SimStart();
  // The ports work with their own Directions, so changes made in the dialog or read from a record
  // reach them here.
  Out().Directions = Directions;
  In().Directions = Directions;
  // ResetPins leaves Analog().Starting alone, so the answer to the start command is still awaited.
  ResetPins();
}

void TM232::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (DirectionItems.empty()) DirectionItems = {Translate("Eingang"), Translate("Ausgang")};
  // Pointers kept from an earlier dialog must not be used again; null also tells setKonfigData
  // that no rows were made.
  RowEditors.fill(nullptr);
  if (!KonfigDlg || SimRunning || CompiledMode) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("I/O (" + Translate("Digital") + ")");
  for (int n = 0; n < 8; ++n) {
    // Row index 0 is input and 1 is output, the order of DirectionItems and the reverse of the
    // flag's number.
    DirectionRows[static_cast<std::size_t>(n)] = Directions[static_cast<std::size_t>(n)] ? 0 : 1;
    TPropRow& row = rows.AddComboProp(Translate("Digital") + " " + std::to_string(n), DirectionRows[static_cast<std::size_t>(n)],
                                      130, DirectionItems);
    RowEditors[static_cast<std::size_t>(n)] = &row;
    row.OnChange = [this](TPropRow&) { DirectionRowChanged(); };
  }
}

void TM232::DirectionRowChanged() {
  for (int n = 0; n < 8; ++n)
    if (TPropRow* row = RowEditors[static_cast<std::size_t>(n)]) Directions[static_cast<std::size_t>(n)] = row->ItemIndex() == 0;
  ApplyDirections();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  // ApplyDirections has replaced the pins, so the open pin dialog gets the port list again.
  PinEditor().SetPortliste(ports);
}

void TM232::setKonfigData() {
  TSerialInterface::setKonfigData();
  // Only a dialog that made the rows may set the directions; otherwise DirectionRows would hold
  // values from earlier.
  if (!SimRunning && !CompiledMode && RowEditors[0]) {
    for (int n = 0; n < 8; ++n) Directions[static_cast<std::size_t>(n)] = DirectionRows[static_cast<std::size_t>(n)] == 0;
    ApplyDirections();
  }
  RowEditors.fill(nullptr);
  BuildPinList();
  UpdatePorts();
}

void TM232::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteCom(*this, w);
  // The eight flags follow the COM byte in line order, and readFromStream must take them in the
  // same order.
  for (bool d : Directions) w.Boolean(d);
}

void TM232::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  RequirePortCount(*this, 3);
  std::array<bool, 8> d{};
  int inputs = 0;
  {
    TRecordField field("COM port");
    SetCom(r.RawU8());
    for (std::size_t i = 0; i < d.size(); ++i) {
      field.Is("Direction", static_cast<int>(i) + 1);
      inputs += (d[i] = r.Boolean()) ? 1 : 0;
    }
  }
  // The split of the lines between the two ports must be the one the flags give.
  relayio::RequirePins(Port(0), 8 - inputs);
  relayio::RequirePins(Port(1), inputs);
  relayio::RequirePins(Port(2), 6);
  // Taken over only after the pin counts have been checked: three true flags need five pins on
  // port 0 and three on port 1.
  Directions = d;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TIO88, "elv.bib");
KEL_REGISTER_INTERFACE(TCSI7002, "elv.bib");
KEL_REGISTER_INTERFACE(TELVInterface, "elv.bib");
KEL_REGISTER_INTERFACE(TM232, "elv.bib");
