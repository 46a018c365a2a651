/*
 * Builds a checksummed, escaped binary frame from the address, command and data pins and writes it
 * to the serial port when the clock pin falls. TakeFrame watches the clock and turns the pin
 * values into integers, Usp3Frame lays out the bytes, and MachEsJetzt sends the result. An empty
 * vector means that this step has nothing to send.
 */
#include "hardware/receivers/io_chromoflex.h"

#include <algorithm>
#include <cmath>

#include "core/RecordError.h"
#include "core/Stream.h"
#include "hardware/Io_helpers.h"

// Layout before escaping: CA, three address bytes, two length bytes, command, data, two checksum
// bytes, high bytes first throughout. Data beyond kMaxData is cut off, and the length counts the
// data bytes that remain.
std::vector<std::uint8_t> Usp3Frame(std::uint32_t address, std::uint8_t command, const std::string& data) {
  const std::size_t n = std::min(data.size(), TChromoFlexOutPort::kMaxData);
  std::vector<std::uint8_t> raw;
  raw.reserve(9 + n);
  raw.push_back(0xCA);
  raw.push_back(static_cast<std::uint8_t>(address >> 16));
  raw.push_back(static_cast<std::uint8_t>(address >> 8));
  raw.push_back(static_cast<std::uint8_t>(address));
  raw.push_back(static_cast<std::uint8_t>(n >> 8));
  raw.push_back(static_cast<std::uint8_t>(n));
  raw.push_back(command);
  raw.insert(raw.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  std::uint16_t crc = 0xFFFF;
  // The checksum covers the unescaped bytes including the leading CA, so a receiver must undo the
  // escaping before checking it.
  for (std::uint8_t b : raw) Crc16Update(b, crc);
  raw.push_back(static_cast<std::uint8_t>(crc >> 8));
  raw.push_back(static_cast<std::uint8_t>(crc));
  std::vector<std::uint8_t> wire;
  wire.reserve(raw.size() + raw.size() / 8 + 2);
  wire.push_back(raw[0]);
  // Starts behind the leading CA, the only one that may appear unescaped. Inside the frame CA
  // becomes CB 00 and CB becomes CB 01, so address 0000CA travels as 00 00 CB 00.
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (raw[i] == 0xCA || raw[i] == 0xCB) {
      wire.push_back(0xCB);
      wire.push_back(raw[i] == 0xCA ? 0x00 : 0x01);
    } else {
      wire.push_back(raw[i]);
    }
  }
  return wire;
}

TChromoFlexOutPort::TChromoFlexOutPort() {
  Name = "USP3 frame";
  AddPin("Address", "ADR", 0, 5, false);
  AddPin("Command", "CMD", 0, 5, false);
  AddPin("Data string", "$DTA", 0, 5, false);
  AddPin("Clock", "CLK", 0, 5, false);
  SetInputPort(false);
}

void TChromoFlexOutPort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  const std::vector<std::uint8_t> wire = TakeFrame();
  // The frame goes to the driver in one piece; the bytes on the wire are the same.
  if (!wire.empty()) Comm->Write(wire.data(), static_cast<int>(wire.size()));
}

// A frame goes on the falling edge only: a clock going from 5 to 0 crosses 2.5 and sends, while
// the rise is just remembered.
std::vector<std::uint8_t> TChromoFlexOutPort::TakeFrame() {
  if (Pins.size() < 4) return {};
  TPin& clock = Pin(3);
  const bool high = clock.GetValue() > 2.5L;
  if (high == clock.LastState) return {};
  // Stored before the values are checked, so an edge without a valid address or command is used up
  // and not tried again.
  clock.LastState = high;
  if (high) return {};
  // Clamped first, then rounded to the nearest integer, halves to even. An address or command
  // that is not a number keeps the one sent last; before any, no frame goes.
  TakeDeviceInt(std::clamp<Value>(Pin(0).GetValue(), 0, 16777215), Address, 0, 16777215);
  // The bounds match the room in the frame: 16777215 is FFFFFF, three address bytes, and 255 fills
  // the one command byte.
  TakeDeviceInt(std::clamp<Value>(Pin(1).GetValue(), 0, 255), Command, 0, 255);
  if (Address < 0 || Command < 0) return {};
  return Usp3Frame(static_cast<std::uint32_t>(Address), static_cast<std::uint8_t>(Command), Pin(2).Text);
}

TChromoFlex::TChromoFlex() {
  Name = "ChromoFlex";
  FreePorts();
  Ports.push_back(std::make_unique<TChromoFlexOutPort>());
  BuildPinList();
  UpdatePorts();
}

void TChromoFlex::SetDeviceDefaults(serial::TCate& c) {
  // Port 0 means that none is chosen; MachEsJetzt then returns before it looks at the clock.
  c.SetPort(0);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
  c.BisteGDM = false;
}

void TChromoFlex::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // Written as an Integer, so readFromStream must read it back with Integer and not as a raw byte.
  w.Integer(ComNumber);
}

void TChromoFlex::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TChromoFlex, "HW_Andere.bib");
