/*
 * Exchanges bits with small I/O modules over the control lines of a COM port. At run start the
 * interface object checks the lines and resets the module; after that, a board step hands control
 * to one of its ports in turn. Input ports turn a word read from the module into pin values,
 * output ports turn pin values into a word and send it when it differs from the last one. A
 * transfer pauses in Wait, during which the board steps again, so the interface serves no port
 * while one is waiting; otherwise two transfers would mix on the same lines.
 */
#include "hardware/lines/IO_Kolter_USB.h"

#include <stdexcept>

#include "core/RecordError.h"
#include "core/RunSeams.h"
#include "core/Translator.h"
#include "hardware/lines/IO_Com_D.h"

namespace {
// The number is appended to both texts and counts from first: prefix "O", first 1 and count 4 give
// O1 to O4. Pin index 0 is therefore O1, and bit 0 of a transferred word belongs to it.
void AddDigitalPins(TIOPort& p, const std::string& prefix, const std::string& description, int first, int count) {
  for (int i = 0; i < count; ++i)
    p.AddPin(description + std::to_string(first + i), prefix + std::to_string(first + i), 0, 5.0L, false);
}
}  // namespace

// ---- base ------------------------------------------------------------------------------------

TKolterUSBPort::TKolterUSBPort() { SetInputPort(true); }

std::uint16_t TKolterUSBPort::Mask() const {
  std::uint16_t m = 0;
  // Pins beyond the sixteenth are left out, as the word has no bit for them. Exactly 2.5 counts as
  // low; pins 0 and 2 above it give 1 + 4 = 5.
  for (std::size_t i = 0; i < Pins.size() && i < 16; ++i)
    if (Pins[i]->GetValue() > 2.5L) m = static_cast<std::uint16_t>(m | (1u << i));
  return m;
}

void TKolterUSBPort::DataHigh() { Comm->SetDTR(true); }
void TKolterUSBPort::DataLow() { Comm->SetDTR(false); }

void TKolterUSBPort::ClockPulse() {
  // Clearing the break first gives a fresh edge even if the line was left in the break state.
  Comm->SetBreak(false);
  Comm->SetBreak(true);
  Wait(6.0);
  Comm->SetBreak(false);
}

void TKolterUSBPort::SendBits(std::uint16_t value, int highBit) {
  Comm->SetRTS(true);
  Wait(1.0);
  // The data line is set before the clock pulse that carries it. Value 5 with highBit 3 goes out
  // as 1, 0, 1, 0. The second limit keeps the shift inside the 16-bit word.
  for (int i = 0; i <= highBit && i < 16; ++i) {
    if ((value >> i) & 1u)
      DataHigh();
    else
      DataLow();
    ClockPulse();
  }
  Comm->SetRTS(false);
  Wait(1.0);
}

std::uint16_t TKolterUSBPort::ReadBits(int highBit) {
  Comm->SetDTR(true);
  Comm->SetDTR(false);
  std::uint32_t sum = 0, weight = 1;
  for (int i = 0; i <= highBit && i < 16; ++i) {
    // Sampling comes before the clock, since the pulse moves the module on to its next bit; the
    // other way round the first bit would be lost. Levels 1, 0, 1, 1 add up to 1 + 4 + 8 = 13.
    if (Comm->ModemLine(1)) sum += weight;
    ClockPulse();
    weight *= 2;
  }
  return static_cast<std::uint16_t>(sum);
}

TKolterUSBInterface::TKolterUSBInterface() {
  Name = "Kolter USB Interface";
  HelpContext = 38000;
}

void TKolterUSBInterface::SetDeviceDefaults(serial::TCate& c) {
  if (c.Port() != 0) c.SetPort(0);
  c.SetBaudRate(serial::br256000);
  c.SetDatabits(serial::db7);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
}

void TKolterUSBInterface::SimStart() {
  // Starts the turn afresh, so the first step of a run serves the same port each time.
  NextPort = 0;
  TSerialInterface::SimStart();
  if (ComNumber == 0) return;
  // A module whose lines cannot be reached is reported once here; the run goes on without it.
  RequireComLines(Comm(), ComNumber);
  // A line call failing during the reset deselects the port and becomes a message for the user.
  // ComNumber itself is kept, so the message can still name the port.
  try {
    ResetModule();
  } catch (const serial::ECommError&) {
    Comm().SetPort(0);
    throw std::runtime_error(ComLinesUnavailable(ComNumber));
  }
}

void TKolterUSBInterface::ResetModule() {
  serial::TCate& c = Comm();
  if (!c.Connected()) return;
  c.SetBreak(false);
  c.SetDTR(false);
  c.SetRTS(false);
  // 5 ms here and eight rounds of 3 ms below make the 29 ms. Sleep is used instead of Wait, so no
  // port is served halfway through the reset.
  RunPlatform().Sleep(5);
  for (int i = 0; i < 8; ++i) {
    c.SetDTR(false);
    c.SetRTS(true);
    RunPlatform().Sleep(3);
    c.SetDTR(false);
    c.SetRTS(false);
  }
}

