// The LibadX devices with the fake control plug-in: the shared control per address, the
// generic channel's functions, the iM-AD25a and the USB-AD16f's auto-ranging inputs; and the
// records of every board on a control.
#include <gtest/gtest.h>

#include <cctype>

#include "ControlsFixture.h"
#include "core/RunSeams.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/controls/BmcMem.h"
#include "hardware/controls/Libadx.h"
#include "platform/IniFile.h"

namespace {

// Tests script the fake's answers with Set, drive a board through SimStart, Steps and SimStop, and
// compare the calls the fake logged. Clear empties the log but keeps the scripted answers; Reset
// drops both, so a test that still needs its answers must use Clear.
class LibadxTest : public ControlsTest {
 protected:
  LibadxTest() {
    Install("LIBADX.ocx");
    // The drivers' waits end after a few reads of a clock that moves 1 ms a read.
    clock.Tick = 1000;
    // WaitNoSleep lives outside the fixture, so its old value is kept here and put back by the
    // destructor; otherwise later tests would run with it set.
    noSleep_ = WaitNoSleep;
    WaitNoSleep = true;
  }
  ~LibadxTest() override { WaitNoSleep = noSleep_; }
  FakeVendorLib Lib() {
    // The control made here is dropped at once, but it has used up a number and left its lines in
    // the log. That is why the first test clears the log and then expects its own control to be
    // c2.
    ctl::Create(libadx::kLibadX);  // loaded, so that the test can script it
    return FakeVendorLib("LIBADX.ocx");
  }
  static void Steps(TIOInterface& itf, int n) {
    for (int i = 0; i < n; ++i) itf.MachEsJetzt();
  }

 private:
  bool noSleep_ = false;
};

// The fake's log lines starting with prefix once the control number ("") is cut off.
Calls Lines(const FakeVendorLib& lib, const std::string& prefix = "") {
  Calls out;
  for (const std::string& s : lib.Calls()) {
    // A digit after the c marks a control number: "c2 put 20" is cut to "put 20", while "create
    // c2" and "destroy c2" stay whole and still tell which control is meant.
    const bool numbered = s.size() > 1 && s[0] == 'c' && std::isdigit(static_cast<unsigned char>(s[1]));
    const std::string bare = numbered ? s.substr(s.find(' ') + 1) : s;
    if (bare.compare(0, prefix.size(), prefix) == 0) out.push_back(bare);
  }
  return out;
}

// Only the calls of the range codes of "c1 get 15 I4:n I4:r" lines, in order.
std::vector<int> RangesRead(const Calls& calls) {
  std::vector<int> out;
  // The range code is the last argument, so the text after the last colon is enough: "get 15 I4:1
  // I4:3" gives 3.
  for (const std::string& s : calls) out.push_back(std::stoi(s.substr(s.rfind(':') + 1)));
  return out;
}

}  // namespace

// ---- the manager and the generic channel --------------------------------------------------------

TEST_F(LibadxTest, ChannelsOnOneAddressShareOneControlOpenedFirstClosedLast) {
  FakeVendorLib lib = Lib();
  lib.Clear();
  TBMC_LIBADX a, b, c;
  a.Address = b.Address = "usb:1";
  c.Address = "USB:1";
  a.SimStart();
  EXPECT_EQ(Lines(lib), (Calls{"create c2 {85D570E9-3167-46DC-B6DE-116150A92B8D}", "call 1 BSTR:usb:1", "call 1 BSTR:usb:1"}))
      << "opened by the acquire, then by the channel's start";
  b.SimStart();
  c.SimStart();
  ASSERT_TRUE(LibadxManager().Find("usb:1"));
  // Only a and b are counted here; c holds an entry of its own, so stopping a and b closes c2
  // while the manager still has one address left.
  EXPECT_EQ(LibadxManager().Find("usb:1")->Count, 2);
  EXPECT_EQ(a.Control, b.Control);
  EXPECT_NE(a.Control, c.Control) << "addresses differing in case get two";
  EXPECT_EQ(Lines(lib, "create").size(), 2u);
  lib.Clear();
  a.SimStop();
  EXPECT_EQ(lib.Calls(), Calls{}) << "the first release keeps it open";
  b.SimStop();
  EXPECT_EQ(Lines(lib), (Calls{"call 2", "destroy c2"}));
  EXPECT_EQ(LibadxManager().Find("usb:1"), nullptr);
  c.SimStop();
  EXPECT_EQ(LibadxManager().Size(), 0u);

  // An open that answers false: no transfer, but the address is released at the end.
  lib.Set("call.1", "BOOL:0");
  // The entry exists although the open was refused, so SimStop must release it even for a channel
  // that never ran; the size of 0 below checks this.
  a.SimStart();
  EXPECT_FALSE(a.Channel().PortRunning);
  Steps(a, 3);
  EXPECT_EQ(Lines(lib, "put").size() + Lines(lib, "get").size(), 0u);
  a.SimStop();
  EXPECT_EQ(LibadxManager().Size(), 0u);
}

