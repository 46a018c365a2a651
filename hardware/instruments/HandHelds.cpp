/*
 * Turns the byte streams of three meters into pin values. A device's MachEsJetzt runs the base
 * class step and stops line errors there; its port's MachEsJetzt takes waiting bytes into
 * Received, decodes them once a frame or line is complete, and sets the pins. Received carries an
 * unfinished reading from one step to the next. Two of the meters send unasked; the third has to
 * be asked, so its SimStart and SimStop switch a poll that TimerTick carries out. Pins are
 * addressed by index, so the order of the AddPin calls is part of each decoder.
 */
#include "hardware/instruments/HandHelds.h"

#include <exception>

#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/instruments/Instruments.h"
#include "platform/Clock.h"

using namespace instruments;

namespace {

void SetLine(serial::TCate& c, int baud, int stopBits) {
  c.SetBaudRate(baud);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(stopBits);
  c.Multimeter = false;
}

// A whole decimal number filling the text (blanks before it and a sign allowed).
bool WholeNumber(const std::string& t, std::int64_t& out) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  // Nothing left after blanks and sign means there are no digits, so an empty text or a lone "-"
  // is refused and out keeps its value.
  if (i >= t.size()) return false;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  out = negative ? -v : v;
  return true;
}

// Bytes from before the run would join the first new frame and spoil its length, so both the
// gathered text and the waiting input are emptied.
void StartReading(TSerialPort& p, std::string& received) {
  received.clear();
  if (Selected(p.Comm)) p.Comm->PurgeIn();
}

}  // namespace

// ---- AN-80 ----------------------------------------------------------------------------------

TAN80Port::TAN80Port() {
  Name = "Data";
  AddPin("Speed", "V", 0, 10000, false);
  AddPin("Temp.", "T", 0, 10000, false);
  AddPin("Unit", "U", 0, 10000, false);
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the C
  // would become part of the escape.
  AddPin("\xB0" "C/F", "\xB0" "C/F", 0, 10000, false);
  SetInputPort(true);
}

void TAN80Port::SimStart() {
  TSerialPort::SimStart();
  StartReading(*this, Received);
}

// Counted from 0, characters 3-4 hold the code, 5 the sign, 6 the number of decimals and 7-14 the
// digits. With code "08", sign "0", decimals "1" and digits "00000123", pin 0 gets 12.3 and pin 2
// gets 0. A code that is not in the table changes no pin.
void TAN80Port::DecodeFrame(const std::string& frame) {
  if (frame.size() != 16) return;
  std::int64_t digits = 0;
  // A frame whose number is no whole number is dropped like one of the wrong length.
  if (!WholeNumber(frame.substr(7, 8), digits)) return;
  Value v = static_cast<Value>(digits);
  switch (frame[6]) {
    case '1': v /= 10; break;
    case '2': v /= 100; break;
    case '3': v /= 1000; break;
    case '4': v /= 10000; break;
    default: break;
  }
  if (frame[5] == '1') v = -v;
  const std::string code = frame.substr(3, 2);
  struct Kind {
    const char* code;
    int pin;      // 1 T, 0 V
    int second;   // pin of the second value
    Value value;
  };
  static const Kind kinds[] = {{"01", 1, 3, 5}, {"02", 1, 3, 0}, {"08", 0, 2, 0}, {"09", 0, 2, 3},
                               {"10", 0, 2, 4}, {"11", 0, 2, 2}, {"12", 0, 2, 1}};
  for (const auto& k : kinds)
    if (code == k.code) {
      Pin(k.pin).SetValue(v);
      Pin(k.second).SetValue(k.value);
      return;
    }
}

void TAN80Port::ReadBytes() {
  if (ReadWaiting(Comm, Received, kBlock) <= 0) return;
  // Received holds at most 15 characters before a read and 116 after it, so it needs no cap. It is
  // cleared even when DecodeFrame refuses it, or the old characters would spoil the length of
  // every later frame.
  if (Received.size() >= 16) {
    DecodeFrame(Received);
    Received.clear();
  }
}

void TAN80Port::MachEsJetzt() {
  if (Selected(Comm)) ReadBytes();
}

TAN80::TAN80() {
  Name = "Voltcraft AN-80";
  FreePorts();
  Ports.push_back(std::make_unique<TAN80Port>());
  BuildPinList();
  BaseAddress = 0;
  ListedLast = true;
  UpdatePorts();
}

void TAN80::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  SetLine(c, serial::br9600, serial::sb1);
}

