// The AK ModulBus modules on a pty: relay and output frames on change, input events, the AD210's
// three-command cycle with its request delay and time-out, the rows and the records.
#include <gtest/gtest.h>

#include <cmath>

#include "RelayIoFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/relayio/ModulBus.h"

// Each module is stepped twice with equal outputs: the first step sends a frame, the second must
// send none.
TEST_F(RelayIoTest, RelIntAndWr64SendOnChange) {
  TRelInt rel;
  rel.Address = 5;
  Start(rel);
  // Outputs 0 and 2 are on, so the relay byte is 0x01 + 0x04 = 0x05.
  Step(rel, {5, 0, 5, 0, 0, 0, 0, 0});
  EXPECT_EQ(Sent(5), Bytes({0x1B, 0x05, 0x40, 0x05, 0x00}));
  Step(rel, {5, 0, 5, 0, 0, 0, 0, 0});
  EXPECT_TRUE(NothingSent());
  rel.SimStop();
  rel.SimStart();  // a restart sends the relays once more
  Step(rel, {5, 0, 5, 0, 0, 0, 0, 0});
  EXPECT_EQ(Sent(5), Bytes({0x1B, 0x05, 0x40, 0x05, 0x00}));
  rel.SimStop();

  TWR64 wr;
  wr.Address = 2;
  wr.Group = 3;
  wr.SetCom(1);
  wr.UpdatePorts();
  wr.SimStart();
  // Output 7 alone gives 0x80, sent behind the address 2 and the group 3.
  Step(wr, {0, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(3), Bytes({0x02, 0x03, 0x80}));
  Step(wr, {0, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_TRUE(NothingSent());
}

TEST_F(RelayIoTest, Rd30EventsAndStartAnswer) {
  TRD30 rd;
  Start(rd);
  EXPECT_EQ(Sent(4), Bytes({0x20, 0x21, 0x22, 0x23}));  // the start query
  // The low five bits of a byte number the input from 1 and bit 7 is its state: 0x85 is input 5
  // on, which lands on Pin(4), and 0x45 is input 5 off. Bit 6 makes no difference here, as 0xC5
  // still reads as on. One module takes the rows in order, so each starts from the state the last
  // one left.
  struct Case {
    int byte;
    Value d5;
  } cases[] = {{0x85, 5}, {0x45, 0}, {0x05, 0}, {0x80, 0}, {0x9F, 0}, {0x85, 5}, {0xC5, 5}};
  for (const auto& c : cases) {
    peer->Send(Bytes({c.byte}));
    Step(rd, {});
    EXPECT_EQ(rd.Port(0).Pin(4).Val, c.d5) << c.byte;
  }
  EXPECT_EQ(rd.Port(0).PinsToLong(), 0x10u);  // 0x80 (input 0) and 0x9F (input 31) changed nothing
  const std::uint8_t all[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // Four bytes carry 32 bits but the port keeps 30 inputs, so the top two are dropped.
  rd.TakeStartAnswer(all);
  EXPECT_EQ(rd.Port(0).PinsToLong(), 0x3FFFFFFFu);
}

TEST_F(RelayIoTest, Ad210CycleDelayAndTimeOut) {
  // Values are clamped to 0..255 and halves go to the even neighbour: 127.5 gives 128, 126.5 gives
  // 126. One pin runs through the rows in order, so the not-a-number row expects the 126 of the
  // row before it.
  struct Case {
    Value pwm;
    int sent;
  } pwm[] = {{300, 255}, {-5, 0}, {127.5L, 128}, {126.5L, 126}, {std::nan(""), 126}, {0.4L, 0}};
  TPin pin;  // not a number keeps the byte sent last
  for (const auto& c : pwm) {
    pin.SetValue(c.pwm);
    EXPECT_EQ(TAD210::PwmByte(pin), c.sent) << static_cast<double>(c.pwm);
  }

  TAD210 ad;
  ad.RequestDelay = 100;
  Start(ad);
  Advance(100);
  Step(ad, {127.5L});
  EXPECT_EQ(Sent(2), Bytes({0x40, 128}));
  Step(ad, {127.5L});  // the delay paces every command
  EXPECT_TRUE(NothingSent());
  Advance(100);
  Step(ad, {127.5L});
  EXPECT_EQ(Sent(1), ":");
  peer->Send(Bytes({0x01, 0x00}));
  Step(ad, {127.5L});
  Step(ad, {127.5L});
  // The high byte comes first: 0x01 0x00 is 256, and 256 * 0.03 = 7.68.
  EXPECT_NEAR(static_cast<double>(ad.Port(0).Pin(0).Val), 7.68, 1e-12);
  Advance(100);
  Step(ad, {127.5L});
  EXPECT_EQ(Sent(1), ";");
  peer->Send(Bytes({0x03}));  // a byte lost: half an answer changes nothing
  Step(ad, {127.5L});
  // Half an answer holds the cycle until the time-out; the channel is then asked again, not
  // skipped.
  Advance(relayio::TAnswerWatch::kMinimumMs);
  Step(ad, {127.5L});
  EXPECT_EQ(ad.Port(0).Pin(1).Val, 0);
  Step(ad, {127.5L});
  EXPECT_EQ(Sent(1), ";");  // the same channel asked again
  peer->Send(Bytes({0x03, 0xFF}));
  Step(ad, {127.5L});
  Step(ad, {127.5L});
  EXPECT_NEAR(static_cast<double>(ad.Port(0).Pin(1).Val), 30.69, 1e-12);
  // After both channels the cycle is back at the PWM command.
  EXPECT_EQ(ad.NextCommand, 0x40);
}

TEST_F(RelayIoTest, ModulBusRowsAndRecords) {
  TWR64 wr;
  ScriptedOptionsDialog dlg;
  wr.KonfigDlg = &dlg;
  wr.getKonfigData();
  dlg.RowNamed("Ger\xE4t").SetIntValue(9);
  dlg.RowNamed("Gruppe").SetIntValue(8);
  EXPECT_EQ(dlg.RowNamed("Gruppe").Maximum, 8);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  wr.setKonfigData();
  // The dialog is declared after the module and so destroyed before it; the module must not keep a
  // pointer to it.
  wr.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(wr.Address, 9);
  EXPECT_EQ(wr.Group, 8);
  const ByteBuffer rec = RecordOf(wr);
  ExpectGoldenRecord(rec, "wr64.rec");
  TWR64 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Group, 8);
  EXPECT_EQ(RecordOf(back), rec);
  ByteBuffer bad = rec;
  // The group is the record's last byte and 8 is the highest the row allows, so reading must
  // throw.
  bad[bad.size() - 1] = 9;  // group 9
  TWR64 refused;
  TReader rb(bad);
  EXPECT_THROW(refused.readFromStream(rb), StreamError);

  TAD210 ad;
  ScriptedOptionsDialog dlg2;
  ad.KonfigDlg = &dlg2;
  ad.getKonfigData();
  EXPECT_EQ(dlg2.RowNamed("Request Delay [ms] ").Maximum, 5300);
  ad.KonfigDlg = nullptr;
  PinEditor().Clear();
  ad.RequestDelay = 250;
  TRelInt rel;
  rel.Address = 77;
  TRD30 rd;
  const ByteBuffer recs[] = {RecordOf(ad), RecordOf(rel), RecordOf(rd)};
  ExpectGoldenRecord(recs[0], "ad210.rec");
  ExpectGoldenRecord(recs[1], "relint.rec");
  ExpectGoldenRecord(recs[2], "rd30.rec");
  TAD210 ad2;
  TRelInt rel2;
  TRD30 rd2;
  TReader r0(recs[0]), r1(recs[1]), r2(recs[2]);
  ad2.readFromStream(r0);
  rel2.readFromStream(r1);
  rd2.readFromStream(r2);
  EXPECT_EQ(ad2.RequestDelay, 250);
  EXPECT_EQ(rel2.Address, 77);
  // Equal bytes also cover the fields not compared by name.
  EXPECT_EQ(RecordOf(ad2), recs[0]);
  EXPECT_EQ(RecordOf(rel2), recs[1]);
  EXPECT_EQ(RecordOf(rd2), recs[2]);
}
