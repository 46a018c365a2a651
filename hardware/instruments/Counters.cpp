/*
 * Operates two serial frequency counters from the simulation step. For the BK 1856D the control
 * port sends commands when its pins change and ends its cycle with D0, while the data port
 * separately collects the text that arrives and decodes complete lines. The MXG-9810A works by
 * query and answer: a D goes out, and Awaiting stays set until a 23-character line comes, with the
 * query repeated after a timeout. In both, Received carries an unfinished line over to later steps
 * and is capped.
 */
#include "hardware/instruments/Counters.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Publics.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/instruments/Instruments.h"
#include "platform/Clock.h"

using namespace instruments;

namespace bk1856d {

namespace {
// The value of a MODE or GATE input as the device takes it: a whole number within 0..hi.
Value Whole(const TPin& p, int hi) {
  // The clamp comes first, so a MODE input of 7 counts as 4 and a negative one as 0.
  return static_cast<Value>(p.DeviceInt(std::clamp(p.GetValue(), Value{0}, static_cast<Value>(hi)), 0, hi));
}
}  // namespace

// MachEsJetzt addresses the pins by this order: 0 gate, 1 mode, 2 hold, 3 remote.
TControlPort::TControlPort() {
  Name = "CONTROL";
  AddPin("GATE", "GT", 0, 3, false);
  AddPin("MODE", "MOD", 0, 2, false);
  AddPin("/HOLD", "/HLD", 0, 5, false);
  AddPin("REMOTE", "RM", 0, 5, false);
  SetInputPort(false);
}

void TControlPort::Command(const char* text) {
  Send(Comm, std::string(text) + "\r");
  Wait(100);
}

void TControlPort::MachEsJetzt() {
  if (!Selected(Comm)) return;
  // Whatever goes wrong ends this cycle only; the step goes on.
  try {
    TPin& remote = Pin(3);
    const bool on = remote.GetValue() > 2.5L;
    bool justChanged = false;
    // LastState holds the level last handled, so R1 or R0 goes out on a change and not in every
    // step.
    if (on != remote.LastState) {
      remote.LastState = on;
      justChanged = true;
      Command(on ? "R1" : "R0");
    }
    if (on) {
      TPin& mode = Pin(1);
      // Switching remote on sends mode and gate even if their values are unchanged. The whole
      // number is written back to the pin and to LastValue, so the next comparison finds no
      // change. A mode of 2 sends F3, as the table has no F1.
      if (justChanged || mode.GetValue() != mode.LastValue) {
        static const char* const kModes[] = {"F0", "F2", "F3", "F4", "F5"};
        const Value m = Whole(mode, 4);
        mode.SetValue(m);
        mode.LastValue = m;
        Command(kModes[static_cast<int>(m)]);
      }
      TPin& gate = Pin(0);
      if (justChanged || gate.GetValue() != gate.LastValue) {
        const Value g = Whole(gate, 3);
        gate.SetValue(g);
        gate.LastValue = g;
        const std::string cmd = "G" + std::to_string(static_cast<int>(g));
        Command(cmd.c_str());
      }
      TPin& hold = Pin(2);
      // The input is active low: a change to above 2.5 sends H0, a change to a lower level H1.
      const bool notHolding = hold.GetValue() > 2.5L;
      if (notHolding != hold.LastState) {
        hold.LastState = notHolding;
        Command(notHolding ? "H0" : "H1");
      }
    }
    // Sent with remote on or off, unless a command above has thrown.
    Command("D0");
  } catch (const std::exception&) {
  }
}

TDataPort::TDataPort() {
  Name = "DATA";
  AddPin("VALUE", "V", 0, 5, false);
  AddPin("$DATA", "$D", 0, 5, false);
  AddPin("$UNIT", "$U", 0, 5, false);
  SetInputPort(true);
}

// The first ten characters are the number and the next four the unit, whose prefix scales VALUE:
// 0012.34567 with MHz gives 12345670. K counts in either case, while M and m differ as mega and
// milli. A line of ten characters or fewer has an empty unit and a factor of 1.
void TDataPort::TakeLine(const std::string& line) {
  const std::string number = line.substr(0, std::min<std::size_t>(10, line.size()));
  const std::string unit = line.size() > 10 ? line.substr(10, 4) : std::string();
  Pin(1).Text = number;
  Pin(2).Text = unit;
  Value v = StrToValue(number);
  std::string upper = unit;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find('K') != std::string::npos) v *= 1e3L;
  if (unit.find('M') != std::string::npos) v *= 1e6L;
  if (unit.find('G') != std::string::npos) v *= 1e9L;
  if (unit.find('m') != std::string::npos) v *= 1e-3L;
  if (unit.find('u') != std::string::npos) v *= 1e-6L;
  if (unit.find('n') != std::string::npos) v *= 1e-9L;
  if (unit.find('p') != std::string::npos) v *= 1e-12L;
  Pin(0).SetValue(v);
}

void TDataPort::MachEsJetzt() {
  if (!Selected(Comm)) return;
  try {
    std::string got;
    ReadWaiting(Comm, got, kMaxBytesPerStep);
    for (char c : got) {
      if (c == '\r') {
        TakeLine(Received);
        Received.clear();
      } else {
        Received += c;
      }
    }
    CapText(Received);
  } catch (const std::exception&) {
  }
}

}  // namespace bk1856d

