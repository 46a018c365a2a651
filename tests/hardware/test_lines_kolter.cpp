// The Kolter USB mini modules against their simulator on the fake line back end: the bit
// protocol, each device's words, first cycles, waits that keep the board stepping, records.
#include <sys/ioctl.h>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "core/Schaltung.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/LineSims.h"
#include "hardware/lines/IO_Kolter_USB.h"
#include "platform/ScriptedUi.h"

namespace {

// Each test drives a module object over a COM line whose switching goes to the fake back end,
// which logs it and passes it to the attached simulator. The simulator turns the line changes into
// words, kept in Writes as value and bit count, and supplies the bits the module reads. Tests
// usually start a device, clear or mark what was recorded so far, run cycles with MachEsJetzt and
// compare what was added.
class KolterTest : public SerialTest {
 protected:
  void SetUp() override {
    SerialTest::SetUp();
    lines.Attach(&sim);
  }
  void TearDown() override {
    // Detached while both still exist: sim is declared after lines and is therefore destroyed
    // before it.
    lines.Attach(nullptr);
    SerialTest::TearDown();
  }
  void Start(TKolterUSBInterface& d, int com = 4) {
    // One peer serves the whole test, so a second device started in it must use the same COM
    // number as the first.
    if (!mapped_) Peer(com);
    mapped_ = true;
    d.SetCom(com);
    d.UpdatePorts();
    d.SimStart();
  }
  std::vector<std::string> LogSince(TKolterUSBInterface& d, std::size_t from) {
    // A mark beyond the log's end is cut to its size and gives an empty result.
    const auto log = lines.Of(d.Comm().Handle()).Log;
    return {log.begin() + static_cast<long>(std::min(from, log.size())), log.end()};
  }
  std::size_t LogSize(TKolterUSBInterface& d) { return lines.Of(d.Comm().Handle()).Log.size(); }

  FastModeScope slow{false};
  ScopedFakeClock clock;
  // Built from clock, so it has to stay declared after it.
  FakeRunPlatform platform{clock};
  TFakeLineBackend lines;
  TKolterSim sim;
  bool mapped_ = false;
};

using Write = std::pair<std::uint32_t, int>;

}  // namespace

// The second argument is the highest bit's index, not a count: SendBits(5, 3) sends four bits,
// lowest first, as 1, 0, 1, 0.
TEST_F(KolterTest, SendBitsFramesEachBitWithAClockAndReadBitsTakesTheFirstBeforeTheClock) {
  TOpto4Out d;
  Start(d);
  auto& port = static_cast<TKolterUSBPort&>(d.Port(0));
  std::size_t from = LogSize(d);
  port.SendBits(5, 3);
  const std::vector<std::string> pulse = {"BRK 0", "BRK 1", "BRK 0"};
  std::vector<std::string> expected = {"RTS 1"};
  for (bool bit : {true, false, true, false}) {
    expected.push_back(bit ? "DTR 1" : "DTR 0");
    expected.insert(expected.end(), pulse.begin(), pulse.end());
  }
  expected.push_back("RTS 0");
  EXPECT_EQ(LogSince(d, from), expected);
  EXPECT_EQ(sim.Writes.back(), Write(5, 4));

  // The first sample becomes bit 0, so samples 1, 0, 1, 0 make 1 + 4 = 5.
  sim.Replies = {0b0101};  // CTS on at the first and third sample
  from = LogSize(d);
  EXPECT_EQ(port.ReadBits(3), 5);
  const auto log = LogSince(d, from);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "DTR 1");
  EXPECT_EQ(log[1], "DTR 0") << "the load pulse comes first";
  // Clocks was not reset after the write, so both transfers are in the sum.
  EXPECT_EQ(sim.Clocks, 8) << "four clocks written, four read";
  d.SimStop();
}

