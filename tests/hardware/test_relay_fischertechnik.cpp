// The fischertechnik Intelligent Interface and its extension on a pty: motor bytes, the
// alternating requests, the 21 ms cycle, answers filed by their request, time-outs, records.
#include <gtest/gtest.h>

#include "RelayIoFixture.h"
#include "hardware/relayio/Fischertechnik.h"

namespace {
std::vector<Value> Motors(int on) {
  std::vector<Value> v(8, 0);
  v[static_cast<std::size_t>(on)] = 5;
  return v;
}
void StepWith(TIOInterface& d, const std::vector<Value>& in) {
  for (std::size_t i = 0; i < in.size(); ++i) d.SetOutputValue(static_cast<int>(i), in[i]);
  d.MachEsJetzt();
}
}  // namespace

TEST_F(RelayIoTest, FischertechnikCycle) {
  TFT_Intelligent ft;
  EXPECT_EQ(ft.OutputCount, 8);
  EXPECT_EQ(ft.GetOutputName(7), "M4R");
  Start(ft);
  Advance(21);
  StepWith(ft, Motors(0));  // M1L alone
  EXPECT_EQ(Sent(2), Bytes({0xC9, 0x01}));
  peer->Send(Bytes({0x81, 0x03, 0xFF}));
  Advance(20);
  StepWith(ft, Motors(7));  // within 21 ms: nothing at all
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(ft.Port(1).Pin(0).Val, 0);
  Advance(1);
  StepWith(ft, Motors(7));  // M4R alone
  EXPECT_EQ(ft.Port(1).PinsToLong(), 0x81u);
  EXPECT_NEAR(static_cast<double>(ft.Port(2).Pin(1).Val), 99.9, 0.01);  // EY answers 0xC9
  EXPECT_EQ(Sent(2), Bytes({0xC5, 0x80}));
  peer->Send(Bytes({0x00, 0x02, 0x00}));
  Advance(21);
  StepWith(ft, Motors(7));
  EXPECT_NEAR(static_cast<double>(ft.Port(2).Pin(0).Val), 50.0, 1e-9);  // EX answers 0xC5
  EXPECT_EQ(Sent(2), Bytes({0xC9, 0x80}));
  // A new run goes on with the alternation.
  ft.SimStop();
  ft.SimStart();
  Advance(21);
  StepWith(ft, Motors(7));
  EXPECT_EQ(Sent(2), Bytes({0xC5, 0x80}));
}

TEST_F(RelayIoTest, FischertechnikLostStrayAndSilent) {
  TFT_Intelligent ft;
  Start(ft);
  Advance(21);
  StepWith(ft, Motors(0));
  EXPECT_EQ(Sent(2), Bytes({0xC9, 0x01}));
  peer->Send(Bytes({0x81, 0x03}));  // a byte lost
  Advance(21);
  StepWith(ft, Motors(0));
  EXPECT_TRUE(NothingSent());
  EXPECT_EQ(ft.Port(1).Pin(0).Val, 0);  // a short reply changes no pin
  Advance(relayio::TAnswerWatch::kMinimumMs);
  StepWith(ft, Motors(0));  // dropped, asked again
  EXPECT_EQ(Sent(2), Bytes({0xC5, 0x01}));
  EXPECT_EQ(ft.Comm().InQueCount(), 0);
  peer->Send(Bytes({0x01, 0x00, 0x10}));
  Advance(21);
  StepWith(ft, Motors(0));
  EXPECT_EQ(ft.Port(1).PinsToLong(), 0x01u);
  EXPECT_EQ(Sent(2), Bytes({0xC9, 0x01}));
  Advance(relayio::TAnswerWatch::kMinimumMs);  // silent
  StepWith(ft, Motors(0));
  EXPECT_EQ(Sent(2), Bytes({0xC5, 0x01}));
  peer->Send(Bytes({0x02, 0x00, 0x00, 0x77}));  // the answer and a stray byte
  Advance(21);
  StepWith(ft, Motors(0));
  EXPECT_EQ(ft.Port(1).PinsToLong(), 0x02u);
  EXPECT_EQ(Sent(2), Bytes({0xC9, 0x01}));
  EXPECT_EQ(ft.Comm().InQueCount(), 0);  // the stray went before the request
}

TEST_F(RelayIoTest, FischertechnikExtension) {
  TFT_IntelligentExtension ft;
  EXPECT_EQ(ft.OutputCount, 16);
  EXPECT_EQ(ft.GetOutputName(8), "M5L");
  EXPECT_EQ(ft.GetInputName(0), "E1");
  EXPECT_EQ(ft.Port(4).Pin(1).Name, "EY");
  Start(ft);
  Advance(21);
  std::vector<Value> in(16, 0);
  in[1] = 5;   // M1R
  in[15] = 5;  // M8R
  StepWith(ft, in);
  EXPECT_EQ(Sent(3), Bytes({0xCA, 0x02, 0x80}));
  peer->Send(Bytes({0x01, 0x80, 0x02, 0x00}));
  Advance(21);
  StepWith(ft, in);
  EXPECT_EQ(ft.Port(1).PinsToLong(), 0x01u);
  EXPECT_EQ(ft.Port(2).PinsToLong(), 0x80u);
  EXPECT_NEAR(static_cast<double>(ft.Port(4).Pin(1).Val), 50.0, 1e-9);
  EXPECT_EQ(Sent(3), Bytes({0xC6, 0x02, 0x80}));

  ft.SetCom(2);
  ft.UpdatePorts();
  const ByteBuffer rec = RecordOf(ft);
  ExpectGoldenRecord(rec, "ft_extension.rec");
  TFT_IntelligentExtension back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 2);
  EXPECT_EQ(RecordOf(back), rec);
  TFT_Intelligent base;
  TReader wrong(rec);
  EXPECT_THROW(base.readFromStream(wrong), StreamError);
}
