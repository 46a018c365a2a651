/*
 * Keeps the settings of sixteen measuring channels, stores twelve of them as checked records and
 * turns the settings into 21-byte packets for the module. Saving, loading and Assign all go
 * through WriteChannels and ReadChannels, so one record layout serves the three. Upload builds its
 * packets once, then sends them one at a time, each held back until TThermaReplyReader has met the
 * line feed that answers the one before. A time-out or port error sets Failed, which makes
 * SendPacket refuse until an Upload on an open port clears it. Separately, ParseReply splits a
 * reply line into value texts, and ThermaPinValue makes a number of such a text.
 */
#include "hardware/norvex/ThermaConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/RecordError.h"
#include "core/formats.h"
#include "hardware/Io_ports.h"
#include "platform/Clock.h"
#include "platform/Files.h"

// ---- channels -----------------------------------------------------------------------------------

std::string TChannelData::DefaultName() const {
  static const char* const diff[] = {"C0-C1 ", "C0-C2 ", "C0-C3 ", "C4-C5 "};
  // Channels 12 to 15 are named by their pair, whatever their mode. The trailing blank brings
  // these names to the six characters of kNameMax.
  if (ChannelNo >= 12) return diff[std::clamp(ChannelNo - 12, 0, 3)];
  static const char* const suffix[] = {"-DIS", "-TMP", "-INP", "-OUT", "-ALM", "-ADC"};
  // Channel 8 in mode 5 gives "C" and 8 - 6 = 2, so "C2-ADC". A mode above 5 would take the last
  // suffix rather than read past the table.
  const std::string base = ChannelNo < 6 ? "B" + std::to_string(ChannelNo) : "C" + std::to_string(ChannelNo - 6);
  return base + suffix[std::min<int>(Mode, 5)];
}

std::string TChannelData::DefaultUnit() const {
  if (Mode == 1) return "\xB0";
  if (Mode == 5) return "V";
  return "";
}

// Undoes Factor and Offset first, then scales to the module's steps. With factor 1 and offset 0, a
// limit of 22 in mode 1 gives 22 * 16 = 352; in mode 5 at 5000 mV, 4 V gives 4 / 5 * 1023 = 818.4,
// rounded to 818. Modes without a numeric limit give 0.
std::int16_t TChannelData::RawValue(double x) const {
  double raw;
  if (Mode == 1)
    raw = ToNative(x) * 16;
  else if (Mode == 5)
    raw = ToNative(x) / (VRefMV / 1000.0) * 1023;
  else
    return 0;
  // A Factor of 0 with x equal to Offset gives 0/0. Clamping does not remove a NaN, and converting
  // one to an integer is undefined, so it ends here; an infinity is left to the clamp below.
  if (std::isnan(raw)) return 0;
  raw = std::nearbyint(raw);  // halves to even
  return static_cast<std::int16_t>(std::clamp(raw, -32768.0, 32767.0));
}

// Compares just the fields that AssignSensor copies; name, limits and alarm settings take no part.
// A field added to one of the two belongs in the other as well.
bool TChannelData::SameSensor(const TChannelData& o) const {
  return VRefSource == o.VRefSource && VRefMV == o.VRefMV && Mode == o.Mode && Factor == o.Factor &&
         SensUnit == o.SensUnit && Offset == o.Offset;
}

void TChannelData::AssignSensor(const TChannelData& o) {
  VRefSource = o.VRefSource;
  VRefMV = o.VRefMV;
  Mode = o.Mode;
  Factor = o.Factor;
  SensUnit = o.SensUnit;
  Offset = o.Offset;
}

// The order and kind of these calls are the record format. ReadFromStream must take the same
// fields in the same order, and files already saved depend on it.
void TChannelData::WriteToStream(TWriter& w) const {
  w.Integer(ChannelNo);
  w.Integer(Mode);
  w.String(ChannelName);
  w.Float(HighLimit);
  w.Float(LowLimit);
  w.Integer(AlarmCondition);
  w.Integer(AlarmMode);
  w.Float(Factor);
  w.Float(Offset);
  w.String(SensUnit);
  w.Integer(VRefSource);
  w.Integer(VRefMV);
}

