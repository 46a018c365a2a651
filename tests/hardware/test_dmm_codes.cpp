// The telegram layouts of the digit-code, segment and packed-decimal meters, without a port: one
// table of cases, each feeding telegrams the way the meter sends them into a view that keeps
// what a telegram leaves out, as the decoder does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>

#include "hardware/MeterTelegrams.h"
#include "hardware/dmm/MeterCodes.h"
#include "platform/Files.h"
#include "platform/Locale.h"

using namespace meter;
namespace sim = metersim;

namespace {

// Stands in for the state a decoder keeps between telegrams. A reading may carry a few of its
// fields, and the rest of the view must stay as it was.
struct TView {
  std::string Display;
  std::array<double, 3> Values{};
  bool Online = true;
  int Readings = 0;
  bool Purged = false;

  // An empty optional means that the telegram gave nothing: the view and the count of readings
  // stay as they are.
  void Apply(const std::optional<TReading>& r) {
    if (!r) return;
    ++Readings;
    for (std::size_t k = 0; k < 3; ++k)
      if (r->Values[k]) Values[k] = *r->Values[k];
    if (r->DisplayText) Display = *r->DisplayText;
    // Online can go from true to false but is not set back here, so a single telegram that clears
    // it shows at the end.
    if (r->ClearOnline) Online = false;
    if (r->PurgeInput) Purged = true;
  }
};

// Marks a channel the case does not check. NaN equals nothing, itself included, so the table test
// looks for it with isnan.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// The feed is a function, so the telegrams are built and decoded when the case runs. By default no
// channel is checked and exactly one reading is expected; cases that should yield nothing give 0.
struct TCase {
  const char* name;
  std::function<TView()> feed;
  std::string display;
  double v1 = kAny, v2 = kAny, v3 = kAny;
  int readings = 1;
};

TView One(std::optional<TReading> r) {
  TView v;
  v.Apply(r);
  return v;
}

// One state serves the whole list, because this meter's telegrams are judged against the one
// before. A fresh state for each telegram would accept none of them.
TView VC870(std::initializer_list<std::string> telegrams) {
  TView v;
  TVC870State state;
  for (const auto& t : telegrams) v.Apply(DecodeVC870(t, state));
  return v;
}

// The locale must be in force while the blocks are decoded, since the display text is formatted
// with its decimal and thousands signs. The block is copied because TakeBlocks11 removes from the
// buffer what it has used.
TView Benning(const LocaleService& locale, const std::string& block) {
  ScopedLocale scope(locale);
  std::string buffer = block;
  TView v;
  for (auto& r : TakeBlocks11(buffer, false).Readings) v.Apply(r);
  return v;
}

// The arguments are the decimal sign, the thousands sign and the formats for time and date. The
// two locales swap the signs, so the same telegram must read 12.340 in one and 12,340 in the
// other.
const FixedLocale kPoint(".", ",", "%H:%M:%S", "%d.%m.%Y");
const FixedLocale kComma(",", ".", "%H:%M:%S", "%d.%m.%Y");

std::vector<TCase> Cases() {
  const std::string d1 = sim::VC870('0', '1', false, "12345", "00500", 0, true);   // 12.345 V, second 0.5 V
  // Just the range digit differs from d1, which moves the point on both displays: 12.345 becomes
  // 123.45 and 0.5 becomes 5.0. The lambdas below capture both strings by value, as they run after
  // this function has returned.
  const std::string d2 = sim::VC870('0', '2', false, "12345", "00500", 0, true);   // range change: 123.45 V
  return {
      // VC 850
      {"VC850 0.123 mV", [] { return One(DecodeVC850(sim::VC850(0x2B, "0123", 1, 0x01, 0, 0x40, 0))); },
       " 0.123 mV", 0.000123, 0.0},
      {"VC850 first digit ? is overload", [] { return One(DecodeVC850(sim::VC850(0x2B, "?123", 1, 0x01, 0, 0x40, 0))); },
       " O.L mV", 0.0, 5.0},
      {"VC850 point code 0 and minus", [] { return One(DecodeVC850(sim::VC850(0x2D, "1234", 0, 0x01, 0, 0x00, 0))); },
       "-1234  V", -1234.0, 0.0},
      {"VC850 nF from F and percent bits", [] { return One(DecodeVC850(sim::VC850(0x2B, "0470", 2, 0, 0x02, 0, 0x04))); },
       " 04.70 nF", 4.7e-9},
      {"VC850 too short", [] { return One(DecodeVC850(sim::VC850(0x2B, "0123", 1, 1, 0, 0, 0).substr(0, 11))); }, "",
       kAny, kAny, kAny, 0},
      // VC 870
      {"VC870 first telegram only stored", [=] { return VC870({d1}); }, "", kAny, kAny, kAny, 0},
      {"VC870 second equal telegram taken", [=] { return VC870({d1, d1}); }, " 12.345 V", 12.345, 0.5, 0.0},
      {"VC870 range change skips one", [=] { return VC870({d1, d1, d2}); }, " 12.345 V", 12.345, 0.5, 0.0},
      {"VC870 changed range taken the second time", [=] { return VC870({d1, d1, d2, d2}); }, " 123.45 V", 123.45, 5.0, 0.0, 2},
      {"VC870 overload and no second display",
       [] {
         // The telegram goes in twice, as the first is merely stored. Overload shows as O.L with 0
         // on the first channel and 5.0 on the third.
         const auto t = sim::VC870('7', '1', false, "00123", "00000", 0x01, false);
         return VC870({t, t});
       },
       " O.L mA", 0.0, 0.0, 5.0},
      {"VC870 power with VA on the second display",
       [] {
         // The sign belongs to the main display alone: -1.234 there, while 05678 on the second
         // display stays positive as 567.8.
         const auto t = sim::VC870('9', '0', true, "01234", "05678", 0x04, true);
         return VC870({t, t});
       },
       "-01.234 ", -1.234, 567.8, 0.0},
      // UT70B
      {"UT70B ohms in kilo", [] { return One(DecodeUT70B(sim::UT70B('1', "1234", '3', 0))); }, " 1.234 kOhm", 1234.0, 0.0},
      {"UT70B degrees F at 4 digits",
       [] { return One(DecodeUT70B(sim::UT70B('0', "0072", '4', 0))); }, " 0072  \xB0" "F", 72.0, 0.0},
      // UT803
      {"UT803 range 9 volts: point after the first digit", [] { return One(DecodeUT803(sim::UT803(9, "1234", '1', 0))); },
       " 1.234 V", 1.234, 0.0},
      {"UT803 unknown function: blank at the end", [] { return One(DecodeUT803(sim::UT803(9, "1234", 'A', 0))); },
       " 1234  ", 1234.0, 0.0},
      {"UT803 second digit : and overload bit", [] { return One(DecodeUT803(sim::UT803(1, "1:34", '3', 0x05))); },
       " O.L kOhm", 0.0, 5.0},
      {"UT803 microamps negative", [] { return One(DecodeUT803(sim::UT803(0, "1234", '=', 0x04))); },
       "-123.4 uA", -123.4e-6, 0.0},
      // UT70D
      {"UT70D frequency range 0x94 is kHz", [] { return One(DecodeUT70D(sim::UT70D(0xD8, 0x94, 0x04, "12345"))); },
       " 1.2345 kHz", 1234.5, 0.0},
      {"UT70D bit 6 of the range ignored", [] { return One(DecodeUT70D(sim::UT70D(0xE8, 0x8A | 0x40, 0x00, "01234"))); },
       " 123.4 mV", 0.1234, 0.0},
      {"UT70D range 0x9D is percent", [] { return One(DecodeUT70D(sim::UT70D(0xF0, 0x9D, 0x10, "00500"))); },
       "-05.00 %", -5.0, 0.0},
      // VC 920 / 940 / 960
      {"VC9x0 function 4 uses four digits", [] { return One(DecodeVC9x0(sim::VC9x0("12345", 1, 4, 0))); }, " 123.4 Ohm",
       123.4},
      {"VC9x0 function 1 range 5: point after all five", [] { return One(DecodeVC9x0(sim::VC9x0("12345", 5, 1, 0))); },
       " 12345. V", 12345.0},
      {"VC9x0 second digit : is overload", [] { return One(DecodeVC9x0(sim::VC9x0("1:345", 2, 1, 0x04))); }, " O.L V", 0.0},
      // Benning MM10
      {"Benning 12.340 KOhm with a point", [] { return Benning(kPoint, sim::Benning(2, "1234", '3', 0)); }, "12.340 KOhm",
       12340.0},
      {"Benning 12,340 KOhm with a comma", [] { return Benning(kComma, sim::Benning(2, "1234", '3', 0)); }, "12,340 KOhm",
       12340.0},
      {"Benning thousands grouped", [] { return Benning(kComma, sim::Benning(0, "1234", '5', 0x04)); }, "-1.234,000 Cont",
       -1234.0},
      {"Benning digits not a number dropped", [] { return Benning(kPoint, sim::Benning(2, "12a4", '3', 0)); }, "", kAny,
       kAny, kAny, 0},
      {"Benning eighth bit ignored",
       [] {
         // The telegram is a good one until the loop sets the top bit of each byte. The decoder
         // has to mask that bit, or neither digits nor function would be recognised.
         std::string b = sim::Benning(4, "0250", ';', 0);
         for (char& c : b) c = static_cast<char>(c | 0x80);
         return Benning(kPoint, b);
       },
       "25.000 mV", 0.025},
      // DPM8xx
      {"DPM8xx amperes at range 6",
       [] {
         std::string b = sim::DPM('6', "0012", '?', 0);
         TView v;
         for (auto& r : TakeBlocks11(b, true).Readings) v.Apply(r);
         return v;
       },
       " 0012 A", 1200000.0},
      {"DPM8xx byte 9 not CR drops everything",
       [] {
         // The first block is spoilt at byte 9, where a CR belongs, and a good block follows it.
         // The good one must go too, for once the block limits are lost the rest of the buffer
         // cannot be relied on.
         std::string b = sim::DPM('6', "0012", '?', 0);
         b[9] = 'x';
         b += sim::DPM('1', "0001", ';', 0);
         const TBlocks taken = TakeBlocks11(b, true);
         TView v;
         // Three things have to agree before the view counts as purged: the flag, an emptied
         // buffer and a single block looked at. The result is put into the display text, since the
         // table has no column for it.
         v.Purged = taken.Purge && b.empty() && taken.Blocks == 1;
         v.Readings = static_cast<int>(taken.Readings.size());
         v.Display = v.Purged ? "purged" : "";
         return v;
       },
       "purged", kAny, kAny, kAny, 0},
      // VC 820 / 840 / UT60E
      {"VC8x0 last byte 0xE4 ignored", [] { return One(DecodeVC8x0(sim::Segments("1.234", {102, 85}, 0xE4))); }, "", kAny,
       kAny, kAny, 0},
      {"VC8x0 1.234 mV", [] { return One(DecodeVC8x0(sim::Segments("1.234", {102, 85}))); }, " 1.234 mV", 0.001234},
      {"VC8x0 AC in front", [] { return One(DecodeVC8x0(sim::Segments("1.234", {102, 85, 5}))); }, "AC  1.234 mV",
       0.001234},
      {"VC8x0 unknown segment pattern", [] { return One(DecodeVC8x0(sim::Segments("1x34", {102, 85}))); }, "  O.L mV",
       0.0},
      {"VC8x0 temperature ignores AC", [] { return One(DecodeVC8x0(sim::Segments("-0.250", {5, 102}, 0xE1))); },
       "-0.250 \xB0" "C", -0.25},
      // VA18B
      {"VA18B two stray bytes dropped",
       [] {
         // The two bytes in front do not begin a telegram and must be skipped, not taken as
         // digits. The number has two points lit, and the first one counts: 1.234.
         std::string b = "\x55\xF0" + sim::Segments("1.2.34", {102}, 0xE0);
         TView v;
         for (auto& r : TakeVA18BBlocks(b)) v.Apply(r);
         return v;
       },
       "1.234 V", 1.234},
      {"VA18B 13 bytes wait for the next tick",
       [] {
         // The telegram is cut after 13 bytes, as can happen when the timer reads the port in the
         // middle of it.
         const std::string t = sim::Segments("0012", {102, 79}, 0xE0);
         std::string b = t.substr(0, 13);
         TView v;
         for (auto& r : TakeVA18BBlocks(b)) v.Apply(r);
         // The part must give no reading and stay in the buffer whole. Otherwise an empty view is
         // returned, which the table then reports as a wrong display and count.
         if (v.Readings != 0 || b.size() != 13) return TView{};
         b += t.substr(13);
         for (auto& r : TakeVA18BBlocks(b)) v.Apply(r);
         return v;
       },
       "12.000 KV", 12000.0},
      // DT 4000 ZC
      {"DT4000ZC hFE and degrees both appended",
       [] {
         // The list of segments is empty, so both units must come from the last byte, 0xE6. They
         // are appended one after the other instead of one replacing the other.
         std::string b = sim::Segments("0100", {}, 0xE6);
         TView v;
         v.Apply(TakeDT4000Block(b));
         return v;
       },
       "100.000 hFE\xB0" "C", 100.0},
      // VC 608
      {"HC608 frame split over two events",
       [] {
         // The first ten characters hold no complete frame. They wait in the state until the
         // second call brings the rest.
         const std::string f = sim::HC608Frame("12345", {114});
         THC608State s;
         TView v;
         v.Apply(CollectHC608(f.substr(0, 10), s));
         if (v.Readings != 0) return TView{};
         v.Apply(CollectHC608(f.substr(10), s));
         return v;
       },
       "12345 V", 12345.0},
      {"HC608 point change skips one",
       [] {
         // The first frame has no point, which matches a fresh state, so it is taken at once. The
         // second moves the point and is held back, leaving the display at 12345 V.
         THC608State s;
         TView v;
         v.Apply(CollectHC608(sim::HC608Frame("12345", {114}), s));
         v.Apply(CollectHC608(sim::HC608Frame("1.2345", {114, 119}), s));
         return v;
       },
       "12345 V", 12345.0},
      {"HC608 point change taken the second time",
       [] {
         // The second call brings the changed point twice but handles one frame, which is skipped
         // because of the change. The other stays collected, and the third call takes it without
         // new input, which makes two readings in total.
         THC608State s;
         TView v;
         const std::string f = sim::HC608Frame("-1.2345", {114, 119});
         v.Apply(CollectHC608(sim::HC608Frame("12345", {114}), s));
         v.Apply(CollectHC608(f + f, s));  // one event, two frames: the second waits
         v.Apply(CollectHC608("", s));
         return v;
       },
       "-1.2345 mV", -0.0012345, kAny, kAny, 2},
      {"HC608 short frame gives nothing", [] {
         // The brackets are complete but there are too few characters between them, so the frame
         // is dropped and not padded.
         THC608State s;
         return One(CollectHC608("[0123]", s));
       }, "", kAny, kAny, kAny, 0},
      // MS-1280
      {"MS1280 12.34 V", [] { return One(DecodeMS1280(sim::MS1280(0x01, 0x04, 0x12, 0x34, 0x02, 0x05, 0x00))); },
       "12.34 V", 12.34, 50.0, 0.0},
      {"MS1280 ten bytes show ----",
       [] {
         // The extra character makes the telegram ten bytes long. The table has no column for the
         // online flag, so it is checked here: if it is still set, an empty view is returned and
         // the case fails.
         TView v = One(DecodeMS1280(sim::MS1280(0x01, 0x04, 0x12, 0x34) + "x"));
         return v.Online ? TView{} : v;
       },
       "----", 0.0, 0.0, 0.0},
      {"MS1280 generator 1000 Hz", [] { return One(DecodeMS1280(sim::MS1280(0xB0, 0x00, 0x00, 0x99))); }, "1000 Hz",
       1000.0},
      {"MS1280 main overload keeps channel 1", [] { return One(DecodeMS1280(sim::MS1280(0x21, 0x20, 0, 0, 0x14, 0x01, 0x50))); },
       "O.L KOhm", 0.0, -1500.0, 5.0},
  };
}

}  // namespace