TEST_F(LibadxTest, ChannelFunctionsEveryHundredAndFirstStep) {
  FakeVendorLib lib = Lib();
  TBMC_LIBADX itf;
  EXPECT_EQ(itf.Channel().Function, 3) << "a new channel: DigitalOut [index]";
  EXPECT_EQ(itf.Channel().Pin(0).Name, "DOUT");
  EXPECT_EQ(itf.Channel().Index, 0);
  EXPECT_EQ(itf.Channel().RangeOrLine, 0);

  // A DigitalOutLine pin low all run: written once (false), in the first transfer.
  itf.Address = "usbbase";
  itf.Channel().SetFunction(5);
  itf.Channel().Index = 1;
  itf.Channel().RangeOrLine = 2;
  itf.SimStart();
  lib.Clear();
  // Transfers fall in steps 1, 102 and 203, and the next would come in step 304. The 303 steps
  // thus hold three transfers, of which the second and third find the pin unchanged and write
  // nothing.
  Steps(itf, 303);
  EXPECT_EQ(Lines(lib), Calls{"put 20 I4:1 I4:2 BOOL:0"});
  itf.SimStop();

  // DigitalIn: the raw word; AnalogIn: index and range; in steps 1, 102, 203 of a run.
  lib.Set("get.17", "I4:5");
  lib.Set("get.15", "R4:-3.5");
  lib.Set("get.19", "BOOL:-1");
  struct Row {
    int function;
    Value value;
    const char* call;
  } rows[] = {{2, 5, "put"}, {0, -3.5L, "get 15 I4:1 I4:2"}, {4, 5, "get 19 I4:1 I4:2"}, {6, 0, "put 21 I4:1 I4:-1"}};
  // The value 5 comes about in two ways: function 2 passes on the word 5 from get 17, while
  // function 4 turns the true from get 19 into the pin level 5.
  for (const Row& r : rows) {
    TBMC_LIBADX itf;  // a divider of its own (it is not reset at run start)
    itf.Address = "usbbase";
    itf.Channel().Index = 1;
    itf.Channel().RangeOrLine = 2;
    itf.Channel().SetFunction(r.function);
    itf.Channel().Pin(0).SetValue(0);
    itf.SimStart();
    lib.Clear();
    Steps(itf, 203);
    EXPECT_EQ(itf.Channel().Pin(0).GetValue(), r.value) << r.function;
    const Calls calls = Lines(lib);
    if (r.function == 2) {
      // This read takes the index alone; the RangeOrLine of 2 set above does not appear in the
      // call.
      EXPECT_EQ(calls, (Calls{"get 17 I4:1", "get 17 I4:1", "get 17 I4:1"}));
    } else if (r.function == 6) {
      EXPECT_EQ(calls, Calls{"put 21 I4:1 I4:0"}) << "primed: the first transfer writes";
    } else {
      ASSERT_EQ(calls.size(), 3u) << r.function;
      EXPECT_EQ(calls[0], "" + std::string(r.call));
    }
    itf.SimStop();
  }
}

