/*
 * Decodes the telegrams of text-line instruments by character position into channel values and,
 * for the light meter, a display text. Each decoder sets its line and channels in the constructor;
 * its Parse then takes a frame, lets a plain function fill it from Telegram and publishes it. A
 * false result drops the frame, except for the hygrometer and the thermometers, which publish
 * whatever was set. Chars counts positions from 1 while direct indexing counts from 0, so t[4] is
 * position 5. The registrations at the end tie type numbers to factories.
 */
#include "hardware/dmm/Mm_instr.h"

#include "core/Translator.h"

namespace {
void Line(serial::TCate& c, int baud, int data, int parity, int stop) {
  c.SetBaudRate(baud);
  c.SetDatabits(data);
  c.SetParity(parity);
  c.SetStopbits(stop);
}

// A whole number with an optional sign; false for anything else.
bool WholeNumber(const std::string& s, long long& out) {
  // The output is written only on success. A lone sign, a blank or a decimal point makes the text
  // fail.
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    // Tested before the multiplication: the largest value let through grows to 1000000000009 at
    // most, far below the limit of long long, and one more digit then fails.
    if (v > 100000000000LL) return false;
    v = v * 10 + (s[i] - '0');
  }
  out = neg ? -v : v;
  return true;
}
}  // namespace

bool ParseLX1108(std::string_view t, TMeterFrame& f) {
  // The exact length also covers the direct indexing of t[4] and t[6] below.
  if (t.size() != 16) return false;
  std::string number = Chars(t, 12, 15);
  double under = 0, over = 0;
  // The marker bytes stand in the digit field, so the field is replaced by zeros to pass the
  // number check. Underrange is tested first and wipes the field, so the two flags are never both
  // set.
  if (number.find('\x19') != std::string::npos) {
    under = 5.0;
    number = "0000";
  }
  if (number.find('\x18') != std::string::npos) {
    over = 5.0;
    number = "0000";
  }
  long long n = 0;
  // Checked before the first Set, so a bad number leaves the frame untouched.
  if (!WholeNumber(number, n)) return false;
  f.Set(3, under);
  f.Set(2, over);
  const bool lux = t[4] == '5';
  f.Set(4, lux ? 5.0 : 0.0);
  const std::string unit = lux ? " Lux" : " Fc";
  double factor = 1.0;
  // Text and value are scaled side by side: with code '2' the field 1234 becomes "12.34" and 1234
  // * 0.01, with code '7' it becomes "12340" and 1234 * 10. The insert positions rely on the field
  // having four characters.
  switch (t[6]) {
    case '1': factor = 0.1; number.insert(3, "."); break;
    case '2': factor = 0.01; number.insert(2, "."); break;
    case '3': factor = 0.001; number.insert(1, "."); break;
    case '7': factor = 10; number += "0"; break;
    case '8': factor = 100; number += "00"; break;
    default: break;
  }
  f.Set(1, static_cast<double>(n) * factor);
  f.DisplayText = number + unit;
  return true;
}

bool ParseSartorius(std::string_view t, TMeterFrame& f) {
  const std::string line = Chars(t, 1, 13);
  if (line.empty()) return false;
  const std::string number = TrimBlanks(Chars(line, 3, 10));
  const std::string unit = TrimBlanks(Chars(line, 12, 13));
  double v = ReadNumber(number);
  // The sign stands apart at position 1, outside the number field, so it is applied by hand: '-'
  // with 12.345 in the field gives -12.345.
  if (line[0] == '-') v = -v;
  f.Set(1, v);
  f.Set(2, unit.empty() ? 0.0 : 5.0);
  return true;
}

bool ParseHygrometer8711(std::string_view t, TMeterFrame& f) {
  const std::string rh = Chars(t, 8, 15);
  const auto pct = rh.find('%');
  if (pct == std::string::npos) return false;
  // pct counts from 0, so as a position counted from 1 it names the character before the '%'. In "
  // 45.6%" it is 5, and positions 2 to 5 give 45.6.
  f.Set(1, ReadNumber(TrimBlanks(Chars(rh, 2, pct))));
  const std::string temp = Chars(t, 1, 9);
  auto end = temp.find('C');
  if (end == std::string::npos) end = temp.find('F');
  // Without a temperature letter the humidity already set still counts as a reading.
  if (end == std::string::npos) return true;
  f.Set(2, ReadNumber(TrimBlanks(Chars(temp, 2, end))));
  return true;
}

bool ParseAnemometer8903(std::string_view t, TMeterFrame& f) {
  f.Set(1, ReadNumber(ExtractNumber(Chars(t, 9, 16))));
  const std::string field = Chars(t, 1, 7);
  // Position 7 belongs to the number field too; ExtractNumber picks the number out of it, and a
  // blank there means factor 1.
  const std::string unit = TrimBlanks(Chars(field, 7, 7));
  const double factor = unit.empty() ? 1.0 : PrefixFactor(unit);
  f.Set(2, ReadNumber(ExtractNumber(field)) * factor);
  return true;
}