TBK1856D::TBK1856D() {
  Name = "BK 1856D";
  FreePorts();
  Ports.push_back(std::make_unique<bk1856d::TControlPort>());
  Ports.push_back(std::make_unique<bk1856d::TDataPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TBK1856D::SetDeviceDefaults(serial::TCate& c) {
  c.SetPort(0);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = true;
  c.BisteGDM = false;
}

void TBK1856D::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  w.Integer(ComNumber);
}

void TBK1856D::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  TRecordField field("COM port");
  SetCom(r.Integer());
  UpdatePorts();
}

// ---- MXG-9810A ------------------------------------------------------------------------------

TVoltcraft_MXG9810AStatusPort::TVoltcraft_MXG9810AStatusPort() {
  Name = "Status";
  AddPin(ByLanguage("Frequenz", "Frequency", "Fr\xE9quence"), "FRQ", 0, 0, false);
  AddPin(ByLanguage("Torzeit", "Gate time", "Gate time"), "GT", 0, 10, false);
  AddPin(ByLanguage("Kanal A/B", "Channel A/B", "Canal A/B"), "A/B", 0, 5, false);
  AddPin(ByLanguage("Halten", "Hold", "Hold"), "HLD", 0, 5, false);
  AddPin(ByLanguage("Abschw\xE4" "cher", "Attenuator", "Att\xE9nuateur"), "ATT", 0, 5, false);
  SetInputPort(true);
}

void TVoltcraft_MXG9810AStatusPort::SimStart() {
  TSerialPort::SimStart();
  LastRead = 0;
  // With Awaiting false the first step sends its query at once.
  Awaiting = false;
}

void TVoltcraft_MXG9810AStatusPort::SendQuery() {
  Send(Comm, "D");
  Awaiting = true;
  QueryTick = TickCount();
}

void TVoltcraft_MXG9810AStatusPort::ParseLine(const std::string& line) {
  // A line of another length leaves Awaiting set, so the query is repeated after the timeout. One
  // of 23 characters ends the wait even without FRQ, and the pins then keep their values.
  if (!Awaiting || line.size() != 23) return;
  if (line.compare(17, 3, "FRQ") == 0) {
    const char prefix = line[10];
    // A prefix other than G, K or M counts as 1. The digits 0012.34567 with K give 12345.67.
    const Value factor = prefix == 'G' ? 1e9L : prefix == 'K' ? 1e3L : prefix == 'M' ? 1e6L : 1;
    Pin(0).SetValue(NumberPrefix(line.substr(0, 10)) * factor);
    Pin(1).SetValue(NumberPrefix(line.substr(15, 2)));
    Pin(2).SetDigital(line[13] == 'A');
    Pin(3).SetDigital(line[20] == 'H');
    Pin(4).SetDigital(line[21] == 'A' || line[22] == 'B');
    // One reading: one time for all five.
    const std::int64_t now = PerformanceCounter();
    for (auto& p : Pins) p->TimeStamp = now;
  }
  Awaiting = false;
}

void TVoltcraft_MXG9810AStatusPort::MachEsJetzt() {
  if (!Selected(Comm)) return;
  if (!Awaiting || TicksSince(QueryTick) >= kAnswerTimeoutMs) SendQuery();
  if (TicksSince(LastRead) < kReadPeriodMs) return;
  LastRead = TickCount();
  ReadWaiting(Comm, Received, kMaxRead);
  for (std::size_t cr = Received.find('\r'); cr != std::string::npos; cr = Received.find('\r')) {
    // The copy is cut at kMaxLine but the erase takes the entire line, so the following one starts
    // at its first character. Once a line has cleared Awaiting, later ones from the same read are
    // ignored.
    const std::string line = Received.substr(0, std::min(cr, kMaxLine));
    Received.erase(0, cr + 1);
    ParseLine(line);
  }
  CapText(Received);
}

TVoltcraft_MXG9810A::TVoltcraft_MXG9810A() {
  Name = "Voltcraft MXG-9810A";
  FreePorts();
  Ports.push_back(std::make_unique<TVoltcraft_MXG9810AStatusPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TVoltcraft_MXG9810A::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  c.SetBaudRate(serial::br9600);
  c.SetDatabits(serial::db8);
  c.SetParity(serial::paNone);
  c.SetStopbits(serial::sb1);
  c.Multimeter = true;
}

void TVoltcraft_MXG9810A::MachEsJetzt() {
  try {
    // A serial error ends this step's work and goes no further; other exceptions pass on to the
    // caller.
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TVoltcraft_MXG9810A::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  // Stored through the COM byte helper, not as the integer TBK1856D writes, so writer and reader
  // must change together.
  WriteComByte(w, *this);
}

void TVoltcraft_MXG9810A::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

KEL_REGISTER_INTERFACE(TBK1856D, "HW_Andere.bib");
KEL_REGISTER_INTERFACE(TVoltcraft_MXG9810A, "HW_Andere.bib");
