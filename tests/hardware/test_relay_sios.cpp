// The SIOS and CompuLAB interfaces on a pty: output frames taking turns with the input requests,
// answers filed by the current request, resets, time-outs, and their records.
#include <gtest/gtest.h>

#include "RelayIoFixture.h"
#include "hardware/relayio/Sios.h"

namespace {
class SiosTest : public RelayIoTest {
 protected:
  // One cycle: the step's frames, then the device's one-byte answer taken by the next step.
  std::string Cycle(std::size_t frameBytes, int answer) {
    Step(sios, {});
    const std::string got = Sent(frameBytes);
    if (answer >= 0) {
      peer->Send(Bytes({answer}));
      Step(sios, {});
    }
    return got;
  }
  TSios sios;
};
}  // namespace

TEST_F(SiosTest, FramesTakeTurnsWithTheRequests) {
  sios.Port(0).Pin(0).SetValue(5);
  sios.Port(0).Pin(7).SetValue(5);
  sios.Port(1).Pin(0).SetValue(2.5L);
  sios.Port(1).Pin(1).SetValue(5);
  Start(sios);
  EXPECT_EQ(sios.Comm().Stopbits(), serial::sb2);
  // Inputs digital, A, digital, B, ...; outputs digital and analog in turn, AOB first.
  EXPECT_EQ(Cycle(3, 0x81), Bytes({0x10, 0x81, 0x20}));
  EXPECT_EQ(sios.Port(2).PinsToLong(), 0x81u);
  EXPECT_EQ(Cycle(3, 0x00), Bytes({0x41, 0xFF, 0x30}));
  EXPECT_EQ(Cycle(3, 0x12), Bytes({0x10, 0x81, 0x20}));
  EXPECT_EQ(Cycle(3, 0x80), Bytes({0x40, 0x80, 0x31}));  // AOA 2.5 V of 0..5: raw 128
  EXPECT_NEAR(static_cast<double>(sios.Port(3).Pin(1).Val), 0x80 * 5.0 / 255, 1e-9);
  EXPECT_EQ(Cycle(3, 0x00), Bytes({0x10, 0x81, 0x20}));
  EXPECT_EQ(Cycle(3, 0x80), Bytes({0x41, 0xFF, 0x32}));
  EXPECT_NEAR(static_cast<double>(sios.Port(3).Pin(2).Val), 1.2549, 1e-4);  // AIC is 0..2.5 V
}

TEST_F(SiosTest, ResetWritesZerosInOrderAndClearsInputs) {
  Start(sios);
  sios.Port(2).Pin(3).SetValue(5);
  sios.InPort(3).Pending = true;
  sios.ResetPins();
  EXPECT_EQ(Sent(6), Bytes({0x10, 0x00, 0x40, 0x00, 0x41, 0x00}));
  EXPECT_EQ(sios.Port(2).Pin(3).Val, 0);
  EXPECT_FALSE(sios.InPort(3).Pending);
  EXPECT_EQ(sios.CurrentInput, 2);
}

TEST_F(SiosTest, SilentLostAndStrayRecoverWithinOneTimeOut) {
  Start(sios);
  EXPECT_EQ(Cycle(3, -1), Bytes({0x10, 0x00, 0x20}));
  Step(sios, {});  // silent: outputs wait with the request
  EXPECT_TRUE(NothingSent());
  Advance(relayio::TAnswerWatch::kMinimumMs);
  Step(sios, {});
  EXPECT_EQ(Cycle(3, 0x05), Bytes({0x41, 0x00, 0x20}));  // asked again, outputs on
  EXPECT_EQ(sios.Port(2).PinsToLong(), 0x05u);
  peer->Send(Bytes({0x99}));  // stray, while nothing is asked: dropped before the request
  EXPECT_EQ(Cycle(3, 0x40), Bytes({0x10, 0x00, 0x30}));
  EXPECT_NEAR(static_cast<double>(sios.Port(3).Pin(0).Val), 0x40 * 5.0 / 255, 1e-9);
}

TEST_F(RelayIoTest, CompuLabFirstAnalogRequestLandsOnAIB) {
  TCompuLab lab;
  lab.Port(0).Pin(1).SetValue(5);
  Start(lab);
  Step(lab, {0, 5});
  EXPECT_EQ(Sent(3), Bytes({0x48, 0x02, 0x40}));
  peer->Send(Bytes({0xF0}));
  Step(lab, {0, 5});
  EXPECT_EQ(lab.Port(1).PinsToLong(), 0xF0u);
  Step(lab, {0, 5});
  EXPECT_EQ(Sent(3), Bytes({0x48, 0x02, 0x3A}));
  peer->Send(Bytes({0xFF}));
  Step(lab, {0, 5});
  EXPECT_EQ(lab.Port(2).Pin(1).Val, 5.0L);  // AIB
  EXPECT_EQ(lab.Port(2).Pin(0).Val, 0);
}

TEST_F(RelayIoTest, SiosAndCompuLabRecords) {
  TSios sios;
  sios.SetCom(5);
  sios.UpdatePorts();
  const ByteBuffer rec = RecordOf(sios);
  ExpectGoldenRecord(rec, "sios.rec");
  TSios back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 5);
  EXPECT_EQ(back.OutputCount, 10);
  EXPECT_EQ(RecordOf(back), rec);
  TCompuLab lab;
  lab.SetCom(6);
  lab.UpdatePorts();
  const ByteBuffer recLab = RecordOf(lab);
  ExpectGoldenRecord(recLab, "compulab.rec");
  TCompuLab backLab;
  TReader rl(recLab);
  backLab.readFromStream(rl);
  EXPECT_EQ(backLab.ComNumber, 6);
  EXPECT_EQ(RecordOf(backLab), recLab);
  // A record whose analog port lost a pin is no record of this interface.
  TSios fewer;
  fewer.Port(3).Pins.pop_back();
  fewer.BuildPinList();
  const ByteBuffer bad = RecordOf(fewer);
  TSios refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);
}
