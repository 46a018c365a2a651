// The K8056 relay card and the USB I/O 24 II on a pty: frames, addresses, directions, polling,
// what a restart sends, and their records.
#include <gtest/gtest.h>

#include "RelayIoFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/relayio/Velleman.h"

TEST_F(RelayIoTest, K8056FramesAddressesAndRestarts) {
  TK8056 k;
  for (auto [in, out] : {std::pair{0, 1}, {1, 1}, {17, 17}, {255, 255}, {300, 255}, {-4, 1}}) {
    k.SetKartenAdresse(in);
    EXPECT_EQ(k.KartenAdresse, out) << in;
    EXPECT_EQ(k.RelayPort().Address, out) << in;
  }
  k.SetKartenAdresse(1);
  Start(k);
  // All off at the start: the card already is, so nothing goes out.
  Step(k, {0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(NothingSent());
  Step(k, {5, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Sent(5), Bytes({0x0D, 0x01, 0x42, 0x80, 0x30}));
  Step(k, {5, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(NothingSent());
  k.SetKartenAdresse(3);
  Step(k, {0, 0, 0, 0, 0, 0, 0, 5});  // R8 is bit 0
  EXPECT_EQ(Sent(5), Bytes({0x0D, 0x03, 0x42, 0x01, 0xAD}));
  EXPECT_EQ(k.Comm().BaudRate(), serial::br2400);
  // A restart keeps what was sent: the same relays are not sent again.
  k.SimStop();
  k.SimStart();
  Step(k, {0, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_TRUE(NothingSent());
}

TEST_F(RelayIoTest, K8056RecordAndAddressRow) {
  TK8056 k;
  ScriptedOptionsDialog dlg;
  k.KonfigDlg = &dlg;
  k.getKonfigData();
  auto& row = dlg.RowAt(dlg.RowCount() - 1);
  EXPECT_EQ(row.Name(), "Adresse (Karte)");
  EXPECT_EQ(row.Maximum, 255);
  row.SetIntValue(42);
  dlg.RowNamed("COM").SetItemIndex(3);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  k.setKonfigData();
  k.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(k.KartenAdresse, 42);
  const ByteBuffer rec = RecordOf(k);
  ExpectGoldenRecord(rec, "k8056.rec");
  TK8056 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.KartenAdresse, 42);
  EXPECT_EQ(back.ComNumber, 3);
  EXPECT_EQ(RecordOf(back), rec);
}

TEST_F(RelayIoTest, UsbIo24StartsPollsAndTakesTheLastByte) {
  TRavar_USB_IO24 u;
  u.SetPortOutput(1, true);
  EXPECT_EQ(u.OutputCount, 8);
  EXPECT_EQ(u.GetOutputName(0), "B0");
  Start(u);
  EXPECT_EQ(Sent(9), Bytes({'!', 'A', 0xFF, '!', 'B', 0x00, '!', 'C', 0xFF}));
  // First step: port B writes its byte (forced after the reset), then A is asked.
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(3), Bytes({'B', 0x81, 'a'}));
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});  // no answer yet: still on A, B unchanged
  EXPECT_TRUE(NothingSent());
  peer->Send(Bytes({0x01, 0x02, 0x84}));  // several bytes: the last counts
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(u.IoPort(0).PinsToLong(), 0x84u);
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});  // B is skipped in the polling
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(1), "c");
  // A silent port is asked again after the time-out instead of stalling the polling.
  Advance(relayio::TAnswerWatch::kMinimumMs);
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(Sent(1), "c");
  peer->Send(Bytes({0x10}));
  Step(u, {5, 0, 0, 0, 0, 0, 0, 5});
  EXPECT_EQ(u.IoPort(2).PinsToLong(), 0x10u);
}

TEST_F(RelayIoTest, UsbIo24DirectionRowsAndRecord) {
  TRavar_USB_IO24 u;
  ScriptedOptionsDialog dlg;
  u.KonfigDlg = &dlg;
  u.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("Port C").ItemIndex(), 0);
  dlg.RowNamed("Port C").SetItemIndex(1);
  dlg.RowNamed("COM").SetItemIndex(2);
  for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
  u.setKonfigData();
  u.KonfigDlg = nullptr;
  PinEditor().Clear();
  EXPECT_EQ(u.OutputCount, 8);
  EXPECT_EQ(u.GetOutputName(0), "C0");
  const ByteBuffer rec = RecordOf(u);
  ExpectGoldenRecord(rec, "usb_io24.rec");
  TRavar_USB_IO24 back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_FALSE(back.Port(2).InputPort);
  EXPECT_EQ(back.OutputCount, 8);
  EXPECT_EQ(back.ComNumber, 2);
  const ByteBuffer again = RecordOf(back);
  ASSERT_EQ(again.size(), rec.size());
  for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << i;
}