TEST(MeterCodes, CaseTable) {
  for (const TCase& c : Cases()) {
    // Names the case in each failure message, since the checks below share the same lines for the
    // whole table.
    SCOPED_TRACE(c.name);
    const TView v = c.feed();
    EXPECT_EQ(v.Display, c.display);
    EXPECT_EQ(v.Readings, c.readings);
    const double expected[3] = {c.v1, c.v2, c.v3};
    for (std::size_t k = 0; k < 3; ++k)
      if (!std::isnan(expected[k])) {
        // The tolerance is relative with a small absolute part. An expected 0 would otherwise
        // allow no deviation at all, while 12345 allows about 1.2e-8.
        EXPECT_NEAR(v.Values[k], expected[k], std::fabs(expected[k]) * 1e-12 + 1e-15) << "channel " << k + 1;
      }
  }
}

TEST(MeterCodes, PrefixAndNumberHelpers) {
  // A leading p is not enough for pico: psi is a unit of its own and keeps the factor 1. The
  // prefix must also be the first character, so a blank before mV gives 1 as well.
  EXPECT_EQ(UnitPrefixFactor("psi"), 1.0);
  EXPECT_EQ(UnitPrefixFactor("pF"), 1e-12);
  EXPECT_EQ(UnitPrefixFactor("\xB5" "A"), 1e-6);
  EXPECT_EQ(UnitPrefixFactor(" mV"), 1.0);
  EXPECT_EQ(DisplayNumber(" O.L"), 0.0);
  // Reading stops at the blank, so the 5 behind it does not become a further digit. Text that is
  // no number, such as O.L, gives 0.
  EXPECT_EQ(DisplayNumber("-1234 5"), -1234.0);
  // The grouped format takes its signs from the current locale, so the comma locale is set for the
  // checks that follow.
  ScopedLocale scope(kComma);
  EXPECT_EQ(GroupedNumber(1234567.5, 3), "1.234.567,500");
  // A negative value that rounds to zero must lose its minus sign.
  EXPECT_EQ(GroupedNumber(-0.0004, 3), "0,000");
  // Rounding to twelve digits turns the fraction .7 into a carry, 012 to 013, and the three
  // decimals are then filled with zeros. 2e13 has more than twelve digits before the point and
  // goes over to the exponent form.
  EXPECT_EQ(GroupedNumber(123456789012.7, 3), "123.456.789.013,000");  // twelve significant digits
  EXPECT_EQ(GroupedNumber(2e13, 3), "2,00000000000E+13");
}

