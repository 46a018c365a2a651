// The fifteen string operations, driven through their pins.
#include <gtest/gtest.h>

#include "StrRig.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// One row for the delete and copy tables: text, position and count go to pins 0, 1 and 2, and
// `want` is the expected output.
struct PN {
  const char* t;
  int p, n;
  const char* want;
};

// Positions count from 1, so P=2 N=3 takes "BCD" out of "ABCDEF". A position of 0 or past the end
// leaves the text whole, and a count that runs over the end stops there: P=5 N=10 removes only
// "EF".
TEST(StrOps, DeleteTable) {
  const PN cases[] = {{"ABCDEF", 2, 3, "AEF"}, {"ABCDEF", 0, 3, "ABCDEF"}, {"ABCDEF", 7, 1, "ABCDEF"},
                      {"ABCDEF", 5, 10, "ABCD"}, {"ABCDEF", 2, 0, "ABCDEF"}, {"", 1, 1, ""},
                      {"ABCDEF", 6, 1, "ABCDE"}};
  // One component serves all rows, so a row also shows that Calculate replaces the result of the
  // row before it.
  auto d = Make<TBTStrDelete>();
  for (const PN& c : cases) {
    StrRig r;
    r.Text(*d, 0, c.t);
    r.Num(*d, 1, c.p);
    r.Num(*d, 2, c.n);
    d->Calculate();
    EXPECT_EQ(Out(*d), c.want) << c.t << " P=" << c.p << " N=" << c.n;
  }
}

// Unlike in the delete table, position 0 acts as 1 here: P=0 N=2 gives "AB". A position past the
// end gives an empty text.
TEST(StrOps, CopyTable) {
  const PN cases[] = {{"ABCDEF", 0, 2, "AB"}, {"ABCDEF", 5, 9, "EF"}, {"ABCDEF", 6, 1, "F"},
                      {"ABCDEF", 7, 1, ""},   {"ABCDEF", 2, 0, ""},  {"", 0, 3, ""}};
  auto d = Make<TBTStrCopy>();
  for (const PN& c : cases) {
    StrRig r;
    r.Text(*d, 0, c.t);
    r.Num(*d, 1, c.p);
    r.Num(*d, 2, c.n);
    d->Calculate();
    EXPECT_EQ(Out(*d), c.want) << c.t << " P=" << c.p << " N=" << c.n;
  }
}

// The index counts from 1. The 0 row follows the one that left "C", so an index out of range has
// to clear the output, not hold the last character.
TEST(StrOps, IndexTable) {
  const std::pair<int, const char*> cases[] = {{1, "A"}, {3, "C"}, {0, ""}, {4, ""}, {70000, ""}};
  auto d = Make<TBTStrIndex>();
  for (auto [i, want] : cases) {
    StrRig r;
    r.Text(*d, 0, "ABC");
    r.Num(*d, 1, i);
    d->Calculate();
    EXPECT_EQ(Out(*d), want) << i;
  }
  StrRig r;
  r.Text(*d, 0, "");
  r.Num(*d, 1, 1);
  d->Calculate();
  EXPECT_EQ(Out(*d), "");
}

// The text goes in before the character at P: P=2 gives "A" + "xy" + "BC". P=0 acts as 1, and a P
// past the end appends.
TEST(StrOps, InsertTable) {
  const std::pair<int, const char*> cases[] = {{0, "xyABC"}, {1, "xyABC"}, {2, "AxyBC"}, {4, "ABCxy"}, {9, "ABCxy"}};
  auto d = Make<TBTStrInsert>();
  for (auto [p, want] : cases) {
    StrRig r;
    r.Text(*d, 0, "ABC");
    r.Text(*d, 1, "xy");
    r.Num(*d, 2, p);
    d->Calculate();
    EXPECT_EQ(Out(*d), want) << p;
  }
}

// The result is the 1-based place of the first match, 2 and not 4 for "BC" in "ABCBC", and 0
// stands for no match. An empty search text counts as not found, and case matters.
TEST(StrOps, PositionTable) {
  struct {
    const char *m, *s;
    int want;
  } cases[] = {{"ABC", "", 0}, {"ABC", "b", 0}, {"ABCBC", "BC", 2}, {"ABC", "ABCD", 0}, {"", "A", 0}, {"xA", "A", 2}};
  auto d = Make<TBTStrPos>();
  for (const auto& c : cases) {
    StrRig r;
    r.Text(*d, 0, c.m);
    r.Text(*d, 1, c.s);
    d->Calculate();
    EXPECT_EQ(d->Output(0).Val, c.want) << c.m << " / " << c.s;
  }
}

