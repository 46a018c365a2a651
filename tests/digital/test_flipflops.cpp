#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "components/digital/FlipFlops.h"
#include "core/Translator.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// Output 1 is "Q", output 0 "/Q".
bool Q(const TIOBauteil& b) {
  EXPECT_NE(High(b, 0), High(b, 1)) << "Q and /Q agree";
  return High(b, 1);
}

TEST(FlipFlops, PinsAndStartStates) {
  struct Row {
    const char* cls;
    std::vector<std::string> inputs;
    bool startQ;
  };
  for (const Row& r : {Row{"TBTDFFF", {"/S", "1D", "|C1", "/R"}, false}, Row{"TBTDFFZ", {"1D", "C1"}, true},
                       Row{"TBTJKFF", {"/S", "1J", "|C1", "1K", "/R"}, true},
                       Row{"TBTRSFFF", {"/S", "1S", "|C1", "1R", "/R"}, true},
                       Row{"TBTRSFFZ", {"1S", "C1", "1R"}, true}, Row{"TBTRSFF", {"S", "R"}, false}}) {
    auto ff = Make(r.cls);
    ASSERT_EQ(ff->InputCount(), static_cast<int>(r.inputs.size())) << r.cls;
    for (int i = 0; i < ff->InputCount(); ++i) EXPECT_EQ(ff->Input(i).Name(), r.inputs[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ff->Output(0).Name(), "/Q");
    EXPECT_EQ(ff->Output(1).Name(), "Q");
    EXPECT_FALSE(ff->HasOptions);
    ff->SimStart();
    EXPECT_EQ(Q(*ff), r.startQ) << r.cls;
    // The stop operation shows the start state again.
    ff->Output(1).Val = ff->Output(1).Val > 2.5L ? 0 : 5;
    ff->SimStop();
    EXPECT_EQ(Q(*ff), r.startQ) << r.cls;
  }
}

// Steps a master-slave flip-flop through a clock sequence, one step per level.
class Clocked : public ::testing::Test {
 protected:
  void Clock(TIOBauteil& ff, int clockInput, std::initializer_list<int> levels, std::vector<bool>* qs = nullptr) {
    for (int l : levels) {
      rig.Set(ff, clockInput, l);
      ff.Calculate();
      if (qs) qs->push_back(Q(ff));
    }
  }
  Rig rig;
};

TEST_F(Clocked, JKTogglesOncePerPeriodOnTheFallingEdge) {
  auto jk = Make("TBTJKFF");
  jk->SimStart();  // Q high; J, K, /S, /R open read high
  std::vector<bool> q;
  Clock(*jk, 2, {0, 1, 1, 0, 0, 1, 0, 1, 0}, &q);
  EXPECT_EQ(q, (std::vector<bool>{true, true, true, false, false, false, true, true, false}));
  // Held high: nothing changes.
  q.clear();
  Clock(*jk, 2, {1, 1, 1, 1}, &q);
  EXPECT_EQ(q, (std::vector<bool>{false, false, false, false}));
}

TEST_F(Clocked, JKSetResetAndHold) {
  auto jk = Make("TBTJKFF");
  jk->SimStart();
  rig.Set(*jk, 1, 0);  // J low, K high: reset at the falling edge
  Clock(*jk, 2, {0, 1});
  EXPECT_TRUE(Q(*jk));  // the rising edge only latches
  Clock(*jk, 2, {0});
  EXPECT_FALSE(Q(*jk));
  rig.Set(*jk, 3, 0);  // J and K low: hold
  Clock(*jk, 2, {1, 0});
  EXPECT_FALSE(Q(*jk));
  rig.Set(*jk, 1, 1);  // J high, K low: set
  Clock(*jk, 2, {1, 0});
  EXPECT_TRUE(Q(*jk));
}

TEST_F(Clocked, DTakesDAtTheRisingEdgeAndShowsItAtTheFallingEdge) {
  auto d = Make("TBTDFFF");
  d->SimStart();
  rig.Set(*d, 1, 1);
  Clock(*d, 2, {0, 1});
  EXPECT_FALSE(Q(*d));
  rig.Set(*d, 1, 0);  // D changing while the clock is high has no effect
  Clock(*d, 2, {1, 0});
  EXPECT_TRUE(Q(*d));
  Clock(*d, 2, {1});  // rising edge takes the low D, Q holds until the fall
  EXPECT_TRUE(Q(*d));
  Clock(*d, 2, {0});
  EXPECT_FALSE(Q(*d));
}

TEST_F(Clocked, AsynchronousSetAndResetActWhileLowResetWins) {
  for (const char* cls : {"TBTDFFF", "TBTJKFF", "TBTRSFFF"}) {
    auto ff = Make(cls);
    int nS = 0, nR = ff->InputCount() - 1;
    ff->SimStart();
    rig.Set(*ff, 2, 0);
    rig.Set(*ff, nS, 0);
    ff->Calculate();
    EXPECT_TRUE(Q(*ff)) << cls;
    rig.Set(*ff, nR, 0);  // both low: reset wins
    ff->Calculate();
    EXPECT_FALSE(Q(*ff)) << cls;
    // Clock edges do nothing while either is active.
    Clock(*ff, 2, {1, 0, 1, 0});
    EXPECT_FALSE(Q(*ff)) << cls;
    rig.Set(*ff, nS, -1);
    rig.Set(*ff, nR, -1);  // open: inactive
    ff->Calculate();
    EXPECT_FALSE(Q(*ff)) << cls;
  }
  // The master-slave RS flip-flop's master follows the asynchronous inputs.
  auto rs = Make<TBTRSFFF>("TBTRSFFF");
  rs->SimStart();
  EXPECT_TRUE(rs->Master);
  rig.Set(*rs, 0, 0);
  rig.Set(*rs, 4, 0);
  rs->Calculate();
  EXPECT_FALSE(rs->Master);
}

TEST_F(Clocked, MasterSlaveRSTakesSAndRAtTheRisingEdge) {
  auto rs = Make("TBTRSFFF");
  rs->SimStart();  // Q and master high
  rig.Set(*rs, 1, 1);
  rig.Set(*rs, 3, 1);  // S and R high: R wins
  Clock(*rs, 2, {0, 1});
  EXPECT_TRUE(Q(*rs));
  Clock(*rs, 2, {0});
  EXPECT_FALSE(Q(*rs));
  rig.Set(*rs, 3, 0);
  Clock(*rs, 2, {1, 0});
  EXPECT_TRUE(Q(*rs));
  rig.Set(*rs, 1, 0);  // neither: the master keeps its level
  Clock(*rs, 2, {1, 0});
  EXPECT_TRUE(Q(*rs));
}

TEST(FlipFlops, LevelTypes) {
  Rig rig;
  auto latch = Make("TBTDFFZ");
  latch->SimStart();
  rig.Set(*latch, 0, 0);
  rig.Set(*latch, 1, 0);
  latch->Calculate();
  EXPECT_TRUE(Q(*latch));  // closed: holds its start state
  rig.Set(*latch, 1, 1);
  latch->Calculate();
  EXPECT_FALSE(Q(*latch));  // open: follows D

  // Clocked RS: one of S and R decides while C is high; both hold.
  auto rsc = Make("TBTRSFFZ");
  rsc->SimStart();
  struct Step {
    int s, c, r;
    bool q;
  };
  for (const Step& st : {Step{0, 1, 1, false}, Step{1, 1, 1, false}, Step{1, 0, 0, false}, Step{1, 1, 0, true},
                         Step{1, 1, 1, true}, Step{0, 1, 0, true}, Step{0, 0, 1, true}}) {
    rig.Set(*rsc, 0, st.s);
    rig.Set(*rsc, 1, st.c);
    rig.Set(*rsc, 2, st.r);
    rsc->Calculate();
    EXPECT_EQ(Q(*rsc), st.q);
  }

  // Plain RS: R wins when both are high.
  auto rs = Make("TBTRSFF");
  rs->SimStart();
  for (const Step& st : {Step{1, 0, 0, true}, Step{0, 0, 0, true}, Step{1, 0, 1, false}, Step{0, 0, 0, false}}) {
    rig.Set(*rs, 0, st.s);
    rig.Set(*rs, 1, st.r);
    rs->Calculate();
    EXPECT_EQ(Q(*rs), st.q);
  }
}

TEST(FlipFlops, OpenClockGivesOneRisingEdgeOnly) {
  Rig rig;
  auto d = Make("TBTDFFF");
  d->SimStart();
  rig.Set(*d, 1, 1);
  for (int i = 0; i < 5; ++i) d->Calculate();  // clock open: high from the first step
  EXPECT_FALSE(Q(*d));
  rig.Set(*d, 0, 0);
  d->Calculate();
  EXPECT_TRUE(Q(*d));
}

TEST(FlipFlops, PrefixFollowsTheLanguageAtCreation) {
  struct Row {
    const char* cls;
    const char* de;
    const char* en;
    const char* fr;
  };
  for (const Row& r : {Row{"TBTDFFF", "DF", "D-MS", "D-MS"}, Row{"TBTDFFZ", "DZ", "DL", "LT"},
                       Row{"TBTJKFF", "JK", "JK", "JK"}, Row{"TBTRSFFF", "RSF", "RS-MS", "RS-MS"},
                       Row{"TBTRSFFZ", "RSZ", "RSC", "RSC"}, Row{"TBTRSFF", "RS", "RS", "RS"}}) {
    const char* want[] = {r.de, r.en, r.fr};
    for (int lang = 0; lang < 3; ++lang) {
      LanguageIndex = static_cast<std::uint8_t>(lang);
      auto ff = Make(r.cls);
      LanguageIndex = 0;
      EXPECT_EQ(ff->Prefix, want[lang]) << r.cls << " " << lang;
    }
  }
}

// Run-time values: saved at stop, before the stop operation shows the start state, and read
// after the start operation at the next run.
class RunValues : public ::testing::Test {
 protected:
  std::string path = files::TempDir() + "ff_Default.set";
  void TearDown() override {
    files::RemoveFile(path);
    LanguageIndex = 0;
  }
  // As the run does: the file is read once and written in one go.
  void Stop(TIOBauteil& b) {
    TMemIniFile ini(path);
    b.SaveDefaultSet(ini, "MAIN");
    ini.UpdateFile();
    b.SimStop();
  }
  void Start(TIOBauteil& b) {
    b.SimStart();
    TMemIniFile ini(path);
    b.LoadDefaultSet(ini, "MAIN", 0);
  }
  Rig rig;
};

TEST_F(RunValues, JKResumesWithItsStateNotItsStartState) {
  auto jk = Make<TBTJKFF>("TBTJKFF");
  jk->Number = 2;
  jk->SimStart();
  rig.Set(*jk, 1, 0);  // J low, K high
  for (int l : {0, 1}) {
    rig.Set(*jk, 2, l);
    jk->Calculate();
  }
  rig.Set(*jk, 2, 0);
  jk->Calculate();
  ASSERT_FALSE(Q(*jk));
  Stop(*jk);
  EXPECT_TRUE(Q(*jk));  // after the stop: the start state
  {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("MAIN.JK2", "Q", "?"), "0");
    EXPECT_EQ(ini.ReadString("MAIN.JK2", "J1internal", "?"), "0");
    EXPECT_EQ(ini.ReadString("MAIN.JK2", "K1internal", "?"), "1");
  }
  Start(*jk);
  EXPECT_FALSE(Q(*jk));  // the loaded state, written to the outputs at once
  EXPECT_FALSE(jk->JLatch);
  EXPECT_TRUE(jk->KLatch);
}