// Every layout fed each simulated telegram cut at every length, and random bytes, reads and
// writes only inside its buffers (the sanitizer build checks) and never throws.
TEST(MeterCodes, CutAndRandomTelegramsStayInside) {
  // One telegram for each layout, mostly with extreme digits, flags or high ranges, to lead the
  // decoders to the edges of their tables.
  std::vector<std::string> telegrams = {
      sim::VC850(0x2B, "0123", 1, 1, 0, 0x40, 0),    sim::VC870('5', '3', true, "12345", "54321", 5, true),
      sim::UT70B('2', "1234", '6', 5),               sim::UT803(12, "1234", '?', 5),
      sim::UT70D(0xE0, 0xB2, 0x1C, "98765"),         sim::VC9x0("12345", 7, 12, 4),
      sim::Benning(6, "9999", '6', 4),               sim::DPM('3', "1234", '=', 4),
      sim::Segments("-8.8.8.8", {5, 6, 77, 85, 86}), sim::HC608Frame("-8.8.8.8.8", {107, 120}),
      sim::MS1280(0xE3, 0x18, 0x99, 0x99, 0x32, 0x12, 0x34)};
  // The seed is fixed, so a failure comes back with the same bytes on the next run. The lengths
  // run from 0 to 39.
  std::mt19937 rng(44);
  for (int i = 0; i < 200; ++i) {
    std::string r(static_cast<std::size_t>(rng() % 40), '\0');
    for (char& c : r) c = static_cast<char>(rng());
    telegrams.push_back(r);
  }
  int readings = 0;
  for (const std::string& full : telegrams) {
    // The upper limit is included, so the uncut telegram is fed as well as the empty one.
    for (std::size_t n = 0; n <= full.size(); ++n) {
      const std::string t = full.substr(0, n);
      // The states are new for each cut. Otherwise leftovers of a longer telegram would mix with
      // the next one and a failure would depend on what ran before.
      TVC870State vc870;
      THC608State hc608;
      std::uint8_t lastPoint = 0;
      // The second pass feeds the same text into the same states, which reaches the branches that
      // accept a telegram when it repeats. It also switches TakeBlocks11 to its other mode.
      for (int k = 0; k < 2; ++k) {
        readings += DecodeVC850(t).has_value() + DecodeVC870(t, vc870).has_value() + DecodeUT70B(t).has_value() +
                    DecodeUT803(t).has_value() + DecodeUT70D(t).has_value() + DecodeVC9x0(t).has_value() +
                    DecodeBenningMM10(t).has_value() + DecodeDPM8xx(t).has_value() + DecodeVC8x0(t).has_value() +
                    DecodeSegmentPairs(t, TPairModel::VA18B).has_value() + DecodeHC608(t, lastPoint).has_value() +
                    CollectHC608(t, hc608).has_value() + DecodeMS1280(t).has_value();
        // The Take functions shorten the string they are given, so each gets its own copy.
        std::string a = t, b = t, c = t;
        readings += static_cast<int>(TakeVA18BBlocks(a).size()) + TakeDT4000Block(b).has_value() +
                    static_cast<int>(TakeBlocks11(c, k == 1).Blocks);
      }
    }
  }
  // Shows that the decoders really accepted something; if each telegram were turned away early,
  // the loop would prove little.
  EXPECT_GT(readings, 0);
}