TEST(StrOps, CharacterFromCodeAndCodeOfCharacter) {
  // The results fit a value limited to 0..65535 whose low byte is then taken: 321 = 256 + 65 gives
  // 65, while 70000 gives 255 (from 65535) and not 112, and -5 gives 0 and not 251.
  const std::pair<Value, int> chr[] = {{65, 65}, {321, 65}, {70000, 255}, {-5, 0}, {256, 0}, {300, ','}};
  auto d = Make<TBTStrChr>();
  for (auto [v, code] : chr) {
    StrRig r;
    r.Num(*d, 0, v);
    d->Calculate();
    // Code 0 must still give a text of one byte; the assert also keeps the read of the first
    // character below within the text.
    ASSERT_EQ(Out(*d).size(), 1u) << static_cast<double>(v);
    // Without the cast, byte 255 would read as -1 where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(Out(*d)[0]), code) << static_cast<double>(v);
  }
  // An empty text and a single zero byte both give 0. The zero byte is built by count because a
  // plain literal would end before it.
  const std::pair<std::string, int> asc[] = {{"", 0}, {"é"_a, 233}, {"AB", 65}, {std::string(1, '\0'), 0}};
  auto a = Make<TBTStrASCII>();
  for (const auto& [t, code] : asc) {
    StrRig r;
    r.Text(*a, 0, t);
    a->Calculate();
    EXPECT_EQ(a->Output(0).Val, code) << t;
  }
}

// Outputs 0, 1 and 2 stand for greater, equal and less, and 2.5 or more counts as high. Case is
// not folded: "a" (97) is above "B" (66). A text that is the beginning of the other is the lesser.
TEST(StrOps, CompareSetsExactlyOneOutput) {
  struct {
    const char *a, *b;
    int gt, eq, lt;
  } cases[] = {{"a", "B", 1, 0, 0}, {"AB", "ABC", 0, 0, 1}, {"", "", 0, 1, 0}, {"abc", "abc", 0, 1, 0}, {"B", "a", 0, 0, 1}};
  auto d = Make<TBTStrCompare>();
  for (const auto& c : cases) {
    StrRig r;
    r.Text(*d, 0, c.a);
    r.Text(*d, 1, c.b);
    d->Calculate();
    EXPECT_EQ(d->Output(0).Val >= 2.5L, c.gt == 1) << c.a << " " << c.b;
    EXPECT_EQ(d->Output(1).Val >= 2.5L, c.eq == 1) << c.a << " " << c.b;
    EXPECT_EQ(d->Output(2).Val >= 2.5L, c.lt == 1) << c.a << " " << c.b;
  }
  // Bytes compare by code: "é" (233) is above "z".
  StrRig r;
  r.Text(*d, 0, "é"_a);
  r.Text(*d, 1, "z");
  d->Calculate();
  // Fails if bytes are compared as signed characters, since 233 would then be -23 and below "z".
  EXPECT_GE(d->Output(0).Val, 2.5L);
}