TEST_F(RunValues, KeysAndDefaultsOfEveryType) {
  struct Row {
    const char* cls;
    std::vector<const char*> keys;
    bool defaultQ;
    bool writesOutputs;
  };
  for (const Row& r : {Row{"TBTDFFF", {"Q", "Qinternal"}, false, true}, Row{"TBTDFFZ", {"Q"}, true, false},
                       Row{"TBTJKFF", {"Q", "J1internal", "K1internal"}, true, true},
                       Row{"TBTRSFFF", {"Q", "Qinternal"}, true, true}, Row{"TBTRSFFZ", {"Q"}, true, false},
                       Row{"TBTRSFF", {"Q"}, false, false}}) {
    files::RemoveFile(path);
    auto ff = Make(r.cls);
    ff->Number = 1;
    std::string sec = "MAIN." + ff->Prefix + "1";
    Stop(*ff);
    {
      TIniFile ini(path);
      std::vector<std::string> keys = ini.ReadSection(sec);
      ASSERT_EQ(keys.size(), r.keys.size()) << r.cls;
      for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(keys[k], r.keys[k]);
      // A state the start operation would not give.
      ini.WriteBool(sec, "Q", !r.defaultQ);
    }
    Start(*ff);
    // Types that do not write their outputs on loading show the state with the next step.
    EXPECT_EQ(Q(*ff), r.writesOutputs ? !r.defaultQ : r.defaultQ) << r.cls;
    // A missing section gives the load defaults of the table.
    files::RemoveFile(path);
    ff->SimStart();
    ff->Output(1).Val = r.defaultQ ? 0 : 5;
    ff->Output(0).Val = r.defaultQ ? 5 : 0;
    TIniFile ini(path);
    ff->LoadDefaultSet(ini, "MAIN", 0);
    if (r.writesOutputs) {
      EXPECT_EQ(Q(*ff), r.defaultQ) << r.cls;
    }
  }
}

TEST_F(RunValues, SectionDependsOnThePrefixOfTheLanguage) {
  auto de = Make("TBTDFFF");
  de->Number = 1;
  de->SimStart();
  rig.Set(*de, 0, 0);
  de->Calculate();  // set
  Stop(*de);
  LanguageIndex = 1;
  auto en = Make("TBTDFFF");
  en->Number = 1;
  Start(*en);
  EXPECT_FALSE(Q(*en));  // "MAIN.D-MS1" is not there: load defaults
  LanguageIndex = 0;
  Start(*de);
  EXPECT_TRUE(Q(*de));  // "MAIN.DF1"
}

}  // namespace
