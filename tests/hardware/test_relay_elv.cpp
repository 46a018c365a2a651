// ELV's framed modules and the M232 on a pty: frames with their escapes, replies cut short or
// lost, the output and input cycles, the M232's line directions, and the records.
#include <gtest/gtest.h>

#include "RelayIoFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/relayio/Elv.h"

TEST_F(RelayIoTest, ElvFramesAndReplies) {
  struct Out {
    std::string frame, expected;
  } frames[] = {
      {elv::PcIo16Output(0x1001), Bytes({0x01, 0x43, 0x10, 0x81, 0x10, 0x90, 0x53, 0x04})},
      {elv::Csi7002Output(0x11), Bytes({0x01, 0x41, 0x11, 0x51, 0x04})},
      {elv::Csi7002Output(0x01), Bytes({0x01, 0x41, 0x10, 0x11, 0x41, 0x04})},
      {elv::Io88Output(0x03), Bytes({0x02, 0x6F, 0x05, 0x13, 0x03})},
      {elv::Io88Output(0x81), Bytes({0x02, 0x6F, 0x81, 0x03})},
  };
  for (const auto& f : frames) EXPECT_EQ(f.frame, f.expected);
  struct Word {
    std::string reply;
    bool ok;
    int value;
  } words[] = {
      {Bytes({0x01, 0x10, 0x84, 0x22, 0x04}), true, 0x2204},
      {Bytes({0x01, 0x05, 0x10, 0x90, 0x04}), true, 0x1005},
      {Bytes({0x01, 0x05, 0x04}), false, 0},        // too short for the high byte
      {Bytes({0x01, 0x10, 0x04}), false, 0},        // an escape without its byte
      {Bytes({0x04}), false, 0},
  };
  for (const auto& w : words) {
    std::uint16_t v = 0;
    EXPECT_EQ(elv::PcIo16Input(w.reply, v), w.ok);
    if (w.ok) {
      EXPECT_EQ(v, w.value);
    }
  }
  std::uint8_t b = 0;
  EXPECT_TRUE(elv::Csi7002Input(Bytes({0x01, 0x10, 0x14, 0x04}), b));
  EXPECT_EQ(b, 0x04);
  EXPECT_FALSE(elv::Csi7002Input(Bytes({0x01, 0x04}), b));
  EXPECT_TRUE(elv::Io88Input(Bytes({0x02, 0x49, 0x05, 0x15, 0x03}), b));
  EXPECT_EQ(b, 0x05);
  EXPECT_FALSE(elv::Io88Input(Bytes({0x02, 0x48, 0x11, 0x03}), b));
  EXPECT_FALSE(elv::Io88Input(Bytes({0x02, 0x49, 0x03}), b));
}

TEST_F(RelayIoTest, PcIo16CycleAfterItsStartCommand) {
  TELVInterface pc;
  EXPECT_EQ(pc.OutputCount, 16);
  EXPECT_EQ(pc.GetOutputName(8), "OB0");
  Start(pc);
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x53, 0x52, 0x04}));
  peer->Send(Bytes({0x01, 0x04}));
  std::vector<Value> in(16, 0);
  in[0] = 5;
  in[12] = 5;  // OB4
  auto step = [&] {
    for (std::size_t i = 0; i < in.size(); ++i) pc.SetOutputValue(static_cast<int>(i), in[i]);
    pc.MachEsJetzt();
  };
  step();  // the start command's answer, one byte a step
  step();
  step();  // then the inputs
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x46, 0x47, 0x04}));
  peer->Send(Bytes({0x01, 0x10, 0x84, 0x22}));
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(pc.Port(1).PinsToLong(), 0u);  // not ended yet
  peer->Send(Bytes({0x04}));
  step();
  EXPECT_EQ(pc.Port(1).PinsToLong(), 0x2204u);  // IA2, IB1, IB5
  step();  // the output frame
  EXPECT_EQ(Sent(8), Bytes({0x01, 0x43, 0x10, 0x81, 0x10, 0x90, 0x53, 0x04}));
  peer->Send(Bytes({0x01, 0x04}));
  step();
  step();
  step();
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x46, 0x47, 0x04}));
  peer->Send(Bytes({0x01, 0x00, 0x00, 0x04}));
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(pc.Port(1).PinsToLong(), 0u);
  step();  // unchanged outputs send nothing: the next step is the input cycle
  EXPECT_TRUE(NothingSent());
  step();
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x46, 0x47, 0x04}));
  // A lost end byte: the half reply is dropped after the time-out and the inputs asked again.
  peer->Send(Bytes({0x01, 0x00}));
  step();
  step();
  Advance(relayio::TAnswerWatch::kMinimumMs);
  step();
  EXPECT_EQ(pc.Port(1).PinsToLong(), 0u);  // a short reply changes no pin
  step();  // the output cycle: nothing changed
  step();
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x46, 0x47, 0x04}));
}