// Reads the whole record into locals and sets the members only after the last check, so a refused
// number leaves this channel unchanged.
void TChannelData::ReadFromStream(TReader& r) {
  // Each number chooses something the module knows; anything else is no record of ours.
  TRecordField field("Channel number");
  field.Check(r.Integer() == ChannelNo);
  field.Is("Mode");
  // Mode 5 is accepted from channel 6 upwards only; channels 0 to 5 stop at 4.
  const std::int32_t mode = field.Checked(r.Integer(), 0, ChannelNo >= 6 ? 5 : 4);
  field.Is("Name");
  std::string name = r.String();
  field.Is("High limit");
  const long double high = r.Float();
  field.Is("Low limit");
  const long double low = r.Float();
  field.Is("Alarm condition");
  const std::int32_t cond = field.Checked(r.Integer(), 0, 47);
  field.Is("Alarm mode");
  const std::int32_t amode = field.Checked(r.Integer(), 0, 1);
  field.Is("Factor");
  const long double factor = r.Float();
  field.Is("Offset");
  const long double offset = r.Float();
  field.Is("Unit");
  std::string unit = r.String();
  field.Is("Reference source");
  const std::int32_t src = field.Checked(r.Integer(), 0, 2);
  field.Is("Reference voltage");
  const std::int32_t mv = field.Checked(r.Integer(), 0, 5500);
  Mode = static_cast<std::uint8_t>(mode);
  // Overlong texts are shortened, not refused, unlike the numbers above.
  if (name.size() > kNameMax) name.resize(kNameMax);
  if (unit.size() > kUnitMax) unit.resize(kUnitMax);
  ChannelName = name;
  HighLimit = static_cast<double>(high);
  LowLimit = static_cast<double>(low);
  AlarmCondition = static_cast<std::uint8_t>(cond);
  AlarmMode = static_cast<std::uint8_t>(amode);
  Factor = static_cast<float>(factor);
  Offset = static_cast<float>(offset);
  SensUnit = unit;
  VRefSource = static_cast<std::uint8_t>(src);
  VRefMV = mv;
}

// ---- configuration --------------------------------------------------------------------------------

TThermaConfig::TThermaConfig() {
  // Each channel's index equals its ChannelNo. The packet layouts and the record check both rely
  // on this, so the vector must not be reordered.
  Channels.reserve(16);
  for (int i = 0; i < 16; ++i) Channels.emplace_back(i);
}

void TThermaConfig::WriteChannels(TWriter& w) const {
  // Channels 12 to 15 are not part of the records, so a file or an Assign does not carry their
  // settings.
  for (int i = 0; i < 12; ++i) Channels[static_cast<std::size_t>(i)].WriteToStream(w);
}

void TThermaConfig::ReadChannels(TReader& r) {
  // Into copies first: a damaged record leaves the configuration as it was.
  std::vector<TChannelData> read(Channels.begin(), Channels.begin() + 12);
  // The copies start from the present channels, so ChannelNo is there for the record check, and
  // Value, which no record holds, survives the copy back.
  for (auto& c : read) {
    TRecordField channel("Channel", c.ChannelNo);
    c.ReadFromStream(r);
  }
  std::copy(read.begin(), read.end(), Channels.begin());
}

// Going through a memory buffer applies the same checks and cuts as a file. Value texts, channels
// 12 to 15, Failed and OnReply of this object stay as they are.
void TThermaConfig::Assign(const TThermaConfig& other) {
  ByteBuffer b;
  TWriter w(b);
  other.WriteChannels(w);
  TReader r(b);
  ReadChannels(r);
}

std::string TThermaConfig::EncodeText(const std::string& text) {
  auto replaceAll = [](std::string& s, const std::string& from, char to) {
    std::size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
      s.replace(p, from.size(), 1, to);
      ++p;
    }
  };
  std::string s = text;
  // The two-character units must go before the bare degree sign, which would otherwise take their
  // first byte and leave the letter behind. So degree plus C becomes the single byte 3, while a
  // lone degree sign becomes 2. The literals are split because C and F would be read as further
  // hex digits of the escape.
  replaceAll(s, "\xB0" "C", 3);
  replaceAll(s, "\xB0" "F", 4);
  replaceAll(s, "\xB0" "K", 5);
  replaceAll(s, "\xB0", 2);
  replaceAll(s, "\xB5", 1);
  replaceAll(s, "\x80", 6);
  return s;
}