TEST_F(LibadxTest, AFailingTransferReadsZeroIsToldOnceAndTriedAgain) {
  FakeVendorLib lib = Lib();
  TBMC_LIBADX itf;
  itf.Channel().SetFunction(0);
  // The second pass reuses the same channel, which shows that SimStart allows a new message after
  // the one told in the run before.
  for (int run = 0; run < 2; ++run) {
    lib.Reset();
    ui.Boxes.clear();
    itf.SimStart();
    // A value other than 0 is set first, so that the 0 expected below can only come from the
    // failed transfer.
    itf.Channel().Pin(0).SetValue(4);
    lib.Set("throw.15", "device gone");
    // The divider runs on between the passes. The first pass takes 203 + 101 = 304 steps with
    // transfers in 1, 102, 203 and 304; the next comes in 405, which is step 101 of the second
    // pass, and then in its step 202. So 203 steps hold three transfers in the first pass but two
    // in the second, hence the check for at least two.
    EXPECT_NO_THROW(Steps(itf, 203));
    EXPECT_EQ(itf.Channel().Pin(0).GetValue(), 0);
    EXPECT_GE(Lines(lib, "get 15").size(), 2u) << "each transfer calls again";
    ASSERT_EQ(ui.Boxes.size(), 1u) << "one message a run";
    EXPECT_NE(ui.Boxes[0].Text.find("device gone"), std::string::npos);
    // The device is back: the next transfer reads it.
    lib.Reset();
    lib.Set("get.15", "R4:2.5");
    // With a transfer in every 101st step, 101 steps hold exactly one, wherever the divider
    // stands.
    Steps(itf, 101);
    EXPECT_EQ(itf.Channel().Pin(0).GetValue(), 2.5L);
    EXPECT_EQ(ui.Boxes.size(), 1u);
    itf.SimStop();
  }
  EXPECT_EQ(LibadxManager().Size(), 0u);
}

// ---- iM-AD25a -----------------------------------------------------------------------------------

TEST_F(LibadxTest, Ad25aConnectsOnlyToANamedAddressAndSharesIt) {
  FakeVendorLib lib = Lib();
  lib.Clear();
  {
    TBMC_AD25A fresh;
    EXPECT_EQ(fresh.IPAddress, "") << "no factory address in a private network is used unasked";
    fresh.SimStart();
    Steps(fresh, 3);
    fresh.SimStop();
    EXPECT_EQ(lib.Calls(), Calls{});
    EXPECT_EQ(LibadxManager().Size(), 0u);
    ScriptedOptionsDialog device;
    ScopedDeviceDialogs forward{device};
    // The factory address may be shown as a hint in a row of its own, but the input row must stay
    // empty, so that it is not taken over without the user typing it.
    device.OnShow = [](ScriptedOptionsDialog& d) {
      EXPECT_EQ(d.RowNamed("Adresse (IP)").Text(), "");
      EXPECT_TRUE(d.FindRow("Werksadresse: 192.168.1.100"));
      return static_cast<int>(mrCancel);
    };
    auto h = TBTHardware::CreateForInterface("TBMC_AD25A");
    ASSERT_TRUE(h);
    h->Eigenschaften();
    // The checks inside OnShow run only if the dialog opens; without this count the test would
    // pass even if it never did.
    EXPECT_EQ(device.ShowCount(), 1);
  }
  TBMC_AD25A a, b;
  a.IPAddress = b.IPAddress = "10.0.0.5";
  a.SimStart();
  b.SimStart();
  // The manager's key is the typed address with "im:" before it, and the same text goes to call 1.
  // Unlike the generic channel, this board does not open again in its own start.
  EXPECT_EQ(LibadxManager().Find("im:10.0.0.5")->Count, 2);
  EXPECT_EQ(Lines(lib, "create").size(), 1u);
  EXPECT_EQ(Lines(lib, "call 1"), Calls{"call 1 BSTR:im:10.0.0.5"}) << "opened once, by the acquire";

  // Digital outputs: D1 high, then low: written twice; D2 never high: never written.
  lib.Set("get.15", "R4:7.5");
  a.AIn().Range = 0;
  a.Port(1).Pin(0).SetValue(5);
  lib.Clear();
  // Step 1 writes D1 high. The 202 steps after the change hold the transfers 102 and 203: the
  // first writes low, the second finds nothing new. The inputs are read in all three, which gives
  // 3 * 16 reads.
  Steps(a, 101);
  a.Port(1).Pin(0).SetValue(0);
  Steps(a, 202);
  EXPECT_EQ(Lines(lib, "put"), (Calls{"put 20 I4:1 I4:0 BOOL:-1", "put 20 I4:1 I4:0 BOOL:0"}));
  EXPECT_EQ(Lines(lib, "get 15").size(), 3u * 16);
  EXPECT_EQ(Lines(lib, "get 15").back(), "get 15 I4:16 I4:0");
  EXPECT_EQ(a.AIn().Pin(15).GetValue(), 7.5L);

  a.SimStop();
  EXPECT_EQ(Lines(lib, "call 2"), Calls{});
  b.SimStop();
  EXPECT_EQ(Lines(lib, "call 2"), Calls{"call 2"}) << "the second stop closes it";
}

