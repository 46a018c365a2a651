/*
 * Decodes meters that send their display as readable text: number and unit are cut out, the unit's
 * prefix scales the number, and the display text is tidied for the screen. The parsing functions
 * work on the telegram and a frame alone; the decoder classes set up line and channels, and their
 * Parse runs the matching function and publishes the frame. TVC6x5 gathers its line in the receive
 * event, and TGDM70x polls the port from its watchdog through TStxCollector. TVC6x0 and TME32
 * build on TMetex, which leaves the line alone for types other than its own.
 */
#include "hardware/dmm/Mm_text.h"

#include <algorithm>
#include <array>

namespace {

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }
bool Overload(std::string_view s) { return Contains(s, "OL") || Contains(s, "O.L"); }

// Everything from the first "\xEA" (the meters' Omega) on becomes "Ohm".
void OmegaToOhm(std::string& s) {
  const auto p = s.find('\xEA');
  if (p != std::string::npos) s = s.substr(0, p) + "Ohm";
}
void FirstReplace(std::string& s, char from, char to) {
  const auto p = s.find(from);
  if (p != std::string::npos) s[p] = to;
}

// The Metex display text: degrees before the "C" of a temperature line, "dB" for decibels.
std::string MetexDisplay(std::string_view line) {
  std::string d(line);
  if (Contains(d, "TM") || Contains(d, "TE")) {
    // Only a "C" with a character before it gets the degree sign: a Fahrenheit line or a "C"
    // in front leaves the text as it is.
    const auto c = d.find('C');
    // The character is overwritten, not inserted, so the text keeps its length.
    if (c != std::string::npos && c >= 1) d[c - 1] = '\xB0';
  }
  // Each pass turns one capital 'D' into a small one, so the loop is bound to end.
  for (auto p = d.find("DB"); p != std::string::npos; p = d.find("DB")) d[d.find('D')] = 'd';
  return d;
}

}  // namespace

bool ParseMetexLines(std::string_view t, TMeterFrame& f) {
  const int k = static_cast<int>(f.Values.size());
  // The last channel holds the overrange flag, the others take one line of 14 bytes each: 2
  // channels need 14 bytes, 5 channels need 56. Testing k first keeps the product from going
  // negative.
  if (k < 2 || t.size() != static_cast<std::size_t>(k - 1) * 14) return false;
  // Lives outside the loop, so a line without a unit takes over the factor of the line before it.
  double factor = 1.0;
  for (int i = 1; i <= k - 1; ++i) {
    f.DisplayText = MetexDisplay(Chars(t, 1, 14));
    // The first line alone decides on overrange. When it is set, the loop writes no value channel
    // at all, and the frame keeps what it held there.
    if (i == 1) f.Set(k, Overload(f.DisplayText) ? 5.0 : 0.0);
    if (f.Get(k) < 2.5) {
      const std::size_t base = static_cast<std::size_t>(i - 1) * 14;
      const std::string line = Chars(t, base + 1, base + 14);
      const std::string unit = TrimBlanks(Chars(line, 10, 13));
      const std::string number = TrimBlanks(Chars(line, 3, 9));
      if (!unit.empty()) factor = PrefixFactor(unit);
      f.Set(i, ReadNumber(number) * factor);
    }
  }
  return true;
}

bool ParseVC6x0Lines(std::string_view t, TMeterFrame& f) {
  const int k = static_cast<int>(f.Values.size());
  // No overrange channel here: every channel has its own line.
  if (k < 1 || t.size() != static_cast<std::size_t>(k) * 14) return false;
  double factor = 1.0;
  for (int i = 1; i <= k; ++i) {
    f.DisplayText = Chars(t, 1, 14);
    const std::size_t base = static_cast<std::size_t>(i - 1) * 14;
    const std::string line = Chars(t, base + 1, base + 14);
    std::string unit = TrimBlanks(Chars(line, 10, 13));
    const std::string number = TrimBlanks(Chars(line, 3, 9));
    const std::string mode = TrimBlanks(Chars(line, 1, 2));
    // Outside mode "FG" a plain "Hz" is taken as kHz, so 12.34 becomes 12340. In the display text
    // the 'k' overwrites the character before "Hz".
    if (unit == "Hz" && mode != "FG") {
      unit = "kHz";
      const auto p = f.DisplayText.find("Hz");
      if (p != std::string::npos && p >= 1) f.DisplayText[p - 1] = 'k';
    }
    if (!unit.empty()) factor = PrefixFactor(unit);
    f.Set(i, ReadNumber(number) * factor);
  }
  return true;
}

