#pragma once
// Telegram layouts of the meters that send their display as digit codes, segment bits or packed
// decimal digits. Each layout is a plain function of the received bytes (and, where a model
// remembers something between telegrams, a small state the caller owns), so a serial decoder and
// a USB decoder of one model share the code but never a telegram copy: two meters of one model
// can run side by side. A layout reads no position beyond the bytes it was given; a telegram too
// short for its layout gives no reading.
//
// Texts are ANSI like every text of ours ("\xB5" is the micro sign, "\xB0" the degree sign).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meter {

// What one telegram says. A channel left empty keeps its value; an empty DisplayText keeps the
// text shown.
struct TReading {
  std::array<std::optional<double>, 3> Values;
  std::optional<std::string> DisplayText;
  bool ClearOnline = false;  // the telegram shows the meter is out of step
  bool PurgeInput = false;   // the bytes waiting at the port belong to a broken block
};

// The factor of a unit's prefix: "psi" 1, otherwise by the first character "p" 1e-12, "n" 1e-9,
// "u" or micro 1e-6, "m" 1e-3, "k"/"K" 1e3, "M" 1e6, "G" 1e9, anything else 1.
double UnitPrefixFactor(std::string_view unit);
// A display's number text read as a decimal number: leading blanks skipped, sign honoured, the
// first character that is neither digit nor point ends it; no digits read 0.
double DisplayNumber(std::string_view text);
// A number with thousands separators and `decimals` decimals in the user's locale, rounded to
// 12 significant digits; a number of more than 12 integer digits is written in E notation.
std::string GroupedNumber(double v, int decimals);

// ---- digit-code meters ------------------------------------------------------------------------

// VC 850 / VC 830: 14 bytes, read when longer than 11. Channels: value, overrange.
std::optional<TReading> DecodeVC850(std::string_view t);

// VC 870: 23 bytes or more. A reading is taken only when two telegrams in a row agree on the
// function, the range and the secondary display; the state remembers the last one.
struct TVC870State {
  std::uint8_t LastFunction = 0, LastRange = 0, LastDual = 0;
};
std::optional<TReading> DecodeVC870(std::string_view t, TVC870State& state);

// UT70B: read when longer than 11. Channels: value, overrange.
std::optional<TReading> DecodeUT70B(std::string_view t);
// UT803 and UT803-V2: read when longer than 8. Channels: value, overrange.
std::optional<TReading> DecodeUT803(std::string_view t);
// UT70D: read when longer than 11. Channels: value, overrange. The meter is asked with 0x89.
inline constexpr char kUT70DRequest = '\x89';
std::optional<TReading> DecodeUT70D(std::string_view t);
// VC 920 / 940 / 960: read when longer than 8. One channel.
std::optional<TReading> DecodeVC9x0(std::string_view t);

// Benning MM10: blocks of 11 characters (bit 7 of every byte is ignored). One channel; a block
// whose four digits are not a whole number gives no reading.
inline constexpr std::size_t kBlock11 = 11;
std::optional<TReading> DecodeBenningMM10(std::string_view t);
// DPM821 / DPM822 panel meters: blocks of 11 bytes ending CR LF. A block without CR LF gives a
// reading that only asks for the input to be purged.
std::optional<TReading> DecodeDPM8xx(std::string_view t);

// ---- segment and packed-decimal meters --------------------------------------------------------

// VC 820 / VC 840 / UT60E: 14 segment bytes, the last one 0xE8 or 0xE1. One channel.
inline constexpr std::size_t kSegmentBlock = 14;
std::optional<TReading> DecodeVC8x0(std::string_view t);

// VA18B and DT 4000 ZC: the 14-byte segment telegram read by byte pairs. One channel.
enum class TPairModel : std::uint8_t { VA18B, DT4000ZC };
std::optional<TReading> DecodeSegmentPairs(std::string_view t, TPairModel model);
// Drops the bytes that precede a block start (high four bits 1), keeping at least one byte.
void SyncSegmentBlocks(std::string& buffer);
// The VA18B's reader: after the block start is found, every whole block waiting is decoded and
// removed; a part of a block waits for more bytes.
std::vector<TReading> TakeVA18BBlocks(std::string& buffer);
// The DT 4000 ZC's reader: once a whole block is there, it is decoded and the buffer emptied.
std::optional<TReading> TakeDT4000Block(std::string& buffer);
// The reader of the meters that stream 11-byte blocks (Benning MM10, DPM8xx): every whole block
// waiting is decoded and removed, cut by count only; a DPM block without CR LF drops everything
// collected and asks for the input to be purged. Every block counts as delivered, read or not.
struct TBlocks {
  std::vector<TReading> Readings;
  std::size_t Blocks = 0;
  bool Purge = false;
};
TBlocks TakeBlocks11(std::string& buffer, bool dpm);

// VC 608: segment bits sent as character pairs and framed by "]". The collector owns the bytes
// received but not yet framed (at most kMaxCollected, the oldest dropped) and the decimal-point
// position of the last telegram: after a change of the point a value shows from the second
// telegram on.
struct THC608State {
  static constexpr std::size_t kMaxCollected = 4096;
  std::string Collected;
  std::uint8_t LastPoint = 0;
};
// Appends received bytes and decodes the frame they complete, if any.
std::optional<TReading> CollectHC608(std::string_view received, THC608State& state);
// The decoding of one unpacked telegram (15 bytes or more).
std::optional<TReading> DecodeHC608(std::string_view unpacked, std::uint8_t& lastPoint);

// MS-1280: 9 bytes, two displays. Channels: main, secondary, overrange. A longer telegram says
// the meter and the program are out of step: "----", not online, input purged.
inline constexpr std::size_t kMS1280Telegram = 9;
std::optional<TReading> DecodeMS1280(std::string_view t);

}  // namespace meter