void TAN80::MachEsJetzt() {
  // A line error ends this device's step only; the next step tries again.
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TAN80::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

// Reads in the order writeToStream writes: the base record first, then the COM byte.
void TAN80::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

// ---- IR-365 RF ------------------------------------------------------------------------------

TIR365RFPort::TIR365RFPort() {
  Name = "Data";
  AddPin("Temp.", "T", -50, 1050, false);
  AddPin("\xB0" "C/\xB0" "F", "C/F", 0, 5, false);
  AddPin("Mode", "MOD", 0, 15, false);
  SetInputPort(true);
}

void TIR365RFPort::SimStart() {
  TSerialPort::SimStart();
  StartReading(*this, Received);
}

void TIR365RFPort::DecodeFrame(const std::string& n) {
  if (n.size() != 14) return;
  auto at = [&n](int i) { return static_cast<int>(static_cast<unsigned char>(n[static_cast<std::size_t>(i - 1)]) & 0x0F); };
  Pin(2).SetValue(at(2));
  // Nibbles 7 and 8 form the high byte, 5 and 6 the low one. Nibbles 5 to 8 of 0, 4, 0, 1 give 4 +
  // 256 = 260, which is 26.0 degrees.
  const int magnitude = at(6) + 16 * at(5) + 256 * at(8) + 4096 * at(7);
  Value t = static_cast<Value>(magnitude) / 10;
  if (at(10) & 1) t = -t;
  Pin(0).SetValue(t);
  Pin(1).SetDigital((at(10) & 4) != 0);
}

void TIR365RFPort::ReadBytes() {
  std::string block;
  if (ReadWaiting(Comm, block, kBlock) <= 0) return;
  for (char c : block) {
    const auto b = static_cast<unsigned char>(c);
    Received += static_cast<char>(b & 0x0F);
    // The end is judged on the whole byte, since Received keeps only the low bits. With fewer than
    // 14 nibbles an end byte clears nothing, so a short frame stays and makes the next one too
    // long for DecodeFrame, and both are dropped.
    if (b >= 0xE0 && Received.size() >= 14) {
      DecodeFrame(Received);
      Received.clear();
    }
  }
  CapText(Received);
}

void TIR365RFPort::MachEsJetzt() {
  if (Selected(Comm)) ReadBytes();
}

TIR365RF::TIR365RF() {
  Name = "Voltcraft IR-365 RF";
  FreePorts();
  Ports.push_back(std::make_unique<TIR365RFPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TIR365RF::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  SetLine(c, serial::br2400, serial::sb1);
}

void TIR365RF::MachEsJetzt() {
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TIR365RF::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

void TIR365RF::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

// ---- P500 -----------------------------------------------------------------------------------

TP500InPort::TP500InPort() {
  Name = ByLanguage("Temperaturf\xFChler", "Temperature sensors", "Capteurs de temp\xE9rature");
  AddPin(ByLanguage("Temperatur 1", "Temperature 1", "Temp\xE9rature 1"), "T1", 0, 5, false);
  SetInputPort(true);
}

void TP500InPort::EnablePoll(bool on) {
  PollEnabled = on;
  // Starting the clock now puts the first request one full period after the poll is switched on.
  LastPoll = TickCount();
}

void TP500InPort::Poll() {
  if (Selected(Comm)) Send(Comm, "A");
}

void TP500InPort::TimerTick() {
  if (!PollEnabled || TicksSince(LastPoll) < kPollMs) return;
  // Set before sending, so a failing line is tried once per period and not on every tick.
  LastPoll = TickCount();
  try {
    Poll();
  } catch (const serial::ECommError&) {
  }
}

void TP500InPort::ReadByte() {
  char c = 0;
  // Comm is not checked here; MachEsJetzt makes sure of an open port and a waiting byte before the
  // call.
  if (Comm->Read(&c, 1) != 1) return;
  Received += c;
  if (c == '\n') {
    Pin(0).SetValue(TextToNumber(Received));
    Received.clear();
  }
  CapText(Received);
}

void TP500InPort::MachEsJetzt() {
  if (Selected(Comm) && Comm->InQueCount() > 0) ReadByte();
}

TP500::TP500() {
  Name = ByLanguage("Dostmann Thermometer", "Dostmann thermometer", "Thermom\xE8tre Dostmann");
  FreePorts();
  Ports.push_back(std::make_unique<TP500InPort>());
  BuildPinList();
  BaseAddress = 0;
  ListedLast = true;
  UpdatePorts();
}

std::string TP500::BiboName() const {
  return ByLanguage("Dostmann\rThermometer", "Dostmann\rthermometer", "Thermom\xE8tre\rDostmann");
}

void TP500::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  SetLine(c, serial::br2400, serial::sb2);
}

void TP500::SimStart() {
  TSerialInterface::SimStart();
  // Without an open port at this point the poll is not switched on, even if the port opens later
  // in the run.
  if (!Selected(CommRef()) || Ports.empty()) return;
  serial::TCate& c = Comm();
  try {
    c.SetRTS(true);
    c.SetDTR(false);
  } catch (const serial::ECommError&) {
  }
  auto& port = dynamic_cast<TP500InPort&>(*Ports[0]);
  port.EnablePoll(true);
  port.Received.clear();
}

void TP500::SimStop() {
  if (!Ports.empty()) dynamic_cast<TP500InPort&>(*Ports[0]).EnablePoll(false);
  TSerialInterface::SimStop();
}

void TP500::MachEsJetzt() {
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TP500::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

void TP500::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

KEL_REGISTER_INTERFACE(TAN80, "dmm.bib");
KEL_REGISTER_INTERFACE(TIR365RF, "dmm.bib");
KEL_REGISTER_INTERFACE(TP500, "dmm.bib");
