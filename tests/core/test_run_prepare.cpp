// Run preparation: nets across macro boundaries, drivers, sources, partner lists, run lists,
// hardware and DDE hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RunFixture.h"

namespace {

std::vector<TSegment*> Segments(const TPlatine& b) {
  std::vector<TSegment*> v;
  for (auto& o : b.Objects())
    if (auto* s = dynamic_cast<TSegment*>(o.get())) v.push_back(s);
  return v;
}

// Source S on the main board feeds macro M1, whose input runs on into the nested macro M2 to
// probe P. Inside M2 the source S2 drives M2's output, which M1 hands out to probe Q on the
// main board. Probe R hangs on a wire without any output.
struct NestedCircuit {
  TPlatine main;
  TRunSource* S;
  TRunSource* S2;
  TRunProbe *P, *Q, *R;
  TMakro *M1, *M2;
  NestedCircuit() {
    S = &Place<TRunSource>(main, 1000, 1000);
    M1 = &AddMakro(main, 2000, 1000, 1, 1);
    Q = &Place<TRunProbe>(main, 3000, 1000);
    R = &Place<TRunProbe>(main, 3000, 2000);
    Link(main, S->Output(0), M1->Input(0));
    Link(main, M1->Output(0), Q->Input(0));
    auto dangling = std::make_unique<TSegment>(End(R->Input(0)), TPoint{2600, 2040});
    main.AddBauteil(std::move(dangling)).Selected = false;

    TPlatine& in1 = *M1->InnerBoard();
    M2 = &AddMakro(in1, 1000, 1000, 1, 1);
    Link(in1, MakroPin(*M1, 1).Input(0), M2->Input(0));
    Link(in1, M2->Output(0), MakroPin(*M1, 2).Input(0));

    TPlatine& in2 = *M2->InnerBoard();
    P = &Place<TRunProbe>(in2, 1000, 400);
    S2 = &Place<TRunSource>(in2, 1000, 1400);
    Link(in2, MakroPin(*M2, 1).Input(0), P->Input(0));
    Link(in2, S2->Output(0), MakroPin(*M2, 2).Input(0));
    main.SetBoardName("MAIN");
  }
};

}  // namespace

TEST(RunPrepare, NetsCrossNestedMacrosBothWays) {
  NestedCircuit c;
  c.S->Out = 4;
  c.S2->Out = 7;
  c.main.SimStart();

  // Into the macros: the inner probe reads the outer source directly.
  EXPECT_EQ(c.P->Input(0).Source, &c.S->Output(0));
  // Out of them: an inner output on a macro pin drives the outer net.
  EXPECT_EQ(c.Q->Input(0).Source, &c.S2->Output(0));
  // A net without an output has no driver.
  EXPECT_EQ(c.R->Input(0).Source, nullptr);

  // One number on both sides of every macro pin.
  const int in = c.S->Output(0).Stub->Net;
  for (TSegment* s : {c.M1->Input(0).Stub, MakroPin(*c.M1, 1).Input(0).Stub, c.M2->Input(0).Stub,
                      MakroPin(*c.M2, 1).Input(0).Stub, c.P->Input(0).Stub})
    EXPECT_EQ(s->Net, in);
  const int out = c.S2->Output(0).Stub->Net;
  EXPECT_NE(out, in);
  for (TSegment* s : {MakroPin(*c.M2, 2).Input(0).Stub, c.M2->Output(0).Stub, MakroPin(*c.M1, 2).Input(0).Stub,
                      c.M1->Output(0).Stub, c.Q->Input(0).Stub})
    EXPECT_EQ(s->Net, out);

  // The macros keep the drivers of their pins for drawing.
  EXPECT_EQ(c.M1->InputSources, std::vector<TBauteilPin*>{&c.S->Output(0)});
  EXPECT_EQ(c.M1->OutputSources, std::vector<TBauteilPin*>{&c.S2->Output(0)});
  EXPECT_EQ(c.M2->InputSources, std::vector<TBauteilPin*>{&c.S->Output(0)});
  EXPECT_EQ(c.M2->OutputSources, std::vector<TBauteilPin*>{&c.S2->Output(0)});
  // Every wire of every board knows its driver.
  for (TSegment* s : Segments(*c.M1->InnerBoard()))
    EXPECT_EQ(s->Driver, s->Net == in ? &c.S->Output(0) : s->Net == out ? &c.S2->Output(0) : nullptr);

  // Two steps: values cross both ways; the open input reads high and 0.
  c.main.Step();
  c.main.Step();
  EXPECT_EQ(c.P->Seen, (std::vector<Value>{4, 4}));
  EXPECT_EQ(c.Q->Seen, (std::vector<Value>{0, 7})) << "the main board steps before its macros";
  EXPECT_EQ(c.R->Seen, (std::vector<Value>{0, 0}));
  EXPECT_EQ(c.R->High, (std::vector<bool>{true, true}));
}

