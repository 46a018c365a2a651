/*
 * Polls the meter and turns each answer frame into pin values. Steps alternate: with no request
 * open, SendRequest empties the input and asks; otherwise ReadReply gathers bytes until a full
 * frame is there and hands it to DecodeFrame, which cuts it up by fixed 1-based positions with the
 * help of Assemble and the point and factor tables. Awaiting and LastTick carry the state from
 * step to step, and a long silence clears Awaiting so that the next step asks anew.
 */
#include "hardware/instruments/Lcr4080.h"

#include "hardware/instruments/Instruments.h"
#include "platform/Clock.h"

using namespace instruments;

namespace {

// The low nibbles of count bytes from 1-based position `from`, as decimal digit characters
// (a nibble above 9 becomes a character that ends the number there), with the point after
// `before` digits unless that is all of them.
Value Assemble(const std::string& f, int from, int count, int before) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s += static_cast<char>('0' + (static_cast<unsigned char>(f[static_cast<std::size_t>(from - 1 + i)]) & 0x0F));
  // Digits 1 2 3 4 5 with before = 3 give "123.45", with before = 0 ".12345", and with before = 5
  // they stay a whole number.
  if (before >= 0 && before < count) s.insert(static_cast<std::size_t>(before), ".");
  return NumberPrefix(s);
}

}  // namespace

TLCR4080DataPort::TLCR4080DataPort() {
  Name = "Data";
  struct P {
    const char* name;
    const char* description;
    Value max;
  };
  // The place of a row is the pin number DecodeFrame writes to, so moving a row means renumbering
  // there. Two rows are named R: number 4 follows the main function, number 9 the secondary one.
  static const P pins[] = {
      {"MV", "Main value", 10000},    {"MOL", "Main value OL", 5}, {"L", "L  mode", 5},
      {"C", "C  mode", 5},            {"R", "R  mode", 5},         {"SV", "Sub value", 1000},
      {"SOL", "Sub value OL", 5},     {"Q", "Q  mode", 5},         {"D", "D  mode", 5},
      {"R", "R  mode", 5},            {"QV", "Q value", 1000},     {"QOL", "Q value OL", 5},
      {"DV", "D value", 1000},        {"DOL", "D value OL", 5},    {"A/B", "A(1kHz)/B(120Hz)", 5},
      {"P/S", "PAL/SER", 5},          {"A/M", "AUTO/MENU", 5},     {"SET", "SET", 5},
      {"FUSE", "FUSE", 5},            {"HOLD", "HOLD", 5},         {"VT", "VALUE TYPE", 5},
      {"REL", "REL", 5},              {"LIM", "LIMITS", 5},        {"TOL", "TOL", 5},
      {"BKL", "BACKLIGHT", 5},        {"AI", "ADAPTER INSERT", 5}, {"BAT", "LOW BAT", 5},
  };
  for (const auto& p : pins) AddPin(p.description, p.name, 0, p.max, false);
  SetInputPort(true);
}

// Must be read together with MainFactor: where the point jumps back to the left, the factor grows.
// For 'A', 'C' and digits 12345, range 3 gives 1234.5 * 1e-9 and range 4 gives 12.345 * 1e-6. An
// unknown combination puts the point in front and gets factor 1, so the same digits read 0.12345.
int TLCR4080DataPort::MainPointPos(char frequency, char function, int range) {
  if (range < 0 || range > 6) return 0;
  static const int lc[] = {4, 2, 3, 4, 2, 3, 4};
  static const int cycle[] = {2, 3, 4, 2, 3, 4, 2};
  static const int bl[] = {2, 3, 4, 2, 3, 4, 5};
  if (frequency == 'A' && (function == 'L' || function == 'C')) return lc[range];
  if (frequency == 'A' && function == 'R') return cycle[range];
  if (frequency == 'B' && (function == 'C' || function == 'R')) return cycle[range];
  if (frequency == 'B' && function == 'L') return bl[range];
  return 0;
}

Value TLCR4080DataPort::MainFactor(char frequency, char function, int range) {
  // Columns: range 0, 1-2, 3, 4-5, 6.
  static const int column[] = {0, 1, 1, 2, 3, 3, 4};
  if (range < 0 || range > 6) return 1;
  struct Row {
    char frequency, function;
    Value factors[5];
  };
  static const Row rows[] = {
      {'A', 'L', {1e-6L, 1e-3L, 1e-3L, 1, 1}},     {'A', 'C', {1e-12L, 1e-9L, 1e-9L, 1e-6L, 1e-6L}},
      {'A', 'R', {1, 1, 1e3L, 1e3L, 1e6L}},        {'B', 'L', {1e-3L, 1e-3L, 1, 1, 1}},
      {'B', 'C', {1e-9L, 1e-9L, 1e-6L, 1e-6L, 1e-3L}}, {'B', 'R', {1, 1, 1e3L, 1e3L, 1e6L}},
  };
  for (const auto& r : rows)
    if (r.frequency == frequency && r.function == function) return r.factors[column[range]];
  return 1;
}

int TLCR4080DataPort::SubPointPos(int code) { return code == 1 ? 3 : code == 2 ? 2 : code == 3 ? 1 : 0; }

// Only a resistance is scaled: digits 1234 with code 3 become 1.234 by SubPointPos and 1234 ohms
// here, while a Q or D with the same code stays 1.234.
Value TLCR4080DataPort::SubFactor(char function, int code) {
  return function == 'R' && code >= 3 && code <= 5 ? 1000 : 1;
}

