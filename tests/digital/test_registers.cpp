// Latches, master-slave registers and shift registers: what the outputs show at which clock
// level or edge, reset and load, and the state kept across runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Net.h"
#include "Rig.h"
#include "components/digital/Registers.h"
#include "components/digital/ShiftRegisters.h"
#include "core/Translator.h"
#include "platform/IniFile.h"

namespace {

// The outputs read as a number: output i shows bit n-1-i.
unsigned Shown(const TIOBauteil& b) {
  unsigned v = 0;
  int n = b.OutputCount();
  for (int i = 0; i < n; ++i)
    if (High(b, i)) v |= 1u << (n - 1 - i);
  return v;
}

enum { RST, CK, D0 };  // latches and registers

TEST(Registers, PinsAndNames) {
  struct Row {
    const char* cls;
    int bits;
    const char* clock;
    const char* prefix;
  };
  for (const Row& r : {Row{"TBTREG16_T", 16, "CK", "16LAT"}, Row{"TBTREG8_T", 8, "CK", "8LAT"},
                       Row{"TBTREG4_T", 4, "CK", "4LAT"}, Row{"TBTREG2_T", 2, "CK", "2LAT"},
                       Row{"TBTREG16", 16, "|CK", "16REG"}, Row{"TBTREG8", 8, "|CK", "8REG"},
                       Row{"TBTREG4", 4, "|CK", "4REG"}, Row{"TBTREG2", 2, "|CK", "2REG"}}) {
    auto b = Make(r.cls);
    ASSERT_EQ(b->InputCount(), r.bits + 2) << r.cls;
    ASSERT_EQ(b->OutputCount(), r.bits);
    EXPECT_EQ(b->Input(0).Name(), "/RST");
    EXPECT_EQ(b->Input(1).Name(), r.clock);
    EXPECT_EQ(b->Input(2).Name(), "D0");
    EXPECT_EQ(b->Output(0).Name(), "Q" + std::to_string(r.bits - 1));
    EXPECT_EQ(b->Output(r.bits - 1).Name(), "Q0");
    EXPECT_EQ(b->Prefix, r.prefix);
    EXPECT_EQ(b->HelpContext, 25000);
  }
}

TEST(Registers, LatchFollowsWhileClockHighAndHoldsWhileLow) {
  Rig rig;
  auto l = Make("TBTREG8_T");
  l->SimStart();
  rig.SetNumber(*l, D0, 8, 0xA5);
  l->Calculate();  // clock open: transparent
  EXPECT_EQ(Shown(*l), 0xA5u);
  rig.Set(*l, CK, 0);
  rig.SetNumber(*l, D0, 8, 0x3C);
  l->Calculate();
  EXPECT_EQ(Shown(*l), 0xA5u);
  // Reset wins over the clock; released with the clock high it shows the data at once.
  rig.Set(*l, CK, 1);
  rig.Set(*l, RST, 0);
  l->Calculate();
  EXPECT_EQ(Shown(*l), 0u);
  rig.Set(*l, RST, 1);
  l->Calculate();
  EXPECT_EQ(Shown(*l), 0x3Cu);
}

// The data of the rising step show from the falling step on, whatever came in between.
TEST(Registers, RegisterShowsAtTheFallingEdgeTheDataOfTheRisingEdge) {
  Rig rig;
  auto r = Make("TBTREG4");
  r->SimStart();
  auto step = [&](int ck, unsigned d) {
    rig.Set(*r, CK, ck);
    rig.SetNumber(*r, D0, 4, d);
    r->Calculate();
    return Shown(*r);
  };
  EXPECT_EQ(step(0, 0x9), 0u);
  EXPECT_EQ(step(1, 0x9), 0u);  // taken, not shown
  EXPECT_EQ(step(1, 0x6), 0u);  // changes while high are not taken
  EXPECT_EQ(step(0, 0x6), 0x9u);
  EXPECT_EQ(step(0, 0x3), 0x9u);
  // A reset between the edges: the value taken before it shows at the next fall.
  EXPECT_EQ(step(1, 0x5), 0x9u);
  rig.Set(*r, RST, 0);
  EXPECT_EQ(step(1, 0xF), 0u);
  rig.Set(*r, RST, 1);
  EXPECT_EQ(step(1, 0xF), 0u);
  EXPECT_EQ(step(0, 0xF), 0x5u);
}

// A clock held high across a run start gives no rising edge: the first fall shows the master,
// which the start cleared.
TEST(Registers, ClockHeldHighAcrossTheStart) {
  Rig rig;
  auto r = Make("TBTREG2");
  r->SimStart();
  rig.SetNumber(*r, D0, 2, 3);
  rig.Set(*r, CK, 0);
  r->Calculate();
  rig.Set(*r, CK, 1);
  r->Calculate();
  r->SimStop();
  r->SimStart();
  r->Calculate();
  rig.Set(*r, CK, 0);
  r->Calculate();
  EXPECT_EQ(Shown(*r), 0u);
}

enum { SCK, SRST, LR, DL, DR, SLD, SD0 };  // shift registers

// One shifting step: clock high, then low.
void ShiftPulse(Rig& rig, TIOBauteil& s) {
  rig.Set(s, SCK, 1);
  s.Calculate();
  rig.Set(s, SCK, 0);
  s.Calculate();
}

TEST(ShiftRegisters, PinsAndNames) {
  struct Row {
    const char* cls;
    int bits, inputs;
    const char* prefix;
  };
  for (const Row& r : {Row{"TBTSREG", 4, 5, "SR-"}, Row{"TBTSREG8", 8, 5, "SR8-"}, Row{"TBTSREG16", 16, 5, "SR16-"},
                       Row{"TBTSREGL", 4, 10, "SRL-"}, Row{"TBTSREGL8", 8, 14, "SRL8-"},
                       Row{"TBTSREGL16", 16, 22, "SRL16-"}}) {
    auto s = Make(r.cls);
    ASSERT_EQ(s->InputCount(), r.inputs) << r.cls;
    ASSERT_EQ(s->OutputCount(), r.bits);
    const char* in[] = {"|CK", "/RST", "L/R", "DL", "DR", "/LD"};
    for (int i = 0; i < std::min(r.inputs, 6); ++i) EXPECT_EQ(s->Input(i).Name(), in[i]);
    if (r.inputs > 6) {
      EXPECT_EQ(s->Input(6).Name(), "D0");
      EXPECT_EQ(s->Input(r.inputs - 1).Name(), "D" + std::to_string(r.bits - 1));
    }
    EXPECT_EQ(s->Output(0).Name(), "Q" + std::to_string(r.bits - 1));
    EXPECT_EQ(s->Prefix, r.prefix);
    EXPECT_EQ(s->HelpContext, 26000);
  }
  EXPECT_EQ(Make("TBTSREGL16")->BiboName(), "Schieberegister\r(16 Bit, ladbar)");
}

TEST(ShiftRegisters, ShiftsBothWaysWithTheSampledSerialData) {
  Rig rig;
  auto s = Make("TBTSREG");
  TMemIniFile ini;
  ini.WriteInteger("MAIN.SR-0", "State", 1);
  s->SimStart();
  s->LoadDefaultSet(ini, "MAIN", 0);
  ASSERT_EQ(Shown(*s), 1u);
  // Right (towards bit 0): the top bit takes DR.
  rig.Set(*s, LR, 0);
  rig.Set(*s, DR, 1);
  ShiftPulse(rig, *s);
  EXPECT_EQ(Shown(*s), 0b1000u);
  // Left (towards the top): bit 0 takes DL; the top bit falls out.
  rig.Set(*s, LR, 1);
  rig.Set(*s, DL, 0);
  ShiftPulse(rig, *s);
  EXPECT_EQ(Shown(*s), 0b0000u);
  rig.Set(*s, DL, 1);
  ShiftPulse(rig, *s);
  ShiftPulse(rig, *s);
  EXPECT_EQ(Shown(*s), 0b0011u);
  // DR changed in the step of the fall: the level sampled before is shifted in.
  rig.Set(*s, LR, 0);
  rig.Set(*s, DR, 0);
  rig.Set(*s, SCK, 1);
  s->Calculate();
  rig.Set(*s, DR, 1);
  rig.Set(*s, SCK, 0);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0b0001u);
}

