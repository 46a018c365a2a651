/*
 * Drives the device through a small state machine shared by the simulation step and the timer
 * tick. SimStart enters Settling, Settle moves on to Measuring, and from there each step either
 * sends a request or collects its answer. Feed joins the received bytes into lines and ParseLine
 * spreads a line over the channel pins. Feed also renews the time stamp that TimerTick checks to
 * find a silent device and send the machine back to Settling. SimStop returns it to Idle.
 */
#include "hardware/receivers/io_IBP.h"

#include <cstring>
#include <vector>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Clock.h"

std::int32_t IbpChannelCount = 2;

TIBPAInPort::TIBPAInPort() {
  Name = Translate("Kan\xE4le");
  SetChannelCount(2);
}

// Pins are added and removed at the end only, so the channels that remain keep their pins.
// ParseLine takes the number of fields it uses from the pin count set here.
void TIBPAInPort::SetChannelCount(int n) {
  n = std::clamp(n, 1, kMaxChannels);
  while (static_cast<int>(Pins.size()) < n) {
    const std::string k = std::to_string(Pins.size() + 1);
    AddPin(Translate("Kanal") + " " + k, "CH" + k, 0, 5, false);
  }
  while (static_cast<int>(Pins.size()) > n) Pins.pop_back();
  SetInputPort(true);
}

// Does nothing on a port that is not connected. A failing write throws, and each caller catches it
// for itself.
void TIBPAInPort::Send(const char* command) {
  if (!Comm || !Comm->Connected()) return;
  const std::string s = std::string(command) + "\r";
  Comm->Write(s.data(), static_cast<int>(s.size()));
}

void TIBPAInPort::SimStart() {
  TSerialPort::SimStart();
  Received.clear();
  Awaiting = false;
  linePause_ = false;
  // The device wants a pause before its measurement is switched on: the first step or tick
  // after it sends the command.
  State = TState::Settling;
  stateSince_ = lastLine_ = TickCount();
}

// Called from both the step and the tick; the state check lets only the first one after the pause
// act.
void TIBPAInPort::Settle() {
  if (State != TState::Settling || TicksSince(stateSince_) < kSettleMs) return;
  // The state changes before anything is sent, so a failed command also ends in Measuring, where
  // the silence check later starts another attempt.
  State = TState::Measuring;
  // The silence is counted from the switching on, otherwise the settling time would be part of it.
  lastLine_ = TickCount();
  Awaiting = false;
  try {
    if (Comm && Comm->Connected()) Comm->PurgeIn();
    Send("HDMCMO");
  } catch (const serial::ECommError&) {
    ResetPins();
  }
}

void TIBPAInPort::SimStop() {
  // Leaving for Idle first makes a second stop send nothing. A send error is swallowed so that the
  // base class's stop still runs.
  if (State != TState::Idle) {
    State = TState::Idle;
    try {
      Send("HDMCMF");
    } catch (const serial::ECommError&) {
    }
  }
  TSerialPort::SimStop();
}

void TIBPAInPort::TimerTick() {
  if (!PortRunning) return;
  Settle();
  // Settle has just renewed lastLine_ if it switched on in this tick, so the restart cannot follow
  // at once. With the last line at 0 ms, the measurement goes off at 5000 ms and on again from
  // 5500 ms.
  if (State != TState::Measuring || TicksSince(lastLine_) < kSilenceMs) return;
  // Five silent seconds: the measurement off, and on again after the settling pause.
  try {
    Send("HDMCMF");
  } catch (const serial::ECommError&) {
  }
  State = TState::Settling;
  stateSince_ = TickCount();
  Awaiting = false;
  linePause_ = false;
}

// Splits at "/" and trims blanks and control characters, the line end included. With two channels
// "1.5 / 2.0 / 3.0" fills both and the third field is ignored; with four channels the fourth is
// set to 0.
void TIBPAInPort::ParseLine(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find('/', start);
    std::string f = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t a = 0, b = f.size();
    while (a < b && static_cast<unsigned char>(f[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(f[b - 1]) <= ' ') --b;
    fields.push_back(f.substr(a, b - a));
    if (end == std::string::npos || fields.size() >= Pins.size()) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < Pins.size(); ++i) Pins[i]->SetValue(i < fields.size() ? TextToNumber(fields[i]) : 0);
}

// Bytes may come in any portions: an unfinished line stays in Received until its LF arrives. If
// one portion holds several lines, each is parsed in turn and the last one's values remain on the
// pins.
void TIBPAInPort::Feed(const char* data, int n) {
  for (int i = 0; i < n; ++i) {
    Received += data[i];
    if (data[i] == '\n') {
      lastLine_ = lineAt_ = TickCount();
      ParseLine(Received);
      Received.clear();
      linePause_ = true;
      Awaiting = false;
    }
  }
  if (Received.size() > kReceiveMax) Received.erase(0, Received.size() - kReceiveMax);
}

// Request and answer fall into different steps: one step sends "hdm" and returns, later ones read
// until Feed clears Awaiting at a line end.
void TIBPAInPort::MachEsJetzt() {
  if (!Comm || Comm->Port() == 0) return;
  Settle();
  if (State != TState::Measuring) return;
  try {
    if (!Awaiting) {
      // After a line the device is given its pause before the next request.
      if (linePause_ && TicksSince(lineAt_) < kLinePauseMs) return;
      linePause_ = false;
      // Leftover bytes are thrown away so that the next line belongs to this request.
      Comm->PurgeIn();
      Send("hdm");
      Awaiting = true;
      return;
    }
    char buf[kReadBlock];
    // Bounds the work of one step to 64 blocks of 1000 bytes, even if data keeps arriving.
    for (int block = 0; block < kMaxBlocks; ++block) {
      const int n = std::min(Comm->InQueCount(), kReadBlock);
      if (n <= 0) break;
      const int got = Comm->Read(buf, n);
      if (got <= 0) break;
      Feed(buf, got);
    }
  } catch (const serial::ECommError&) {
    // The request is given up, so the next step can ask anew.
    Awaiting = false;
  }
}

TIBP::TIBP() {
  Name = "IBP";
  FreePorts();
  Ports.push_back(std::make_unique<TIBPAInPort>());
  BuildPinList();
  UpdatePorts();
}

void TIBP::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

void TIBP::getKonfigData() {
  TSerialInterface::getKonfigData();
  if (!KonfigDlg) return;
  // Set even when no row is offered, so that setKonfigData then leaves the channels as they are.
  IbpChannelCount = InPort().PinCount();
  // The channels are the component's pins, which a running board keeps.
  if (!SimRunning && !CompiledMode)
    KonfigDlg->Rows().AddSpinProp(Translate("Kan\xE4le"), IbpChannelCount, 90, TIBPAInPort::kMaxChannels, 1);
}

void TIBP::setKonfigData() {
  InPort().SetChannelCount(IbpChannelCount);
  TSerialInterface::setKonfigData();
}

void TIBP::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.RawU8(static_cast<std::uint8_t>(ComNumber));
}

void TIBP::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  const int n = InPort().PinCount();
  {
    TRecordField port("Port", 1, &InPort().Name);
    CheckField(n >= 1 && n <= TIBPAInPort::kMaxChannels, "Pin count");
  }
  TRecordField field("COM port");
  SetCom(r.RawU8());
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TIBP, "HW_Andere.bib");
