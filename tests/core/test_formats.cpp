/*
 * Checks how numbers are read from text, written in six notations and wrapped in prefix and
 * suffix, and how a format's record is stored. Tables of literal inputs go to the free functions
 * and to TFormat, and whole strings or bytes are compared, so every blank counts. Tests whose
 * output contains a decimal separator run on a fixture that holds a fixed locale; those on records
 * and text reading need none. The notation names come from a global dictionary and language index,
 * which a fixture fills before each test and clears after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Publics.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Ansi.h"
#include "platform/Locale.h"

namespace {
using O = TFormatOption;

// Number texts with a known decimal separator, whatever the machine's environment says.
struct Dot : ::testing::Test {
  // Must stay ahead of scope, which is built from it: members are constructed in declaration order
  // and destroyed in reverse, so the scope also ends while loc still exists.
  FixedLocale loc{"."};
  ScopedLocale scope{loc};
};
struct Comma : ::testing::Test {
  FixedLocale loc{","};
  ScopedLocale scope{loc};
};
}  // namespace

// Up to eight hexadecimal digits are read as a signed 32-bit number, so "$FFFFFFFF" is -1. The
// words win over digits that follow them ("false 3" is 0), and blanks inside a number or after its
// sign are skipped: "1 000" is 1000.
TEST(TextToNumber, ReadsWhatUsersType) {
  struct Case { const char* text; Value v; } cases[] = {
      {"$1F", 31},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483648.0L},
      {"$G", 0},
      {"$1G", 1},                  // not hexadecimal: read from the first digit on
      {"$100000000", 100000000},   // more than 32 bits: likewise
      {"true", 5},
      {"is TRUE", 5},
      {"FALSE", 0},
      {"false 3", 0},
      {"1,5", 1.5L},
      {"1 000", 1000},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"2.5e3 Hz", 2500},
      {"U=3,3V", 3.3L},
      {"-12 mA", -12},
      {"- 5", -5},
      {"+7", 7},
      {"x-\t5", 5},                // a tab is no blank: the "-" is not in front of the digit
      {"Temp: -3.25E-2 K", -0.0325L},
      {"5Euro", 5},
      {"1.2.3", 1.2L},
      {"12-5", 12},
      {"1e", 1},
      {"1e+", 1},
      {"007", 7},
      {"1e5000", 0},               // beyond the extended range: unreadable
  };
  for (auto& c : cases) {
    // Compared without tolerance: the text has to give exactly the Value of the long double
    // literal, so a detour through double would show in rows such as 3.3L.
    EXPECT_EQ(TextToNumber(c.text), c.v) << '"' << c.text << '"';
    EXPECT_EQ(StrToValue(c.text), c.v) << '"' << c.text << '"';
  }
}

// The character in front of the point decides. At the start of the text, or after a sign, a blank
// or "=", the point opens a fraction; after the letter in "Nr.5" it is punctuation and the number
// is 5.
TEST(TextToNumber, APointBeforeTheFirstDigitIsADecimalPoint) {
  struct Case { const char* text; Value v; } cases[] = {
      {".5", 0.5L}, {"-.5", -0.5L}, {",5", 0.5L}, {"- ,25 V", -0.25L}, {"x=.75", 0.75L}, {"+.5", 0.5L}, {"Nr.5", 5}, {"U3.5", 3.5L},
  };
  for (auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.v) << '"' << c.text << '"';
}

// Either separator is accepted and replaced by the locale's; text without a number comes back
// unchanged.
TEST_F(Dot, LocalizeDecimalUnderAnEnglishLocale) {
  EXPECT_EQ(LocalizeDecimal("3.5"), "3.5");
  EXPECT_EQ(LocalizeDecimal("3,5"), "3.5");
  EXPECT_EQ(LocalizeDecimal("no number"), "no number");
}

// The exponent keeps its leading zeros, so the text must not be parsed and written anew.
TEST_F(Comma, LocalizeDecimalUnderAGermanLocale) {
  EXPECT_EQ(LocalizeDecimal("3.5"), "3,5");
  EXPECT_EQ(LocalizeDecimal("3,5"), "3,5");
  EXPECT_EQ(LocalizeDecimal("1.5E-0007"), "1,5E-0007");
}

// Trailing zeros are dropped. The exponent form starts once the rounded value has more than eight
// integer digits, or for small values somewhere below 0.00001, and its exponent has a sign and
// four digits. 99999999.5 has eight integer digits but rounds to 100000000, hence "1E+0008".
TEST_F(Dot, ValueToStrWritesEightSignificantDigits) {
  struct Case { Value v; const char* text; } cases[] = {
      {0, "0"},
      {3.5L, "3.5"},
      {-2.5L, "-2.5"},
      {100, "100"},
      {1.0L / 3, "0.33333333"},
      {2.0L / 3, "0.66666667"},
      {12345678, "12345678"},
      {123456789, "1.2345679E+0008"},
      {99999999.5L, "1E+0008"},  // rounds to nine integer digits
      {1e20L, "1E+0020"},
      {-1e20L, "-1E+0020"},
      {0.00001L, "0.00001"},
      {0.000012345L, "0.000012345"},
      {0.000001L, "1E-0006"},
      {1.5e-7L, "1.5E-0007"},
      {1e-300L, "1E-0300"},
      {1e1000L, "1E+1000"},
      {std::numeric_limits<Value>::infinity(), "INF"},
      {-std::numeric_limits<Value>::infinity(), "-INF"},
      {std::numeric_limits<Value>::quiet_NaN(), "NAN"},
  };
  // The cast serves the failure message only; the comparison uses the full Value, which is how
  // 1e1000L can be tested although no double holds it.
  for (auto& c : cases) EXPECT_EQ(ValueToStr(c.v), c.text) << static_cast<double>(c.v);
}

TEST_F(Comma, ValueToStrUsesTheLocalesSeparator) {
  EXPECT_EQ(ValueToStr(3.5L), "3,5");
  EXPECT_EQ(ValueToStr(1.5e-7L), "1,5E-0007");
  EXPECT_EQ(ValueToStr(12), "12");
}

namespace {
struct NumberCase {
  TFormatOptions options;
  // What digits counts depends on the notation: integer places for Fixed, significant digits for
  // Float and Expo, the total width for Hexadecimal and Binary. Only Fixed makes use of decimals.
  int digits, decimals;
  Value v;
  const char* text;
};

// A failed row does not stop the later ones. The message repeats the row's arguments because the
// source line is the same for every row.
void ExpectNumbers(std::initializer_list<NumberCase> cases) {
  for (auto& c : cases)
    EXPECT_EQ(FormatNumber(c.options, c.digits, c.decimals, c.v), c.text)
        << "options " << int(c.options.Bits()) << " digits " << c.digits << " decimals " << c.decimals << " value "
        << static_cast<double>(c.v);
}
}  // namespace

// The width stays constant: one sign position, the integer places, then the point and decimals if
// there are any. A value that does not fit keeps its sign and fills the rest with ">", so 3 and 2
// places give 3 + 1 + 2 = 6 of them. Negative zero gets no minus.
TEST_F(Dot, FixedNotation) {
  // NoZero turns leading zeros into blanks and moves the minus up to the first digit, without
  // changing the width; one zero stays in front of the point.
  const TFormatOptions f{O::Fixed}, fz{O::Fixed, O::NoZero};
  ExpectNumbers({
      {f, 3, 2, 12.5L, " 012.50"},
      {f, 3, 2, -12.5L, "-012.50"},
      {f, 3, 2, -123.45L, "-123.45"},
      {f, 3, 2, 1234.5L, " >>>>>>"},
      {f, 3, 2, -1234.5L, "->>>>>>"},
      {f, 3, 2, 999.994L, " 999.99"},
      {f, 3, 2, 999.996L, " >>>>>>"},  // rounds up to four integer digits
      {f, 3, 2, 2.499L, " 002.50"},
      {f, 3, 2, 0, " 000.00"},
      {f, 3, 2, -0.0L, " 000.00"},
      {f, 3, 2, 1e300L, " >>>>>>"},
      {f, 3, 2, std::numeric_limits<Value>::infinity(), " >>>>>>"},
      {f, 3, 2, -std::numeric_limits<Value>::infinity(), "->>>>>>"},
      {fz, 3, 2, 12.5L, "  12.50"},
      {fz, 3, 2, -12.5L, " -12.50"},
      {fz, 3, 2, -5, "  -5.00"},
      {fz, 3, 2, 0, "   0.00"},
      {fz, 3, 2, -123.45L, "-123.45"},
      {fz, 3, 2, 1234.5L, " >>>>>>"},
      {f, 3, 0, 12, " 012"},
      {f, 3, 0, 999, " 999"},
      {f, 3, 0, 1000, " >>>"},
      {f, 3, 0, -7, "-007"},
      {fz, 3, 0, -7, "  -7"},
      {f, 1, 3, 0.0626L, " 0.063"},
      {f, 1, 3, 0.0625L, " 0.062"},  // an exact half goes to the even neighbour
  });
}

// The result is a sign position, the digits and one place for the point, which becomes a blank if
// no decimals are left: " 123 ". Some rounding at more places comes before the cut, otherwise
// 9.99996 could not give " 10.00".
TEST_F(Dot, FloatNotation) {
  const TFormatOptions f{O::Float};
  ExpectNumbers({
      {f, 3, 0, 12.345L, " 12.3"},
      {f, 3, 0, 12.99L, " 12.9"},  // cut, not rounded again
      {f, 3, 0, 123.45L, " 123 "},
      {f, 3, 0, 0.5L, " 0.50"},
      {f, 3, 0, -0.5L, "-0.50"},
      {f, 3, 0, 0, " 0.00"},
      {f, 3, 0, 1234.5L, " >>>>"},
      {f, 3, 0, -1234.5L, "->>>>"},
      {f, 3, 0, 2e12L, " >>>>"},
      {f, 3, 0, -5e12L, "->>>>"},
      {f, 14, 0, 2e12L, " >>>>>>>>>>>>>>>"},  // above 10^12 even when the digits would fit
      {f, 4, 0, 9.99996L, " 10.00"},
      {f, 4, 0, -3.14159L, "-3.141"},
  });
}

TEST_F(Dot, ExpoNotation) {
  const TFormatOptions e{O::Expo};
  ExpectNumbers({
      {e, 4, 0, 1234, " 1.234E+03"},
      {e, 4, 0, -1234, "-1.234E+03"},
      {e, 4, 0, 0, " 0.000E+00"},
      {e, 3, 0, 1.5e-7L, " 1.50E-07"},
      {e, 2, 0, 1e100L, " 1.0E+100"},
      {e, 3, 0, 99.96L, " 1.00E+02"},
  });
}

// There is no sign position, the fraction is cut off, and negative values, NaN and numbers too
// wide fill the whole width with ">". 70000 is 11170 in hexadecimal, five digits for four places.
// NoZero strips zeros from hexadecimal only.
TEST_F(Dot, HexadecimalAndBinaryNotation) {
  const TFormatOptions h{O::Hexadecimal}, hz{O::Hexadecimal, O::NoZero}, b{O::Binary}, bz{O::Binary, O::NoZero};
  ExpectNumbers({
      {h, 4, 0, 255, "00FF"},
      {h, 4, 0, 255.9L, "00FF"},
      {h, 4, 0, 0, "0000"},
      {hz, 4, 0, 255, "FF"},
      {h, 4, 0, 70000, ">>>>"},
      {h, 4, 0, -1, ">>>>"},
      {h, 8, 0, 4294967295.0L, "FFFFFFFF"},
      {h, 8, 0, 4294967296.0L, ">>>>>>>>"},
      {h, 4, 0, std::numeric_limits<Value>::quiet_NaN(), ">>>>"},
      {b, 4, 0, 5, "0101"},
      {bz, 4, 0, 5, "0101"},
      {b, 4, 0, 15.9L, "1111"},
      {b, 4, 0, 16, ">>>>"},
      {b, 4, 0, -1, ">>>>"},
      {b, 12, 0, 2730, "101010101010"},
  });
}

// Digits and decimals are ignored: up to 15 significant digits are written. The 16 digits of
// 1234567890123456 no longer fit, so it is rounded and gets an exponent, which has neither plus
// nor padding.
TEST_F(Dot, UnformattedNotation) {
  const TFormatOptions u{O::Unformatted};
  ExpectNumbers({
      {u, 3, 2, 1.5L, "1.5"},
      {u, 3, 2, 1.0L / 3, "0.333333333333333"},
      {u, 3, 2, 123456789012345.0L, "123456789012345"},
      {u, 3, 2, 1234567890123456.0L, "1.23456789012346E15"},
      {u, 3, 2, 1e20L, "1E20"},
      {u, 3, 2, 1e-7L, "1E-7"},
      {u, 3, 2, -42, "-42"},
  });
}

TEST_F(Comma, NotationsUseTheLocalesSeparatorExceptUnformatted) {
  ExpectNumbers({
      {{O::Fixed}, 3, 2, 12.5L, " 012,50"},
      {{O::Float}, 3, 0, 12.345L, " 12,3"},
      {{O::Expo}, 4, 0, 1234, " 1,234E+03"},
      {{O::Unformatted}, 3, 2, 1.5L, "1.5"},
  });
}

// A fixed ranking decides, not the order in the braces: Unformatted beats Fixed, Expo and Fixed
// beat Float, Hexadecimal beats Binary. Without a notation the result is empty, even if NoZero is
// set.
TEST_F(Dot, TheFirstNotationSetDecides) {
  ExpectNumbers({
      {{O::Fixed, O::Unformatted}, 3, 2, 1.5L, "1.5"},
      {{O::Float, O::Expo}, 3, 2, 1234, " 1.23E+03"},
      {{O::Fixed, O::Float}, 3, 2, 12.5L, " 012.50"},
      {{O::Binary, O::Hexadecimal}, 4, 0, 15, "000F"},
      {{O::NoZero}, 3, 2, 12.5L, ""},
      {{}, 3, 2, 12.5L, ""},
  });
}

// Negative counts act as zero, leaving just the sign position; widths are capped at 64 characters,
// and Expo keeps at least one digit.
TEST_F(Dot, SettingsOutOfRangeDoNotBreakTheFormat) {
  EXPECT_EQ(FormatNumber({O::Fixed}, -5, -1, 3), " ");
  EXPECT_EQ(FormatNumber({O::Hexadecimal}, 100000, 0, 255).size(), 64u);
  EXPECT_EQ(FormatNumber({O::Binary}, 1000, 0, 1).size(), 64u);
  EXPECT_EQ(FormatNumber({O::Expo}, 0, 0, 1234), " 1E+03");
}

// The plus replaces the blank directly before the number, not the first one, so the width does not
// change. Notations without a sign position get no plus.
TEST_F(Dot, FormatValueAddsPrefixSuffixAndPlusSign) {
  struct Case {
    TFormatOptions options;
    int digits, decimals;
    bool plus;
    Value v;
    const char* text;
  } cases[] = {
      {{O::Fixed}, 3, 2, false, 12.5L, "U= 012.50 V"},  // the sign position stays blank
      {{O::Fixed}, 3, 2, true, 12.5L, "U=+012.50 V"},
      {{O::Fixed, O::NoZero}, 3, 2, true, 12.5L, "U= +12.50 V"},
      {{O::Fixed, O::NoZero}, 3, 2, true, -12.5L, "U= -12.50 V"},
      {{O::Fixed}, 3, 2, true, -12.5L, "U=-012.50 V"},
      {{O::Fixed, O::NoZero}, 3, 2, true, -123.45L, "U=-123.45 V"},
      {{O::Fixed}, 3, 2, true, 1234.5L, "U=+>>>>>> V"},
      {{O::Float}, 3, 0, true, 12.345L, "U=+12.3 V"},
      {{O::Expo}, 4, 0, true, 1234, "U=+1.234E+03 V"},
      {{O::Hexadecimal}, 4, 0, true, 255, "U=00FF V"},
      {{O::Unformatted}, 4, 0, true, 1.5L, "U=1.5 V"},
  };
  for (auto& c : cases) {
    TFormat f;
    f.Options = c.options;
    f.Digits = c.digits;
    f.Decimals = c.decimals;
    f.PlusSign = c.plus;
    f.Prefix = "U=";
    f.Suffix = " V";
    EXPECT_EQ(f.FormatValue(c.v), c.text);
  }
}

TEST_F(Dot, NewFormatIsFloatWithThreeDigits) {
  TFormat f;
  EXPECT_EQ(f.Options, TFormatOptions{O::Float});
  EXPECT_EQ(f.Digits, 3);
  EXPECT_EQ(f.Decimals, 2);
  EXPECT_FALSE(f.PlusSign);
  EXPECT_EQ(f.FormatValue(12.345L), " 12.3");
}

// FormatString wraps a text that is already formatted. With Hexadecimal set the blank stays,
// although PlusSign is still on.
TEST(TFormat, FormatStringPutsThePlusIntoALeadingBlank) {
  TFormat f;
  f.Prefix = "<";
  f.Suffix = ">";
  EXPECT_EQ(f.FormatString(" 12"), "< 12>");
  f.PlusSign = true;
  EXPECT_EQ(f.FormatString(" 12"), "<+12>");
  EXPECT_EQ(f.FormatString("-12"), "<-12>");
  EXPECT_EQ(f.FormatString(""), "<>");
  f.Options = {O::Hexadecimal};
  EXPECT_EQ(f.FormatString(" 12"), "< 12>");
}

TEST(TFormat, RecordLayout) {
  TFormat f;  // the defaults
  ByteBuffer b;
  TWriter w(b);
  f.writeToStream(w);
  // A round trip would still pass if writer and reader changed together; the literal bytes keep
  // existing records readable.
  EXPECT_EQ(b, (ByteBuffer{2, 1, 2, 3, 2, 2, 8, 8, 9, 8, 8, 8, 8, 8, 6, 0, 6, 0}));
}

TEST(TFormat, RecordRoundTrip) {
  TFormat f;
  f.Options = {O::Fixed, O::NoZero};
  f.Digits = 5;
  f.Decimals = 300;  // stored as it is, whatever it is
  f.PlusSign = true;
  f.Prefix = "Zähler: "_a;
  f.Suffix = " m³"_a;
  ByteBuffer b;
  TWriter w(b);
  f.writeToStream(w);
  w.Integer(77);  // the owner's next field
  TReader r(b);
  TFormat g;
  g.readFromStream(r);
  EXPECT_EQ(g, f);
  // Shows that reading stops exactly at the record's end, so the owner's next field is found.
  EXPECT_EQ(r.Integer(), 77);
  // Writing again gives the same bytes.
  ByteBuffer again;
  TWriter w2(again);
  g.writeToStream(w2);
  w2.Integer(77);
  EXPECT_EQ(again, b);
}

TEST(TFormat, RecordVersionIsNotChecked) {
  ByteBuffer b{2, 7, 2, 4, 2, 0, 8, 8, 8, 8, 9, 8, 8, 9, 6, 1, 'x', 6, 0};
  TReader r(b);
  TFormat f;
  f.readFromStream(r);
  EXPECT_EQ(f.Options, TFormatOptions{O::Binary});
  EXPECT_EQ(f.Digits, 4);
  EXPECT_EQ(f.Decimals, 0);
  EXPECT_TRUE(f.PlusSign);
  EXPECT_EQ(f.Prefix, "x");
  EXPECT_EQ(f.Suffix, "");
  EXPECT_TRUE(r.AtEnd());
}

TEST(TFormat, BrokenRecordLeavesTheFormatAlone) {
  TFormat f;
  f.Digits = 9;
  f.Prefix = "keep";
  ByteBuffer full;
  TWriter w(full);
  TFormat other;
  other.Options = {O::Expo};
  other.writeToStream(w);
  // Tries every proper prefix, the empty one included. The record holds 3 digits and an empty
  // prefix against 9 and "keep" in f, so a reader that assigned fields before the last one was
  // read would be caught.
  for (std::size_t n = 0; n < full.size(); ++n) {
    ByteBuffer cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    TReader r(cut);
    TFormat g = f;
    EXPECT_THROW(g.readFromStream(r), StreamError) << n;
    EXPECT_EQ(g, f) << n;
  }
  ByteBuffer wrongTag = full;
  wrongTag[4] = 6;  // a string where the decimals belong
  TReader r(wrongTag);
  TFormat g = f;
  EXPECT_THROW(g.readFromStream(r), StreamError);
  EXPECT_EQ(g, f);
}

namespace {
struct Dictionary : ::testing::Test {
  void SetUp() override {
    // The dictionary is global, so entries left by an earlier test are dropped first.
    FreeTranslator();
    AddTranslation("Fliesskomma", "Float", "Flottant");
    AddTranslation("Fest", "Fixed", "Fixe");
    // The literal is split because a hexadecimal escape takes in all hexadecimal digits that
    // follow, and the "c" would become part of it.
    AddTranslation("Hexadezimal", "Hexadecimal", "Hexad\xE9" "cimal");
    AddTranslation("Binär"_a, "Binary", "Binaire");
    AddTranslation("Exponentiell", "Exponential", "Exponentiel");
    AddTranslation("Unformatiert", "Unformatted", "Non format\xE9");
  }
  void TearDown() override {
    FreeTranslator();
    LanguageIndex = 0;
  }
};
}  // namespace

TEST_F(Dictionary, FormatKindNameNamesTheNotation) {
  struct Case { TFormatOptions o; const char* de; const char* en; } cases[] = {
      {{O::Float}, "Fliesskomma", "Float"},
      {{O::Fixed, O::NoZero}, "Fest", "Fixed"},
      {{O::Hexadecimal}, "Hexadezimal", "Hexadecimal"},
      {{O::Binary}, "Bin\xE4r", "Binary"},
      {{O::Expo}, "Exponentiell", "Exponential"},
      {{O::Unformatted}, "Unformatiert/$String", "Unformatted/$String"},
      {{}, "", ""},
  };
  // The language changes between calls, so the name has to be looked up each time. NoZero does not
  // affect it, and "/$String" is appended untranslated.
  for (auto& c : cases) {
    LanguageIndex = 0;
    EXPECT_EQ(FormatKindName(c.o), c.de);
    LanguageIndex = 1;
    EXPECT_EQ(FormatKindName(c.o), c.en);
  }
  LanguageIndex = 2;
  EXPECT_EQ(FormatKindName({O::Unformatted}), "Non format\xE9/$String");
}