TEST_F(RelayIoTest, Csi7002AndIo88Cycles) {
  TCSI7002 csi;
  Start(csi);
  Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});
  EXPECT_EQ(Sent(5), Bytes({0x01, 0x41, 0x11, 0x51, 0x04}));
  Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});  // silent: waits for its end byte
  EXPECT_TRUE(NothingSent());
  Advance(relayio::TAnswerWatch::kMinimumMs);
  Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});  // timed out: the cycle goes on to the inputs
  Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x44, 0x45, 0x04}));
  peer->Send(Bytes({0x01, 0x81, 0x04}));
  for (int i = 0; i < 3; ++i) Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});
  EXPECT_EQ(csi.Port(1).PinsToLong(), 0x81u);
  Step(csi, {5, 0, 0, 0, 5, 0, 0, 0});  // the unanswered frame goes again
  EXPECT_EQ(Sent(5), Bytes({0x01, 0x41, 0x11, 0x51, 0x04}));
  csi.SimStop();

  TIO88 io;
  io.SetCom(1);
  io.UpdatePorts();
  io.SimStart();
  Step(io, {5, 5, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Sent(5), Bytes({0x02, 0x6F, 0x05, 0x13, 0x03}));
  // A stray byte and a cut frame before the answer cost nothing after them.
  peer->Send(Bytes({0x99, 0x02, 0x49, 0x02, 0x49, 0xA5, 0x03}));
  Step(io, {5, 5, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Sent(3), Bytes({0x02, 0x49, 0x03}));
  EXPECT_EQ(io.Port(1).PinsToLong(), 0xA5u);
  Step(io, {5, 5, 0, 0, 0, 0, 0, 0});  // unchanged outputs send nothing
  EXPECT_TRUE(NothingSent());
}

TEST_F(RelayIoTest, M232CycleAndStart) {
  TM232 m;
  EXPECT_EQ(m.OutputCount, 0);
  EXPECT_EQ(m.Port(1).PinCount(), 8);
  Start(m);
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x4D, 0x30, 0x0D}));
  peer->Send(Bytes({0x06}));
  Step(m, {});  // the start command's answer is its own
  Step(m, {});
  EXPECT_EQ(Sent(5), Bytes({0x01, 0x57, 0x46, 0x46, 0x0D}));
  peer->Send(Bytes({0x06}));
  Step(m, {});
  Step(m, {});
  EXPECT_EQ(Sent(3), Bytes({0x01, 0x72, 0x0D}));
  peer->Send("A5" + Bytes({0x06}));
  for (int i = 0; i < 3; ++i) Step(m, {});
  EXPECT_EQ(m.Port(1).PinsToLong(), 0xA5u);
  Step(m, {});
  EXPECT_EQ(Sent(4), Bytes({0x01, 0x61, 0x30, 0x0D}));
  peer->Send("3FF" + Bytes({0x06}));
  for (int i = 0; i < 4; ++i) Step(m, {});
  EXPECT_NEAR(static_cast<double>(m.Port(2).Pin(0).Val), 1023 * 5.0 / 1024, 1e-12);
  // A short reply changes no pin; a silent module is asked again after the time-out.
  Step(m, {});
  EXPECT_EQ(Sent(5), Bytes({0x01, 0x57, 0x46, 0x46, 0x0D}));
  Advance(relayio::TAnswerWatch::LimitFor(2400, 6));
  Step(m, {});
  Step(m, {});
  EXPECT_EQ(Sent(3), Bytes({0x01, 0x72, 0x0D}));
  peer->Send("A" + Bytes({0x06}));
  Step(m, {});
  Step(m, {});
  EXPECT_EQ(m.Port(1).PinsToLong(), 0xA5u);
}