bool ParsePR506Line(std::string_view t, TMeterFrame& f) {
  if (t.size() <= 5) return false;
  std::string s(t);
  // The mode word goes.
  if (const auto b = s.find(' '); b != std::string::npos) s.erase(0, b + 1);
  // The number: up to the next blank, at most 8 characters.
  std::string number;
  if (const auto b = s.find(' '); b != std::string::npos) {
    number = s.substr(0, std::min<std::size_t>(b, 8));
    s.erase(0, b + 1);
  } else {
    number = s.substr(0, std::min<std::size_t>(s.size(), 8));
    s.clear();
  }
  // A blank takes the place of a missing minus sign, so positive and negative numbers line up. The
  // test for empty comes first because number[0] is read after it.
  if (number.empty() || number[0] != '-') number = " " + number;
  // The unit: the last word with the blank in front of it and without the line's last
  // character, when a blank stands after the first position; else everything left.
  std::string unit = s;
  std::size_t i = s.size();
  while (i > 0 && s[i - 1] == ' ') --i;
  while (i > 0 && s[i - 1] != ' ') --i;
  // i is the index where the last word starts. For two blanks, "mV" and a CR it is 2, and three
  // characters from index 1 give " mV". With a single blank in front i is 1, and the whole rest
  // stays the unit.
  if (i > 1) unit = s.substr(i - 1, s.size() - i);
  std::string display = number + " " + unit;
  FirstReplace(display, '^', '\xB0');
  if (const auto p = display.find("ohm"); p != std::string::npos) display[p] = 'O';
  f.DisplayText = display;
  // Tested on the joined text, so the mark is found in the number or in the unit. Channel 1 is
  // then left alone, while the display text still shows the overload.
  if (Overload(display)) {
    f.Set(2, 5.0);
  } else {
    f.Set(2, 0.0);
    f.Set(1, ReadNumber(number) * PrefixFactor(unit));
  }
  return true;
}

bool ParseVC350Line(std::string_view t, TMeterFrame& f) {
  // Comes before the length check, so a short overload line counts as well. The display text is
  // not changed here.
  if (Overload(t)) {
    f.Set(2, 5.0);
    return true;
  }
  // Cleared before the format check; as TVC350::Parse publishes in either case, a line that fails
  // the check still takes the overrange flag back.
  f.Set(2, 0.0);
  if (t.size() < 12 || (t[10] != ' ' && t[10] != 'z')) return false;
  std::string display = Chars(t, 1, 11);
  // Replaces the meter's degree byte with the one used for the display. The checks further down
  // read the raw telegram and therefore still accept the meter's own bytes.
  FirstReplace(display, '\xF8', '\xB0');
  OmegaToOhm(display);
  f.DisplayText = display;
  const std::string unit = TrimBlanks(Chars(t, 9, 11));
  const std::string number = TrimBlanks(Chars(t, 1, 8));
  const bool numberOk = std::all_of(number.begin(), number.end(), [](char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); });
  const bool unitOk = std::all_of(unit.begin(), unit.end(), [](char c) {
    return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\xEA' || c == '\xF8';
  });
  // A stray character, a plus sign or a blank inside the number keeps the old value, though the
  // display text has already changed.
  if (numberOk && unitOk) f.Set(1, ReadNumber(number) * (unit.empty() ? 1.0 : PrefixFactor(unit)));
  return true;
}

bool ParseVC6x5Line(std::string_view t, TMeterFrame& f) {
  const auto cr = t.find('\r');
  // The CR must follow 1 to 14 characters; what comes after it is ignored.
  if (cr == std::string_view::npos || cr == 0 || cr > 14) return false;
  const std::string line(t.substr(0, cr));
  std::string display = line;
  OmegaToOhm(display);
  FirstReplace(display, '\xF8', '\xB0');
  f.DisplayText = display;
  // The unit has no fixed column, so the last digit marks the border. In "DC +12.5 mV" it is at
  // position 8: positions 3 to 8 hold the number, the rest is "mV", and the value is 0.0125.
  std::size_t last = line.size();  // 1-based position of the last digit, 0 when none
  while (last > 0 && !(line[last - 1] >= '0' && line[last - 1] <= '9')) --last;
  const std::string unit = TrimBlanks(Chars(line, last + 1, line.size()));
  std::string number = TrimBlanks(Chars(line, 3, last));
  // Closes a gap between sign and digits: "- 12.5" becomes "-12.5". This has to come before the
  // plus sign is turned into a blank.
  number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
  FirstReplace(number, '+', ' ');
  f.Set(1, ReadNumber(number) * PrefixFactor(unit));
  return true;
}

