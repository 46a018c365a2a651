// The EasyBus component on a fake driver: the trigger edge, the turn among instances, the
// values passed and taken, the busy output, the record, and a stop while EBTransmit blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "VendorFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/DLL_EasyBus.h"
#include "hardware/vendor/IO_EasyBus.h"
#include "platform/IniFile.h"
#include "platform/devices/VendorLibrary.h"

namespace {

using Calls = std::vector<std::string>;

class EasyBusTest : public VendorDeviceTest {
 protected:
  EasyBusTest() {
    Install("fake_easybus", "B32E.drv");
    LoadEasyBusDriver();
    const vendor::TLibrary* lib = vendor::Loaded("B32E.drv");
    hold_ = lib->Bind<void (*)(int)>("KelFakeHold");
    waitEntered_ = lib->Bind<void (*)()>("KelFakeWaitEntered");
    waitIdle_ = lib->Bind<void (*)()>("KelFakeWaitIdle");
  }
  ~EasyBusTest() override {
    if (hold_) hold_(0);
  }
  void Hold(bool on) { hold_(on ? 1 : 0); }
  void WaitEntered() { waitEntered_(); }
  void WaitIdle() { waitIdle_(); }
  static void Trg(TEasyBus& e, bool high) { e.SetOutputValue(3, high ? 5.0L : 0.0L); }
  static bool Busy(TEasyBus& e) { return e.GetInputValue(3) > 2.5L; }
  // The running transfer has ended (its thread joined); the results wait for the next turn.
  static void Finish(TEasyBus& e) {
    ASSERT_TRUE(e.Transfer);
    ASSERT_TRUE(e.Transfer->Join(5000));
  }
  void (*hold_)(int) = nullptr;
  void (*waitEntered_)() = nullptr;
  void (*waitIdle_)() = nullptr;
};

TEST_F(EasyBusTest, AFallingEdgeSendsOneCommandWhoseResultsFollowBusy) {
  TEasyBus e;
  e.Com = 1;
  e.BaseAddress = 7;
  e.Function = 12;
  e.SimStart();
  EXPECT_EQ(Lib().Calls(), Calls{"EBOpenCom 1 4800 8"});
  Lib().Clear();
  e.SetOutputValue(0, 3.7L);
  e.SetOutputValue(1, 2.5L);
  e.SetOutputValue(2, 3.5L);
  Trg(e, false);
  e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer) << "low at the first step is no edge";
  EXPECT_FALSE(Busy(e));
  Trg(e, true);
  e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer);
  Hold(true);
  Lib().Set("out.val", "21.5");
  Lib().Set("out.int", "-3");
  Lib().Set("out.pri", "9");
  Trg(e, false);
  e.MachEsJetzt();
  ASSERT_TRUE(e.Transfer);
  EXPECT_TRUE(Busy(e));
  WaitEntered();
  // Another edge while the transfer runs is absorbed.
  Trg(e, true);
  e.MachEsJetzt();
  Trg(e, false);
  e.MachEsJetzt();
  EXPECT_TRUE(Busy(e));
  Hold(false);
  Finish(e);
  EXPECT_EQ(Lib().Calls(), (Calls{"EBTransmit 7 12 4 3.7 2", "EBTransmit end"})) << "VAL 3.7, INT 2.5 -> 2, PRI 3.5 -> 4";
  EXPECT_TRUE(Busy(e)) << "busy until the results are taken";
  e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer);
  EXPECT_TRUE(Busy(e)) << "high in the step that delivers";
  EXPECT_DOUBLE_EQ(static_cast<double>(e.GetInputValue(0)), 21.5);
  EXPECT_EQ(e.GetInputValue(1), -3);
  EXPECT_EQ(e.GetInputValue(2), 9);
  for (int i = 0; i < 3; ++i) e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer) << "the absorbed edge gives no second transfer";
  EXPECT_FALSE(Busy(e));
  e.SimStop();
  EXPECT_EQ(Lib().Calls("EBCloseCom"), Calls{"EBCloseCom"});
}