TEST(RunPrepare, NetNumbersFollowDiscoveryOrderAcrossBoards) {
  NestedCircuit c;
  c.main.SimStart();
  std::vector<TSegment*> all = Segments(c.main);
  for (TSegment* s : Segments(*c.M1->InnerBoard())) all.push_back(s);
  for (TSegment* s : Segments(*c.M2->InnerBoard())) all.push_back(s);
  // Walking the boards in order (main, then macro boards depth first), each new net takes the
  // next number.
  int next = 1;
  std::set<int> seen;
  for (TSegment* s : all) {
    ASSERT_GE(s->Net, 1);
    if (seen.insert(s->Net).second) {
      EXPECT_EQ(s->Net, next++);
    }
  }
  EXPECT_EQ(c.main.NetDrivers.size(), static_cast<std::size_t>(next));
}

TEST(RunPrepare, MacroPinWithoutItsComponentEndsTheNet) {
  TPlatine main;
  TRunSource& s = Place<TRunSource>(main, 1000, 1000);
  TMakro& m = AddMakro(main, 2000, 1000, 1, 0);
  m.SetPinCount(4);  // inputs 0, 1 and outputs 0, 1; only number 1 exists inside
  TRunProbe& p = Place<TRunProbe>(*m.InnerBoard(), 1000, 400);
  Link(*m.InnerBoard(), MakroPin(m, 1).Input(0), p.Input(0));
  Link(main, s.Output(0), m.Input(1));
  main.SimStart();
  EXPECT_EQ(p.Input(0).Source, nullptr);
  EXPECT_EQ(m.InputSources, (std::vector<TBauteilPin*>{nullptr, &s.Output(0)}));
  EXPECT_EQ(m.OutputSources, (std::vector<TBauteilPin*>{nullptr, nullptr}));
  EXPECT_NE(MakroPin(m, 1).Input(0).Stub->Net, s.Output(0).Stub->Net);
}

// Wires join where their ends meet and nowhere else, on a board whose coordinates span more
// than a few thousand units either way: a chain of corners shares one net, and a copy of it
// moved by one unit, or by a power of two, shares none with it.
TEST(RunPrepare, WiresJoinExactlyWhereTheirEndsMeetAcrossAWideBoard) {
  TPlatine main;
  std::vector<std::vector<TSegment*>> chains;
  std::vector<std::unique_ptr<TSegment>> drawn;
  auto chain = [&](TPoint at) {
    std::vector<TSegment*> c;
    for (int k = 0; k < 4; ++k) {
      const TPoint next = k % 2 == 0 ? TPoint{at.X + 30 + 10 * k, at.Y} : TPoint{at.X, at.Y + 20 + 10 * k};
      drawn.push_back(std::make_unique<TSegment>(at, next));
      c.push_back(drawn.back().get());
      at = next;
    }
    chains.push_back(c);
  };
  for (const TPoint base : {TPoint{-70000, -50000}, TPoint{0, 0}, TPoint{123456, 98765}, TPoint{-3, 400000}}) {
    chain(base);
    for (const int d : {1, 2, 2048, 4096, 1 << 16})
      for (const TPoint off : {TPoint{d, 0}, TPoint{0, d}, TPoint{-d, 0}}) chain({base.X + off.X, base.Y + off.Y});
  }
  // In the object list the chains' segments stand mixed, as after many edits.
  for (std::size_t i = 0; i < drawn.size(); ++i) std::swap(drawn[i], drawn[(i * 7919 + 13) % drawn.size()]);
  for (auto& seg : drawn) main.AddBauteil(std::move(seg)).Selected = false;
  main.SimStart();
  std::set<int> nets;
  for (const auto& c : chains) {
    for (TSegment* s : c) EXPECT_EQ(s->Net, c.front()->Net);
    EXPECT_TRUE(nets.insert(c.front()->Net).second) << "two chains share net " << c.front()->Net;
  }
  main.SimStop();
}