void TKolterUSBInterface::MachEsJetzt() {
  // While a transfer waits, the nested steps of the board reach this device without touching it.
  if (AnyPortWaiting() || Ports.empty()) return;
  // Raised before use: with two ports the order is index 1, 0, 1, and so on, which serves the
  // second port first. With a single port the index wraps to 0 at once.
  ++NextPort;
  if (NextPort >= static_cast<int>(Ports.size())) NextPort = 0;
  Ports[static_cast<std::size_t>(NextPort)]->MachEsJetzt();
}

void TKolterUSBInterface::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // One byte directly after the base record; readFromStream has to take them in the same order.
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void TKolterUSBInterface::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.RawU8());  // a number above 100 selects nothing
  UpdatePorts();
}

// ---- Opto-4 ----------------------------------------------------------------------------------

TOpto4InInPort::TOpto4InInPort() {
  // The French literal is split because a hex escape takes in all hex digits that follow, and the
  // "e" of "es" is one.
  Name = ByLanguage("Eing\xE4nge", "Inputs", "Entr\xE9""es");
  AddDigitalPins(*this, "O", "Opto ", 1, 4);
  SetInputPort(true);
}

void TOpto4InInPort::MachEsJetzt() {
  if (!Connected()) return;
  const std::uint16_t v = ReadBits(3);
  // Bit 0 belongs to O1: the word 5 sets O1 and O3 and clears O2 and O4.
  for (int i = 0; i < 4 && i < PinCount(); ++i) Pin(i).SetDigital((v >> i) & 1u);
}

TOpto4In::TOpto4In() {
  Name = "Kolter USB Opto-4 In";
  // The port list is emptied before the device's own port goes in, and the pin list is built once
  // the port is there. OutputCount equals the number of pins on the output port, none here.
  FreePorts();
  Ports.push_back(std::make_unique<TOpto4InInPort>());
  BuildPinList();
  OutputCount = 0;
  UpdatePorts();
}

void TKolterMaskOutPort::SimStart() {
  TKolterUSBPort::SimStart();
  // No 16-bit mask can equal -1, which is why the field is wider than the mask.
  LastSent = -1;
}

void TKolterMaskOutPort::MachEsJetzt() {
  if (!Connected()) return;
  const std::uint16_t mask = Mask();
  if (mask == LastSent) return;
  LastSent = mask;
  // Only as many bits as the module has pins: 4 pins give highBit 3, 2 pins give 1, and 16 pins
  // give 15.
  SendBits(mask, PinCount() > 4 ? 15 : PinCount() - 1);
}

TOpto4OutOutPort::TOpto4OutOutPort() {
  Name = ByLanguage("Ausg\xE4nge", "Outputs", "Sorties");
  AddDigitalPins(*this, "O", "Opto ", 1, 4);
  SetInputPort(false);
}

TOpto4Out::TOpto4Out() {
  Name = "Kolter USB Opto-4 Out";
  FreePorts();
  Ports.push_back(std::make_unique<TOpto4OutOutPort>());
  BuildPinList();
  OutputCount = 4;
  UpdatePorts();
}

// ---- USB-Proto -------------------------------------------------------------------------------

TMini_ProtoOutPort::TMini_ProtoOutPort() {
  Name = ByLanguage("TTL-Ausg\xE4nge", "TTL outputs", "Sorties TTL");
  AddDigitalPins(*this, "O", ByLanguage("TTL-Ausgang ", "TTL output ", "Sortie TTL "), 0, 16);
  SetInputPort(false);
}

TMini_ProtoInPort::TMini_ProtoInPort() {
  Name = ByLanguage("TTL-Eing\xE4nge", "TTL inputs", "Entr\xE9""es TTL");
  AddDigitalPins(*this, "I", ByLanguage("TTL-Eingang ", "TTL input ", "Entr\xE9""e TTL "), 0, 16);
  SetInputPort(true);
}

void TMini_ProtoInPort::MachEsJetzt() {
  if (!Connected()) return;
  SetPinsFromWord(ReadBits(15));
}

TMini_Proto::TMini_Proto() {
  Name = "Kolter USB-Proto";
  FreePorts();
  // The order matters: outputs at index 0 and inputs at index 1 let the inputs be served first.
  Ports.push_back(std::make_unique<TMini_ProtoOutPort>());
  Ports.push_back(std::make_unique<TMini_ProtoInPort>());
  BuildPinList();
  OutputCount = 16;
  UpdatePorts();
}

// ---- USB-IO ----------------------------------------------------------------------------------

