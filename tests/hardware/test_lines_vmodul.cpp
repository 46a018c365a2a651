// The Kolter VModul modules against the module simulator on the fake line back end: channel
// requests and readings, jumper ranges, the USB models' byte clock and inverted data, relay
// masks across runs, inputs, records and texts.
#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/LineSims.h"
#include "hardware/Pin_edit.h"
#include "hardware/lines/IO_VModul.h"

namespace {

using Write = std::pair<std::uint32_t, int>;

// One module simulator stays attached for the whole test. Writes collects what the module received
// as pairs of value and bit count, while Replies or Answer supplies the words it sends back. The
// devices find their port through BaseAddress 6, and Cycle steps them with enough time in between.
class VModulTest : public SerialTest {
 protected:
  void SetUp() override {
    SerialTest::SetUp();
    lines.Attach(&sim);
  }
  void TearDown() override {
    // Detached first, so that the base teardown no longer reaches the simulator.
    lines.Attach(nullptr);
    SerialTest::TearDown();
  }
  void Start(TIOInterface& d) {
    // Several tests start more than one device or run, but the port is set up only once.
    if (!mapped_) Peer(6);
    mapped_ = true;
    d.BaseAddress = 6;
    d.UpdatePorts();
    d.SimStart();
  }
  // One cycle, 10 ms after the last.
  void Cycle(TIOInterface& d) {
    // The modules wait until more than 8 ms have passed, so 10 ms lets each cycle do its work.
    clock.AdvanceMs(10);
    d.MachEsJetzt();
  }

  FastModeScope slow{false};
  ScopedFakeClock clock;
  FakeRunPlatform platform{clock};
  TFakeLineBackend lines;
  TKolterSim sim;
  bool mapped_ = false;
};

}  // namespace

TEST_F(VModulTest, ChannelFifteenSendsCodeSixteenAndWraps) {
  TVModulAD d;
  Start(d);
  auto& port = static_cast<TVModulADAInPort&>(d.Port(0));
  port.Channel = 15;
  Cycle(d);
  EXPECT_TRUE(port.Pending);
  // The request carries the channel number plus one in 8 bits: channel 0 sends 1, channel 15 sends
  // 16.
  EXPECT_EQ(sim.Writes.back(), Write(16, 8)) << "bits 0,0,0,0,1,0,0,0 in sending order";
  // A conversion takes two cycles. The first sends the request and sets Pending, the second
  // fetches the word, clears Pending and moves on to the next channel, here from 15 back to 0.
  sim.Replies = {0x1234};
  Cycle(d);
  EXPECT_EQ(d.Port(0).Pin(15).GetRaw(), 0x1234);
  EXPECT_EQ(port.Channel, 0);
  EXPECT_FALSE(port.Pending);
  d.MachEsJetzt();
  EXPECT_EQ(sim.Writes.size(), 1u) << "nothing until more than 8 ms passed";
  d.SimStop();
}

TEST_F(VModulTest, JumperRangesMapTheSixteenBitReading) {
  struct Case {
    int range;
    std::uint32_t raw;
    double value;
  };
  // The raw word is spread linearly over the range, with 65535 as its upper end: 32768 of 0 to 2.5
  // V gives 1.25002, within the tolerance, and raw 0 of -10 to 10 V gives -10.
  for (Case c : {Case{4, 32768, 1.25}, Case{0, 0, -10}, Case{0, 65535, 10}, Case{5, 65535, 25}}) {
    TVModulAD d;
    ScriptedOptionsDialog dlg;
    d.KonfigDlg = &dlg;
    d.getKonfigData();
    dlg.RowNamed("Bereich [Jumper]").SetItemIndex(c.range);
    // Confirms the dialog by hand: the rows write their values back first, then setKonfigData
    // takes them over.
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    d.setKonfigData();
    // The dialog and the device last for one pass only, so the pointer and the pin editor's
    // contents are dropped before they are destroyed.
    d.KonfigDlg = nullptr;
    PinEditor().Clear();
    Start(d);
    sim.Replies = {c.raw};
    Cycle(d);
    // The second cycle fetches the reply; the first only asked for it.
    Cycle(d);
    EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), c.value, 1e-4) << c.range << "/" << c.raw;
    d.SimStop();
  }
}