TEST(ShiftRegisters, OpenInputsShiftLeftFillingOnes) {
  Rig rig;
  auto s = Make("TBTSREG16");
  s->SimStart();
  for (int i = 0; i < 17; ++i) ShiftPulse(rig, *s);
  EXPECT_EQ(Shown(*s), 0xFFFFu);
}

TEST(ShiftRegisters, ParallelLoadAndResetTogether) {
  Rig rig;
  auto s = Make("TBTSREGL8");
  s->SimStart();
  // With /RST and /LD both low the word sampled last (0 after the start) shows.
  rig.Set(*s, SRST, 0);
  rig.Set(*s, SLD, 0);
  rig.SetNumber(*s, SD0, 8, 0x5A);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0u);
  // Reset released: load shows the data of every non-falling step at once.
  rig.Set(*s, SRST, 1);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0x5Au);
  // In the falling step it shows the word sampled in the step before.
  rig.Set(*s, SCK, 1);
  s->Calculate();
  rig.SetNumber(*s, SD0, 8, 0xC3);
  rig.Set(*s, SCK, 0);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0x5Au);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0xC3u);
  // Reset low again: the sampled word stays on show.
  rig.Set(*s, SRST, 0);
  rig.SetNumber(*s, SD0, 8, 0x11);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0xC3u);
  // /LD high: reset gives 0; then a shift from a loaded word.
  rig.Set(*s, SLD, 1);
  s->Calculate();
  EXPECT_EQ(Shown(*s), 0u);
  rig.Set(*s, SRST, 1);
  rig.Set(*s, SLD, 0);
  s->Calculate();
  rig.Set(*s, SLD, 1);
  rig.Set(*s, DL, 0);
  ShiftPulse(rig, *s);
  EXPECT_EQ(Shown(*s), 0x22u);
}

