/*
 * Decodes frames that a device sends unasked and shows each value on the input its channel number
 * selects. A step drains the line in bounded passes; Feed removes the escapes and collects bytes
 * until an unescaped 0x03, and EndFrame then checks and decodes what was collected. Received and
 * Escaped survive between steps, so a frame may arrive in pieces.
 */
#include "hardware/receivers/io_ELV_SLA1.h"

#include <cstring>
#include <vector>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"

TELV_SLA1DInPort::TELV_SLA1DInPort() {
  // The literal is split after \xE9 because the following e is a hex digit and would be read as
  // part of the escape.
  Name = ByLanguage("Digitaleing\xE4nge", "Digital inputs", "Entr\xE9" "es digitales");
  FreePins();
  for (int n = 1; n <= 4; ++n)
    AddPin(ByLanguage("Eingang ", "Input ", "Entr\xE9" "e ") + std::to_string(n), "SL" + std::to_string(n), 0, 5, false);
  SetInputPort(true);
}

void TELV_SLA1DInPort::EndFrame() {
  // 0x02, channel, two unused bytes, the value least significant byte first.
  if (Received.size() >= 8 && Received[0] == '\x02') {
    const auto channel = static_cast<unsigned char>(Received[1]);
    std::uint32_t u = 0;
    // Bytes 4 to 7 are joined from the highest down: D2 04 00 00 becomes 0x04D2 = 1234 and shows
    // as 12.34.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(Received[static_cast<std::size_t>(4 + i)]);
    std::int32_t v;
    // Copying the bits keeps the sign: FF FF FF FF becomes -1, or -0.01.
    std::memcpy(&v, &u, sizeof v);
    if (channel < Pins.size()) Pins[channel]->SetValue(static_cast<Value>(v) / 100);
  }
  // A rejected frame is dropped too, so stray bytes before a start byte cost only that frame.
  Received.clear();
}

void TELV_SLA1DInPort::Feed(const std::uint8_t* data, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint8_t b = data[i];
    // An escaped byte is data whatever it is, and it ends the escape: an escaped 0x10 as the
    // last data byte does not swallow the frame's end.
    if (Escaped) {
      Escaped = false;
      Received += static_cast<char>(b);
    } else if (b == 0x10) {
      Escaped = true;
    } else if (b == 0x03) {
      EndFrame();
    } else {
      Received += static_cast<char>(b);
    }
  }
  if (Received.size() > kReceiveMax) Received.erase(0, Received.size() - kReceiveMax);
}

void TELV_SLA1DInPort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  std::vector<std::uint8_t> buf(kPassBytes);
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const int n = std::min(Comm->InQueCount(), kPassBytes);
    if (n <= 0) break;
    const int got = Comm->Read(buf.data(), n);
    if (got <= 0) break;
    Feed(buf.data(), got);
  }
}

TELV_SLA1::TELV_SLA1() {
  Name = "ELV SLA1";
  ListedLast = true;
  FreePorts();
  Ports.push_back(std::make_unique<TELV_SLA1DInPort>());
  BuildPinList();
  UpdatePorts();
}

void TELV_SLA1::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = true;
}

void TELV_SLA1::getKonfigData() {
  if (KonfigDlg) KonfigDlg->Rows().AddCaptionProp("BAUDRATE => 9600");
  TSerialInterface::getKonfigData();
}

void TELV_SLA1::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void TELV_SLA1::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TELV_SLA1, "elv.bib");