namespace {
void PutWord(TThermaPacket& p, std::size_t at, std::int32_t v) {
  // Low byte first, with negative values in two's complement: -16 is sent as F0 FF.
  p[at] = static_cast<std::uint8_t>(v);
  p[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutFloat(TThermaPacket& p, std::size_t at, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  // Shifting the copied bits fixes the order as low byte first, whatever the byte order of the
  // machine.
  for (int i = 0; i < 4; ++i) p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}
// A text in a slot of `size` bytes, zero-terminated where it is shorter.
void PutText(TThermaPacket& p, std::size_t at, std::size_t size, const std::string& text) {
  const std::string e = TThermaConfig::EncodeText(text);
  for (std::size_t i = 0; i < size && at + i < p.size(); ++i) p[at + i] = i < e.size() ? static_cast<std::uint8_t>(e[i]) : 0;
}
TThermaPacket Clock6(char letter) {
  TThermaPacket p{};
  p[0] = static_cast<std::uint8_t>(letter);
  const WallTime t = WallNow();
  p[1] = static_cast<std::uint8_t>(t.Hour);
  p[2] = static_cast<std::uint8_t>(t.Minute);
  p[3] = static_cast<std::uint8_t>(t.Second);
  p[4] = static_cast<std::uint8_t>(t.Day);
  p[5] = static_cast<std::uint8_t>(t.Month);
  // The year travels as one byte counted from 2000, so 2024 is sent as 24.
  p[6] = static_cast<std::uint8_t>(t.Year - 2000);
  return p;
}
}  // namespace

std::vector<TThermaPacket> TThermaConfig::UploadPackets(bool eeprom, int language) const {
  std::vector<TThermaPacket> out;
  // The returned reference holds only until the next packet is added, since the vector may then
  // move its elements. Fill one packet completely before asking for another.
  auto packet = [&](char letter) -> TThermaPacket& {
    out.emplace_back();
    out.back().fill(0);
    out.back()[0] = static_cast<std::uint8_t>(letter);
    return out.back();
  };
  auto ch = [&](int i) -> const TChannelData& { return Channels[static_cast<std::size_t>(i)]; };
  out.push_back(Clock6('I'));
  TThermaPacket& a = packet('A');
  for (int i = 0; i < 16; ++i) a[1 + static_cast<std::size_t>(i)] = ch(i).Mode;
  a[17] = static_cast<std::uint8_t>(language);
  // Bytes of this packet are needed again for 'O' and 'P', when the reference a may no longer be
  // valid; hence a copy by value.
  const TThermaPacket aCopy = a;
  TThermaPacket& n = packet('N');
  for (int i = 0; i < 6; ++i) {
    PutWord(n, 1 + 2 * static_cast<std::size_t>(i), ch(6 + i).VRefMV);
    n[13 + static_cast<std::size_t>(i)] = ch(6 + i).VRefSource;
  }
  TThermaPacket& o = packet('O');
  for (int i = 0; i < 12; ++i) o[1 + static_cast<std::size_t>(i)] = ch(i).AlarmCondition;
  // Twelve conditions fill bytes 1 to 12. The rest repeats packet 'A': the modes of channels 12 to
  // 15 in bytes 13 to 16, the language in byte 17, then zeros.
  std::copy(aCopy.begin() + 13, aCopy.end(), o.begin() + 13);
  // The first round sends the high limits as 'C', 'D' and 'E', the second the low limits as 'F',
  // 'G' and 'H'.
  for (int high = 1; high >= 0; --high) {
    auto limit = [&](int i) { return ch(i).RawValue(high ? ch(i).HighLimit : ch(i).LowLimit); };
    TThermaPacket& c = packet(high ? 'C' : 'F');
    for (int i = 0; i < 6; ++i) PutWord(c, 1 + 2 * static_cast<std::size_t>(i), limit(i));
    TThermaPacket& d = packet(high ? 'D' : 'G');
    for (int i = 0; i < 6; ++i) PutWord(d, 1 + 2 * static_cast<std::size_t>(i), limit(6 + i));
    const TThermaPacket dCopy = d;
    TThermaPacket& e = packet(high ? 'E' : 'H');
    for (int i = 0; i < 4; ++i) PutWord(e, 1 + 2 * static_cast<std::size_t>(i), limit(12 + i));
    // Four limits end at byte 8. Bytes 9 to 12 repeat those of the packet before, which are the
    // limits of channels 10 and 11.
    std::copy(dCopy.begin() + 9, dCopy.begin() + 13, e.begin() + 9);
  }
  TThermaPacket& pm = packet('P');
  for (int i = 0; i < 12; ++i) pm[1 + static_cast<std::size_t>(i)] = ch(i).AlarmMode;
  std::copy(aCopy.begin() + 13, aCopy.end(), pm.begin() + 13);
  for (int k = 0; k < 4; ++k) {
    TThermaPacket& f = packet(static_cast<char>('Q' + k));
    for (int i = 0; i < 4; ++i) PutFloat(f, 1 + 4 * static_cast<std::size_t>(i), ch(4 * k + i).Factor);
  }
  for (int k = 0; k < 4; ++k) {
    TThermaPacket& f = packet(static_cast<char>('U' + k));
    for (int i = 0; i < 4; ++i) PutFloat(f, 1 + 4 * static_cast<std::size_t>(i), ch(4 * k + i).Offset);
  }
  for (int k = 0; k < 2; ++k) {
    TThermaPacket& u = packet(static_cast<char>('Y' + k));
    // The text is cut to two characters before encoding, and encoding never lengthens it, so the
    // three-byte slot always ends in a zero.
    for (int i = 0; i < 6; ++i) PutText(u, 1 + 3 * static_cast<std::size_t>(i), 3, ch(6 * k + i).SensUnit.substr(0, 2));
  }
  for (int k = 0; k < 4; ++k) {
    TThermaPacket& nm = packet(static_cast<char>('[' + k));
    // The third name starts at byte 15, and its seven-byte slot would end one byte past the
    // packet. PutText stops at the packet's end, so a six-character name there fills bytes 15 to
    // 20 without a closing zero.
    for (int i = 0; i < 3; ++i) PutText(nm, 1 + 7 * static_cast<std::size_t>(i), 7, ch(3 * k + i).ChannelName.substr(0, 6));
  }
  if (eeprom) out.push_back(Clock6('_'));
  return out;
}

bool TThermaConfig::SendPacket(const TThermaPacket& p, serial::TCustomComm& port) {
  if (!port.Connected() || Failed) return false;
  port.Write(p.data(), static_cast<int>(p.size()));
  return true;
}

bool TThermaConfig::Upload(serial::TCustomComm& port, bool eeprom, int language, const TThermaIdle& idle,
                           const std::function<void(int, int)>& onPacket) {
  if (!port.Connected()) return false;
  Failed = false;
  // The module settles after the port opened; what it said meanwhile is dropped.
  auto pause = [&](std::uint32_t ms) {
    const std::uint32_t start = TickCount();
    while (TicksSince(start) < ms)
      if (!idle()) return false;
    return true;
  };
  bool cancelled = !pause(200);
  // The purge lies between the two waits, so bytes that came in during the first are not taken for
  // the answer to the first packet.
  if (!cancelled) {
    port.PurgeIn();
    port.PurgeOut();
    cancelled = !pause(200);
  }
  // All packets are built before the first is sent, so the times in 'I' and '_' are those of this
  // moment.
  const auto packets = UploadPackets(eeprom, language);
  const int total = static_cast<int>(packets.size());
  TThermaReplyReader reader;
  for (int i = 0; i < total && !cancelled && !Failed; ++i) {
    try {
      if (!SendPacket(packets[static_cast<std::size_t>(i)], port)) break;
      reader.Start();
      for (;;) {
        // Polling comes before the time-out check, so a reply already waiting still counts after a
        // slow idle call. Any complete line acknowledges the packet; its text is not examined.
        if (reader.Poll(port)) {
          if (OnReply) OnReply();
          if (onPacket) onPacket(i + 1, total);
          break;
        }
        if (reader.TimedOut()) {
          Failed = true;
          break;
        }
        if (!idle()) {
          cancelled = true;
          break;
        }
      }
    } catch (const serial::ECommError&) {
      Failed = true;
    }
  }
  return !Failed && !cancelled;
}

// Each channel uses up two semicolons: the text before the first is skipped, the text between them
// is the value. "x;12;y;34;" gives "12" to channel 0 and "34" to channel 1, and the channels left
// over are cleared, so no old value remains.
void TThermaConfig::ParseReply(const std::string& reply) {
  std::string rest = reply;
  auto cut = [&] {
    if (rest.size() > 1000) rest.resize(1000);
  };
  for (auto& c : Channels) {
    std::size_t p = rest.find(';');
    if (p == std::string::npos) {
      c.Value.clear();
      continue;
    }
    rest.erase(0, p + 1);
    cut();
    p = rest.find(';');
    if (p == std::string::npos) {
      c.Value.clear();
      continue;
    }
    c.Value = rest.substr(0, p);
    rest.erase(0, p + 1);
    cut();
  }
}

long double ThermaPinValue(std::string& value) {
  auto replaceAll = [&](const std::string& from, const std::string& to) {
    std::size_t p = 0;
    while ((p = value.find(from, p)) != std::string::npos) {
      value.replace(p, from.size(), to);
      // Continues behind the inserted word, so a replacement is never searched again.
      p += to.size();
    }
  };
  replaceAll("AUS", "false");
  replaceAll("OFF", "false");
  replaceAll("EIN", "true");
  replaceAll("ON", "true");
  // An error mark anywhere replaces the whole text, including what the steps above put in.
  if (value.find("ERR") != std::string::npos) value = "1E12";
  return TextToNumber(value);
}

// ---- reply lines ----------------------------------------------------------------------------------

void TThermaReplyReader::Start() {
  // Poll appends to Line across calls, so Start must come before each new reply; it also restarts
  // the time-out.
  Line.clear();
  StartedAt = TickCount();
}

bool TThermaReplyReader::Poll(serial::TCustomComm& port) {
  // Byte by byte up to the line feed: the rest belongs to the next reply. Bounded per call, so a
  // line that keeps sending cannot hold the step.
  for (int n = 0; n < 4096 && port.InQueCount() > 0; ++n) {
    char b;
    if (port.Read(&b, 1) != 1) break;
    if (b == '\n') return true;
    // Bytes beyond kReplyMax are taken from the queue but not kept, so an overlong line still ends
    // at its own line feed.
    if (Line.size() < TThermaConfig::kReplyMax) Line += b;
  }
  return false;
}

bool TThermaReplyReader::TimedOut() const { return TicksSince(StartedAt) > static_cast<std::uint32_t>(TThermaConfig::kReplyTimeoutMs); }

// ---- file -----------------------------------------------------------------------------------------

bool SaveThermaFile(const std::string& path, const TThermaConfig& cfg, const TThermaFileExtras& extras) {
  ByteBuffer b;
  TWriter w(b);
  cfg.WriteChannels(w);
  w.Integer(extras.Com);
  w.Integer(extras.Language);
  w.Integer(extras.Target);
  return files::WriteAllAtomic(path, b);
}

bool LoadThermaFile(const std::string& path, TThermaConfig& cfg, TThermaFileExtras& extras) {
  const auto data = files::ReadAll(path);
  if (!data) return false;
  TReader r(*data);
  // Stands outside the try block, so a damaged channel record reaches the caller as an exception
  // before extras is touched.
  cfg.ReadChannels(r);
  TThermaFileExtras e;
  try {
    const std::int32_t com = r.Integer(), lang = r.Integer(), target = r.Integer();
    // The three numbers are accepted together or not at all: one out of range, or a file that ends
    // early, leaves all the defaults.
    if (com >= 0 && com <= 99 && lang >= 0 && lang <= 1 && target >= 0 && target <= 1) e = {com, lang, target};
  } catch (const StreamError&) {
  }
  extras = e;
  return true;
}

std::string RecentThermaConfigPath() { return files::SettingsDir() + "Recent_Config.Therma"; }