// Through real stop and start: latches, registers and shift registers resume their state; the
// register also its master.
TEST(Registers, StateSurvivesStopAndStart) {
  NetRun run;
  auto& src = PlaceSource(run.main, 1, 1000, 1000);
  auto& reg = PlaceClass(run.main, "TBTREG4", 3000, 1000);
  auto& lat = PlaceClass(run.main, "TBTREG2_T", 5000, 1000);
  auto& shr = PlaceClass(run.main, "TBTSREG", 7000, 1000);
  Link(run.main, src.Output(0), reg.Input(CK));
  Link(run.main, src.Output(0), shr.Input(SCK));
  run.Start();
  src.Set(0, false);
  run.Steps(1);
  src.Set(0, true);  // the register takes 15 (open data inputs), shows it at the fall
  run.Steps(1);
  src.Set(0, false);
  run.Steps(1);
  EXPECT_EQ(Shown(reg), 15u);
  EXPECT_EQ(Shown(lat), 3u);
  EXPECT_EQ(Shown(shr), 1u);
  src.Set(0, true);  // a rising edge only: the master holds 15, the outputs too
  run.Steps(1);
  run.Stop();
  EXPECT_EQ(Shown(reg), 0u);
  EXPECT_EQ(Shown(lat), 0u);
  TMemIniFile file(run.ValueFile());
  EXPECT_EQ(file.ReadInteger("MAIN.4REG1", "State", -1), 15);
  EXPECT_EQ(file.ReadInteger("MAIN.4REG1", "StateInternal", -1), 15);
  EXPECT_EQ(file.ReadInteger("MAIN.2LAT1", "State", -1), 3);
  EXPECT_EQ(file.ReadInteger("MAIN.SR-1", "State", -1), 1);
  run.Start();
  EXPECT_EQ(Shown(reg), 15u);
  EXPECT_EQ(Shown(lat), 3u);
  EXPECT_EQ(Shown(shr), 1u);
}

}  // namespace