void TLCR4080DataPort::DecodeFrame(const std::string& f) {
  if (f.size() < 37) return;
  auto b = [&f](int i) { return f[static_cast<std::size_t>(i - 1)]; };
  // Turns '3' into 3. A byte that is no digit gives a number outside the tables, which the range
  // checks of the point and factor functions catch before indexing.
  auto code = [&](int i) { return static_cast<int>(static_cast<unsigned char>(b(i))) - '0'; };
  const char function = b(1), sub = b(2), frequency = b(3);
  const Value mv = Assemble(f, 6, 5, MainPointPos(frequency, function, code(11))) * MainFactor(frequency, function, code(11));
  const Value sv = Assemble(f, 12, 4, SubPointPos(code(16))) * SubFactor(sub, code(16));
  const Value dv = Assemble(f, 18, 4, SubPointPos(code(22)));
  const Value qv = Assemble(f, 23, 4, SubPointPos(code(27)));
  Pin(0).SetValue(mv);
  // The main value reports overload by a 9 as its first digit, the other three values by the
  // character '9' in the place of their point code.
  Pin(1).SetDigital((static_cast<unsigned char>(b(6)) & 0x0F) == 9);
  Pin(2).SetDigital(function == 'L');
  Pin(3).SetDigital(function == 'C');
  Pin(4).SetDigital(function == 'R');
  Pin(5).SetValue(sv);
  Pin(6).SetDigital(b(16) == '9');
  Pin(7).SetDigital(sub == 'Q');
  Pin(8).SetDigital(sub == 'D');
  Pin(9).SetDigital(sub == 'R');
  Pin(10).SetValue(qv);
  Pin(11).SetDigital(b(27) == '9');
  Pin(12).SetValue(dv);
  Pin(13).SetDigital(b(22) == '9');
  Pin(14).SetDigital(frequency == 'A');
  Pin(15).SetDigital(b(4) == 'P');
  Pin(16).SetDigital(b(5) == 'A');
  Pin(17).SetDigital(b(28) == 'S');
  Pin(18).SetDigital(b(29) == 'F');
  Pin(19).SetDigital(b(30) == 'H');
  Pin(20).SetValue(static_cast<unsigned char>(b(31)));
  Pin(21).SetValue(static_cast<unsigned char>(b(32)));
  Pin(22).SetDigital(b(33) == 'L');
  Pin(23).SetValue(static_cast<unsigned char>(b(34)));
  Pin(24).SetDigital(b(35) == 'B');
  Pin(25).SetDigital(b(36) == 'A');
  Pin(26).SetDigital(b(37) == 'B');
}

void TLCR4080DataPort::SendRequest() {
  Received.clear();
  // Leftovers of an earlier answer would shift every position in the next frame, so both the
  // buffer and the line are emptied before asking.
  if (Comm) Comm->PurgeIn();
  LastTick = TickCount();
  Send(Comm, "N\r\n");
  // Set only after Send has returned: if Send throws, the next step sends the request again.
  Awaiting = true;
}

void TLCR4080DataPort::ReadReply() {
  if (!Comm || Comm->InQueCount() <= 0) return;
  // Each arriving piece restarts the timeout, so a slow frame is not given up while bytes still
  // come in.
  LastTick = TickCount();
  ReadWaiting(Comm, Received, kBlock);
  if (Received.size() < kFrameBytes) return;
  DecodeFrame(Received);
  Received.clear();
  Awaiting = false;
  // Leaves the meter a pause of 100 ms before the next request.
  Wait(100);
}

void TLCR4080DataPort::MachEsJetzt() {
  if (!Awaiting)
    SendRequest();
  else
    ReadReply();
  // A meter that stopped in the middle of a frame, or never answered, is asked again.
  if (TicksSince(LastTick) > kAnswerTimeoutMs) Awaiting = false;
}

void TLCR4080DataPort::SimStart() {
  TSerialPort::SimStart();
  Awaiting = false;
  Received.clear();
  if (Comm) Comm->PurgeIn();
}

TLCR4080::TLCR4080() {
  Name = "Voltcraft LCR 4080";
  FreePorts();
  Ports.push_back(std::make_unique<TLCR4080DataPort>());
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

void TLCR4080::SetDeviceDefaults(serial::TCate& c) {
  TSerialInterface::SetDeviceDefaults(c);
  // At 1200 baud a byte takes 10 bits with start, parity and stop bit, so 39 bytes need about 325
  // ms, well inside the 2000 ms timeout.
  c.SetBaudRate(serial::br1200);
  c.SetDatabits(serial::db7);
  c.SetParity(serial::paEven);
  c.SetStopbits(serial::sb1);
  c.Multimeter = false;
}

void TLCR4080::MachEsJetzt() {
  try {
    TSerialInterface::MachEsJetzt();
  } catch (const serial::ECommError&) {
  }
}

void TLCR4080::writeToStream(TWriter& w) {
  TSerialInterface::writeToStream(w);
  WriteComByte(w, *this);
}

// Has to read in the order writeToStream writes: the base part first, then the port byte.
void TLCR4080::readFromStream(TReader& r) {
  TSerialInterface::readFromStream(r);
  ReadComByte(r, *this);
}

KEL_REGISTER_INTERFACE(TLCR4080, "dmm.bib");
