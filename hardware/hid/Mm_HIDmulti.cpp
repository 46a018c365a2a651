#include "hardware/hid/Mm_HIDmulti.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/hid/IO_HID.h"
#include "platform/Clock.h"

using namespace meter;

namespace {

void Apply(THIDMultimeter& m, const TReading& r) {
  TMeterFrame f = m.TakeFrame();
  for (std::size_t k = 0; k < r.Values.size(); ++k)
    if (r.Values[k]) f.Set(static_cast<int>(k + 1), *r.Values[k]);
  if (r.DisplayText) f.DisplayText = *r.DisplayText;
  m.Publish(f);
  if (r.ClearOnline) m.SetOnline(false);
}

// The cable's serial line: the baud rate in bytes 1..4, the line code in byte 5.
void SetLine(hid::THidDevice* dev, std::size_t length, std::uint32_t baud, std::uint8_t byte5) {
  if (!dev) return;
  std::vector<std::uint8_t> r(length, 0);
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(1 + i)] = static_cast<std::uint8_t>(baud >> (8 * i));
  r[5] = byte5;
  SendHidFeature(dev, r);
}

void CountDown(THIDMultimeter& m) {
  m.SetOnline(m.Countdown > 0);
  if (m.Countdown > 0)
    --m.Countdown;
  else
    m.ZeroValues();
}

}  // namespace

// ---- base ------------------------------------------------------------------------------------

THIDMultimeter::THIDMultimeter() {
  SetKanalAnz(1);
  SetOnline(false);
}

void THIDMultimeter::SetKanalAnz(int n) {
  TMultimeter::SetKanalAnz(n);
  for (int k = 1; k <= KanalAnz(); ++k) NameChannel(k, "Kanal " + std::to_string(k), "K" + std::to_string(k));
}

void THIDMultimeter::Decode() { SetValue(1, 0); }

void THIDMultimeter::Tick() {
  Poll();
  ReadReports();
}

void THIDMultimeter::StartRun() {
  ZeroValues();
  SetupCable();
  SetOnline(false);
  Poll();
  // The settling pause is a state of the tick, never a wait: its end flushes the reports that
  // came before the cable was set up.
  Running = true;
  Settling = true;
  LastPoll = TickCount();
}

void THIDMultimeter::Service() {
  if (!Running || TicksSince(LastPoll) < kPollMs) return;
  LastPoll = TickCount();
  if (Settling) {
    Settling = false;
    if (DeviceHandle) DeviceHandle->Flush();
    return;
  }
  Tick();
}

std::string THIDMultimeter::ReadWaiting(std::size_t limit) {
  std::string bytes;
  if (!DeviceHandle) return bytes;
  std::array<std::uint8_t, 65> buf{};
  // Only the first read may wait (a few milliseconds); the rest take what is queued.
  int wait = hid::kReadWaitMs;
  while (bytes.size() + 9 <= limit) {
    const int got = ReadHidReport(DeviceHandle, buf.data(), std::min<std::size_t>(buf.size(), limit - bytes.size()), wait);
    if (got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(got));
    wait = 0;
  }
  return bytes;
}

std::unique_ptr<THIDMultimeter> CreateHIDMultimeter(int type) {
  switch (type) {
    case 1: return std::make_unique<TVC9x0USB>();
    case 2: return std::make_unique<TVC8x0USB>();
    case 3: return std::make_unique<TVC1008>();
    case 4: return std::make_unique<TUT803USB>();
    case 5:
    case 6: return std::make_unique<TVC850USB>(type);
    case 7: return std::make_unique<TVC870USB>(type);
    case 8: return std::make_unique<TUT803USBII>();
    default: return std::make_unique<TMetexHID>(type);
  }
}

// ---- line cables -----------------------------------------------------------------------------

void THIDLineMeter::Poll() { CountDown(*this); }

void THIDLineMeter::ReadReports() {
  if (!DeviceHandle) return;
  Take(ReadWaiting());
}

void THIDLineMeter::Take(std::string_view in) {
  std::string bytes(in);
  if (SixBit)
    for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) & 0x3F);
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[i++]);
    if (b == 0) continue;
    const std::size_t n = std::min<std::size_t>(b & 0x0F, bytes.size() - i);
    ReportText.append(bytes, i, n);
    i += n;
  }
  // A meter that sends faster than we poll must not leave us ever further behind: of the
  // complete lines waiting only the newest few stay, and a text without line ends is capped.
  int lines = 0;
  for (std::size_t p = ReportText.find("\r\n"); p != std::string::npos; p = ReportText.find("\r\n", p + 2)) ++lines;
  while (lines-- > kLinesKept) ReportText.erase(0, ReportText.find("\r\n") + 2);
  if (ReportText.size() > kReportTextMax) ReportText.erase(0, ReportText.size() - kReportTextMax);
  const std::size_t end = ReportText.find("\r\n");
  if (end == std::string::npos) return;
  Telegram = ReportText.substr(0, end);
  ReportText.erase(0, end + 2);
  if (LineFits(Telegram.size())) {
    Decode();
    Countdown = Reload;
  }
}