TMini_IOOutPort::TMini_IOOutPort() {
  Name = ByLanguage("Relaisausg\xE4nge", "Relay outputs", "Sorties relais");
  AddDigitalPins(*this, "R", "Relais ", 1, 2);
  SetInputPort(false);
}

TMini_IOInPort::TMini_IOInPort() {
  Name = ByLanguage("Optoeing\xE4nge", "Opto inputs", "Entr\xE9""es Opto");
  AddDigitalPins(*this, "O", "Opto ", 1, 2);
  SetInputPort(true);
}

void TMini_IOInPort::MachEsJetzt() {
  if (!Connected()) return;
  const std::uint16_t v = ReadBits(1);
  for (int i = 0; i < 2 && i < PinCount(); ++i) Pin(i).SetDigital((v >> i) & 1u);
}

TMini_IO::TMini_IO() {
  Name = "Kolter USB-IO";
  FreePorts();
  Ports.push_back(std::make_unique<TMini_IOOutPort>());
  Ports.push_back(std::make_unique<TMini_IOInPort>());
  BuildPinList();
  OutputCount = 2;
  UpdatePorts();
}

// ---- USB-DAC1 --------------------------------------------------------------------------------

TMini_DACOutPort::TMini_DACOutPort() {
  Name = ByLanguage("DAC-Ausgang", "DAC output", "Sortie DAC");
  TPin& p = AddPin("DAC", "DAC", -10, 10, false);
  p.RawMax = 65535;
  SetInputPort(false);
}

void TMini_DACOutPort::MachEsJetzt() {
  if (!Connected() || Pins.empty()) return;
  // The module's range is fixed: a range edited elsewhere never reaches it.
  TPin& p = Pin(0);
  p.Min = -10;
  p.Max = 10;
  p.RawMin = 0;
  p.RawMax = 65535;
  // Raw 0 is sent as 65535 and raw 65535 as 0.
  const std::uint16_t word = static_cast<std::uint16_t>(65535 - p.GetRaw());
  if (word == LastSent) return;
  LastSent = word;
  SendBits(word, 15);
}

TMini_DAC::TMini_DAC() {
  Name = "Kolter USB-DAC1";
  FreePorts();
  Ports.push_back(std::make_unique<TMini_DACOutPort>());
  BuildPinList();
  OutputCount = 1;
  UpdatePorts();
}

// ---- USB-Counter -----------------------------------------------------------------------------

TMini_CounterInPort::TMini_CounterInPort() {
  Name = ByLanguage("Z\xE4hler", "Counter", "Compteur");
  TPin& p = AddPin(ByLanguage("Z\xE4hlerstand", "Count", "Compteur"), "Z", 0, 5.0L, false);
  (void)p;
  SetInputPort(true);
}

void TMini_CounterInPort::MachEsJetzt() {
  if (!Connected() || Pins.empty()) return;
  // The word sent before a read selects the half of the count that the module answers with: 0 for
  // the low one, 0x8000 for the high one. Words 1 and 2 for high and low give 65538.
  SendBits(0, 15);
  const std::uint16_t low = ReadBits(15);
  SendBits(0x8000, 15);
  const std::uint16_t high = ReadBits(15);
  Pin(0).SetValue(static_cast<Value>(Count(high, low)));
}

TMini_CounterOutPort::TMini_CounterOutPort() {
  Name = "Reset";
  AddPin("Reset", "RST", 0, 5.0L, false);
  SetInputPort(false);
}

void TMini_CounterOutPort::SimStart() {
  // A run that begins with the input low sends nothing; the input must first be seen high and then
  // low.
  LastLevel = false;
  TKolterUSBPort::SimStart();
}

void TMini_CounterOutPort::MachEsJetzt() {
  if (!Connected() || Pins.empty()) return;
  const bool level = Pin(0).GetValue() > 2.5L;
  if (level == LastLevel) return;
  // Stored on both edges, since the falling edge is recognised only if the high level before it
  // was noted.
  LastLevel = level;
  // The counter is cleared when the reset input falls, never on its rising edge.
  if (!level) {
    SendBits(0x6000, 15);
    SendBits(0, 15);
  }
}

TMini_Counter::TMini_Counter() {
  Name = "Kolter USB-Counter";
  FreePorts();
  Ports.push_back(std::make_unique<TMini_CounterInPort>());
  Ports.push_back(std::make_unique<TMini_CounterOutPort>());
  BuildPinList();
  OutputCount = 1;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TOpto4In, "kolter.bib");
KEL_REGISTER_INTERFACE(TOpto4Out, "kolter.bib");
KEL_REGISTER_INTERFACE(TMini_Proto, "kolter.bib");
KEL_REGISTER_INTERFACE(TMini_IO, "kolter.bib");
KEL_REGISTER_INTERFACE(TMini_DAC, "kolter.bib");
KEL_REGISTER_INTERFACE(TMini_Counter, "kolter.bib");