TEST(MeterCodes, HC608CollectionIsCapped) {
  THC608State s;
  // 3000 characters without a closing bracket, five times over, add up to 15000. The collection
  // must stop at its limit instead of growing with the noise.
  const std::string noise(3000, '1');
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(CollectHC608(noise, s).has_value());
  EXPECT_EQ(s.Collected.size(), THC608State::kMaxCollected);
  // The next "]" ends the noise; the frame after it reads.
  CollectHC608("]", s);
  EXPECT_TRUE(s.Collected.empty());
  // The collector recovers without a reset: once the noise is closed off, the first whole frame
  // gives a reading.
  EXPECT_TRUE(CollectHC608(sim::HC608Frame("00042", {111}), s).has_value());
}

// The starting inputs of fuzz/corpus/hw_meter_codes come from the meter simulators: the first
// byte picks the reader (see fuzz/fuzz_hw_meter_codes.cpp). KEL_WRITE_CORPUS=1 writes them anew.
TEST(MeterCodes, FuzzSeedsMatchTheSimulators) {
  // The leading bytes run from 0 to 12 in the order of the entries. From 8 on they are written in
  // hexadecimal, because an octal escape cannot hold the digit 8. Changing a number means that the
  // stored file goes to another reader.
  const std::pair<const char*, std::string> seeds[] = {
      {"vc850", std::string(1, '\0') + sim::VC850(0x2B, "0123", 1, 0x01, 0, 0x40, 0)},
      {"vc870", std::string(1, '\1') + sim::VC870('0', '1', false, "12345", "00500", 0, true)},
      {"ut70b", std::string(1, '\2') + sim::UT70B('1', "1234", '3', 0)},
      {"ut803", std::string(1, '\3') + sim::UT803(9, "1234", '1', 0)},
      {"ut70d", std::string(1, '\4') + sim::UT70D(0xD8, 0x94, 0x04, "12345")},
      {"vc9x0", std::string(1, '\5') + sim::VC9x0("12345", 1, 4, 0)},
      {"benning", std::string(1, '\6') + sim::Benning(2, "1234", '3', 0) + sim::Benning(0, "1234", '5', 4)},
      {"dpm", std::string(1, '\7') + sim::DPM('6', "0012", '?', 0) + sim::DPM('1', "0001", ';', 4)},
      {"vc8x0", std::string(1, '\x08') + sim::Segments("1.234", {102, 85, 5})},
      {"va18b", std::string(1, '\x09') + "\x55" + sim::Segments("1.2.34", {102}, 0xE0) + sim::Segments("0012", {79}, 0xE2)},
      {"dt4000zc", std::string(1, '\x0A') + sim::Segments("0100", {}, 0xE6)},
      {"hc608", std::string(1, '\x0B') + sim::HC608Frame("12345", {114}) + sim::HC608Frame("-1.2345", {114, 119})},
      {"ms1280", std::string(1, '\x0C') + sim::MS1280(0x01, 0x04, 0x12, 0x34, 0x02, 0x05, 0x00)},
  };
  const char* d = std::getenv("KEL_TEST_DATA");
  // The corpus lies outside the test data, so the path climbs two levels from there. Moving the
  // data directory through KEL_TEST_DATA moves the place where the corpus is looked for.
  const std::string dir = std::string(d ? d : "tests/data") + "/../../fuzz/corpus/hw_meter_codes/";
  const bool write = std::getenv("KEL_WRITE_CORPUS") != nullptr;
  if (write) files::MakeDirs(dir);
  for (const auto& [name, bytes] : seeds) {
    // With KEL_WRITE_CORPUS set, each file is written and then read back, so the comparison below
    // checks the write. Without it, a changed simulator shows up as a difference from the stored
    // bytes.
    if (write) files::WriteAllAtomic(dir + name, bytes);
    auto stored = files::ReadAll(dir + name);
    // A file that cannot be read ends the test here, as the lines after it use its contents.
    ASSERT_TRUE(stored) << name;
    EXPECT_EQ(std::string(stored->begin(), stored->end()), bytes) << name;
  }
}