TVC870USB::TVC870USB(int type) {
  if (type == 7) {
    SetKanalAnz(3);
    NameOverrangeChannel();
  }
}

void TVC870USB::Decode() {
  if (Telegram.size() <= 19) return;
  // The serial layout reads the telegram with its line end, which the cable's scan cut off.
  if (auto r = DecodeVC870(Telegram + "\r\n", Last)) Apply(*this, *r);
}

void TVC870USB::SetupCable() { SetLine(DeviceHandle, 9, 9600, 8); }

TVC850USB::TVC850USB(int type) {
  if (type == 5 || type == 6) {
    SetKanalAnz(2);
    NameOverrangeChannel();
  }
}

void TVC850USB::Decode() {
  if (Telegram.size() <= 11) return;
  if (auto r = DecodeVC850(Telegram)) Apply(*this, *r);
}

void TVC850USB::SetupCable() { SetLine(DeviceHandle, 9, 2400, 5); }

TUT803USB::TUT803USB() {
  SixBit = true;
  SetKanalAnz(2);
  NameOverrangeChannel();
}

void TUT803USB::Decode() {
  if (Telegram.size() <= 8) return;
  if (auto r = DecodeUT803(Telegram)) Apply(*this, *r);
}

void TUT803USB::SetupCable() { SetLine(DeviceHandle, 6, 19200, LineByte5); }

// ---- block cables ----------------------------------------------------------------------------

void THIDBlockMeter::Poll() { CountDown(*this); }

void THIDBlockMeter::ReadReports() {
  if (!DeviceHandle) return;
  Take(ReadWaiting());
}

void THIDBlockMeter::SetupCable() { SetLine(DeviceHandle, 9, 2328, 3); }

void THIDBlockMeter::Take(std::string_view bytes) {
  ReportText.append(bytes);
  std::size_t pos = 0;
  while (ReportText.size() - pos > 9) {
    const std::string_view report(ReportText.data() + pos, 9);
    pos += 9;
    const auto count = static_cast<std::uint8_t>(report[1]);
    if (count == 0xF0) continue;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count & 0x0F) && 2 + i < report.size(); ++i) {
      Telegram += report[2 + i];
      if (Telegram.size() > kTelegramMax) Telegram.erase(0, Telegram.size() - kTelegramMax);
      DataByte(static_cast<std::uint8_t>(report[2 + i]));
    }
  }
  ReportText.erase(0, pos);
}

void TVC1008::SetupCable() { SetLine(DeviceHandle, 9, 9600, 3); }