// ---- USB-AD16f ----------------------------------------------------------------------------------

class Ad16fTest : public LibadxTest {
 protected:
  // The base class lets the clock move with every read. Here it must stand still between AdvanceMs
  // calls, or the 50 ms intervals could not be counted exactly.
  Ad16fTest() { clock.Tick = 0; }
  // A started module whose only used analog input is AI<channel>.
  void Start(TAD16f& m, int channel) {
    m.DeviceString = "usbbase";
    m.AIn().Pin(channel).Used = true;
    m.SimStart();
    // A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(m.AIn().PortRunning);
  }
};

TEST_F(Ad16fTest, AutoRangeLowersDirectlyAndRaisesWithReReads) {
  struct Row {
    const char* answers;  // the values read in turn
    int reads;            // intervals of 50 ms
    std::vector<int> codes;
  } rows[] = {
      {"R4:7;R4:7;R4:7;R4:7;R4:0.3;R4:0.3", 3, {0, 1, 2, 3, 3, 0}},  // 0.3 V after 7 V: code 0 next
      {"R4:1.5", 1, {0, 1}},                                          // 1.5 on code 0: once more on code 1
      {"R4:8", 1, {0, 1, 2, 3}},                                      // 8 on code 0: three re-reads to code 3
  };
  // First row, traced: the first interval reads 7 on codes 0, 1, 2 and 3, re-reading at once each
  // time the range is too small. The second reads 0.3 on code 3 and only notes code 0 for later,
  // without a re-read. The third reads 0.3 on code 0 and stays there.
  for (const Row& r : rows) {
    FakeVendorLib lib = Lib();
    lib.Reset();
    TAD16f m;
    Start(m, 0);
    // The answers are used up in turn, so they are set only after the start; a read made before
    // the loop would shift the whole sequence.
    lib.Set("get.15", r.answers);
    lib.Clear();
    for (int i = 0; i < r.reads; ++i) {
      clock.AdvanceMs(51);
      m.MachEsJetzt();
    }
    EXPECT_EQ(RangesRead(Lines(lib, "get 15")), r.codes) << r.answers;
    // The space after the number belongs to the check: without it, channels 10 to 16 would pass as
    // channel 1.
    for (const std::string& s : Lines(lib, "get 15")) EXPECT_EQ(s.find("get 15 I4:1 "), 0u) << s;
    m.SimStop();
  }
}