TEST_F(KolterTest, DacSendsTheOnesComplementAndNotAgainAfterARestart) {
  TMini_DAC d;
  Start(d);
  struct Case {
    Value v;
    std::uint32_t word;
  };
  // The range -10 to 10 maps to 0 to 65535 and is then inverted: 0 lies at 32768 after rounding,
  // which goes out as 65535 - 32768 = 32767 = 0x7FFF.
  for (Case c : {Case{-10, 0xFFFF}, Case{10, 0}, Case{0, 0x7FFF}}) {
    d.SetOutputValue(0, c.v);
    d.MachEsJetzt();
    EXPECT_EQ(sim.Writes.back(), Write(c.word, 16)) << static_cast<double>(c.v);
  }
  const std::size_t writes = sim.Writes.size();
  // On a range ending at 5 the value 0 would give another word, so a Max that was used would show
  // as one more write.
  d.Port(0).Pin(0).Max = 5;  // a range edited elsewhere never reaches the module
  d.MachEsJetzt();
  EXPECT_EQ(sim.Writes.size(), writes);
  // The last word sent must outlive SimStop, unlike the mask of TOpto4Out, which goes out anew in
  // each run.
  d.SimStop();
  d.SimStart();
  d.MachEsJetzt();
  EXPECT_EQ(sim.Writes.size(), writes) << "an unchanged word is not sent again after a restart";
  d.SimStop();
}

TEST_F(KolterTest, CounterReadsTwoWordsUnsignedAndResetsOnTheFallingEdge) {
  TMini_Counter d;
  Start(d);
  struct Case {
    std::uint16_t high, low;
    Value count;
  };
  for (Case c : {Case{1, 2, 65538.0L}, Case{0xFFFF, 0xFFFF, 4294967295.0L}, Case{0, 0, 0}}) {
    // The word written last selects the half to be read: 0x8000 the high one, 0 the low one. High
    // 1 and low 2 make 1 * 65536 + 2 = 65538.
    sim.Answer = [&] { return sim.Writes.back().first == 0x8000 ? c.high : c.low; };
    sim.Writes.clear();
    // Only the counter's port is run, which keeps the reset port's words out of Writes.
    d.Port(0).MachEsJetzt();
    EXPECT_EQ(d.Port(0).Pin(0).Val, c.count);
    EXPECT_EQ(sim.Writes, (std::vector<Write>{{0, 16}, {0x8000, 16}}));
  }
  sim.Writes.clear();
  d.SetOutputValue(0, 5);
  d.Port(1).MachEsJetzt();
  d.Port(1).MachEsJetzt();
  EXPECT_TRUE(sim.Writes.empty()) << "a reset input that goes or stays high sends nothing";
  d.SetOutputValue(0, 0);
  // The first call sees the fall from 5 to 0 and sends 0x6000, then 0; the second finds the input
  // still low and must add nothing.
  d.Port(1).MachEsJetzt();
  d.Port(1).MachEsJetzt();
  EXPECT_EQ(sim.Writes, (std::vector<Write>{{0x6000, 16}, {0, 16}}));
  d.SimStop();
}

TEST_F(KolterTest, FirstCyclesOfARun) {
  // Opto-4 Out: an unchanged mask only in a run's first cycle, in every run.
  TOpto4Out out;
  Start(out);
  for (int run = 0; run < 2; ++run) {
    // Start has already begun run 0, so only the second pass starts the device itself.
    if (run) out.SimStart();
    sim.Writes.clear();
    for (int i = 0; i < 3; ++i) out.MachEsJetzt();
    EXPECT_EQ(sim.Writes, (std::vector<Write>{{0, 4}})) << run;
    out.SimStop();
  }
  // USB-Proto: the inputs first, then the outputs, in turn.
  TMini_Proto proto;
  Start(proto);
  sim.Writes.clear();
  sim.Loads = 0;
  // Bits 0 and 15 are set, which must raise the first and last input pin and leave pin 1 low.
  sim.Replies = {0x8001};
  proto.MachEsJetzt();
  EXPECT_EQ(sim.Loads, 1);
  EXPECT_TRUE(sim.Writes.empty());
  EXPECT_EQ(proto.Port(1).Pin(0).Val, 5.0L);
  EXPECT_EQ(proto.Port(1).Pin(15).Val, 5.0L);
  EXPECT_EQ(proto.Port(1).Pin(1).Val, 0.0L);
  // Output 3 is bit 3 of the word, hence the 8 expected from the second cycle.
  proto.SetOutputValue(3, 5);
  proto.MachEsJetzt();
  EXPECT_EQ(sim.Writes, (std::vector<Write>{{8, 16}}));
  proto.MachEsJetzt();
  EXPECT_EQ(sim.Loads, 2);
  proto.SimStop();
}

