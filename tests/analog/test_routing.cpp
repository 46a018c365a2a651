/*
 * Drives relays, sample-and-hold, delay line, step accumulator, multiplexer and demultiplexer by
 * setting pins and calling Calculate once per step. Inputs left open read high, and many steps
 * rely on that instead of setting the pin. The clocked components act on a falling edge, which the
 * Edge helper produces. State that outlives a run goes through an ini object in memory: save,
 * SimStart, then load, because the start clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/AnalogMux.h"
#include "components/analog/Routing.h"
#include "platform/IniFile.h"

namespace {

TEST(Relays, SelectAndUnconnectedSelect) {
  auto r2 = Make("TBTRelais_2");
  // The outputs are in descending order: output 0 is A1 and output 1 is A0.
  EXPECT_EQ(r2->Output(1).Name(), "A0");
  Rig rig;
  rig.Set(*r2, 0, 4);
  r2->Calculate();  // SEL open reads high: A1 carries E
  EXPECT_EQ(r2->Output(0).Val, 4);
  EXPECT_EQ(r2->Output(1).Val, 0);
  r2->Input(1).Inverted = true;  // inverted and open reads low
  r2->Calculate();
  EXPECT_EQ(r2->Output(0).Val, 0);
  EXPECT_EQ(r2->Output(1).Val, 4);

  auto r = Make("TBTRelais");
  rig.Set(*r, 0, 1);
  rig.Set(*r, 1, 2);
  // A low select passes input 0, which is 1; a high one passes input 1, which is 2. The third row
  // shows that the relay switches back.
  for (auto [sel, a] : {std::pair<Value, Value>{0, 1}, {5, 2}, {0, 1}}) {
    rig.Set(*r, 2, sel);
    r->Calculate();
    EXPECT_EQ(r->Output(0).Val, a);
  }
}

TEST(SampleAndHold, HoldsAndKeepsItsValueAcrossRuns) {
  auto s = Make<TBTSample>("TBTSample");
  Rig rig;
  s->SimStart();
  rig.Set(*s, 0, 3);
  s->Calculate();  // /Hld open: follows
  EXPECT_EQ(s->Output(0).Val, 3);
  // A low level on /Hld holds the output, so the 8 set next must not get through.
  rig.Set(*s, 1, 0);
  rig.Set(*s, 0, 8);
  s->Calculate();
  EXPECT_EQ(s->Output(0).Val, 3);
  TMemIniFile ini("");
  s->SaveDefaultSet(ini, "MAIN");
  s->SimStart();
  // The start of a run clears the held value. Loading therefore has to follow SimStart, or the
  // restored 3 would be lost.
  EXPECT_EQ(s->Output(0).Val, 0);
  s->LoadDefaultSet(ini, "MAIN", 0);
  EXPECT_EQ(s->Output(0).Val, 3);
  s->Calculate();  // still held
  EXPECT_EQ(s->Output(0).Val, 3);
  auto fresh = Make<TBTSample>("TBTSample");
  TMemIniFile empty("");
  fresh->LoadDefaultSet(empty, "MAIN", 0);
  // With nothing stored the load leaves the output at 0.
  EXPECT_EQ(fresh->Output(0).Val, 0);
}

// Drives one falling edge: high, then low with the input value.
void Edge(TIOBauteil& b, Rig& rig, int clk, int in, Value v) {
  // The new value is set between the two steps, so the step with the clock high still sees the old
  // input and only the falling edge takes the new one.
  rig.Set(b, clk, 5);
  b.Calculate();
  rig.Set(b, in, v);
  rig.Set(b, clk, 0);
  b.Calculate();
}

TEST(AnalogDelay, OutputsTheInputOfNEdgesBefore) {
  auto d = Make<TBT_AnalogDelay>("TBT_AnalogDelay");
  EXPECT_EQ(d->Length(), 100);
  d->SetLength(3);
  d->SimStart();
  Rig rig;
  std::vector<Value> outs;
  for (Value v : {1, 2, 3, 4, 5}) {
    Edge(*d, rig, 1, 0, v);
    outs.push_back(d->Output(0).Val);
  }
  // With length 3 the first three edges bring out the empty places; the fourth edge gives the 1 of
  // the first, the fifth the 2 of the second.
  EXPECT_EQ(outs, (std::vector<Value>{0, 0, 0, 1, 2}));
  // Clock open reads high: no edge, the output stays.
  rig.Open(*d, 1);
  rig.Set(*d, 0, 99);
  for (int i = 0; i < 3; ++i) d->Calculate();
  EXPECT_EQ(d->Output(0).Val, 2);
  // A new run empties the ring.
  d->SimStart();
  Edge(*d, rig, 1, 0, 7);
  // Had the ring kept its contents, this edge would bring out the 3 left from the earlier run.
  EXPECT_EQ(d->Output(0).Val, 0);
}

TEST(AnalogDelay, RecordKeepsTheLengthAndRejectsImpossibleOnes) {
  auto d = Make<TBT_AnalogDelay>("TBT_AnalogDelay");
  d->SetLength(1000);
  ByteBuffer rec = Record(*d);
  auto back = Make<TBT_AnalogDelay>("TBT_AnalogDelay");
  TReader r(rec, 44);
  back->readFromStream(r, 44);
  EXPECT_EQ(back->Length(), 1000);
  // Together with the 1000 accepted above, 0 and 1001 mark the limits: a stored length must lie
  // from 1 to 1000.
  for (int n : {0, -1, 1001, 100000000}) {
    auto bad = Make<TBT_AnalogDelay>("TBT_AnalogDelay");
    // Length 1 makes the stored number as short as the cut below expects. The length ends the
    // record, so the writer can append another in its place.
    bad->SetLength(1);
    ByteBuffer b = Record(*bad);
    b.resize(b.size() - 2);  // the Integer 1 is tag and one byte
    TWriter w(b);
    w.Integer(n);
    TReader rb(b, 44);
    EXPECT_THROW(bad->readFromStream(rb, 44), StreamError) << n;
  }
}

TEST(StepAccumulator, CountsResetsAndContinuesAcrossRuns) {
  auto a = Make<TBT_Inkretment>("TBT_Inkretment");
  Rig rig;
  rig.Set(*a, 0, 0.5L);
  a->SimStart();
  for (int i = 0; i < 3; ++i) Edge(*a, rig, 2, 0, 0.5L);
  // Input 1 is open and reads high, which counts up: 3 * 0.5 = 1.5.
  EXPECT_EQ(a->Output(0).Val, 1.5L);
  rig.Set(*a, 1, 0);  // down
  Edge(*a, rig, 2, 0, 0.5L);
  EXPECT_EQ(a->Output(0).Val, 1);
  rig.Set(*a, 3, 0);  // /RST low loads RES whatever the clock does
  rig.Set(*a, 4, 10);
  Edge(*a, rig, 2, 0, 0.5L);
  EXPECT_EQ(a->Output(0).Val, 10);
  rig.Set(*a, 3, 5);
  rig.Set(*a, 1, 5);
  Edge(*a, rig, 2, 0, 0.5L);
  // With /RST high again counting goes on from the loaded value: 10 + 0.5.
  EXPECT_EQ(a->Output(0).Val, 10.5L);
  TMemIniFile ini("");
  a->SaveDefaultSet(ini, "MAIN");
  a->SimStart();
  a->LoadDefaultSet(ini, "MAIN", 0);
  Edge(*a, rig, 2, 0, 0.5L);
  // The saved 10.5 is restored after the start, and one more edge adds 0.5.
  EXPECT_EQ(a->Output(0).Val, 11);
}

TEST(AnalogMux, SelectsAndEnables) {
  auto m = Make<TBTAnalogMux>("TBTAnalogMux");
  // One enable, three select lines and eight channels make 12 inputs.
  ASSERT_EQ(m->InputCount(), 12);
  EXPECT_EQ(m->Input(4).Name(), "I0");
  Rig rig;
  for (int c = 0; c < 8; ++c) rig.Set(*m, 4 + c, 10 + c);
  rig.Set(*m, 2, 0);
  rig.Set(*m, 3, 0);
  m->Calculate();  // EN, S0 open: channel 1
  EXPECT_EQ(m->Output(0).Val, 11);
  rig.Set(*m, 0, 0);
  m->Calculate();
  EXPECT_EQ(m->Output(0).Val, 0);
  m->SetChannelCode(3);
  // Code 3 gives four select lines and 16 channels: 1 + 4 + 16 = 21. The new S3 takes index 4, so
  // the channels move up by one.
  EXPECT_EQ(m->InputCount(), 21);
  EXPECT_EQ(m->Input(20).Name(), "I15");
  EXPECT_EQ(m->Input(4).Name(), "S3");
}

TEST(AnalogDemux, ChannelChangeInOneStep) {
  auto d = Make<TBTAnalogDemux>("TBTAnalogDemux");
  d->SetChannelCode(1);
  ASSERT_EQ(d->OutputCount(), 4);
  EXPECT_EQ(d->Output(2).Name(), "A1");
  // Channel 0 is the last output: with four outputs, channel 1 is at index 4 - 1 - 1 = 2.
  auto out = [&](int ch) { return d->Output(d->OutputCount() - 1 - ch).Val; };
  Rig rig;
  d->SimStart();
  rig.Set(*d, 1, 3.5L);
  rig.Set(*d, 2, 5);  // S0
  rig.Set(*d, 3, 0);  // S1
  d->Calculate();
  EXPECT_EQ(out(1), 3.5L);
  EXPECT_EQ(out(0) + out(2) + out(3), 0);
  rig.Set(*d, 1, 7);
  d->Calculate();
  EXPECT_EQ(out(1), 7);
  rig.Set(*d, 2, 0);
  rig.Set(*d, 3, 5);  // channel 2, IN unchanged
  d->Calculate();
  EXPECT_EQ(out(2), 7);
  // The channel left behind must drop to 0 in the same step in which the new one takes over the 7,
  // although IN itself did not change.
  EXPECT_EQ(out(1), 0);
  rig.Set(*d, 1, 3.5L);  // back to the value before the change: followed next step
  d->Calculate();
  EXPECT_EQ(out(2), 3.5L);
  rig.Set(*d, 0, 0);  // EN low: all 0
  d->Calculate();
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(out(ch), 0);
}

TEST(AnalogMux, RecordsOfOtherShapesAreRejected) {
  auto other = Make("TBTRelais");  // 3 inputs, 1 output
  for (const char* n : {"TBTAnalogMux", "TBTAnalogDemux", "TBTSample", "TBT_Inkretment"}) {
    ByteBuffer rec = Record(*other);
    auto b = Make(n);
    TReader r(rec, 44);
    EXPECT_THROW(b->readFromStream(r, 44), StreamError) << n;
  }
}

}  // namespace
