#include "hardware/net/AvrNetIo.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

namespace {
// A decimal integer and nothing else (blanks around it allowed).
bool DecimalInteger(const std::string& s, long& v) {
  const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  const std::string t = s.substr(a, b - a + 1);
  if (t.size() > 9) return false;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  v = std::stol(t);
  return true;
}
}  // namespace

bool TNetAVRPort::Command(const std::string& text) {
  if (!Client || !Client->Client.Pump()) return false;
  Client->Client.Buffer().clear();
  return Client->Client.SendAll(text);
}

bool TNetAVRPort::Answer(std::string& line) {
  line.clear();
  TimedOut = false;
  if (!Client) return false;
  if (Client->Client.ReadLine(line, ReadTimeout)) return true;
  line.clear();
  // A stop during the wait (its events run meanwhile) has let go of the connection.
  if (!PortRunning) return false;
  TimedOut = Client->Client.Connected();
  return false;
}

TNetAVRAINPort::TNetAVRAINPort() {
  Name = Translate("Analog") + " IN";
  for (int i = 0; i < 4; ++i)
    AddPin(Translate("Analog") + " In " + std::to_string(i), "AI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

bool TNetAVRAINPort::Transfer() {
  std::string line;
  // The board's first conversion after a command may be stale: its answer is dropped.
  if (!Command("GETADC 1") || !Answer(line)) return false;
  for (int n = 1; n <= 4 && n <= PinCount(); ++n) {
    if (!Command("GETADC " + std::to_string(n)) || !Answer(line)) return false;
    long r = 0;
    if (DecimalInteger(line, r) && r >= 0 && r <= 1023)
      Pin(n - 1).SetValue(static_cast<Value>(r) * static_cast<Value>(Vref) / 1000.0L / 1023.0L);
  }
  return true;
}

void TNetAVRAINPort::writeToStream(TWriter& w) {
  TNetAVRPort::writeToStream(w);
  w.Integer(Vref);
}

void TNetAVRAINPort::readFromStream(TReader& r) {
  TNetAVRPort::readFromStream(r);
  TRecordField port("Port", -1, &Name);
  TRecordField field("Vref");
  Vref = field.Checked(r.Integer(), 0, 6000);
}

TNetAVRDOUTPort::TNetAVRDOUTPort() {
  Name = "Digital OUT";
  for (int i = 0; i < 8; ++i) AddPin("Digital Out " + std::to_string(i), "DO" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

bool TNetAVRDOUTPort::Transfer() {
  std::string line;
  for (int n = 1; n <= 8 && n <= PinCount(); ++n) {
    TPin& p = Pin(n - 1);
    const bool level = p.GetDigital();
    if (level == p.LastState) continue;
    p.LastState = level;
    if (!Command("SETPORT " + std::to_string(n) + "." + (level ? "1" : "0")) || !Answer(line)) return false;
  }
  return true;
}

TNetAVRDINPort::TNetAVRDINPort() {
  Name = "Digital IN";
  for (int i = 0; i < 4; ++i) AddPin("Digital In " + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

bool TNetAVRDINPort::Transfer() {
  std::string line;
  for (int n = 1; n <= 4 && n <= PinCount(); ++n) {
    if (!Command("GETPORT " + std::to_string(n)) || !Answer(line)) return false;
    if (!line.empty() && (line[0] == '0' || line[0] == '1')) Pin(n - 1).SetDigital(line[0] == '1');
  }
  return true;
}

TNetAVRTCP::TNetAVRTCP() {
  Name = "AVR-NET-IO";
  HelpContext = 35500;
  Host.clear();
  TcpPort = 50290;
  FreePorts();
  AddPort(std::make_unique<TNetAVRAINPort>());
  AddPort(std::make_unique<TNetAVRDOUTPort>());
  AddPort(std::make_unique<TNetAVRDINPort>());
  FramingMode = 0;
  BuildPinList();
  UpdatePorts();
}

bool TNetAVRTCP::PortsIntact() const {
  return Ports.size() == 3 && Ports[0]->PinCount() == 4 && Ports[1]->PinCount() == 8 && Ports[2]->PinCount() == 4;
}

void TNetAVRTCP::SimStart() {
  FramingMode = 0;
  Type = 0;
  GroupIndex = 0;
  LastTurn = TickCount();
  outOfStep_ = false;
  if (Host.empty()) {
    // No address set: the board stays idle instead of guessing one.
    ClientEntry = nullptr;
    TIOInterface::SimStart();
    return;
  }
  TPureTCP::SimStart();
}

bool TNetAVRTCP::InStep() {
  if (!outOfStep_) return true;
  if (!ClientEntry->Client.Pump()) return false;
  if (!ClientEntry->Client.Buffer().empty()) {
    ClientEntry->Client.Buffer().clear();
    outOfStep_ = false;
  } else if (std::chrono::steady_clock::now() - outOfStepSince_ >= std::chrono::milliseconds(kQuietTimeouts * ReadTimeout)) {
    outOfStep_ = false;
  }
  return !outOfStep_;
}

void TNetAVRTCP::MachEsJetzt() {
  if (!PortRunning || !PortsIntact() || Host.empty()) return;
  if (ClientConnected() && !InStep()) return;
  if (ClientConnected()) {
    const std::uint32_t t = TickCount();
    if (t < LastTurn) LastTurn = t;
    if (t - LastTurn >= static_cast<std::uint32_t>(RequestDelay / 3)) {
      LastTurn = t;
      auto& port = static_cast<TNetAVRPort&>(Port(GroupIndex));
      port.Client = ClientEntry;
      port.ReadTimeout = ReadTimeout;
      const bool ok = port.Transfer();
      port.Client = nullptr;
      if (!PortRunning) return;
      if (ok || port.TimedOut) GroupIndex = (GroupIndex + 1) % 3;
      if (port.TimedOut) {
        outOfStep_ = true;
        outOfStepSince_ = std::chrono::steady_clock::now();
      } else if (!ok) {
        ClientLost();
      }
    }
  } else {
    if (ClientEntry && ClientEntry->WasConnected) ClientLost();
    RetryClient(3000);
  }
}

void TNetAVRTCP::getKonfigData() {
  TIOInterface::getKonfigData();
  PortText = std::to_string(TcpPort);
  VrefValue = Analog().Vref;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (!KonfigDlg) return;
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddCaptionProp("TCP");
  hostRow_ = &rows.AddEditProp("Host [IP]", Host, 120, 0);
  rows.AddEditProp("Port [TCP]", PortText, 60, 6);
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddSpinProp("Request Delay [ms]", RequestDelay, 60, 1000, 0);
  rows.AddSpinProp("Vref [mV]", VrefValue, 60, 6000, 0);
}

void TNetAVRTCP::setKonfigData() {
  TPureTCP::setKonfigData();
  Type = 0;
  RequestDelay = std::clamp(RequestDelay, 0, 1000);
  Analog().Vref = std::clamp(VrefValue, 0, 6000);
  BuildPinList();
}

void TNetAVRTCP::writeToStream(TWriter& w) {
  TPureTCP::writeToStream(w);
  w.Integer(RequestDelay);
}

void TNetAVRTCP::readFromStream(TReader& r) {
  TPureTCP::readFromStream(r);
  TRecordField field("Request delay");
  RequestDelay = field.Checked(r.Integer(), 0, 1000);
}

KEL_REGISTER_INTERFACE(TNetAVRTCP, "HW_Andere.bib");
