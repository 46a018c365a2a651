// Jumps carry a value across a board without a wire; test points show values in their symbol;
// the simulation stop ends the run after its step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "StrRig.h"
#include "core/BT_Makro.h"
#include "core/RunControl.h"
#include "core/RunSeams.h"
#include "core/SimStopRequest.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "core/Publics.h"

namespace {

// A numeric source: Out, or from step LowFrom on 0.
class TNumSrc : public TGrundBT {
  KEL_CLASS(TNumSrc)
 public:
  TNumSrc() { SetOutputCount(1); }
  void Calculate() override {
    ++Steps;
    SetOutputValue(0, LowFrom > 0 && Steps >= LowFrom ? 0.0L : Out);
  }
  void SimStart() override { Steps = 0; }
  Value Out = 0;
  int LowFrom = 0;
  int Steps = 0;
};

// Counts its steps and stops; placed last, so it shows whether a step ran to its end.
class TTail : public TGrundBT {
  KEL_CLASS(TTail)
 public:
  TTail() { SetInputCount(1); }
  void Calculate() override { ++Steps; }
  void SimStop() override { ++Stops; }
  int Steps = 0, Stops = 0;
};

TEST(Jump, ValueTravelsAsTextToItsTarget) {
  TPlatine b;
  auto& src = Place<TNumSrc>(b, 200, 200);
  auto& jump = Place<TBTJump>(b, 600, 200);
  auto& target = Place<TBTJumpTarget>(b, 200, 1000);
  auto& value = Place<TBT_Str_Value>(b, 700, 1000);
  src.Out = 1.23456789L;
  jump.SetLabel("A");
  target.SetLabel("A");
  Link(b, src.Output(0), jump.Input(0));
  Link(b, target.Output(0), value.Input(0));
  b.SimStart();
  EXPECT_EQ(target.Source, &jump);
  b.Step();
  b.Step();  // the target may step before the jump: then it shows the text of the step before
  EXPECT_EQ(Out(target), PinValueToText(1.23456789L));
  EXPECT_EQ(Out(target), LocalizeDecimal("1.2345679"));
  EXPECT_EQ(value.Output(0).Val, StrToValue(LocalizeDecimal("1.2345679")));
  b.SimStop();
}

TEST(Jump, OfTwoJumpsOfOneNameTheLaterInBoardOrderWins) {
  TPlatine b;
  auto& s1 = Place<TNumSrc>(b, 200, 200);
  auto& j1 = Place<TBTJump>(b, 600, 200);
  auto& target = Place<TBTJumpTarget>(b, 200, 1000);
  auto& s2 = Place<TNumSrc>(b, 200, 600);
  auto& j2 = Place<TBTJump>(b, 600, 600);
  s1.Out = 1;
  s2.Out = 2;
  j1.SetLabel("A");
  j2.SetLabel("A");
  target.SetLabel("A");
  Link(b, s1.Output(0), j1.Input(0));
  Link(b, s2.Output(0), j2.Input(0));
  ASSERT_EQ(b.CollectJumps().size(), 2u);
  b.SimStart();
  EXPECT_EQ(target.Source, &j2);
  b.Step();
  b.Step();
  EXPECT_EQ(Out(target), "2");
  b.SimStop();
}

TEST(Jump, NamesAndUnmatchedTargets) {
  LanguageIndex = 1;
  auto j = Make<TBTJump>();
  EXPECT_EQ(j->GetLabel(), "Jump");
  auto t = Make<TBTJumpTarget>();
  EXPECT_EQ(t->GetLabel(), "?");
  EXPECT_EQ(t->BiboName(), "Jump (Destination)");
  LanguageIndex = 0;
  EXPECT_EQ(j->GetLabel(), "Sprung");

  // A target on a macro's inner board does not see the jumps of the outer board; an
  // unmatched target never writes its output.
  TPlatine outer;
  auto& jump = Place<TBTJump>(outer, 600, 200);
  jump.SetLabel("A");
  auto m = std::make_unique<TMakro>();
  m->SetInnerBoard(std::make_unique<TPlatine>());
  auto& inner = Place<TBTJumpTarget>(*m->InnerBoard(), 200, 200);
  inner.SetLabel("A");
  inner.Output(0).Text = "before";
  outer.AddBauteil(std::move(m));
  outer.SimStart();
  EXPECT_EQ(inner.Source, nullptr);
  outer.Step();
  EXPECT_EQ(Out(inner), "before");
  outer.SimStop();
}

TEST(TestPoint, ShowsThreeDigitsDuringARunAndRepaintsOnChange) {
  const std::pair<Value, const char*> texts[] = {{3.14159L, "3.14"}, {0, "0"}, {-2.5L, "-2.5"}, {1234, "1.23E+003"},
                                                 {0.000001L, "1E-006"}};
  for (auto [v, want] : texts) EXPECT_EQ(TBTTestpunkt::ValueText(v), LocalizeDecimal(want)) << static_cast<double>(v);
  TBTTestpunkt tp;
  tp.Current = 7;
  tp.SimStart();
  EXPECT_NE(tp.LastDrawn, tp.Current);  // the first live drawing of a run always repaints
}

// The stop is queued through the poster as the GUI would post it, and carried out by the
// message pass that the fast loop makes every 17 steps.
struct QueuePlatform : TRunPlatform {
  void ProcessMessages(bool) override {
    if (queued && TakeSimStopRequest()) {
      queued = false;
      ++stopsCarried;
      controller->StopSimulation();
    }
  }
  bool queued = false;
  int stopsCarried = 0;
  TRunController* controller = nullptr;
};
struct FakeTimer : TRunTimer {
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  bool enabled = false;
};
struct TempHost : TRunHost {
  std::string UnsavedFolder() const override { return dir; }
  std::string dir;
};

TEST(SimStop, EndsTheRunOnceAfterItsStep) {
  TPlatine b;
  auto& src = Place<TNumSrc>(b, 200, 200);
  auto& stop = Place<TBTStop>(b, 600, 200);
  auto& src2 = Place<TNumSrc>(b, 200, 600);
  auto& stop2 = Place<TBTStop>(b, 600, 600);
  auto& tail = Place<TTail>(b, 1000, 1000);
  src.Out = src2.Out = 5;
  src.LowFrom = src2.LowFrom = 5;  // both fall in step 5
  Link(b, src.Output(0), stop.Input(0));
  Link(b, src2.Output(0), stop2.Input(0));
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelstopXXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  TempHost host;
  host.dir = buf.data();
  FakeTimer tick, sim;
  TRunController ctl(b, tick, sim, host);
  QueuePlatform platform;
  platform.controller = &ctl;
  SetRunPlatform(&platform);
  int posted = 0;
  SetSimStopPoster([&] {
    ++posted;
    platform.queued = true;
  });
  bool fast = FastMode;
  FastMode = true;
  ctl.StartSimulation();  // returns when the run has stopped
  FastMode = fast;
  SetSimStopPoster(nullptr);
  SetRunPlatform(nullptr);
  EXPECT_FALSE(Running);
  EXPECT_EQ(posted, 1);  // two stops falling in one step ask once
  EXPECT_EQ(platform.stopsCarried, 1);
  EXPECT_FALSE(SimStopPending());
  // The stop fell in step 5; the run went on to the message pass after step 17, and every
  // step ran to its end.
  EXPECT_EQ(tail.Steps, 17);
  EXPECT_EQ(tail.Stops, 1);
  std::filesystem::remove_all(host.dir);
}

TEST(SimStop, FiresOnlyOnAFallAfterAHighLevel) {
  auto s = Make<TBTStop>();
  StrRig r;
  s->SimStart();
  r.Level(*s, 0, false);  // low from the first step on: nothing
  s->Calculate();
  s->Calculate();
  EXPECT_FALSE(SimStopPending());
  r.Open(*s, 0);  // open reads high
  s->Calculate();
  EXPECT_FALSE(SimStopPending());
  r.Level(*s, 0, false);
  s->Calculate();
  EXPECT_TRUE(TakeSimStopRequest());
}

}  // namespace