// Pin 3 replaces every match instead of the first, and pin 4 makes case count. An empty search
// text changes nothing. Matches do not overlap ("aaaa" gives "bb"), and the search goes on behind
// the inserted text; otherwise replacing "ab" by "abab" would find new matches without end.
TEST(StrOps, ReplaceTable) {
  struct {
    const char *t, *o, *n;
    bool all, cs;
    const char* want;
  } cases[] = {{"aXbxc", "x", "-", false, true, "aXb-c"}, {"aXbxc", "x", "-", true, false, "a-b-c"},
               {"aXbxc", "x", "-", false, false, "a-bxc"}, {"aXbxc", "", "-", true, true, "aXbxc"},
               {"aaaa", "aa", "b", true, true, "bb"},       {"abab", "ab", "abab", true, true, "abababab"},
               {"abc", "abc", "", true, true, ""}};
  auto d = Make<TBTStrReplace>();
  for (const auto& c : cases) {
    StrRig r;
    r.Text(*d, 0, c.t);
    r.Text(*d, 1, c.o);
    r.Text(*d, 2, c.n);
    r.Level(*d, 3, c.all);
    r.Level(*d, 4, c.cs);
    d->Calculate();
    EXPECT_EQ(Out(*d), c.want) << c.t << " " << c.o << " all=" << c.all << " cs=" << c.cs;
  }
  // Without case, accented letters match their capitals as the Windows locale maps them.
  StrRig r;
  r.Text(*d, 0, "Ä-ä"_a);
  r.Text(*d, 1, "ä"_a);
  r.Text(*d, 2, "ae");
  r.Level(*d, 3, true);
  r.Level(*d, 4, false);
  d->Calculate();
  EXPECT_EQ(Out(*d), "ae-ae");
}

TEST(StrOps, ConcatenationSkipsOpenInputsAndTakesNumberTexts) {
  auto d = Make<TBTStrPlus>();
  d->SetInputCount(3);
  EXPECT_EQ(d->Input(2).Name(), "$3");
  StrRig r;
  r.Text(*d, 0, "A");
  r.Text(*d, 2, "C");
  d->Calculate();
  EXPECT_EQ(Out(*d), "AC");
  // Pin 1 was open until now and added nothing; with a number on it, that number's text appears
  // between "A" and "C".
  r.Num(*d, 1, 2.5L);
  d->Calculate();
  EXPECT_EQ(Out(*d), "A" + PinValueToText(2.5L) + "C");
}

TEST(StrOps, UpperTrimLengthValueAndTheirOpenInputs) {
  auto u = Make<TBTStrUpper>();
  StrRig r;
  // The "é" stays as it is when the rest turns to capitals, although the replace operation without
  // case does match accented letters with their capitals.
  r.Text(*u, 0, "aBzé"_a);
  u->Calculate();  // "U/L" open reads high
  EXPECT_EQ(Out(*u), "ABZé"_a);
  r.Level(*u, 1, false);
  u->Calculate();
  EXPECT_EQ(Out(*u), "abzé"_a);

  auto t = Make<TBTStrTrim>();
  // Pins 1 and 2 switch the trimming of the front and of the end, and both are still open here, so
  // both ends are cut. Tabs and line ends go as blanks do; the blank inside stays.
  r.Text(*t, 0, " \t x y \r\n");
  t->Calculate();
  EXPECT_EQ(Out(*t), "x y");
  r.Level(*t, 2, false);
  t->Calculate();
  EXPECT_EQ(Out(*t), "x y \r\n");
  // Pin 2 is still low from the step before, so now neither end is trimmed.
  r.Level(*t, 1, false);
  t->Calculate();
  EXPECT_EQ(Out(*t), " \t x y \r\n");

  auto l = Make<TBTStrLength>();
  // Length counts bytes and does not stop at a zero byte.
  r.Text(*l, 0, std::string(1, '\0'));
  l->Calculate();
  EXPECT_EQ(l->Output(0).Val, 1);

  auto v = Make<TBT_Str_Value>();
  // A comma is taken as the decimal mark, "true" within a text gives 5, "$" starts a hexadecimal
  // number (1 * 16 + 15 = 31), and a text with no value in it gives 0.
  const std::pair<const char*, Value> vals[] = {{"12,5", 12.5L}, {"is true", 5}, {"abc", 0}, {"$1F", 31}};
  for (auto [text, want] : vals) {
    r.Text(*v, 0, text);
    v->Calculate();
    EXPECT_EQ(v->Output(0).Val, want) << text;
  }
}

TEST(StrOps, ConstantReachesItsOutputAtStartOnly) {
  auto c = Make<TBT_Str_Fest>();
  c->Text = "hello";
  c->SimStart();
  EXPECT_EQ(Out(*c), "hello");
  c->Text = "changed";  // as the dialog would during a run
  c->Calculate();
  EXPECT_EQ(Out(*c), "hello");
  // The hint shows the text as set now, even while the output still holds the one from the start.
  EXPECT_NE(c->GetHinweistext().find("\r= \"changed\""), std::string::npos);
}

}  // namespace