TEST(RunPrepare, SeveralOutputsOnOneNet) {
  TPlatine main;
  TRunProbe& p = Place<TRunProbe>(main, 3000, 1000);
  TRunSource& a = Place<TRunSource>(main, 1000, 1000);
  TRunSource& b = Place<TRunSource>(main, 1000, 2000);
  TRunSource& lone = Place<TRunSource>(main, 1000, 3000);
  Link(main, a.Output(0), p.Input(0));
  Link(main, b.Output(0), p.Input(0));
  main.SimStart();

  // Each output knows every output of its net, in walk order; the input reads the first.
  EXPECT_EQ(a.Output(0).Partners, (std::vector<TBauteilPin*>{&a.Output(0), &b.Output(0)}));
  EXPECT_EQ(b.Output(0).Partners, a.Output(0).Partners);
  EXPECT_EQ(lone.Output(0).Partners, std::vector<TBauteilPin*>{&lone.Output(0)});
  EXPECT_EQ(p.Input(0).Source, &a.Output(0));

  // Digital writes form a wired OR, analog ones a sum.
  a.Digital = b.Digital = true;
  a.Out = 5;
  b.Out = 0;
  main.Step();
  EXPECT_EQ(a.Output(0).Val, 5.0L);
  EXPECT_EQ(b.Output(0).Val, 5.0L);
  a.Digital = b.Digital = false;
  a.Out = 1.5L;
  b.Out = 2.0L;
  main.Step();
  main.Step();
  EXPECT_EQ(p.Seen.back(), 3.5L);

  // A second start rebuilds the lists rather than adding to them.
  main.SimStop();
  main.SimStart();
  EXPECT_EQ(a.Output(0).Partners.size(), 2u);
}

TEST(RunPrepare, RunListsAndPreparationCalls) {
  FakePlatform ui;
  RunLog().clear();
  TPlatine main;
  main.LineDisplay = true;
  TRunCounter& c1 = Place<TRunCounter>(main, 1000, 1000);
  TRunHardware& hw = Place<TRunHardware>(main, 1000, 2000);
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  TRunCounter& c2 = Place<TRunCounter>(*m.InnerBoard(), 1000, 1000);
  TText& label = Place<TText>(main, 500, 500);
  main.SetBoardName("MAIN");
  MakroPin(m, 1).ShownSource = &c1.Output(0);
  main.SimStart();

  EXPECT_EQ(main.StepList, (std::vector<TIOBauteil*>{&c1, &hw, &m}));
  EXPECT_EQ(main.TickList, std::vector<TBauteil*>{&c1});
  EXPECT_EQ(main.MakroList, std::vector<TMakro*>{&m});
  EXPECT_EQ(main.MakroBoards, std::vector<TPlatine*>{m.InnerBoard()});
  EXPECT_EQ(main.WireList.size(), Segments(main).size());
  EXPECT_EQ(m.InnerBoard()->TopBoard, &main);
  EXPECT_EQ(m.InnerBoard()->TickList, std::vector<TBauteil*>{&c2});
  EXPECT_EQ(MakroPin(m, 1).ShownSource, nullptr);
  EXPECT_TRUE(label.LineDisplay) << "every object takes the top board's line display flag";
  EXPECT_TRUE(c2.LineDisplay);
  for (TBauteil* o : main.StepList) EXPECT_FALSE(o->Selected);

  // Preparation of all components before any start; macro boards after their board.
  EXPECT_EQ(RunLog(), (std::vector<std::string>{"prepare MAIN.CNT1", "prepare MAIN_MCR1.CNT1", "start MAIN.CNT1",
                                                "start MAIN_MCR1.CNT1"}));
  // Hardware gets the top board's step as wait callback and its preparation once.
  EXPECT_TRUE(hw.Itf.OnWait);
  EXPECT_TRUE(hw.Itf.Port.OnWait);
  EXPECT_EQ(hw.Itf.Prepared, 1);

  // The message queue ran, but never with user input let in.
  EXPECT_GT(ui.GuardedPasses, 0);
  EXPECT_EQ(ui.OpenPasses, 0);

  main.SimStop();
  EXPECT_FALSE(hw.Itf.OnWait);
  EXPECT_FALSE(hw.Itf.Port.OnWait);
}