TEST_F(KolterTest, AWriteKeepsTheBoardSteppingAndIsNeverEnteredTwice) {
  Peer(4);
  // The board starts this device, not Start, so the test maps the COM itself and records that
  // here.
  mapped_ = true;
  TPlatine main;
  TBTHardware& h = Place<TBTHardware>(main, 1000, 1000, TBTHardware::CreateForInterface("TMini_DAC"));
  THwProbe& probe = Place<THwProbe>(main, 3000, 1000);
  auto& dac = static_cast<TMini_DAC&>(*h.Interface());
  dac.SetCom(4);
  dac.UpdatePorts();
  main.SimStart();
  // Cleared after the start, so that only the words of the one step are counted.
  sim.Writes.clear();
  const std::int64_t before = PerformanceCounter();
  main.Step();  // the open input drives the DAC to 5 V: one 16-bit write
  const double ms = static_cast<double>(PerformanceCounter() - before) / 1000.0;
  // For 16 bits these bounds allow between 6.1 and 6.9 ms a bit.
  EXPECT_GE(ms, 98.0);
  EXPECT_LT(ms, 110.0);
  EXPECT_GE(probe.Steps, 98) << "the board stepped while the bits went out";
  // 5 V is three quarters of the way from -10 to 10, 49151 of 65535, and inverted 16384. Steps
  // made during the wait reach the same DAC, and a second entry would add to or spoil this frame.
  EXPECT_EQ(sim.Writes, (std::vector<Write>{{16384, 16}})) << "one frame: the transfer was not entered again";
  main.SimStop();
}

TEST_F(KolterTest, AModuleThatCannotBeReachedIsReportedAtStart) {
  TOpto4In none;  // COM 0: nothing to reach, nothing reported
  none.SimStart();
  none.MachEsJetzt();
  none.SimStop();
  TOpto4In unmapped;
  // No test of this file maps COM 9, and the exception expected below depends on that.
  unmapped.SetCom(9);
  unmapped.UpdatePorts();
  EXPECT_THROW(unmapped.SimStart(), std::runtime_error);
  unmapped.SimStop();
  TOpto4In refused;
  lines.SetRefuse(true);
  // Start maps COM 4 first, which leaves the refusing back end as the reason for the exception.
  EXPECT_THROW(Start(refused), std::runtime_error);
  lines.SetRefuse(false);
  refused.SimStop();
}

TEST_F(KolterTest, DevicesRecordsAndTexts) {
  struct Case {
    const char* cls;
    int pins, outputs;
    const char* prefix;
    const char* firstPort[3];
  };
  // The literal "\xE9""es" is split because the e would otherwise be read as a further hex digit
  // of the escape.
  const Case cases[] = {
      {"TOpto4In", 4, 0, "INP", {"Eing\xE4nge", "Inputs", "Entr\xE9""es"}},
      {"TOpto4Out", 4, 4, "OUT", {"Ausg\xE4nge", "Outputs", "Sorties"}},
      {"TMini_Proto", 32, 16, "I/O", {"TTL-Ausg\xE4nge", "TTL outputs", "Sorties TTL"}},
      {"TMini_IO", 4, 2, "I/O", {"Relaisausg\xE4nge", "Relay outputs", "Sorties relais"}},
      {"TMini_DAC", 1, 1, "DAC", {"DAC-Ausgang", "DAC output", "Sortie DAC"}},
      {"TMini_Counter", 2, 1, "CNT", {"Z\xE4hler", "Counter", "Compteur"}},
  };
  for (const Case& c : cases) {
    for (int lang = 0; lang < 3; ++lang) {
      // Set before the object is made, as its port name is compared in this language.
      LanguageIndex = lang;
      auto f = FindInterfaceClass(c.cls);
      ASSERT_TRUE(f) << c.cls;
      auto d = f();
      EXPECT_EQ(d->PinCount(), c.pins) << c.cls;
      EXPECT_EQ(d->OutputCount, c.outputs) << c.cls;
      EXPECT_EQ(d->Praefix(), c.prefix);
      EXPECT_EQ(d->Port(0).Name, c.firstPort[lang]) << c.cls;
      EXPECT_EQ(d->HelpContext, 38000);
    }
  }
  // The loop leaves the index at 2; the golden record is compared with language 0.
  LanguageIndex = 0;
  TMini_Proto p;
  p.SetCom(7);
  p.UpdatePorts();
  const ByteBuffer rec = RecordOf(p);
  ExpectGoldenRecord(rec, "kolter_proto.rec");
  TMini_Proto back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 7);
  EXPECT_EQ(RecordOf(back), rec);
}