TEST_F(EasyBusTest, TwoRequestersTakeTurnsEachOnItsOwnBus) {
  TEasyBus a, b;
  a.Com = 1;
  b.Com = 2;
  b.Converter = 0;
  a.SimStart();
  b.SimStart();
  EXPECT_EQ(TEasyBus::Running(), (std::vector<TEasyBus*>{&a, &b}));
  Lib().Clear();
  // No request: each hands the turn on in every step it holds it.
  a.MachEsJetzt();
  EXPECT_EQ(TEasyBus::Turn(), 1u);
  b.MachEsJetzt();
  EXPECT_EQ(TEasyBus::Turn(), 0u);
  Trg(a, true);
  Trg(b, true);
  a.MachEsJetzt();
  b.MachEsJetzt();
  Trg(a, false);
  Trg(b, false);
  a.MachEsJetzt();  // a's turn: starts
  b.MachEsJetzt();  // b waits, busy
  EXPECT_TRUE(a.Transfer);
  EXPECT_FALSE(b.Transfer);
  EXPECT_TRUE(Busy(b));
  Finish(a);
  b.MachEsJetzt();
  EXPECT_FALSE(b.Transfer) << "b starts only after a's results were taken";
  a.MachEsJetzt();  // results, turn to b
  a.MachEsJetzt();
  EXPECT_FALSE(Busy(a));
  b.MachEsJetzt();
  ASSERT_TRUE(b.Transfer);
  Finish(b);
  // a opened the bus on COM 1 at its start; b's transfer reopens it on COM 2 with its converter.
  EXPECT_EQ(Lib().Calls(), (Calls{"EBOpenCom 1 4800 8", "EBTransmit 0 0 0 0 0", "EBTransmit end", "EBOpenCom 2 4800 0",
                                  "EBTransmit 0 0 0 0 0", "EBTransmit end"}));
  b.MachEsJetzt();
  b.MachEsJetzt();
  EXPECT_FALSE(Busy(b));
  a.SimStop();
  b.SimStop();
  EXPECT_TRUE(TEasyBus::Running().empty());
}

TEST_F(EasyBusTest, TheRecordRestoresConverterComAndFunction) {
  TEasyBus e;
  e.Converter = 6;
  e.Com = 30;
  e.Function = 254;
  e.BaseAddress = 0x21;
  e.UpdatePorts();
  const ByteBuffer rec = RecordOf(e);
  ExpectGoldenRecord(rec, "easybus.rec");
  TEasyBus back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.Converter, 6);
  EXPECT_EQ(back.Com, 30);
  EXPECT_EQ(back.Function, 254);
  const ByteBuffer again = RecordOf(back);
  ASSERT_EQ(again.size(), rec.size());
  for (std::size_t i = 0; i < rec.size(); ++i) ASSERT_EQ(again[i], rec[i]) << i;
  // A field beyond its list is refused and leaves the fields.
  struct Bad {
    std::int32_t converter, com, function;
  };
  for (const Bad& b : {Bad{20, 0, 0}, Bad{-1, 0, 0}, Bad{0, 31, 0}, Bad{0, 0, 513}}) {
    TEasyBus src;
    src.Converter = b.converter;
    src.Com = b.com;
    src.Function = b.function;
    const ByteBuffer bad = RecordOf(src);
    TEasyBus other;
    other.Function = 3;
    TReader rb(bad);
    EXPECT_THROW(other.readFromStream(rb), StreamError) << b.converter << " " << b.com << " " << b.function;
    EXPECT_EQ(other.Converter, 8);
    EXPECT_EQ(other.Function, 3);
  }
  TMemIniFile ini("");
  e.SaveSettings(ini, "S");
  EXPECT_EQ(ini.ReadString("S", "Device", ""), "0021");
  EXPECT_EQ(ini.ReadString("S", "Name", ""), "EasyBus - EBTransmit");
  back.LoadSettings(ini, "S");
  EXPECT_EQ(back.Port(0).BaseAddress, 0x21);
}

TEST_F(EasyBusTest, TheDialogOffersComConverterAddressAndFunction) {
  TEasyBus e;
  ScriptedOptionsDialog dlg;
  e.KonfigDlg = &dlg;
  e.getKonfigData();
  EXPECT_EQ(dlg.RowNamed("COM").Items().size(), 31u);
  EXPECT_EQ(dlg.RowNamed("COM").Items()[0], "Kein");
  EXPECT_EQ(dlg.RowNamed("Converter").Items()[8], "8 GRS3100, GRS3105 (for hand-held devices)");
  EXPECT_EQ(dlg.RowNamed("Converter").Items()[2], "2 ");
  const auto& f = dlg.RowNamed("Function").Items();
  ASSERT_EQ(f.size(), 513u);
  EXPECT_EQ(f[254], "254 EB_GetSoftwareInfo");
  EXPECT_EQ(f[2], "2");
  EXPECT_EQ(f[512], "512");
  e.PendingAddress = 200;
  e.setKonfigData();
  EXPECT_EQ(e.BaseAddress, 200);
  e.KonfigDlg = nullptr;
  PinEditor().Clear();
}