TEST_F(Ad16fTest, OnlyUsedChannelsAreReadAtMostOncePerFiftyMilliseconds) {
  FakeVendorLib lib = Lib();
  TAD16f m;
  Start(m, 5);
  // 0.5 fits code 0, so no re-read is made and the number of reads equals the number of intervals.
  lib.Set("get.15", "R4:0.5");
  lib.Clear();
  // At 50 ms the interval is not yet over, since more than 50 ms must have passed; with steps of
  // 10 ms the read comes at 60. The 200 ms of the loop end before a fourth read at 240.
  for (int i = 0; i < 20; ++i) {
    clock.AdvanceMs(10);
    m.MachEsJetzt();
  }
  const Calls reads = Lines(lib, "get 15");
  EXPECT_EQ(reads.size(), 3u) << "at 60, 120 and 180 ms";
  for (const std::string& s : reads) EXPECT_EQ(s.find("get 15 I4:6 "), 0u) << "AI5 is channel 6: " << s;
  EXPECT_EQ(m.AIn().Pin(5).GetValue(), 0.5L);

  // Digital outputs: DO0 high then low, each written once; DO1 never high, never written.
  lib.Clear();
  m.Port(3).Pin(0).SetValue(5);
  clock.AdvanceMs(60);
  m.MachEsJetzt();
  m.Port(3).Pin(0).SetValue(0);
  clock.AdvanceMs(60);
  m.MachEsJetzt();
  clock.AdvanceMs(60);
  m.MachEsJetzt();
  EXPECT_EQ(Lines(lib, "put 20"), (Calls{"put 20 I4:2 I4:0 BOOL:-1", "put 20 I4:2 I4:0 BOOL:0"}));
  // Digital inputs: index 1, a line at a time.
  EXPECT_EQ(Lines(lib, "get 19").size(), 3u * 4);
  m.SimStop();
  EXPECT_EQ(LibadxManager().Size(), 0u);
}

TEST_F(Ad16fTest, AnEmptyDeviceStringShowsUsbbase) {
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  std::string shown;
  device.OnShow = [&](ScriptedOptionsDialog& d) {
    shown = d.RowNamed("Open").Text();
    EXPECT_FALSE(d.PinButtonShown());
    return static_cast<int>(mrOK);
  };
  auto h = TBTHardware::CreateForInterface("TAD16f");
  ASSERT_TRUE(h);
  // The field itself is empty; "usbbase" is filled in for the dialog's row.
  EXPECT_EQ(static_cast<TAD16f&>(*h->Interface()).DeviceString, "");
  EXPECT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(shown, "usbbase");
}

// ---- records ------------------------------------------------------------------------------------

namespace {

template <class T>
void RoundTrip(T& itf, const std::string& golden) {
  const ByteBuffer rec = RecordOf(itf);
  // The stored bytes pin down the format. The round trip alone would still pass if writer and
  // reader changed in the same way.
  ExpectGoldenRecord(rec, golden);
  T back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(RecordOf(back), rec) << golden;
  // At most 16 cuts are spread over the record, beginning with an empty one; a record of 100 bytes
  // is cut every 7 bytes. The + 1 keeps the step above 0 for records under 16 bytes, where the
  // loop would otherwise never end.
  for (std::size_t n = 0; n < rec.size(); n += rec.size() / 16 + 1) {
    T cut;
    TReader rc(rec.data(), n);
    EXPECT_THROW(cut.readFromStream(rc), StreamError) << golden << " cut at " << n;
  }
}

}  // namespace