bool ParseGDM70xFrame(std::string_view t, TMeterFrame& f) {
  const std::string unit = TrimBlanks(Chars(t, 9, 12));
  const std::string number = TrimBlanks(Chars(t, 3, 8));
  f.Set(1, ReadNumber(number) * PrefixFactor(unit));
  std::string display = number + " " + unit;
  if (const auto p = display.find("OHM"); p != std::string::npos) display.replace(p, 3, "Ohm");
  f.DisplayText = display;
  // The second display has the layout of the first, 12 positions further on. It gets its own
  // factor but does not appear in the display text.
  const std::string unit2 = TrimBlanks(Chars(t, 21, 24));
  const std::string number2 = TrimBlanks(Chars(t, 15, 20));
  f.Set(2, ReadNumber(number2) * PrefixFactor(unit2));
  return true;
}

bool TStxCollector::Feed(std::string_view bytes, std::string& telegram) {
  Collected.append(bytes);
  // The oldest bytes go first, so a stream without a start byte cannot grow the buffer without
  // limit.
  if (Collected.size() > kMax) Collected.erase(0, Collected.size() - kMax);
  const auto last = Collected.rfind('\x02');
  // A start byte at index 0 has no other before it, and the test also keeps last - 1 from wrapping
  // around.
  if (last == std::string::npos || last == 0) return false;
  const auto before = Collected.rfind('\x02', last - 1);
  if (before == std::string::npos) return false;
  // A telegram is what lies between the last two start bytes; older complete ones are dropped with
  // it. From STX "AB" STX "C" comes "AB", and STX "C" stays as the start of the next telegram.
  telegram = Collected.substr(before + 1, last - before - 1);
  Collected.erase(0, last);
  return true;
}

// ---- decoders ------------------------------------------------------------------------------------

namespace {
void Line(serial::TCate& c, int baud, int data, int parity, int stop) {
  c.SetBaudRate(baud);
  c.SetDatabits(data);
  c.SetParity(parity);
  c.SetStopbits(stop);
}
}  // namespace

TMetex::TMetex(int type) {
  if (type == 0) {
    Line(*SerialPort, serial::br1200, serial::db7, serial::paNone, serial::sb2);
    SetKanalAnz(2);
    NameOverrangeChannel();
  } else if (type == 1) {
    Line(*SerialPort, serial::br9600, serial::db7, serial::paNone, serial::sb2);
    SetKanalAnz(5);
    NameOverrangeChannel();
  }
}

void TMetex::SetPort(int n) {
  TSerialMultimeter::SetPort(n);
  // Request is virtual: for a TME32 this starts its poll timer instead of writing at once.
  Request();
}

void TMetex::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseMetexLines(Telegram, f)) Publish(f);
}

TVC6x0::TVC6x0(int type) : TMetex(type) {
  if (type == 7) {
    Line(*SerialPort, serial::br4800, serial::db7, serial::paNone, serial::sb2);
    SetKanalAnz(1);
  }
}

void TVC6x0::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseVC6x0Lines(Telegram, f)) Publish(f);
}

TME32::TME32(int type) : TMetex(type) {
  if (type == 4 || type == 5 || type == 11) {
    Line(*SerialPort, type == 4 ? serial::br2400 : serial::br600, serial::db7, serial::paNone, serial::sb2);
    SetKanalAnz(2);
    NameOverrangeChannel();
    // At 600 baud a line of 14 bytes with 10 bits each takes about 233 ms, at 2400 baud about 58
    // ms, so the slow types get their own telegram time.
    if (type != 4) TelegramTimer.SetInterval(400);
  }
  PollTimer.SetInterval(400);
  PollTimer.SetResolution(10);
  PollTimer.OnTimer = [this](TMMTimer& t) {
    // One shot per request. The timer is switched off before the write, so a request that arrives
    // during the write can start it again without being cancelled.
    t.SetEnabled(false);
    WriteBytes("D");
  };
}

// Stops the timers while this object is still whole, because the poll callback uses it. The base
// destructor could no longer reach this class's StopTimers.
TME32::~TME32() { StopTimers(); }

void TME32::StopTimers() {
  TSerialMultimeter::StopTimers();
  // After the window's thread: its last request may have started the poll.
  PollTimer.SetEnabled(false);
}