bool ParseThermometer8851(std::string_view t, TMeterFrame& f) {
  const int k = static_cast<int>(f.Values.size());
  for (int i = 1; i <= k && i <= 2; ++i) {
    const std::string field = i == 1 ? Chars(t, 1, 9) : Chars(t, 10, 27);
    // A missing letter in the first field is a failure; in the second it still leaves a valid
    // first channel.
    if (field.find('C') == std::string::npos && field.find('F') == std::string::npos) return i > 1;
    f.Set(i, ReadNumber(ExtractNumber(field)));
  }
  return true;
}

bool ParseManometer82xxx(std::string_view t, TMeterFrame& f) {
  f.Set(1, ReadNumber(ExtractNumber(t)));
  return true;
}

// ---- decoders ------------------------------------------------------------------------------------

TLX1108::TLX1108() {
  Line(*SerialPort, serial::br9600, serial::db8, serial::paNone, serial::sb1);
  SerialPort->SetReadBufferSize(2048);
  SerialPort->SetWriteBufferSize(2048);
  SetKanalAnz(4);
  // The names must match the channels that ParseLX1108 sets: 2 for overrange, 3 for underrange.
  NameChannel(2, "Overrange", "O");
  NameChannel(3, "Underrange", "U");
  NameChannel(4, "Lux/Fc", "Lux");
}

void TLX1108::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseLX1108(Telegram, f)) Publish(f);
}

TSartoriusWaage::TSartoriusWaage() {
  Line(*SerialPort, serial::br1200, serial::db7, serial::paOdd, serial::sb1);
  SetKanalAnz(2);
}

// Names the channels again with every change of their number. The constructor's call also lands
// here, since the object is already a TSartoriusWaage at that point.
void TSartoriusWaage::SetKanalAnz(int n) {
  TSerialMultimeter::SetKanalAnz(n);
  if (n >= 2) {
    NameChannel(1, ByLanguage("Wert", "Value", "Valeur"), "Z");
    NameChannel(2, "Ready", "RDY");
  }
}

void TSartoriusWaage::SetPort(int n) {
  TSerialMultimeter::SetPort(n);
  // After the base call, so that the request goes out on the port just chosen.
  Request();
}

void TSartoriusWaage::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseSartorius(Telegram, f)) Publish(f);
}

// The hex escape stops at 'P', which is no hex digit, so the bytes are ESC, P, CR and LF.
void TSartoriusWaage::Request() { WriteBytes("\x1BP\r\n"); }

THygrometer8711::THygrometer8711() {
  Line(*SerialPort, serial::br1200, serial::db7, serial::paNone, serial::sb1);
  SetKanalAnz(2);
  TelegramTimer.SetInterval(300);
  WatchdogTimer.Interval = 3000;
}

void THygrometer8711::SetPort(int n) {
  TSerialMultimeter::SetPort(n);
  Request();
}

void THygrometer8711::Parse() {
  TMeterFrame f = TakeFrame();
  // The result is ignored on purpose of partial readings: humidity is published even when the
  // temperature is missing.
  ParseHygrometer8711(Telegram, f);
  Publish(f);
}

TAnemometer8903::TAnemometer8903() {
  Line(*SerialPort, serial::br2400, serial::db8, serial::paNone, serial::sb1);
  SetKanalAnz(2);
  WatchdogTimer.Interval = 3000;
}

void TAnemometer8903::SetPort(int n) {
  TSerialMultimeter::SetPort(n);
  Request();
}

void TAnemometer8903::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseAnemometer8903(Telegram, f)) Publish(f);
}

TThermometer8851::TThermometer8851(int type) {
  Line(*SerialPort, serial::br2400, serial::db8, serial::paNone, serial::sb1);
  // The channel count steers the parser: with one channel it never looks at the second field.
  SetKanalAnz(type == 18 ? 2 : 1);
}

void TThermometer8851::Parse() {
  TMeterFrame f = TakeFrame();
  ParseThermometer8851(Telegram, f);
  Publish(f);
}

TManometer82xxx::TManometer82xxx() {
  Line(*SerialPort, serial::br2400, serial::db8, serial::paNone, serial::sb1);
  SetKanalAnz(1);
}

void TManometer82xxx::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseManometer82xxx(Telegram, f)) Publish(f);
}

KEL_REGISTER_METER(TLX1108, {22}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TLX1108>(); });
KEL_REGISTER_METER(TSartoriusWaage, {12}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TSartoriusWaage>(); });
KEL_REGISTER_METER(THygrometer8711, {10}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<THygrometer8711>(); });
KEL_REGISTER_METER(TAnemometer8903, {9}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TAnemometer8903>(); });
// The one factory here that passes the type on, because 16 and 18 share a class and differ in
// their channel count.
KEL_REGISTER_METER(TThermometer8851, {16, 18}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TThermometer8851>(t); });
KEL_REGISTER_METER(TManometer82xxx, {17}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TManometer82xxx>(); });