TEST_F(RelayIoTest, M232LinesInTheDialogAndRecord) {
  TM232 m;
  ScriptedOptionsDialog dlg;
  m.KonfigDlg = &dlg;
  m.getKonfigData();
  auto& row3 = dlg.RowNamed("Digital 3");
  row3.SetItemIndex(1);
  row3.OnChange(row3);
  EXPECT_EQ(m.Port(0).PinCount(), 1);
  EXPECT_EQ(m.Port(0).Pin(0).Name, "I03");
  EXPECT_EQ(m.Port(0).Pin(0).Description, "Digital I/O 3");
  m.RestoreKonfigData();  // Cancel moves the pin back
  EXPECT_EQ(m.Port(0).PinCount(), 0);
  EXPECT_EQ(m.Port(1).PinCount(), 8);
  EXPECT_TRUE(m.Directions[3]);

  ScriptedOptionsDialog again;
  m.KonfigDlg = &again;
  m.getKonfigData();
  again.RowNamed("Digital 5").SetItemIndex(1);
  again.RowNamed("Digital 5").OnChange(again.RowNamed("Digital 5"));
  again.RowNamed("Digital 3").SetItemIndex(1);
  for (int i = 0; i < again.RowCount(); ++i) again.RowAt(i).WriteBack();
  m.setKonfigData();
  m.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(m.OutputCount, 2);
  EXPECT_EQ(m.GetOutputName(1), "I05");
  m.Out().Directions = m.Directions;  // as the run start copies them
  EXPECT_EQ(m.Out().OutputByte(), 0xD7);  // lines 3 and 5 outputs, low
  const ByteBuffer rec = RecordOf(m);
  ExpectGoldenRecord(rec, "m232.rec");
  TM232 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_FALSE(back.Directions[5]);
  EXPECT_EQ(back.OutputCount, 2);
  EXPECT_EQ(RecordOf(back), rec);
  ByteBuffer bad = rec;
  bad.back() = bad.back() == 8 ? 9 : 8;  // line 7 an output, but its pin is in the input port
  TM232 refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);

  TM232 one;
  one.Directions[3] = false;
  one.ApplyDirections();
  one.Out().Directions = one.Directions;
  EXPECT_EQ(one.Out().OutputByte(), 0xF7);  // sent as 01 57 46 37 0D

  TELVInterface pc;
  TCSI7002 csi;
  TIO88 io;
  const ByteBuffer recs[] = {RecordOf(pc), RecordOf(csi), RecordOf(io)};
  ExpectGoldenRecord(recs[0], "elv_pcio16.rec");
  ExpectGoldenRecord(recs[1], "elv_csi7002.rec");
  ExpectGoldenRecord(recs[2], "elv_io88.rec");
  TELVInterface pc2;
  TCSI7002 csi2;
  TIO88 io2;
  TReader r0(recs[0]), r1(recs[1]), r2(recs[2]);
  pc2.readFromStream(r0);
  csi2.readFromStream(r1);
  io2.readFromStream(r2);
  EXPECT_EQ(RecordOf(pc2), recs[0]);
  EXPECT_EQ(RecordOf(csi2), recs[1]);
  EXPECT_EQ(RecordOf(io2), recs[2]);
  TReader wrong(recs[1]);
  EXPECT_THROW(pc2.readFromStream(wrong), StreamError);
}