void TVC1008::Poll() {
  WriteHidReport(DeviceHandle, {0x00, 0x02, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  THIDBlockMeter::Poll();
}

void TVC1008::DataByte(std::uint8_t b) {
  if (b != 0x5A) return;
  Decoded();
  Telegram.clear();
}

void TVC1008::Decode() {
  std::string value = Chars(Telegram, 21, 26);
  // The point is looked for in the value as the meter sent it: an overload has none, so its
  // first " O.L" counts as a move of the point and waits out the settling like any range change.
  const std::size_t dot = value.find('.');
  if (value.find('L') != std::string::npos) {
    if (OverloadCount < 3) {
      ++OverloadCount;
      return;
    }
    value = " O.L";
  }
  OverloadCount = 0;
  const std::int32_t p = dot == std::string::npos ? 0 : static_cast<std::int32_t>(dot + 1);
  if (p != LastPointPos) {
    LastPointPos = p;
    SettleCount = 5;
    return;
  }
  if (SettleCount > 0) {
    --SettleCount;
    return;
  }
  std::string unit;
  for (char c : Chars(Telegram, 27, 29)) {
    if (c == '?')
      unit += "Ohm";
    else if (c == 'u')
      unit += '\xB5';
    else
      unit += c;
  }
  SetValue(1, ReadNumber(value) * PrefixFactor(unit));
  SetDisplayText(value + " " + unit);
}

void TVC8x0USB::DataByte(std::uint8_t b) {
  if ((b != 0xE1 && b != 0xE8) || Telegram.size() < kSegmentBlock) return;
  Decoded();
  Telegram.clear();
}

void TVC8x0USB::Decode() {
  if (Telegram.size() < kSegmentBlock) return;
  if (auto r = DecodeVC8x0(Telegram)) Apply(*this, *r);
}

void TVC9x0USB::DataByte(std::uint8_t b) {
  if (b != 0x0D) return;
  if (Telegram.size() >= 11 && static_cast<std::uint8_t>(Telegram[0]) == 0x8A) {
    Telegram.erase(0, 1);
    Decoded();
  }
  Telegram.clear();
}

void TVC9x0USB::Decode() {
  if (auto r = DecodeVC9x0(Telegram)) Apply(*this, *r);
}

// ---- M-3890D USB ------------------------------------------------------------------------------

namespace {

const char* MetexUnit(std::uint8_t mode, int display) {
  struct Row {
    std::uint8_t Mode;
    const char* Unit[3];
  };
  static const Row rows[] = {
      {0x00, {"mV", " ", "mV"}},    {0x01, {"V", " ", "V"}},         {0x20, {"Ohm", " ", "Ohm"}},
      {0x21, {"kOhm", " ", "kOhm"}}, {0x22, {"MOhm", " ", "MOhm"}},  {0x30, {"uA", " ", "uA"}},
      {0x31, {"mA", " ", "mA"}},    {0x40, {"mA", " ", "mA"}},       {0x50, {"A", " ", "A"}},
      {0x60, {"uA", "uA", "kHz"}},  {0x61, {"mA", "mA", "kHz"}},     {0x70, {"mA", "mA", "kHz"}},
      {0x80, {"A", "A", "kHz"}},    {0x90, {"kHz", "kHz", "V"}},     {0x91, {"MHz", "MHz", "V"}},
      {0xA0, {"nF", " ", "nF"}},    {0xA1, {"uF", " ", "uF"}},       {0xB0, {"Hz", " ", "V"}},
      {0xE1, {"mV", "mV", " "}},    {0xE2, {"hFE", " ", "hFE"}},     {0xE3, {"\xB0" "C", "\xB0" "C", "\xB0" "F"}},
      {0xE4, {" ", " ", "V"}},      {0xF6, {"V", "db", "kHz"}},
  };
  for (const Row& r : rows)
    if (r.Mode == mode) return r.Unit[display];
  return "";
}

}  // namespace

TMetexHID::TMetexHID(int type) {
  if (type == 0) {
    SetKanalAnz(4);
    NameOverrangeChannel();
  }
}

void TMetexHID::Poll() {
  if (!WriteHidReport(DeviceHandle, {0x00, 0x41, 0x41})) {
    SetOnline(false);
    ZeroValues();
  }
}

void TMetexHID::ReadReports() {
  if (!DeviceHandle) return;
  std::array<std::uint8_t, 9> buf{};
  const int got = ReadHidReport(DeviceHandle, buf.data(), buf.size());
  if (got <= 0) return;
  Take(std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size()));
}

void TMetexHID::Take(std::string_view report) {
  Telegram.append(report.substr(0, 9));
  if (Telegram.size() > 20) Telegram.clear();
  if (report.size() >= 9 && static_cast<std::uint8_t>(report[8]) == 0xFA) {
    Decode();
    Telegram.clear();
  }
}

void TMetexHID::Decode() {
  if (Telegram.size() < 18) return;
  const auto at = [&](int pos) { return static_cast<std::uint8_t>(Telegram[static_cast<std::size_t>(pos - 1)]); };
  const auto bit = [&](int n) { return ((at((n - 1) / 8 + 1) >> (7 - (n - 1) % 8)) & 1) != 0; };
  struct Display {
    int A, B, S, X, Y;
  };
  static const Display displays[3] = {{4, 5, 16, 14, 15}, {8, 9, 48, 46, 47}, {13, 14, 88, 86, 87}};
  for (int d = 0; d < 3; ++d) {
    const Display& D = displays[d];
    std::string num = bit(D.S) ? "-" : "";
    const std::uint8_t digits[4] = {static_cast<std::uint8_t>(at(D.A) >> 4), static_cast<std::uint8_t>(at(D.A) & 15),
                                    static_cast<std::uint8_t>(at(D.B) >> 4), static_cast<std::uint8_t>(at(D.B) & 15)};
    const bool x = bit(D.X), y = bit(D.Y);
    const int point = x && y ? 1 : x ? 2 : y ? 3 : 0;
    for (int i = 0; i < 4; ++i) {
      num += static_cast<char>('0' + digits[i]);
      if (point == i + 1) num += '.';
    }
    const std::string unit = std::string(MetexUnit(at(7), d)).substr(0, 5);
    SetValue(d + 1, ReadNumber(num) * PrefixFactor(unit));
    if (d == 0) {
      SetDisplayText(num + " " + unit);
      SetValue(4, num.find('?') != std::string::npos ? 5.0 : 0.0);
    }
  }
  SetOnline(true);
}
