/*
 * Exchanges text lines with an I/O board over TCP, one command and then one answer line, without
 * waiting for the board inside a step. MachEsJetzt is a small state machine: when a turn is due,
 * InStep first clears late answers, SendNext asks the current port for a command, and AnswerCame
 * gives the line back to that port. The analog inputs, digital outputs and digital inputs take
 * turns. AnswersOwed belongs to the connection and not to the turn; no new command goes out while
 * it is above 0, which keeps an answer from reaching the wrong pin.
 */
#include "hardware/net/AvrNetIo.h"

#include <algorithm>
#include <cstdio>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "hardware/Pin_edit.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ShownNames.h"

namespace {
// A decimal integer and nothing else (blanks around it allowed).
bool DecimalInteger(const std::string& s, long& v) {
  const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  const std::string t = s.substr(a, b - a + 1);
  // Nine characters always fit into a long, even one of 32 bits, so std::stol below cannot throw
  // for overflow.
  if (t.size() > 9) return false;
  std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
  // A sign alone is no number.
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  v = std::stol(t);
  return true;
}
}  // namespace

TNetAVRAINPort::TNetAVRAINPort() {
  Name = Translate("Analog") + " IN";
  for (int i = 0; i < 4; ++i)
    AddPin(Translate("Analog") + " In " + std::to_string(i), "AI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

bool TNetAVRAINPort::NextCommand(int& index, std::string& command) {
  // Index 0: the board's first conversion after a command may be stale, its answer is dropped;
  // 1..4 read AI0..AI3.
  if (index > std::min(4, PinCount())) return false;
  // Indices 0 and 1 both send "GETADC 1", so a turn takes five commands for four inputs.
  command = "GETADC " + std::to_string(std::max(index, 1));
  return true;
}

void TNetAVRAINPort::TakeAnswer(int index, const std::string& line) {
  long r = 0;
  // Index 0 fails the first test, which is how the stale conversion gets dropped. The reading has
  // 10 bits: 512 at a Vref of 5000 mV gives 512 * 5 / 1023, about 2.50 V. An answer that is no
  // number from 0 to 1023 leaves the pin as it was.
  if (index >= 1 && index <= PinCount() && DecimalInteger(line, r) && r >= 0 && r <= 1023)
    Pin(index - 1).SetValue(static_cast<Value>(r) * static_cast<Value>(Vref) / 1000.0L / 1023.0L);
}

void TNetAVRAINPort::writeToStream(TWriter& w) {
  TNetAVRPort::writeToStream(w);
  // Vref follows the base class's data; readFromStream has to take both in the same order.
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

bool TNetAVRDOUTPort::NextCommand(int& index, std::string& command) {
  // Skips the outputs whose level has not changed, so a turn sends only changes and may send
  // nothing. The index is the caller's and stays on the pin found, from where the next call goes
  // on.
  for (; index < 8 && index < PinCount(); ++index) {
    TPin& p = Pin(index);
    const bool level = p.GetDigital();
    if (level == p.LastState) continue;
    // Remembered before the command goes out, so the same level is not sent again in the next
    // turn.
    p.LastState = level;
    // The board counts from 1: DO0 going high sends "SETPORT 1.1", DO7 going low "SETPORT 8.0".
    command = "SETPORT " + std::to_string(index + 1) + "." + (level ? "1" : "0");
    return true;
  }
  return false;
}

// The board's acknowledgement says nothing the pins need.
void TNetAVRDOUTPort::TakeAnswer(int, const std::string&) {}

TNetAVRDINPort::TNetAVRDINPort() {
  Name = "Digital IN";
  for (int i = 0; i < 4; ++i) AddPin("Digital In " + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

bool TNetAVRDINPort::NextCommand(int& index, std::string& command) {
  if (index >= 4 || index >= PinCount()) return false;
  command = "GETPORT " + std::to_string(index + 1);
  return true;
}

void TNetAVRDINPort::TakeAnswer(int index, const std::string& line) {
  // Only the first character decides; a line starting with anything but 0 or 1 keeps the pin's
  // level.
  if (index < PinCount() && !line.empty() && (line[0] == '0' || line[0] == '1')) Pin(index).SetDigital(line[0] == '1');
}

TNetAVRTCP::TNetAVRTCP() {
  Name = "AVR-NET-IO";
  HelpContext = 35500;
  Host.clear();
  TcpPort = 50290;
  // The ports made by the base class go first. The order of the three added next is fixed:
  // GroupIndex selects them by it, and PortsIntact expects 4, 8 and 4 pins in that order.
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
  // The first turn starts only after a third of RequestDelay has passed from here.
  LastTurn = TickCount();
  noted_ = 0;
  turnOpen_ = awaiting_ = false;
  command_ = 0;
  if (Host.empty()) {
    // No address set: the board stays idle instead of guessing one.
    ClientEntry = nullptr;
    TIOInterface::SimStart();
    return;
  }
  TPureTCP::SimStart();
}

// Ten read time-outs, but at least 10 s: 500 ms gives 10 s, 2000 ms gives 20 s.
int TNetAVRTCP::GiveUpMs() const { return std::max(10 * std::max(ReadTimeout, 0), 10000); }

void TNetAVRTCP::Note(const std::string& text) {
  const std::string device = Name + " " + Host + ":" + std::to_string(TcpPort);
  if (!devnotes::Add(device, text))
    std::fprintf(stderr, "kelvanto: %s: %s\n", files::ShownName(device).c_str(), files::ShownName(text).c_str());
}

// True only when no answer is outstanding and a turn may begin. False means that this step sends
// nothing.
bool TNetAVRTCP::InStep() {
  TPureClient& entry = *ClientEntry;
  if (entry.AnswersOwed == 0) return true;
  if (!entry.Client.Pump()) return false;
  std::string& buffer = entry.Client.Buffer();
  // Each complete line pays off one owed answer, whatever it says. A line without its end stays in
  // the buffer for a later step.
  for (std::size_t at; entry.AnswersOwed > 0 && (at = buffer.find('\n')) != std::string::npos;) {
    buffer.erase(0, at + 1);
    --entry.AnswersOwed;
  }
  if (entry.AnswersOwed == 0) {
    // The bit lets this note appear once per run, however often the board is late; SimStart clears
    // it.
    if (!(noted_ & kNotedResync)) {
      noted_ |= kNotedResync;
      Note(ByLanguage("Eine Antwort des Boards kam nach der Lese-Wartezeit; sie wurde verworfen, Befehle und "
                      "Antworten sind wieder im Takt.",
                      "An answer of the board came after the read time-out; it was dropped, and commands and "
                      "answers are in step again.",
                      "Une r\xE9ponse de la carte est arriv\xE9" "e apr\xE8s le d\xE9lai de lecture ; elle a \xE9t\xE9 "
                      "\xE9" "cart\xE9" "e, commandes et r\xE9ponses sont de nouveau en phase."));
    }
    return true;
  }
  if (buffer.size() >= net::TTcpClient::kMaxLine || MsPassed(entry.OwedSince, GiveUpMs())) {
    if (!(noted_ & kNotedRenewed)) {
      noted_ |= kNotedRenewed;
      const std::string s = std::to_string(GiveUpMs() / 1000);
      Note(ByLanguage("Das Board ist eine Antwort l\xE4nger als " + s +
                          " s schuldig geblieben; die Verbindung wird neu aufgebaut, damit kein Wert auf einen "
                          "fremden Pin gelangt.",
                      "The board has owed an answer for more than " + s +
                          " s; the connection is made anew so that no value reaches another pin.",
                      "La carte doit une r\xE9ponse depuis plus de " + s +
                          " s ; la connexion est r\xE9tablie pour qu'aucune valeur n'arrive sur une autre broche."));
    }
    // A new connection owes nothing, and the old one's answers can no longer arrive. The board
    // was there a moment ago, so the attempt goes at once rather than at the next half minute.
    entry.WasConnected = false;
    // With WasConnected cleared, MachEsJetzt does not take the time until the new connection
    // stands for another loss.
    entry.BeginConnect(3000);
  }
  return false;
}

void TNetAVRTCP::EndTurn(bool served) {
  turnOpen_ = awaiting_ = false;
  command_ = 0;
  // A served turn passes on to the next group, 2 being followed by 0. After a failure the same
  // group begins again with its first command.
  if (served) GroupIndex = (GroupIndex + 1) % 3;
}

// True when an answer was taken and the next command may follow in the same step; false while it
// is still awaited or when the turn has ended.
bool TNetAVRTCP::AnswerCame() {
  TPureClient& entry = *ClientEntry;
  if (!entry.Client.Pump()) {
    EndTurn(false);
    ClientLost();
    return false;
  }
  std::string& buffer = entry.Client.Buffer();
  const std::size_t at = buffer.find('\n');
  if (at != std::string::npos && at < net::TTcpClient::kMaxLine) {
    std::string line = buffer.substr(0, at);
    buffer.erase(0, at + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    entry.AnswersOwed = 0;
    awaiting_ = false;
    // command_ still holds the index the command was made with, so the port can tell which pin the
    // answer is for. It may be raised only afterwards.
    static_cast<TNetAVRPort&>(Port(GroupIndex)).TakeAnswer(command_, line);
    ++command_;
    return true;
  }
  const bool overlong = buffer.size() >= net::TTcpClient::kMaxLine;
  if (!overlong && !MsPassed(sentAt_, std::max(ReadTimeout, 0))) return false;
  // A line too long to be an answer is dropped; its end still counts as the owed line.
  if (overlong) buffer.clear();
  // Still owed: the board may yet answer, and that line must not pass for another's. The turn
  // ends as a served one; the next group follows once the owed line came.
  entry.OwedSince = PerformanceCounter();
  EndTurn(true);
  return false;
}

void TNetAVRTCP::SendNext() {
  auto& port = static_cast<TNetAVRPort&>(Port(GroupIndex));
  std::string command;
  // No command left in this group, which ends the turn as served; unchanged outputs end here at
  // once.
  if (!port.NextCommand(command_, command)) {
    EndTurn(true);
    return;
  }
  TPureClient& entry = *ClientEntry;
  // The connection owes no answer here: what waits is nobody's answer and is dropped first.
  if (entry.AnswersOwed > 0 || !entry.Client.Pump()) {
    EndTurn(false);
    ClientLost();
    return;
  }
  entry.Client.Buffer().clear();
  if (!entry.Client.SendAll(command)) {
    EndTurn(false);
    ClientLost();
    return;
  }
  // Set only after the send succeeded, since a command that never left is owed no answer.
  entry.AnswersOwed = 1;
  awaiting_ = true;
  sentAt_ = PerformanceCounter();
}

void TNetAVRTCP::MachEsJetzt() {
  if (!PortRunning || !PortsIntact() || Host.empty()) return;
  if (!ClientConnected()) {
    EndTurn(false);
    // WasConnected separates a connection that broke from one that never stood; only the first is
    // reported as lost.
    if (ClientEntry && ClientEntry->WasConnected) ClientLost();
    RetryClient(3000);
    return;
  }
  if (awaiting_) {
    // The step never waits for the board: it looks whether the answer came and goes on.
    if (!AnswerCame()) return;
  } else if (!turnOpen_) {
    if (!InStep()) return;
    const std::uint32_t t = TickCount();
    // If the tick counter wrapped around, the waiting time starts anew instead of being computed
    // from a larger old value.
    if (t < LastTurn) LastTurn = t;
    // Three groups share the delay: at 300 ms a turn starts every 100 ms at the earliest, so each
    // group comes round about every 300 ms.
    if (t - LastTurn < static_cast<std::uint32_t>(RequestDelay / 3)) return;
    LastTurn = t;
    turnOpen_ = true;
    command_ = 0;
  }
  // Reached for a new turn and also right after an answer, so a fast board gets its next command
  // without a lost step.
  SendNext();
}

void TNetAVRTCP::getKonfigData() {
  TIOInterface::getKonfigData();
  PortText = std::to_string(TcpPort);
  // The dialog edits copies; setKonfigData clamps the value before it reaches the port.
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
  // The limits match the dialog row and the check in readFromStream, so a saved value can be
  // loaded again.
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