TEST_F(EasyBusTest, WithoutTheDriverNothingIsCalledAndTheComponentStaysIdle) {
  hold_ = nullptr;
  folder.reset();
  folder = std::make_unique<ScopedVendorFolder>();
  TEasyBus e;
  e.SimStart();
  EXPECT_FALSE(e.PortRunning);
  EXPECT_TRUE(TEasyBus::Running().empty());
  Trg(e, true);
  e.MachEsJetzt();
  Trg(e, false);
  e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer);
  e.SimStop();
  EXPECT_EQ(ui.Boxes.size(), 1u);
}

// A stop while EBTransmit blocks: the bus closes only after the transfer ended (run under
// ThreadSanitizer too).
class EasyBusThreads : public EasyBusTest {};

TEST_F(EasyBusThreads, AStopDuringABlockedTransferJoinsBeforeClosing) {
  TEasyBus e;
  e.SimStart();
  Hold(true);
  Trg(e, true);
  e.MachEsJetzt();
  Trg(e, false);
  e.MachEsJetzt();
  ASSERT_TRUE(e.Transfer);
  std::thread releaser([this] {
    WaitEntered();
    Hold(false);
  });
  e.SimStop();
  releaser.join();
  EXPECT_EQ(Lib().Calls(), (Calls{"EBOpenCom 0 4800 8", "EBTransmit 0 0 0 0 0", "EBTransmit end", "EBCloseCom"}));
  ASSERT_TRUE(e.Transfer) << "kept for the next run";
  e.SimStart();
  Lib().Clear();
  e.MachEsJetzt();
  EXPECT_FALSE(e.Transfer) << "collected at the first turn of the next run";
  e.SimStop();
}

TEST_F(EasyBusThreads, ATransferThatDoesNotEndKeepsTheBusOpen) {
  const int bound = TEasyBus::JoinBoundMs;
  TEasyBus::JoinBoundMs = 0;
  {
    TEasyBus e;
    e.SimStart();
    Hold(true);
    Trg(e, true);
    e.MachEsJetzt();
    Trg(e, false);
    e.MachEsJetzt();
    WaitEntered();
    e.SimStop();
    EXPECT_TRUE(Lib().Calls("EBCloseCom").empty()) << "never closed under a running EBTransmit";
    Hold(false);
    TEasyBus::JoinBoundMs = bound;
  }
  // The stuck transfer was let go with its instance; its driver call still ends.
  WaitIdle();
  EXPECT_EQ(Lib().Calls("EBTransmit end"), Calls{"EBTransmit end"});
}

TEST_F(EasyBusThreads, ABoardOfManyWaitsForAStuckDriverOnlyOnce) {
  const int bound = TEasyBus::JoinBoundMs;
  TEasyBus::JoinBoundMs = 200;
  constexpr int kInstances = 8;
  std::chrono::steady_clock::duration stopping{};
  {
    std::vector<std::unique_ptr<TEasyBus>> board;
    for (int i = 0; i < kInstances; ++i) {
      board.push_back(std::make_unique<TEasyBus>());
      board.back()->SimStart();
    }
    Hold(true);  // the driver never returns while held
    // Every instance asks; the one whose turn it is starts its transfer.
    for (auto& e : board) {
      Trg(*e, true);
      e->MachEsJetzt();
      Trg(*e, false);
    }
    const auto anyTransfer = [&] {
      return std::any_of(board.begin(), board.end(), [](const auto& e) { return e->Transfer != nullptr; });
    };
    for (int round = 0; round < 3 && !anyTransfer(); ++round)
      for (auto& e : board) e->MachEsJetzt();
    ASSERT_TRUE(anyTransfer());
    WaitEntered();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto& e : board) e->SimStop();
    board.clear();  // deleting the board
    stopping = std::chrono::steady_clock::now() - t0;
  }
  Hold(false);
  TEasyBus::JoinBoundMs = bound;
  // Waiting per instance would take kInstances bounds for the stops and one more for the deletion.
  EXPECT_LT(stopping, std::chrono::milliseconds(3 * 200))
      << std::chrono::duration_cast<std::chrono::milliseconds>(stopping).count() << " ms";
  WaitIdle();  // the log is read only after the driver's thread has written it
  EXPECT_TRUE(Lib().Calls("EBCloseCom").empty()) << "never closed under a running EBTransmit";
}

}  // namespace
