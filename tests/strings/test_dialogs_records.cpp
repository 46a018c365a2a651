// Options dialogs of the string components and the jumps, and the records of every class of
// the layer: byte-identical round trips, damaged records refused.
#include <gtest/gtest.h>

#include "StrRig.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// Writes the component into a fresh buffer. The tests use the result both as input for a reader
// and as the yardstick for comparing two components byte by byte.
ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

// Each name goes to CreateBauteil and must yield a TIOBauteil, since the tests cast to that by
// reference and a failed cast throws. A class is covered by the round trip only if it is listed
// here.
const char* const kClasses[] = {"TBTStrDelete", "TBTStrIndex",  "TBTStrUpper",   "TBTStrTrim",   "TBTStrPos",
                                "TBTStrLength", "TBTStrInsert", "TBTStrASCII",   "TBTStrChr",    "TBTStrCompare",
                                "TBTStrReplace", "TBTStrCopy",  "TBTStrPlus",    "TBT_Str_Value", "TBT_Str_Fest",
                                "TBTStrHold",   "TBTStrBuffer", "TBTStrMux",     "TBTStrParts",  "TBTStrFormat",
                                "TBTStrDisplay", "TBTJump",     "TBTJumpTarget", "TBTTestpunkt", "TBTStop"};

TEST(StrRecords, EveryClassRoundTripsByteIdentical) {
  for (const char* cls : kClasses) {
    auto a = CreateBauteil(cls);
    auto& io = dynamic_cast<TIOBauteil&>(*a);
    io.SetLabel("L1");
    io.RuntimeAdjustable = true;
    // Settings that only some classes have are moved off their usual values where the cast
    // succeeds, so that a field lost on reading shows up as a difference in the second record.
    if (auto* f = dynamic_cast<TBT_Str_Fest*>(a.get())) f->Text = "Grüße"_a;
    if (auto* p = dynamic_cast<TBTStrPlus*>(a.get())) p->SetInputCount(7);
    if (auto* m = dynamic_cast<TBTStrMux*>(a.get())) m->SetSize(3);
    if (auto* s = dynamic_cast<TBTStrParts*>(a.get())) {
      s->SetOutputCount(9);
      // 0xE9 is 233, above the range of a signed byte, so a separator mangled by sign extension
      // would be noticed.
      s->Separator = 0xE9;
    }
    if (auto* f = dynamic_cast<TBTStrFormat*>(a.get())) {
      f->Format.Options = TFormatOptions{TFormatOption::Hexadecimal};
      f->Format.Suffix = "h";
    }
    ByteBuffer first = Record(*a);
    auto b = CreateBauteil(cls);
    TReader r(first, 44);
    b->readFromStream(r, 44);
    // Equal bytes alone would not reveal a reader that stops early. Leftover bytes would be taken
    // for the start of whatever follows in a stream.
    EXPECT_TRUE(r.AtEnd()) << cls;
    EXPECT_EQ(Record(*b), first) << cls;
    EXPECT_EQ(dynamic_cast<TIOBauteil&>(*b).InputCount(), io.InputCount()) << cls;
  }
}

TEST(StrRecords, DamagedRecordsAreRefused) {
  // Pin counts that the class cannot have.
  struct {
    const char* cls;
    int in, out;
  } bad[] = {{"TBTStrDelete", 2, 1}, {"TBTStrPlus", 17, 1}, {"TBTStrPlus", 1, 1}, {"TBTStrMux", 5, 1},
             {"TBTStrParts", 1, 17}, {"TBTJump", 1, 1},     {"TBTStop", 0, 0}};
  // The source is forced to the bad counts and writes them into its record; the refusal is
  // expected from the reading side, in a fresh component of the same class. For TBTStrPlus both 1
  // and 17 inputs are refused, while the 7 of the round trip are accepted.
  for (const auto& c : bad) {
    auto src = CreateBauteil(c.cls);
    auto& io = dynamic_cast<TIOBauteil&>(*src);
    io.SetInputCount(c.in);
    io.SetOutputCount(c.out);
    ByteBuffer rec = Record(*src);
    auto dst = CreateBauteil(c.cls);
    TReader r(rec, 44);
    EXPECT_THROW(dst->readFromStream(r, 44), StreamError) << c.cls << " " << c.in << "/" << c.out;
  }
  // A separator that is no byte.
  TBTStrParts parts;
  // The separator is the last field of the record, so cutting it off leaves all before it intact,
  // and the writer appends 300 in its place, which exceeds the 255 a byte can hold.
  ByteBuffer rec = Record(parts);
  rec.pop_back();
  rec.pop_back();  // Integer 59 is tag + one byte
  TWriter w(rec);
  w.Integer(300);
  TBTStrParts dst;
  TReader r(rec, 44);
  EXPECT_THROW(dst.readFromStream(r, 44), StreamError);
  // A truncated constant text.
  TBT_Str_Fest fest;
  fest.Text = "abcdef";
  ByteBuffer cut = Record(fest);
  // Three bytes short, the record ends before its content does, and the reader has to throw
  // instead of accepting a partial text.
  cut.resize(cut.size() - 3);
  TBT_Str_Fest fest2;
  TReader r2(cut, 44);
  EXPECT_THROW(fest2.readFromStream(r2, 44), StreamError);
}

