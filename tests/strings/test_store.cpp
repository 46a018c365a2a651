// String hold, buffer and multiplexer: their sequences over several steps, and the contents
// kept from one run to the next in the run-time value file.
#include <gtest/gtest.h>

#include "StrRig.h"
#include "platform/IniFile.h"

namespace {

TEST(StrHold, FollowsWhileHighKeepsWhileLow) {
  auto h = Make<TBTStrHold>();
  StrRig r;
  r.Text(*h, 0, "abc");
  h->Calculate();  // "/Hld" open reads high: passes through
  EXPECT_EQ(Out(*h), "abc");
  r.Level(*h, 1, false);
  r.Text(*h, 0, "xyz");
  h->Calculate();
  EXPECT_EQ(Out(*h), "abc");
  r.Level(*h, 1, true);
  h->Calculate();
  EXPECT_EQ(Out(*h), "xyz");
}

// One step of the buffer with the given input levels.
struct BufStep {
  const char* text;
  bool w, r, clr;
  int n;
  const char* buf;
  const char* data;
};

TEST(StrBuffer, WriteAndReadSequence) {
  const BufStep steps[] = {
      {"AB", true, true, true, 4, "", ""},  // edges high in the first step: rises, nothing happens
      {"AB", false, true, true, 4, "AB", ""},
      {"CD", true, true, true, 4, "AB", ""},
      {"CD", false, true, true, 4, "ABCD", ""},
      {"EF", true, true, true, 4, "ABCD", ""},
      {"EF", false, true, true, 4, "ABCDEF", ""},
      {"", true, false, true, 4, "EF", "ABCD"},
      {"", true, true, true, 4, "EF", "ABCD"},  // a rise reads nothing
      {"", true, false, true, 4, "", "EF"},
      {"", true, true, true, 4, "", "EF"},
      {"", true, false, true, 4, "", ""},
      // Write and read falling in one step: append first, then read.
      {"GH", true, true, true, 1, "", ""},
      {"GH", false, false, true, 1, "H", "G"},
      // Clear: both outputs blank whatever the edges do, and its edges are not remembered.
      {"IJ", true, true, false, 1, "", ""},
      {"IJ", false, false, false, 1, "", ""},
      {"IJ", true, true, true, 1, "", ""},
      {"IJ", false, true, true, 1, "IJ", ""},
  };
  auto b = Make<TBTStrBuffer>();
  b->SimStart();
  StrRig r;
  int i = 0;
  for (const BufStep& s : steps) {
    r.Text(*b, 0, s.text);
    r.Level(*b, 1, s.w);
    r.Level(*b, 2, s.r);
    r.Level(*b, 3, s.clr);
    r.Num(*b, 4, s.n);
    b->Calculate();
    EXPECT_EQ(Out(*b, 0), s.buf) << "step " << i;
    EXPECT_EQ(Out(*b, 1), s.data) << "step " << i;
    ++i;
  }
}

TEST(StrBuffer, ReadCountZeroAndBeyondTheBuffer) {
  auto b = Make<TBTStrBuffer>();
  b->SimStart();
  b->Buffer = "XYZ";
  StrRig r;
  r.Num(*b, 4, 0);
  r.Level(*b, 2, true);
  b->Calculate();
  r.Level(*b, 2, false);
  b->Calculate();
  EXPECT_EQ(Out(*b, 1), "");
  EXPECT_EQ(Out(*b, 0), "XYZ");
  r.Num(*b, 4, 70000);  // clamped to 65535: takes what is there
  r.Level(*b, 2, true);
  b->Calculate();
  r.Level(*b, 2, false);
  b->Calculate();
  EXPECT_EQ(Out(*b, 1), "XYZ");
  EXPECT_EQ(Out(*b, 0), "");
}

TEST(StrMux, SelectsEnablesAndResizes) {
  auto m = Make<TBTStrMux>();
  ASSERT_EQ(m->InputCount(), 12);
  EXPECT_EQ(m->Input(3).Name(), "S2");
  EXPECT_EQ(m->Input(4).Name(), "$0");
  EXPECT_EQ(m->Input(11).Name(), "$7");
  StrRig r;
  for (int k = 0; k < 8; ++k) r.Text(*m, 4 + k, "ch" + std::to_string(k));
  m->Calculate();  // only EN wired (here open too): every select reads high
  EXPECT_EQ(Out(*m), "ch7");
  r.Level(*m, 0, true);
  r.Level(*m, 1, true);
  r.Level(*m, 2, false);
  r.Level(*m, 3, true);
  m->Calculate();
  EXPECT_EQ(Out(*m), "ch5");
  r.Level(*m, 0, false);
  m->Calculate();
  EXPECT_EQ(Out(*m), "");

  m->SetSize(3);
  ASSERT_EQ(m->InputCount(), 21);
  const char* names[] = {"EN", "S0", "S1", "S2", "S3", "$0"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m->Input(i).Name(), names[i]);
  EXPECT_EQ(m->Input(20).Name(), "$15");
  m->SetSize(0);
  ASSERT_EQ(m->InputCount(), 4);
  StrRig r2;
  r2.Text(*m, 2, "zero");
  r2.Text(*m, 3, "one");
  r2.Level(*m, 1, false);
  m->Calculate();
  EXPECT_EQ(Out(*m), "zero");
}

// Run 1 fills the hold and the buffer; the stop writes the run-time values; run 2 starts with
// them on the outputs.
TEST(StrStore, ContentsComeBackAtTheNextRunStart) {
  TPlatine board;
  board.SetBoardName("MAIN");
  auto& hold = Place<TBTStrHold>(board, 1000, 200);
  auto& buf = Place<TBTStrBuffer>(board, 1000, 800);
  auto& src = Place<TBT_Str_Fest>(board, 200, 200);
  src.Text = "kept";
  Link(board, src.Output(0), hold.Input(0));
  TMemIniFile ini("");
  board.SimStart();
  board.LoadDefaultSet(ini, 0);
  board.Step();
  EXPECT_EQ(Out(hold), "kept");
  buf.Buffer = "queue";
  buf.Data = "last";
  board.SaveDefaultSet(ini);
  board.SimStop();
  EXPECT_EQ(Out(hold), "");
  EXPECT_EQ(ini.ReadString("MAIN.$HLD1", "Hold", "?"), "kept");
  EXPECT_EQ(ini.ReadString("MAIN.$BUF1", "Buffer", "?"), "queue");
  EXPECT_EQ(ini.ReadString("MAIN.$BUF1", "Data", "?"), "last");

  board.SimStart();
  EXPECT_EQ(Out(buf, 0), "");
  board.LoadDefaultSet(ini, 0);
  EXPECT_EQ(Out(hold), "kept");
  EXPECT_EQ(Out(buf, 0), "queue");
  EXPECT_EQ(Out(buf, 1), "last");
  EXPECT_EQ(buf.Buffer, "queue");
  board.SimStop();
}

}  // namespace