TEST_F(ControlsTest, RecordsOfEveryBoardRoundTripWithoutTheControl) {
  {
    TBMCMEMADDA m;
    m.BaseAddress = 0x1234;
    RoundTrip(m, "controls_memadda.rec");
    TBMC_USB_AD12 u;
    u.BaseAddress = 2;
    RoundTrip(u, "controls_usb_ad12.rec");
    TBMCMEMADFO f;
    f.BaseAddress = 0xBEEF;
    RoundTrip(f, "controls_memadfo.rec");
  }
  {
    TBMC_LIBADX c;
    c.Address = "usb:\xE4";
    c.Channel().SetFunction(5);
    c.Channel().Index = -3;
    c.Channel().RangeOrLine = 7;
    RoundTrip(c, "controls_libadx.rec");
    // A record with function 0 loads as "AIN", whatever pin the record held.
    ByteBuffer rec;
    {
      TWriter w(rec);
      // The qualified call writes the base part alone, so that the channel's own fields can follow
      // by hand: address, function, index, range or line. The pin in that base part comes from
      // function 5.
      c.TIOInterface::writeToStream(w);
      w.String("x");
      w.Integer(0);
      w.Integer(1);
      w.Integer(2);
    }
    TBMC_LIBADX back;
    TReader r(rec);
    back.readFromStream(r);
    EXPECT_EQ(back.Channel().Pin(0).Name, "AIN");
    EXPECT_EQ(back.Channel().Pin(0).Direction, 0);
    EXPECT_EQ(back.InputPinCount(), 1);
  }
  {
    TBMC_AD25A a;
    a.IPAddress = "10.1.2.3";
    a.AIn().Range = 0;
    RoundTrip(a, "controls_ad25a.rec");
    TAD16f d;
    d.DeviceString = "usbbase";
    RoundTrip(d, "controls_ad16f.rec");
  }
}

TEST_F(ControlsTest, RecordsWithCodesOutOfRangeAreRefused) {
  // The two values lie just outside the valid functions 0 to 6.
  for (std::int32_t function : {-1, 7}) {
    TBMC_LIBADX c;
    ByteBuffer rec;
    {
      TWriter w(rec);
      c.TIOInterface::writeToStream(w);
      w.String("");
      w.Integer(function);
      w.Integer(0);
      w.Integer(0);
    }
    TReader r(rec);
    EXPECT_THROW(c.readFromStream(r), StreamError) << function;
    EXPECT_EQ(c.Channel().Function, 3) << "nothing taken";
  }
  TBMC_AD25A a;
  ByteBuffer rec;
  {
    TWriter w(rec);
    a.TIOInterface::writeToStream(w);
    w.String("1.2.3.4");
    w.Integer(2);
  }
  TReader r(rec);
  EXPECT_THROW(a.readFromStream(r), StreamError);
  // The address stands before the bad range code in the record, so the reader may take it over
  // only after the code has been checked.
  EXPECT_EQ(a.IPAddress, "");
}

TEST_F(ControlsTest, SettingsKeysKeepTheAddresses) {
  TMemIniFile ini("");
  TBMC_LIBADX c;
  c.Address = "usb:2";
  TBMC_AD25A a;
  a.IPAddress = "10.0.0.9";
  TAD16f d;
  d.DeviceString = "usbbase";
  TBMCMEMADDA m;
  m.BaseAddress = 0x2A;
  c.SaveSettings(ini, "A");
  a.SaveSettings(ini, "B");
  d.SaveSettings(ini, "C");
  m.SaveSettings(ini, "D");
  EXPECT_EQ(ini.ReadString("A", "ADDRESS", ""), "usb:2");
  EXPECT_EQ(ini.ReadString("B", "ADDRESS", ""), "10.0.0.9");
  EXPECT_EQ(ini.ReadString("C", "ADDRESS", ""), "usbbase");
  // The base address is kept as four hex digits, so 0x2A becomes "002A".
  EXPECT_EQ(ini.ReadString("D", "Basisadresse", ""), "002A");
  EXPECT_EQ(ini.ReadString("B", "Name", ""), "BMC iM-AD25a");
  TBMC_LIBADX c2;
  TBMC_AD25A a2;
  TAD16f d2;
  TBMCMEMADDA m2;
  c2.LoadSettings(ini, "A");
  a2.LoadSettings(ini, "B");
  d2.LoadSettings(ini, "C");
  m2.LoadSettings(ini, "D");
  EXPECT_EQ(c2.Address, "usb:2");
  EXPECT_EQ(a2.IPAddress, "10.0.0.9");
  EXPECT_EQ(d2.DeviceString, "usbbase");
  EXPECT_EQ(m2.BaseAddress, 0x2A);
  // a2 still holds the address loaded from section B; a section without the key must replace it
  // with an empty one, not leave it standing.
  a2.LoadSettings(ini, "none");
  EXPECT_EQ(a2.IPAddress, "") << "no factory address by default";
}