TEST_F(VModulTest, UsbModelsClockWithBytesAndDeliverInvertedData) {
  sim.ClockOnByte = true;
  TVModulADUSB d;
  Start(d);
  sim.Replies = {0xFFFF};  // CTS on at every sample
  Cycle(d);
  Cycle(d);
  // All sixteen data bits arrive as 1 and are inverted, so the raw value is 0.
  EXPECT_EQ(d.Port(0).Pin(0).GetRaw(), 0);
  EXPECT_EQ(sim.Writes.back(), Write(1, 8));
  const auto log = lines.Of(d.Handle().Fd()).Log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "BYTE 0"), 24) << "8 request and 16 reading clocks";
  d.SimStop();

  TMini_AD mini;
  Start(mini);
  // Four cycles are two complete conversions. A model with more channels would ask for code 2 in
  // the second one, while this one repeats code 1.
  for (int i = 0; i < 4; ++i) Cycle(mini);
  EXPECT_EQ(sim.Writes.back(), Write(1, 8)) << "the mini module always reads channel 0";
  mini.SimStop();
}

TEST_F(VModulTest, RelayMaskIsWrittenAtEveryRunStartThenOnlyOnChange) {
  TVModul d;
  d.SetOutputValue(0, 5);  // relay 1 alone: mask 1
  for (int run = 0; run < 2; ++run) {
    Start(d);
    // Cleared after the start, so only writes made by the cycles count. The mask is the same in
    // both runs, so the second pass shows that a mask remembered from the earlier run does not
    // suppress the first write.
    sim.Writes.clear();
    for (int i = 0; i < 3; ++i) Cycle(d);
    EXPECT_EQ(sim.Writes, (std::vector<Write>{{1, 16}})) << run;
    d.SimStop();
  }
  Start(d);
  d.SetOutputValue(15, 5);
  sim.Writes.clear();
  Cycle(d);
  Cycle(d);
  // Relay 16 is bit 15, and relay 1 is still on from before: 0x8000 + 1 = 0x8001.
  EXPECT_EQ(sim.Writes, (std::vector<Write>{{0x8001, 16}}));
  d.SimStop();
}

TEST_F(VModulTest, InputsArePolledNotInverted) {
  for (bool usb : {false, true}) {
    sim.ClockOnByte = usb;
    std::unique_ptr<TVModul> d = usb ? std::make_unique<TVModulUSB>() : std::make_unique<TVModul>();
    // 0x8005 has bits 0, 2 and 15 set. The same word must give the same pins on both models,
    // unlike the USB converter, whose data is inverted.
    sim.Answer = [] { return 0x8005u; };
    Start(*d);
    Cycle(*d);
    Cycle(*d);
    // Port 0 holds the 16 relays, port 1 the 16 inputs.
    auto& in = d->Port(1);
    EXPECT_EQ(in.Pin(0).Val, 5.0L) << usb;
    EXPECT_EQ(in.Pin(1).Val, 0.0L);
    EXPECT_EQ(in.Pin(2).Val, 5.0L);
    EXPECT_EQ(in.Pin(15).Val, 5.0L);
    d->SimStop();
    sim.Answer = nullptr;
  }
}

