// The meter telegram layouts as plain functions of their bytes, the helpers they share and the
// channel model: one table of cases, each a telegram, the frame before and the frame after.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Translator.h"
#include "hardware/dmm/Mm_instr.h"
#include "hardware/dmm/Mm_text.h"
#include "hardware/dmm/Multimeter.h"

namespace {

using Layout = std::function<bool(std::string_view, TMeterFrame&)>;

// A 14-character meter line: mode in 1-2, number right-aligned in 3-9, unit in 10-13, CR.
std::string L14(const std::string& mode, const std::string& number, const std::string& unit) {
  // The mode is cut or padded to two characters, but number may have at most 7 and unit at most 4:
  // the differences below are unsigned and would wrap to a huge length. L14("DC", "1.500", "V")
  // gives 2 + 7 + 4 characters and the CR, 14 in all.
  std::string s = mode;
  s.resize(2, ' ');
  s += std::string(7 - number.size(), ' ') + number;
  s += unit + std::string(4 - unit.size(), ' ');
  return s + "\r";
}

// One call of a layout. A case for a rejected telegram repeats before in after and leaves display
// at nullopt, which proves that the layout did not touch the frame.
struct Case {
  const char* what;
  Layout layout;
  std::string telegram;
  std::vector<double> before;  // channel values before (their count is the channel count)
  std::vector<double> after;
  std::optional<std::string> display;  // expected display text; nullopt: unchanged ("old")
};

// Literals such as "\xB0" "C" are split on purpose: a hex escape takes in all hex digits that
// follow, so an unsplit C would become part of the number.
TEST(DmmLayouts, TelegramCases) {
  // This has to be a std::string, as + cannot join two plain literals.
  const std::string cr = "\r";
  // Two Metex cases worth tracing: four joined lines fill channels 1 to 4, so 0.500 mA gives
  // 0.0005 and 0.220 k gives 220, while the fifth channel stays 0 and the display shows the first
  // line only. With an empty unit the factor of the line before goes on: 1.500 mV gives 0.0015,
  // the bare 02.000 after it 0.002, then V sets the factor back to 1 and the bare 04.000 gives 4.
  const std::vector<Case> cases = {
      // 14-character line meters
      {"Metex mV line", ParseMetexLines, "DC -123.4  mV" + cr, {7, 0}, {-0.1234, 0}, "DC -123.4  mV" + cr},
      {"Metex 13 characters ignored", ParseMetexLines, "DC -123.4  mV", {7, 0}, {7, 0}, std::nullopt},
      {"Metex O.L keeps channel 1", ParseMetexLines, "OH    O.L MOhm" , {7, 0}, {7, 5}, "OH    O.L MOhm"},
      {"Metex type 1 four lines", ParseMetexLines,
       L14("DC", "01.234", "V") + L14("AC", "0.500", "mA") + L14("OH", "0.220", "k") + L14("TE", "0023", "C"),
       {1, 1, 1, 1, 1}, {1.234, 0.0005, 220, 23, 0}, L14("DC", "01.234", "V")},
      {"Metex temperature gets the degree sign", ParseMetexLines, "TE  0023  C" "   ", {0, 0}, {23, 0}, "TE  0023 \xB0" "C   "},
      {"Metex Fahrenheit line writes nothing outside", ParseMetexLines, "TE  0073     F", {0, 0}, {73, 0}, "TE  0073     F"},
      {"Metex C at position 1 writes nothing outside", ParseMetexLines, "CTE 0012      ", {0, 0}, {0, 0}, "CTE 0012      "},
      {"Metex DB becomes dB", ParseMetexLines, "DB  -12.0  DB" + cr, {0, 0}, {-12, 0}, "dB  -12.0  dB" + cr},
      {"Metex empty unit keeps the factor before", ParseMetexLines,
       L14("DC", "01.500", "mV") + L14("DC", "02.000", "") + L14("DC", "03.000", "V") + L14("DC", "04.000", ""),
       {0, 0, 0, 0, 0}, {0.0015, 0.002, 3, 4, 0}, L14("DC", "01.500", "mV")},
      {"VC6x0 Hz is kHz outside FG", ParseVC6x0Lines, L14("FR", "1.234", " Hz"), {0}, {1234}, "FR  1.234kHz " + cr},
      {"VC6x0 Hz in FG", ParseVC6x0Lines, L14("FG", "50.00", "Hz"), {0}, {50}, L14("FG", "50.00", "Hz")},
      {"VC6x0 wrong length", ParseVC6x0Lines, L14("FG", "50.00", "Hz") + cr, {3}, {3}, std::nullopt},
      // word-separated line
      {"PR506 one unit word", ParsePR506Line, "DC -1.234 mV" + cr, {0, 0}, {-0.001234, 0}, "-1.234 mV" + cr},
      {"PR506 two words", ParsePR506Line, "DC -1.234 mV AC" + cr, {0, 0}, {-1.234, 0}, "-1.234  AC"},
      {"PR506 degrees and ohm", ParsePR506Line, "TEMP 21.5 ^C" + cr, {0, 0}, {21.5, 0}, " 21.5 \xB0" "C" + cr},
      {"PR506 ohm word", ParsePR506Line, "RES 1.5 kohm" + cr, {0, 0}, {1500, 0}, " 1.5 kOhm" + cr},
      {"PR506 overload", ParsePR506Line, "RES O.L kohm" + cr, {9, 0}, {9, 5}, " O.L kOhm" + cr},
      {"PR506 short", ParsePR506Line, "DC 1", {9, 0}, {9, 0}, std::nullopt},
      // VC 350
      {"VC350 volts", ParseVC350Line, "  -1.234 V " + cr, {0, 5}, {-1.234, 0}, "  -1.234 V "},
      {"VC350 Ohm", ParseVC350Line, "   1.500k\xEA " + cr, {0, 0}, {1500, 0}, "   1.500kOhm"},
      {"VC350 degrees", ParseVC350Line, "   23.5 \xF8" "C " + cr, {0, 0}, {23.5, 0}, "   23.5 \xB0" "C "},
      {"VC350 11th character other than blank or z", ParseVC350Line, "   1.500 kHx" + cr, {4, 5}, {4, 0}, std::nullopt},
      {"VC350 MHz", ParseVC350Line, "   1.500MHz" + cr, {0, 0}, {1.5e6, 0}, "   1.500MHz"},
      {"VC350 overload", ParseVC350Line, "    O.L   V " + cr, {4, 0}, {4, 5}, std::nullopt},
      // VC 6x5
      {"VC6x5 blanks in the number", ParseVC6x5Line, "DC  1 .234 V" + cr + "\n", {0}, {1.234}, "DC  1 .234 V"},
      {"VC6x5 plus sign and Ohm", ParseVC6x5Line, "OH +12.5 k\xEA" + cr + "\n", {0}, {12500}, "OH +12.5 kOhm"},
      {"VC6x5 15 characters", ParseVC6x5Line, "DC  1.23456789 V" + cr + "\n", {8}, {8}, std::nullopt},
      {"VC6x5 no CR", ParseVC6x5Line, "DC  1.2 V\n", {8}, {8}, std::nullopt},
      // GDM 70x frame (between two STX)
      {"GDM70x two displays", ParseGDM70xFrame, "DC-1.234 mV    50.00 Hz ", {0, 0}, {-0.001234, 50}, "-1.234 mV"},
      {"GDM70x OHM", ParseGDM70xFrame, "OH 1.500kOHM", {0, 7}, {1500, 0}, "1.500 kOhm"},
      // instruments
      {"LX1108 12.34 Lux", ParseLX1108, "AB C5D2EFGH1234\r", {0, 0, 0, 0}, {12.34, 0, 0, 5}, "12.34 Lux"},
      {"LX1108 foot-candles x100", ParseLX1108, "AB C0D8EFGH0012\r", {0, 0, 0, 0}, {1200, 0, 0, 0}, "001200 Fc"},
      {"LX1108 overrange", ParseLX1108, "AB C5D0EFGH\x18\x18\x18\x18\r", {3, 0, 0, 0}, {0, 5, 0, 5}, "0000 Lux"},
      {"LX1108 underrange", ParseLX1108, "AB C5D0EFGH\x19\x19\x19\x19\r", {3, 0, 0, 0}, {0, 0, 5, 5}, "0000 Lux"},
      {"LX1108 not a whole number", ParseLX1108, "AB C5D0EFGH12.4\r", {3, 1, 1, 1}, {3, 1, 1, 1}, std::nullopt},
      {"LX1108 15 bytes", ParseLX1108, "AB C5D0EFGH1234", {3, 1, 1, 1}, {3, 1, 1, 1}, std::nullopt},
      {"Sartorius negative stable", ParseSartorius, "-   123.45 g \r\n", {0, 0}, {-123.45, 5}, std::nullopt},
      {"Sartorius unstable", ParseSartorius, "+   123.45    \r\n", {0, 5}, {123.45, 0}, std::nullopt},
      {"H8711 both", ParseHygrometer8711, " 21.5 C  45.2 %\r", {0, 0}, {45.2, 21.5}, std::nullopt},
      {"H8711 Fahrenheit", ParseHygrometer8711, " 70.1 F  45.2 %\r", {0, 0}, {45.2, 70.1}, std::nullopt},
      {"H8711 without % changes nothing", ParseHygrometer8711, " 21.5 C  45.2  \r", {1, 2}, {1, 2}, std::nullopt},
      {"H8711 without C keeps channel 2", ParseHygrometer8711, " 21.5    45.2 %\r", {1, 2}, {45.2, 2}, std::nullopt},
      {"H8903 speed and flow", ParseAnemometer8903, "  1.25k   3.40  \r", {0, 0}, {3.4, 1250}, std::nullopt},
      {"H8851 two channels", ParseThermometer8851, "T1:-12.5CT2: 23.0 C        \r", {0, 0}, {-12.5, 23}, std::nullopt},
      {"H8851 no unit stops", ParseThermometer8851, "T1:-12.5 T2: 23.0 C", {4, 4}, {4, 4}, std::nullopt},
      {"H82xxx first number", ParseManometer82xxx, "P1: 1013.2 hPa\r", {0}, {1013.2}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh frame, so nothing one layout stores there can reach the next case.
    TMeterFrame f;
    f.Values = c.before;
    f.DisplayText = "old";
    // The returned bool is not looked at. The frame afterwards is what decides.
    c.layout(c.telegram, f);
    // The count must match before the loop indexes Values by the size of after.
    ASSERT_EQ(f.Values.size(), c.after.size());
    // The bound is absolute. The smallest expected value other than 0 is 0.0005, far above 1e-9,
    // but a case in nano or pico units would need a tighter bound, or a reading of 0 would pass.
    for (std::size_t k = 0; k < c.after.size(); ++k) EXPECT_NEAR(f.Values[k], c.after[k], 1e-9) << "channel " << k + 1;
    // With nullopt the text must still be the "old" set above.
    EXPECT_EQ(f.DisplayText, c.display.value_or("old"));
  }
}

TEST(DmmLayouts, GdmCollectorDecodesOnlyBetweenTheLastTwoStx) {
  TStxCollector c;
  std::string t;
  // A single STX opens a frame but does not end it, so nothing is delivered yet. The literal is
  // split because the f of first is a hex digit and would join the escape.
  EXPECT_FALSE(c.Feed("\x02" "first", t));
  // The bytes now hold four STX. The last two enclose "third", so "first" and "second" are dropped
  // even though they are complete.
  EXPECT_TRUE(c.Feed("\x02" "second\x02" "third\x02" "fo", t));
  EXPECT_EQ(t, "third");
  // The STX that ended "third" also opens the next frame and must stay in front of "fo".
  EXPECT_EQ(c.Collected, "\x02" "fo");
  // A line that never sends STX keeps only the newest bytes.
  EXPECT_FALSE(c.Feed(std::string(10000, 'x'), t));
  // Simply appended, the 3 bytes left over and the 10000 new ones would make 10003, and the store
  // would go on growing for as long as such a line sends.
  EXPECT_LE(c.Collected.size(), TStxCollector::kMax);
}

TEST(DmmHelpers, PrefixFactorExtractNumberAndReadNumber) {
  struct F {
    const char* unit;
    double factor;
  };
  // Case matters for m and M (1e-3 against 1e6) but not for k and K. Micro is accepted as u or as
  // the byte B5. The first character is not enough by itself, since psi has factor 1 and pF 1e-12,
  // and a leading blank hides the prefix, so " mV" gives 1.
  for (const F& f : {F{"psi", 1}, F{"pF", 1e-12}, F{"nF", 1e-9}, F{"\xB5" "A", 1e-6}, F{"uA", 1e-6}, F{"mV", 1e-3},
                     F{"KOhm", 1e3}, F{"kHz", 1e3}, F{"MHz", 1e6}, F{"GOhm", 1e9}, F{"", 1}, F{" mV", 1}, F{"Ohm", 1},
                     F{"\xB0" "C", 1}, F{"%", 1}})
    EXPECT_EQ(PrefixFactor(f.unit), f.factor) << f.unit;
  struct N {
    const char* text;
    const char* number;
  };
  // The result is text and need not be a valid number: "--" comes back as it is, and ReadNumber
  // then makes 0 of it. The digit in the label T1 is passed over, and an E counts only as an
  // exponent within a number, not in "TE 25".
  for (const N& n : {N{"", ""}, N{"abc", ""}, N{"1.5E3V", "1.5E3"}, N{"--", "--"}, N{"T1: -12.5 C", "-12.5"},
                     N{"RH 45%", "45"}, N{"TE 25", "25"}})
    EXPECT_EQ(ExtractNumber(n.text), n.number) << n.text;
  // Blanks around the number are allowed. These values are exact in binary, so plain equality is
  // enough.
  EXPECT_EQ(ReadNumber(" -1.5 "), -1.5);
  EXPECT_EQ(ReadNumber("+2"), 2);
  EXPECT_EQ(ReadNumber("1.5E3"), 1500);
  // The whole text must be a number, so "5V" gives 0 and not 5. A caller cannot tell such a 0 from
  // a measured zero.
  for (const char* bad : {"", "--", "O.L", "1,5", "1.2.3", "+-1", "5V"}) EXPECT_EQ(ReadNumber(bad), 0) << bad;
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  // Positions count from 1, and a length beyond the end is clipped.
  EXPECT_EQ(Chars("abc", 2, 9), "bc");
  // A start behind the end gives an empty text, where std::string::substr would throw.
  EXPECT_EQ(Chars("abc", 4, 9), "");
}

TEST(DmmChannels, CountNamesAndValuesBeyondTheCount) {
  InitTranslator();
  struct L {
    std::uint8_t lang;
    const char* long3;
    const char* short3;
  };
  // Languages 1 and 2 have the same short name, so only the long one tells them apart.
  for (const L& l : {L{0, "Kanal 3", "K3"}, L{1, "Channel 3", "CH3"}, L{2, "Canal 3", "CH3"}}) {
    // The language is chosen before the meter is made and sized, so that its channel names come
    // out in it.
    LanguageIndex = l.lang;
    TMultimeter m;
    EXPECT_EQ(m.ChannelValue(1), 0);
    m.SetKanalAnz(3);
    m.SetValue(2, 4.5);
    EXPECT_EQ(m.ChannelValue(2), 4.5);
    EXPECT_EQ(m.ChannelValue(4), 0);  // beyond the count
    // Channels count from 1, so 0 is outside just like 4 and reads as 0.
    EXPECT_EQ(m.ChannelValue(0), 0);
    m.SetValue(4, 1);                 // goes nowhere
    // Still three names: the write to channel 4 did not add a channel. The check also guards the
    // index 2 below.
    ASSERT_EQ(m.LongNames.size(), 3u);
    EXPECT_EQ(m.LongNames[2], l.long3);
    EXPECT_EQ(m.ShortNames[2], l.short3);
    // Setting the count clears the values even when the number stays the same: channel 2 held 4.5
    // and now reads 0.
    m.SetKanalAnz(3);
    EXPECT_EQ(m.ChannelValue(2), 0);
  }
  // LanguageIndex outlives the test, so it is put back to 0 for tests that expect names such as
  // "Kanal 1".
  LanguageIndex = 0;
}

}  // namespace