TEST(StrDialogs, CountsSeparatorAndConstant) {
  ScopedScriptedOptionsDialog dlg;
  // OnShow plays the user: it runs while Eigenschaften has the dialog open, edits the rows, and
  // its return value is the button pressed. Rows are looked up by their translated captions, so
  // the lookup follows the dictionary in use.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    ScriptedRow& row = d.RowNamed(Translate("Eingänge"_a));
    EXPECT_EQ(row.Width, 64);
    // The list counts from 0 and its first entry means 2 inputs, so entry 3 gives the 5 inputs
    // checked below.
    row.SetItemIndex(3);
    return mrOK;
  };
  TBTStrPlus plus;
  EXPECT_EQ(plus.Eigenschaften(), mrOK);
  EXPECT_EQ(plus.InputCount(), 5);
  EXPECT_EQ(dlg.Last().HelpContext, 35010);
  EXPECT_EQ(plus.Input(4).Name(), "$5");

  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Kanäle"_a)).SetItemIndex(3);
    return mrOK;
  };
  TBTStrMux mux;
  mux.Eigenschaften();
  EXPECT_EQ(mux.InputCount(), 21);
  EXPECT_EQ(dlg.Last().Caption, "$MUX");

  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    ScriptedRow& sep = d.RowNamed(Translate("Trennzeichen"));
    // In this row the item index is the byte value itself: 59 is the semicolon, and the character
    // ',' can be passed directly as index 44.
    EXPECT_EQ(sep.ItemIndex(), 59);
    sep.SetItemIndex(',');
    d.RowNamed(Translate("Ausgänge"_a)).SetItemIndex(0);
    d.RowNamed(Translate("Name")).SetText("CSV");
    return mrOK;
  };
  TBTStrParts parts;
  parts.Eigenschaften();
  EXPECT_EQ(parts.Separator, ',');
  EXPECT_EQ(parts.OutputCount(), 2);
  EXPECT_EQ(parts.GetLabel(), "CSV");
  ASSERT_NE(dlg.Last().Find(Translate("Trennzeichen")), nullptr);

  // The same edit is made twice on one component, first with Cancel and then with OK, so the
  // button alone decides whether the text arrives.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("String")).SetText("fixed");
    return mrCancel;
  };
  TBT_Str_Fest fest;
  fest.Eigenschaften();
  EXPECT_EQ(fest.Text, "");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("String")).SetText("fixed");
    return mrOK;
  };
  fest.Eigenschaften();
  EXPECT_EQ(fest.Text, "fixed");
}

TEST(JumpDialogs, NameOfSixAndChoiceOfJumps) {
  ScopedScriptedOptionsDialog dlg;
  TPlatine b;
  // Both jumps stand on the same board as the target, whose dialog offers the board's jumps by
  // name. They are named PUMP and VALVE before that dialog opens, and index 1 then picks VALVE.
  auto& j1 = Place<TBTJump>(b, 600, 200);
  auto& j2 = Place<TBTJump>(b, 600, 600);
  auto& target = Place<TBTJumpTarget>(b, 200, 1000);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    ScriptedRow& row = d.RowNamed(Translate("Name"));
    EXPECT_EQ(row.MaxLength, 6);
    row.SetText("PUMP");
    return mrOK;
  };
  j1.Eigenschaften();
  EXPECT_EQ(j1.GetLabel(), "PUMP");
  j2.SetLabel("VALVE");

  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    ScriptedRow& row = d.RowNamed(Translate("Sprung"));
    EXPECT_EQ(row.ItemIndex(), -1);  // "?" is no jump's name
    row.SetItemIndex(1);
    return mrCancel;
  };
  target.Eigenschaften();
  EXPECT_EQ(target.GetLabel(), "?");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed(Translate("Sprung")).SetItemIndex(1);
    return mrOK;
  };
  target.Eigenschaften();
  EXPECT_EQ(target.GetLabel(), "VALVE");

  // OK with no jump on the board gives "?".
  TPlatine empty;
  auto& lone = Place<TBTJumpTarget>(empty, 200, 200);
  // A label other than "?" is set first, so the check proves that OK replaced it and does not
  // merely see the initial name.
  lone.SetLabel("X");
  dlg.OnShow = [](ScriptedOptionsDialog&) { return mrOK; };
  lone.Eigenschaften();
  EXPECT_EQ(lone.GetLabel(), "?");
}

}  // namespace
