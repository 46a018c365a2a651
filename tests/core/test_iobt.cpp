/*
 * Checks the pins, geometry and stored record of components on small test blocks. An input holds a
 * pointer to an output and reads that output's number or text on demand, so a value set on the
 * source shows at the next read. Writing an output that has partners recomputes its whole net. Pin
 * counts decide the body size, and pin positions follow from the body, so the layout tests check
 * them together. Records go through TWriter into a buffer and back through TReader, where the
 * version passed in decides which fields are expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestParts.h"
#include "core/Iobt.h"
#include "platform/Ansi.h"

namespace {

// A driver with outputs whose values the test sets, and a reader with four inputs.
struct Bench {
  TTestBlock src, dst;
  Bench() {
    // Both counts are set before any Link, because a link keeps the plain address of an output.
    src.SetOutputCount(2);
    dst.SetInputCount(4);
  }
  // Links input i of dst to output o of src.
  void Link(int i, int o) { dst.Input(i).Source = &src.Output(o); }
};

ByteBuffer Bytes(std::initializer_list<int> l) {
  ByteBuffer b;
  for (int v : l) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

}  // namespace

// The three numeric reads are separate rules and can't be derived from one another. An open input
// reads as true with level 5 but value 0. An inverted input fed exactly 2.5 reads false, yet its
// level is 5 and its value -2.5. Text is never affected by inversion.
TEST(Pins, InputSemanticsTable) {
  struct Case {
    const char* what;
    bool linked;
    bool inverted;
    const char* srcName;  // nullptr: keep "A0"
    Value srcVal;
    const char* srcText;
    bool boolean;
    Value level, value;
    std::string text;
  } cases[] = {
      {"open", false, false, nullptr, 0, "", true, 5.0L, 0.0L, ""},
      {"open inverted", false, true, nullptr, 0, "", false, 0.0L, 0.0L, ""},
      {"exactly 2.5", true, false, nullptr, 2.5L, "", true, 2.5L, 2.5L, "2.5"},
      {"exactly 2.5 inverted", true, true, nullptr, 2.5L, "", false, 5.0L, -2.5L, "2.5"},
      {"just below 2.5", true, false, nullptr, 2.4999L, "", false, 2.4999L, 2.4999L, "2.4999"},
      {"high inverted", true, true, nullptr, 5.0L, "", false, 0.0L, -5.0L, "5"},
      {"analog passes", true, false, nullptr, 3.75L, "", true, 3.75L, 3.75L, "3.75"},
      {"string TRUE", true, false, "$S", 0, "TRUE", true, 5.0L, 5.0L, "TRUE"},
      {"string number", true, false, "$S", 0, "U=1,5V", false, 1.5L, 1.5L, "U=1,5V"},
      {"string inverted", true, true, "$S", 0, "TRUE", false, 0.0L, -5.0L, "TRUE"},
  };
  for (const Case& c : cases) {
    Bench b;
    // A name starting with "$" makes the source a string pin, so its Text counts and not its Val:
    // "TRUE" reads as 5 although Val is 0, and "U=1,5V" yields 1.5 with the comma taken as the
    // decimal point.
    if (c.srcName) b.src.Output(0).SetName(c.srcName);
    b.src.Output(0).Val = c.srcVal;
    b.src.Output(0).Text = c.srcText;
    if (c.linked) b.Link(0, 0);
    b.dst.Input(0).Inverted = c.inverted;
    EXPECT_EQ(b.dst.GetInputBool(0), c.boolean) << c.what;
    EXPECT_EQ(b.dst.GetInputLevel(0), c.level) << c.what;
    EXPECT_EQ(b.dst.GetInputValue(0), c.value) << c.what;
    EXPECT_EQ(b.dst.GetInputString(0), c.text) << c.what;
  }
}

TEST(Pins, InputWordClampsAndRoundsHalfToEven) {
  // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Values outside 0 to 65535 stop at
  // the nearer end, infinities included, and NaN gives 0.
  struct Case { Value in; int word; } cases[] = {
      {65535.5L, 65535}, {70000, 65535}, {-3, 0}, {2.5L, 2}, {3.5L, 4}, {0.5L, 0},
      {1.5L, 2}, {std::numeric_limits<Value>::quiet_NaN(), 0},
      {std::numeric_limits<Value>::infinity(), 65535}, {-std::numeric_limits<Value>::infinity(), 0},
  };
  for (const Case& c : cases) {
    Bench b;
    b.Link(0, 0);
    b.src.Output(0).Val = c.in;
    EXPECT_EQ(b.dst.GetInputWord(0), c.word) << static_cast<double>(c.in);
  }
}

TEST(Pins, NumbersReadAsTextUseEightSignificantDigits) {
  // 123456789 has nine digits, so it is rounded and switches to an exponent padded to four digits,
  // while 12345678 still fits as it is. On the small side 0.00001 stays plain and 0.000001 is the
  // first one here with an exponent.
  struct Case { Value v; const char* text; } cases[] = {
      {0, "0"}, {5, "5"}, {-2.5L, "-2.5"}, {1.0L / 3, "0.33333333"}, {12345678, "12345678"},
      {123456789, "1.2345679E+0008"}, {1e20L, "1E+0020"}, {0.00001L, "0.00001"},
      {0.000001L, "1E-0006"},
  };
  for (const Case& c : cases) {
    Bench b;
    b.Link(0, 0);
    b.src.Output(0).Val = c.v;
    EXPECT_EQ(b.dst.GetInputString(0), c.text);
  }
}

TEST(Pins, OutputsOnOneNetFormWiredOrOrSum) {
  // Two outputs of different components on one net, as the run links them; an input reads
  // the first of them.
  TTestBlock a, c, reader;
  a.SetOutputCount(1);
  c.SetOutputCount(1);
  reader.SetInputCount(2);
  TBauteilPin* p = &a.Output(0);
  TBauteilPin* q = &c.Output(0);
  // Each partner list includes the pin itself, so a write reaches its own value by the same path
  // as the others on the net.
  p->Partners = {p, q};
  q->Partners = {p, q};
  reader.Input(0).Source = p;
  reader.Input(1).Source = q;

  a.SetOutputBool(0, true);
  c.SetOutputBool(0, false);
  EXPECT_EQ(p->Val, 5.0L);
  EXPECT_EQ(q->Val, 5.0L);
  EXPECT_TRUE(reader.GetInputBool(0));
  EXPECT_TRUE(reader.GetInputBool(1));
  a.SetOutputBool(0, false);  // the last write recomputes the net from all contributions
  EXPECT_EQ(p->Val, 0.0L);
  EXPECT_EQ(q->Val, 0.0L);

  // Numeric writes add up: 1.5 + 2.0 = 3.5 on both pins.
  a.SetOutputValue(0, 1.5L);
  c.SetOutputValue(0, 2.0L);
  EXPECT_EQ(p->Val, 3.5L);
  EXPECT_EQ(q->Val, 3.5L);
  EXPECT_EQ(reader.GetInputValue(0), 3.5L);
  // A new write replaces only the writer's own share: 1.5 from a stays and 1.0 takes the place of
  // 2.0, giving 2.5.
  c.SetOutputLevel(0, 1.0L);
  EXPECT_EQ(p->Val, 2.5L);
}

TEST(Pins, OutputWritesWithoutPartnersAndInversion) {
  TTestBlock a;
  a.SetOutputCount(1);
  TBauteilPin& o = a.Output(0);
  // Before the first run the partner list is empty: writes go straight to the value.
  a.SetOutputBool(0, true);
  EXPECT_EQ(o.Val, 5.0L);
  // The share for a net stays untouched on this path; only Val changes.
  EXPECT_EQ(o.Contribution, 0.0L);
  o.Inverted = true;
  a.SetOutputBool(0, true);
  EXPECT_EQ(o.Val, 0.0L);
  a.SetOutputBool(0, false);
  EXPECT_EQ(o.Val, 5.0L);
  // An inverted level swaps 5 and 0 and negates other numbers, whereas SetOutputValue below
  // negates 5 as well.
  struct Case { Value in, out; } levels[] = {{5.0L, 0.0L}, {0.0L, 5.0L}, {3.0L, -3.0L}};
  for (auto c : levels) {
    a.SetOutputLevel(0, c.in);
    EXPECT_EQ(o.Val, c.out);
  }
  a.SetOutputValue(0, 5.0L);
  EXPECT_EQ(o.Val, -5.0L);
  // A string output ignores inversion and partners.
  o.SetName("$S");
  a.SetOutputString(0, "true");
  EXPECT_EQ(o.Text, "true");
  EXPECT_EQ(o.Val, 5.0L);
  // Index 1 is one past the single output, and the block has no inputs at all, so both calls must
  // throw.
  EXPECT_THROW(a.SetOutputBool(1, true), std::out_of_range);
  EXPECT_THROW((void)a.GetInputBool(0), std::out_of_range);
}

TEST(Pins, NamesAreShortStrings) {
  TBauteilPin p;
  p.SetName("$VeryLongPinName");
  // Names are cut to ten characters, the "$" included.
  EXPECT_EQ(p.Name(), "$VeryLongP");
  EXPECT_TRUE(p.IsStringPin());
  p.SetName("/R");
  EXPECT_FALSE(p.IsStringPin());
}

// Pins of one name share it; each pin still owns its name, and a name is dropped with the last
// pin that carries it (names read from files must not pile up).
TEST(Pins, SharedNamesStayWithTheirPinAndLeaveWithTheLast) {
  // The count covers the whole process, so the test compares against this starting value and not
  // against zero.
  const std::size_t before = PinName::Distinct();
  {
    TBauteilPin a;
    a.SetName("#shared");
    TBauteilPin b = a;  // a copy shares the name
    TBauteilPin c;
    c = a;
    a.SetName("#other");  // renaming one leaves the others
    EXPECT_EQ(a.Name(), "#other");
    EXPECT_EQ(b.Name(), "#shared");
    EXPECT_EQ(c.Name(), "#shared");
    // Assigning c to itself must not release the name before taking it again; "#shared" has to
    // survive.
    const TBauteilPin& same = c;
    c = same;
    b = TBauteilPin{};
    EXPECT_EQ(b.Name(), "");
    EXPECT_EQ(c.Name(), "#shared");
    // The two are "#other" on a and "#shared", now held by c alone; the empty name of b adds
    // nothing.
    EXPECT_EQ(PinName::Distinct(), before + 2);

    std::vector<TBauteilPin> many(300);
    for (std::size_t k = 0; k < many.size(); ++k) many[k].SetName("#n" + std::to_string(k % 100));
    // The 300 pins use k % 100 and so bring only 100 new names, on top of the two above.
    EXPECT_EQ(PinName::Distinct(), before + 102);
    many.resize(1000);  // copies while the vector grows
    EXPECT_EQ(many[299].Name(), "#n99");
    for (int round = 0; round < 50; ++round) many[0].SetName("#r" + std::to_string(round));
    // Each round drops the name of the round before, so only "#r49" is added. "#n0" stays, because
    // pins 100 and 200 still carry it.
    EXPECT_EQ(PinName::Distinct(), before + 103);
  }
  EXPECT_EQ(PinName::Distinct(), before);
}

TEST(Layout, PinsAroundTheBody) {
  TTestBlock b;
  b.X = 1000;
  b.Y = 2000;
  b.SetInputCount(4);
  b.SetOutputCount(1);
  // The height is 40 for each pin on the fuller side plus 40 more: (4 + 1) * 40 = 200. Pins sit 40
  // outside the body, and the single output is centred at 2100.
  EXPECT_EQ(b.Body, (TRect{1000, 2000, 1100, 2200}));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(b.Input(k).X, 960);
    EXPECT_EQ(b.Input(k).Y, 2040 + 40 * k);
  }
  EXPECT_EQ(b.Output(0).X, 1140);
  EXPECT_EQ(b.Output(0).Y, 2100);
  EXPECT_EQ(b.Bounds(), (TRect{1000 - 68, 1992, 1100 + 68, 2208}));

  // Now the four outputs set the height, so it stays at 200 with one input fewer.
  b.SetInputCount(3);
  b.SetOutputCount(4);
  EXPECT_EQ(b.Body.Height(), 200);
  int inY[] = {2040, 2080, 2120}, outY[] = {2160, 2120, 2080, 2040};  // output 3 at the top
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b.Input(k).Y, inY[k]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(b.Output(k).Y, outY[k]);

  // Mirroring swaps the sides and also reverses the vertical order on each, so input 0 moves from
  // the top to the bottom and output 0 from the bottom to the top.
  b.SetMirrored(true);
  int mInY[] = {2120, 2080, 2040}, mOutY[] = {2040, 2080, 2120, 2160};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b.Input(k).X, 1140);
    EXPECT_EQ(b.Input(k).Y, mInY[k]);
  }
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(b.Output(k).X, 960);
    EXPECT_EQ(b.Output(k).Y, mOutY[k]);
  }
  EXPECT_EQ(b.Bounds(), (TRect{932, 1992, 1168, 2208}));

  b.MoveBy({20, -20});
  EXPECT_EQ(b.Body, (TRect{1020, 1980, 1120, 2180}));
  EXPECT_EQ(b.Input(2).Y, 2020);
}

TEST(Layout, BodyWidthAndPinlessBounds) {
  TTestBlock b;
  EXPECT_EQ(b.Body, (TRect{300, 300, 400, 380}));
  // Without pins the left margin is still 68, while the right one shrinks to 8.
  EXPECT_EQ(b.Bounds(), (TRect{232, 292, 408, 388}));
  // The width depends on the output count in steps: it changes between 4 and 5 and again between 8
  // and 9, but not from 5 to 8.
  int widths[][2] = {{4, 100}, {5, 140}, {8, 140}, {9, 160}};
  for (auto& w : widths) {
    b.SetOutputCount(w[0]);
    EXPECT_EQ(b.GetBodyWidth(), w[1]);
    EXPECT_EQ(b.Body.Width(), w[1]);
  }
}

TEST(Layout, SameCountKeepsPinsButStillAnnounces) {
  TTestBlock b;
  int changing = 0, changed = 0;
  b.OnPinsChanging = [&](TIOBauteil&) { ++changing; };
  b.OnPinsChanged = [&](TIOBauteil&) { ++changed; };
  b.SetInputCount(2);
  b.Input(1).Inverted = true;
  b.SetInputCount(2);
  EXPECT_TRUE(b.Input(1).Inverted);
  // OnPinsChanging fires even when the count is the same, OnPinsChanged only when it differs. Code
  // that pairs the two can't rely on the second call.
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 1);
  b.SetInputCount(3);
  // A different count makes the pins anew, so the inversion set on input 1 is lost and default
  // names such as "E2" return.
  EXPECT_FALSE(b.Input(1).Inverted);
  EXPECT_EQ(b.Input(2).Name(), "E2");
  EXPECT_EQ(changed, 2);
}

TEST(Component, LabelAndHint) {
  TTestBlock b;
  EXPECT_EQ(b.GetLabel(), "Testblock");
  b.Prefix = "JMP";
  b.Number = 3;
  EXPECT_EQ(b.GetHinweistext(), "JMP 3\rTestblock");
  // The carriage return separates the lines of the hint, so one inside a label is turned into a
  // blank.
  b.SetLabel("Zwei\rWorte");
  EXPECT_EQ(b.GetLabel(), "Zwei Worte");
  EXPECT_EQ(b.GetHinweistext(), "JMP 3\rZwei Worte\rTestblock");
  b.Prefix.clear();
  // Without a prefix the whole first line goes, although Number is still 3.
  EXPECT_EQ(b.GetHinweistext(), "Zwei Worte\rTestblock");
}

TEST(Component, RecordIsByteExact) {
  TTestAnd g;
  g.X = 300;
  g.Y = 320;
  g.Input(1).Inverted = true;
  g.RuntimeAdjustable = true;
  g.SetLabel("Tor\rA");
  ByteBuffer buf;
  TWriter w(buf);
  g.writeToStream(w);
  // Each value follows a type byte: 2 for a one-byte integer, 3 for two bytes with the low one
  // first (0x2C, 0x01 is 300), 8 for false, 9 for true, 6 for a string with its length. After the
  // position come the pin counts, the mirror flag, one inversion flag per pin with inputs first,
  // the run-time flag and the label.
  EXPECT_EQ(buf, Bytes({2, 0, 3, 0x2C, 0x01, 3, 0x40, 0x01, 2, 2, 2, 1, 8, 8, 9, 8, 9,
                        6, 5, 'T', 'o', 'r', ' ', 'A'}));

  TTestAnd back;
  TReader r(buf);
  back.readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.X, 300);
  EXPECT_EQ(back.Y, 320);
  EXPECT_TRUE(back.Input(1).Inverted);
  EXPECT_FALSE(back.Input(0).Inverted);
  EXPECT_TRUE(back.RuntimeAdjustable);
  EXPECT_EQ(back.GetLabel(), "Tor A");
  EXPECT_EQ(back.Input(0).X, 260);  // laid out at the read position
}

TEST(Component, OlderRecordsReadFewerFields) {
  // Version 2: no inversion flags; version 39: no run-time flag and no label.
  ByteBuffer v2 = Bytes({2, 0, 2, 10, 2, 20, 2, 2, 2, 1, 9});
  TTestAnd a;
  // Set beforehand to show that fields the old record lacks are reset to their defaults and do not
  // keep earlier values.
  a.Input(0).Inverted = true;
  a.SetLabel("alt");
  TReader r2(v2);
  a.readFromStream(r2, 2);
  EXPECT_TRUE(r2.AtEnd());
  EXPECT_TRUE(a.Mirrored());
  EXPECT_FALSE(a.Input(0).Inverted);
  EXPECT_EQ(a.GetLabel(), "Test-UND");

  ByteBuffer v39 = Bytes({2, 0, 2, 10, 2, 20, 2, 2, 2, 1, 8, 9, 8, 9});
  TTestAnd b;
  b.RuntimeAdjustable = true;
  TReader r39(v39);
  b.readFromStream(r39, 39);
  EXPECT_TRUE(r39.AtEnd());
  EXPECT_TRUE(b.Input(0).Inverted);
  EXPECT_TRUE(b.Output(0).Inverted);
  EXPECT_FALSE(b.RuntimeAdjustable);
  EXPECT_EQ(b.GetLabel(), "Test-UND");
}

TEST(Component, LibraryReadingDropsTheLabel) {
  TTestAnd g;
  g.SetLabel("Eigener Name");
  ByteBuffer buf;
  TWriter w(buf);
  g.writeToStream(w);
  TTestAnd back;
  // A global switch, so it must be cleared after the read or later tests would lose their labels
  // too.
  ReadingBibo = true;
  TReader r(buf);
  back.readFromStream(r, 44);
  ReadingBibo = false;
  // The label is dropped but its bytes are still consumed, which keeps the reader in step for
  // whatever follows.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.GetLabel(), "Test-UND");
}

TEST(Component, DamagedRecordsFailCleanly) {
  TTestAnd g;
  ByteBuffer buf;
  TWriter w(buf);
  g.writeToStream(w);
  // Cuts the record at every length short of the full one, so each field is once the place where
  // the data ends.
  for (std::size_t n = 0; n < buf.size(); ++n) {
    TTestAnd back;
    TReader r(buf.data(), n);
    EXPECT_THROW(back.readFromStream(r, 44), StreamError) << n;
  }
  // A pin count no component has: refused before any pin is made.
  ByteBuffer huge = Bytes({2, 0, 2, 0, 2, 0, 4, 0xFF, 0xFF, 0xFF, 0x7F, 2, 1});
  TTestAnd back;
  TReader r(huge);
  EXPECT_THROW(back.readFromStream(r, 44), StreamError);
  // The refused read leaves the two inputs the component was made with.
  EXPECT_EQ(back.InputCount(), 2);
  // As a signed byte 0xFF is -1, here in the place of the input count.
  ByteBuffer negative = Bytes({2, 0, 2, 0, 2, 0, 2, 0xFF, 2, 1});
  TReader rn(negative);
  EXPECT_THROW(back.readFromStream(rn, 44), StreamError);
}