TEST(RunPrepare, ProgressWindowShowsAndClosesEvenWhenAStartFails) {
  struct Progress : TProgressWindow {
    std::vector<std::string> captions;
    bool shown = false;
    void SetCaption(const std::string& c) override { captions.push_back(c); }
    void SetPosition(int) override {}
    void Show() override { shown = true; }
    void Close() override { shown = false; }
  } pw;
  SetProgressWindow(&pw);
  struct Failing : TRunSource {
    void SimStart() override { throw std::runtime_error("kaputt"); }
  };
  TPlatine main;
  TMakro& m = AddMakro(main, 2000, 1000, 1, 1);
  m.SetMakroName("ADD");
  main.SimStart();
  EXPECT_FALSE(pw.shown);
  EXPECT_EQ(pw.captions.front(), "Start...");
  EXPECT_NE(std::find(pw.captions.begin(), pw.captions.end(), "Schaltung vorbereiten... ADD"), pw.captions.end());

  main.AddBauteil(std::make_unique<Failing>());
  EXPECT_THROW(main.SimStart(), std::runtime_error);
  EXPECT_FALSE(pw.shown);
  SetProgressWindow(nullptr);
}

namespace {

struct FakeConversation : TDdeConversation {
  static inline int Made = 0, Live = 0;
  static inline bool Answer = true;
  FakeConversation() { ++Made, ++Live; }
  ~FakeConversation() override { --Live; }
  bool OpenLink(const std::string& s, const std::string& t) override { return Answer; }
};

class TRunDdeClient : public TGrundBT, public TDdeClient {
  KEL_CLASS(TRunDdeClient)

 public:
  std::string DdeService() const override { return Service; }
  std::string DdeTopic() const override { return Topic; }
  std::string Service = "Excel", Topic = "Mappe1";
};

}  // namespace

TEST(RunPrepare, DdeClientsShareConversationsForOneRun) {
  SetDdeConversationFactory([] { return std::make_unique<FakeConversation>(); });
  FakeConversation::Made = 0;
  TPlatine main;
  auto& a = Place<TRunDdeClient>(main, 1000, 1000);
  auto& b = Place<TRunDdeClient>(main, 1000, 2000);
  auto& other = Place<TRunDdeClient>(main, 1000, 3000);
  other.Topic = "Mappe2";
  TMakro& m = AddMakro(main, 3000, 1000, 1, 1);
  auto& inner = Place<TRunDdeClient>(*m.InnerBoard(), 1000, 1000);
  main.SimStart();

  EXPECT_EQ(FakeConversation::Made, 2);
  EXPECT_EQ(a.DdeConversation, b.DdeConversation);
  EXPECT_EQ(a.DdeConversation, inner.DdeConversation);
  EXPECT_NE(a.DdeConversation, other.DdeConversation);
  EXPECT_TRUE(a.DdeLinked && b.DdeLinked && inner.DdeLinked && other.DdeLinked);

  // The server closes: every client bound to it loses its link, the macro's too.
  a.DdeConversation->OnClose(*a.DdeConversation);
  EXPECT_FALSE(a.DdeLinked || b.DdeLinked || inner.DdeLinked);
  EXPECT_TRUE(other.DdeLinked);

  // Stop frees the conversations and leaves no client pointing at one.
  main.SimStop();
  EXPECT_EQ(FakeConversation::Live, 0);
  EXPECT_TRUE(DdeClientConversations().empty());
  EXPECT_EQ(a.DdeConversation, nullptr);
  EXPECT_EQ(inner.DdeConversation, nullptr);

  // Without a DDE layer nothing links.
  SetDdeConversationFactory(nullptr);
  main.SimStart();
  EXPECT_FALSE(a.DdeLinked);
  EXPECT_EQ(a.DdeConversation, nullptr);
  main.SimStop();
}