TEST_F(VModulTest, RecordsRestoreTheJumperRange) {
  TVModulAD d;
  d.RangeIndex = 4;
  d.BaseAddress = 2;
  d.Port(0).Pin(0).Max = 7;  // stored pin ranges that differ from the jumper
  d.BuildPinList();
  const ByteBuffer rec = RecordOf(d);
  TVModulAD back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.RangeIndex, 4);
  EXPECT_EQ(back.BaseAddress, 2);
  // The limits come from the jumper index, 4 for 0 to 2.5 V, and replace the 7 stored with the
  // pin.
  EXPECT_EQ(back.Port(0).Pin(0).Max, 2.5L);
  EXPECT_EQ(back.Port(0).Pin(0).Min, 0.0L);
  EXPECT_EQ(back.Port(0).Pin(0).RawMax, 65535);
  // The first record still contains the 7, so stability is checked from this second one on:
  // reading and writing it again must not alter a byte.
  const ByteBuffer clean = RecordOf(back);
  ExpectGoldenRecord(clean, "vmodul_ad.rec");
  TVModulAD again;
  TReader r2(clean);
  again.readFromStream(r2);
  EXPECT_EQ(RecordOf(again), clean);

  // An index no dialog offers (a foreign record) gives the widest range and stays as stored.
  d.RangeIndex = 9;
  const ByteBuffer foreign = RecordOf(d);
  TVModulAD wide;
  TReader r3(foreign);
  wide.readFromStream(r3);
  EXPECT_EQ(wide.Port(0).Pin(0).Min, -10.0L);
  EXPECT_EQ(wide.Port(0).Pin(0).Max, 10.0L);
  // Only the lengths can match, as the foreign record holds Max 7 while the restored device has
  // 10.
  EXPECT_EQ(RecordOf(wide).size(), foreign.size());
}

TEST_F(VModulTest, ClassesAndTexts) {
  struct Case {
    const char* cls;
    int pins, outputs;
    const char* prefix;
    bool last;
    const char* firstPin;
  };
  const Case cases[] = {
      {"TVModulAD", 16, 0, "VM-AD", true, "A0"},    {"TVModulADUSB", 16, 0, "VM-AD", false, "A0"},
      {"TMini_AD", 1, 0, "VAD", false, "A"},        {"TVModul", 32, 16, "VModul", true, "R1"},
      {"TVModulUSB", 32, 16, "VM", false, "R1"},    {"TxcomUSB", 32, 16, "Proto", false, "O1"},
  };
  const auto registered = RegisteredInterfaceClasses();
  for (const Case& c : cases) {
    auto it = std::find_if(registered.begin(), registered.end(), [&](const auto& i) { return i.Name == c.cls; });
    ASSERT_NE(it, registered.end()) << c.cls;
    EXPECT_EQ(it->LibraryFile, "kolter.bib");
    auto d = FindInterfaceClass(c.cls)();
    EXPECT_EQ(d->PinCount(), c.pins) << c.cls;
    EXPECT_EQ(d->OutputCount, c.outputs) << c.cls;
    EXPECT_EQ(d->Praefix(), c.prefix);
    EXPECT_EQ(d->ListedLast, c.last) << c.cls;
    EXPECT_EQ(d->Port(0).Pin(0).Name, c.firstPin) << c.cls;
    const ByteBuffer rec = RecordOf(*d);
    auto back = FindInterfaceClass(c.cls)();
    TReader r(rec);
    back->readFromStream(r);
    EXPECT_EQ(RecordOf(*back), rec) << c.cls;
  }
  // The texts are Latin-1 bytes. The e after \xE9 is written as \x65 because a hex escape swallows
  // following hex digits, and \xE9e would be read as one number too large for a char.
  const char* ttlIn[] = {"TTL-Eing\xE4nge", "TTL inputs", "Entr\xE9\x65s TTL"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    TxcomUSB x;
    EXPECT_EQ(x.Port(1).Name, ttlIn[lang]);
  }
  // LanguageIndex is global, so it goes back to 0 after the loop.
  LanguageIndex = 0;
  TVModul unmapped;
  unmapped.BaseAddress = 17;
  unmapped.UpdatePorts();
  EXPECT_THROW(unmapped.SimStart(), std::runtime_error);
  // SimStop has to cope with a start that threw before it was complete.
  unmapped.SimStop();
}