// Does not write itself: the "D" follows 400 ms later from the poll timer.
void TME32::Request() { PollTimer.SetEnabled(true); }

TPR506::TPR506() {
  Line(*SerialPort, serial::br1200, serial::db7, serial::paNone, serial::sb2);
  SetKanalAnz(2);
  NameOverrangeChannel();
  Request();
}

void TPR506::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParsePR506Line(Telegram, f)) Publish(f);
}

TVC350::TVC350(int type) : Model(type) {
  if (type == 6 || type == 8) {
    Line(*SerialPort, serial::br1200, serial::db8, serial::paNone, serial::sb1);
    SetKanalAnz(2);
    NameOverrangeChannel();
  }
}

void TVC350::Parse() {
  TMeterFrame f = TakeFrame();
  // The result is ignored so that a cleared overrange flag is published even for a line that could
  // not be read.
  ParseVC350Line(Telegram, f);
  Publish(f);
}

void TVC350::Request() {
  WatchdogTimer.Interval = 300;
  // The two models differ in the second byte of their request, which is why the type is kept in
  // Model.
  if (Model == 6) WriteBytes(std::string_view("\xE0\xFF", 2));
  if (Model == 8) WriteBytes(std::string_view("\xE0\x0D", 2));
}

TVC6x5::TVC6x5() {
  Line(*SerialPort, serial::br2400, serial::db8, serial::paNone, serial::sb1);
  SetKanalAnz(1);
}

void TVC6x5::RxChar(int) {
  // One zeroed byte more than is read, so the data always ends as a C string for AppendTelegram.
  std::array<char, kReadChunk + 1> buf{};
  ReadBytes(buf.data(), kReadChunk);
  AppendTelegram(buf.data());
  // Pieces gather in Telegram over several events until a line feed arrives. After parsing the
  // whole buffer is cleared, including anything behind the line feed.
  if (Telegram.find('\n') != std::string::npos) {
    SetOnline(true);
    Received.store(true);
    Parse();
    Telegram.clear();
  }
}

void TVC6x5::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseVC6x5Line(Telegram, f)) Publish(f);
}

TGDM70x::TGDM70x(int type) : Model(type) {
  if (type == 3 || type == 19) {
    Line(*SerialPort, serial::br9600, serial::db8, serial::paNone, serial::sb1);
    SerialPort->Multimeter = type == 19;
    SerialPort->BisteGDM = type == 3;
    SetKanalAnz(2);
  }
  WatchdogTimer.Interval = 10;
  // The watchdog is the only reader of the port; with the receive event left on, the two would
  // take bytes from each other.
  SerialPort->OnRxChar = nullptr;
  SerialPort->SetReadBufferSize(2048);
  SerialPort->SetWriteBufferSize(2048);
  IdleTicks = 0;
}

void TGDM70x::Parse() {
  TMeterFrame f = TakeFrame();
  if (ParseGDM70xFrame(Telegram, f)) Publish(f);
}

void TGDM70x::Watchdog() {
  // Bytes of any kind reset the counter. After 100 silent ticks, about a second at an interval of
  // 10 ms, the next silent tick takes the meter off line.
  if (IdleTicks < 100)
    ++IdleTicks;
  else
    SetOnline(false);
  std::array<char, kReadMax + 1> buf{};
  const int got = ReadBytes(buf.data(), kReadMax);
  if (got <= 0) return;
  IdleTicks = 0;
  std::string telegram;
  if (Frames.Feed(buf.data(), telegram)) {
    Telegram = telegram;
    Parse();
    // Only a complete telegram brings the meter on line; loose bytes merely hold off the timeout.
    SetOnline(true);
  }
}

// The numbers listed with each class must be those its constructor handles, since any other type
// leaves line settings and channels unset.
KEL_REGISTER_METER(TMetex, {0, 1}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TMetex>(t); });
KEL_REGISTER_METER(TVC6x0, {7}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TVC6x0>(t); });
KEL_REGISTER_METER(TME32, {4, 5, 11}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TME32>(t); });
KEL_REGISTER_METER(TPR506, {2}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TPR506>(); });
KEL_REGISTER_METER(TVC350, {6, 8}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TVC350>(t); });
KEL_REGISTER_METER(TVC6x5, {13}, [](int) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TVC6x5>(); });
KEL_REGISTER_METER(TGDM70x, {3, 19}, [](int t) -> std::unique_ptr<TSerialMultimeter> { return std::make_unique<TGDM70x>(t); });
