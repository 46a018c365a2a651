/*
 * Turns text lines arriving on a COM port into channel values. In each step the port collects the
 * waiting bytes in LineBuffer and hands every finished line to ParseLine, which spreads its fields
 * over the pins. The interface around the port keeps the line settings as list indices, which the
 * dialog edits, the record stores and SetDeviceDefaults passes on. The channel count travels from
 * dialog to port through the global UserChannelCount, so getKonfigData has to fill it before
 * setKonfigData applies it.
 */
#include "hardware/serial/io_User.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Pin_edit.h"

std::int32_t UserChannelCount = 1;

TUserInterfacePort::TUserInterfacePort() {
  Name = Translate("Kan\xE4le");
  SetChannelCount(1);
}

// The pins are made anew even when the count stays the same, so the caller must rebuild the pin
// list afterwards. Asking for 0 gives one pin, asking for 250 gives 100.
void TUserInterfacePort::SetChannelCount(int n) {
  n = std::clamp(n, 1, 100);
  Pins.clear();
  for (int i = 1; i <= n; ++i) AddPin(Translate("Kanal") + " " + std::to_string(i), "CH" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

// Input that queued up before the run is thrown away; port number 0 means closed, with nothing to
// purge.
void TUserInterfacePort::SimStart() {
  TSerialPort::SimStart();
  if (Comm && Comm->Port() != 0) Comm->PurgeIn();
}

void TUserInterfacePort::ParseLine() {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = LineBuffer.find('\\', start);
    std::string f = LineBuffer.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Blanks and control characters go from both ends. The cast keeps bytes from 0x80 up, negative
    // as a signed char, from counting as blanks.
    std::size_t a = 0, b = f.size();
    while (a < b && static_cast<unsigned char>(f[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(f[b - 1]) <= ' ') --b;
    fields.push_back(f.substr(a, b - a));
    // Stops once every pin has a field; the rest of the line is ignored.
    if (end == std::string::npos || fields.size() >= Pins.size()) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < Pins.size(); ++i) Pins[i]->SetValue(i < fields.size() ? TextToNumber(fields[i]) : 0);
}

void TUserInterfacePort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  std::vector<std::uint8_t> buf(kPassBytes);
  int n = std::min(Comm->InQueCount(), kPassBytes);
  // One step takes at most 100 * 10000 = 1,000,000 bytes; the rest waits for the next step.
  for (int pass = 0; pass < kMaxPasses && n > 0; ++pass) {
    const int got = Comm->Read(buf.data(), n);
    if (got <= 0) break;
    for (int i = 0; i < got; ++i) {
      const char c = static_cast<char>(buf[static_cast<std::size_t>(i)]);
      // CR LF ends a line twice. The second, empty one is skipped, since parsing it would set
      // every channel to 0.
      if (c == '\r' || c == '\n') {
        if (!LineBuffer.empty()) ParseLine();
        LineBuffer.clear();
      } else {
        LineBuffer += c;
      }
    }
    // Cut only after a whole pass, so the buffer can briefly reach 65536 + 10000 bytes.
    if (LineBuffer.size() > kLineBufferMax) LineBuffer.erase(0, LineBuffer.size() - kLineBufferMax);
    n = std::min(Comm->InQueCount(), kPassBytes);
  }
  // Every channel again takes its own value: its time stamp and history go on in every step.
  for (auto& p : Pins) p->SetValue(p->GetValue());
}

TUserInterface::TUserInterface() {
  Name = "User Interface";
  FreePorts();
  Ports.push_back(std::make_unique<TUserInterfacePort>());
  BuildPinList();
  BaseAddress = 0;
  HelpContext = 41100;
  UpdatePorts();
}

void TUserInterface::SetDeviceDefaults(serial::TCate& c) {
  // Closed at every run start, so that these settings reach the line when it opens.
  c.SetPort(0);
  c.SetBaudRate(BaudIndex);
  c.SetDatabits(DataBitsIndex);
  c.Multimeter = false;
  c.BisteGDM = false;
  c.SetParity(ParityIndex);
  c.SetStopbits(StopBitsIndex);
}

void TUserInterface::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp(Translate("Parameter"));
  rows.AddComboProp("Baud", BaudIndex, 90, SerialBaudList());
  rows.AddComboProp("Data", DataBitsIndex, 90, SerialDataBitsList());
  rows.AddComboProp("Parity", ParityIndex, 90, SerialParityList());
  rows.AddComboProp("Stop", StopBitsIndex, 90, SerialStopBitsList());
  // Filled before the early return: setKonfigData applies this count even when the spin row was
  // not offered.
  UserChannelCount = Ports.empty() ? 1 : Ports[0]->PinCount();
  // The channels are the component's pins, which a running board keeps.
  if (SimRunning || CompiledMode) return;
  rows.AddCaptionProp(Translate("Kan\xE4le"));
  rows.AddSpinProp(Translate("Kan\xE4le"), UserChannelCount, 90, 100, 1);
}

void TUserInterface::setKonfigData() {
  if (auto* p = Ports.empty() ? nullptr : dynamic_cast<TUserInterfacePort*>(Ports[0].get()))
    p->SetChannelCount(UserChannelCount);
  BuildPinList();
  TSerialInterface::setKonfigData();
}

// Stop bits come before parity here, unlike in the dialog; readFromStream relies on this order.
void TUserInterface::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
  w.Integer(BaudIndex);
  w.Integer(DataBitsIndex);
  w.Integer(StopBitsIndex);
  w.Integer(ParityIndex);
}

void TUserInterface::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  if (!Ports.empty()) {
    TRecordField port("Port", 1, &Ports[0]->Name);
    CheckField(Ports[0]->PinCount() >= 1 && Ports[0]->PinCount() <= 100, "Pin count");
  }
  TRecordField field("COM port");
  const std::int32_t com = r.Integer();
  // The indices choose entries of the line lists: anything outside them is no record of ours.
  field.Is("Baud rate");
  const std::int32_t baud = field.Checked(r.Integer(), 0, serial::kBaudRateCount - 1);
  field.Is("Data bits");
  const std::int32_t data = field.Checked(r.Integer(), 0, serial::db8);
  field.Is("Stop bits");
  const std::int32_t stop = field.Checked(r.Integer(), 0, serial::sb2);
  field.Is("Parity");
  const std::int32_t parity = field.Checked(r.Integer(), 0, serial::paSpace);
  // Members are set only after the last field has been read, so an exception midway leaves the
  // indices as they were.
  SetCom(com);
  BaudIndex = baud;
  DataBitsIndex = data;
  StopBitsIndex = stop;
  ParityIndex = parity;
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TUserInterface, "com.bib");
