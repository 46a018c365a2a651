// The A/D converter boards on the COM control lines against their simulators on the fake line
// back end: each board's frames, its pacing, its edge cases, names and records.
#include <sys/ioctl.h>

#include "HwFixture.h"
#include "SerialFixture.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/LineSims.h"
#include "hardware/lines/IO_ModemAD.h"

namespace {

// Each test hands a device and a chip simulator to Start, steps the device with MachEsJetzt and
// compares the simulator's log with the raw and scaled pin values. Time comes from the fake clock,
// so the pause a converter needs between transfers passes when a test calls AdvanceMs.
class ModemADTest : public SerialTest {
 protected:
  void TearDown() override {
    // The simulator is a local of the test body and already destroyed here, so the back end has to
    // let go of the adapter before the base teardown runs.
    lines.Attach(nullptr);
    SerialTest::TearDown();
  }
  // The board on COM 5 with the simulator wired as given.
  void Start(TLineADInterface& d, TChipSim& chip, TChipWiring w) {
    wired_ = std::make_unique<TChipOnLines>(chip, w);
    lines.Attach(wired_.get());
    // Peer(5) runs once per test, however often Start is called, and before SimStart.
    if (!mapped_) Peer(5);
    mapped_ = true;
    d.SetCom(5);
    d.UpdatePorts();
    d.SimStart();
  }

  FastModeScope slow{false};
  ScopedFakeClock clock;
  // platform is constructed from clock, so clock must stay declared above it.
  FakeRunPlatform platform{clock};
  TFakeLineBackend lines;
  std::unique_ptr<TChipOnLines> wired_;
  bool mapped_ = false;
};

}  // namespace

TEST_F(ModemADTest, Ads12ConvertsEveryChannelInOneStep) {
  TADS12_API d;
  TSimADS12 chip;
  chip.Raw = {0, 2048, 4095, 1, 100, 200, 300, 400};
  Start(d, chip, Ads12Wiring());
  d.MachEsJetzt();
  // The channel's lowest bit goes to bit 6 and its upper two bits to bits 5 and 4 of 0x8E: channel
  // 5 (binary 101) adds 0x40 and 0x20, which makes 0xEE. Hence the alternating order of the bytes.
  EXPECT_EQ(chip.Commands, (std::vector<std::uint8_t>{0x8E, 0xCE, 0x9E, 0xDE, 0xAE, 0xEE, 0xBE, 0xFE}));
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(1).Val), 2.048, 1e-12) << "raw 2048 on the default scale";
  for (int c = 0; c < 8; ++c) EXPECT_EQ(d.Port(0).Pin(c).GetRaw(), chip.Raw[static_cast<std::size_t>(c)]) << c;
  chip.Trailing = true;  // a 1 in the four trailing bits: out of range
  d.MachEsJetzt();
  // Channel 3 has raw 1, which would read 0.001 at 1 mV a count; the 10.0 shows that the device
  // replaced the reading.
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(3).Val), 10.0, 1e-12);
  d.SimStop();
}

TEST_F(ModemADTest, Ltc2400WordsSignExtendedRangeAndBusy) {
  TLTC2400 d;
  TSimShiftOut chip(32);
  Start(d, chip, Ltc2400Wiring());
  struct Case {
    bool sign, extended;
    std::uint32_t value;
    double volts;
  };
  // 5 V corresponds to 268435455 counts. With sign 0 the value counts up from minus full scale:
  // 0x8000000 is 134217728 - 268435456, so -2.5 V, and 0x0FFFFFFF is one count below zero. One
  // count is about 1.9e-8 V, so the tolerance of 1e-7 spans about five counts.
  const Case cases[] = {
      {true, false, 0x8000000, 2.5},           // half scale
      {true, false, 0x0FFFFFFF, 5.0},          // full scale
      {false, false, 0x8000000, -2.5},         // sign 0: negative
      {false, false, 0x0FFFFFFF, -5.0 / 268435455.0},
      {true, true, 0x0000001, 5.0 * 268435456.0 / 268435455.0},  // above full scale
  };
  for (const Case& c : cases) {
    chip.Word = Ltc2400Word(c.sign, c.extended, c.value);
    d.MachEsJetzt();
    EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), c.volts, 1e-7) << c.sign << c.extended << c.value;
  }
  const Value last = d.Port(0).Pin(0).Val;
  const int loads = chip.Loads;
  chip.Busy = true;  // CTS on: conversion running
  // A word that differs from the last one: if the device clocked it in despite the busy line, the
  // pin value would change as well as the load count.
  chip.Word = 0;
  d.MachEsJetzt();
  EXPECT_EQ(d.Port(0).Pin(0).Val, last);
  EXPECT_EQ(chip.Loads, loads) << "nothing clocked while converting";
  d.SimStop();
}

TEST_F(ModemADTest, ConradAnswersThePreviousCommandPacedByTheTick) {
  T8KanalInterface_API d;
  TSimConrad8 chip;
  chip.PowerOnResult = 4095;
  for (int i = 0; i < 8; ++i) chip.Raw[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(100 * (i + 1));
  Start(d, chip, Conrad8Wiring());
  chip.Sync();
  clock.AdvanceMs(10);
  // A transfer sends the command for one channel and returns the result of the command before it.
  // The first one asks for channel 0 and gets the power-on result, which is filed under the
  // preceding channel, 0 - 1 wrapped to 7.
  d.MachEsJetzt();
  EXPECT_EQ(chip.Channels, std::vector<int>{0});
  EXPECT_EQ(d.Port(0).Pin(7).GetRaw(), 4095) << "the first transfer lands on channel 7";
  d.MachEsJetzt();
  EXPECT_EQ(chip.Channels.size(), 1u) << "fewer than 2 ms since the last transfer";
  for (int i = 1; i < 8; ++i) {
    clock.AdvanceMs(2);
    d.MachEsJetzt();
  }
  EXPECT_EQ(chip.Channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Pin 7 is left out: its 800 would only come with a ninth transfer, so it still holds the
  // power-on 4095.
  for (int c = 0; c < 7; ++c) EXPECT_EQ(d.Port(0).Pin(c).GetRaw(), 100 * (c + 1)) << c;
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), 100 * 5.0 / 4096, 1e-12) << "raw 0..4096";
  d.SimStop();
}

TEST_F(ModemADTest, Serai812OneChannelAStepAndNamesByLanguage) {
  TSerai812_API d;
  TSimSerai812 chip;
  chip.Raw = {1234, 4095, 0, 7, 8, 9, 10, 11};
  Start(d, chip, Serai812Wiring());
  chip.Sync();
  // The clock is not advanced between the steps, so this board converts in each step without
  // waiting for a tick, and a reading belongs to the channel asked for in the same step.
  for (int i = 0; i < 3; ++i) d.MachEsJetzt();
  EXPECT_EQ(chip.Channels, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), 1.234, 1e-12);
  EXPECT_EQ(d.Port(0).Pin(1).GetRaw(), 4095);
  d.SimStop();
  const char* names[] = {"K1", "CH1", "C1"};
  for (int lang = 0; lang < 3; ++lang) {
    LanguageIndex = lang;
    // The device is built after LanguageIndex is set, so its pin names are made in that language.
    // Numbering starts at 1, hence pin 7 ends in 8.
    TSerai812_API t;
    EXPECT_EQ(t.Port(0).Pin(0).Name, names[lang]);
    EXPECT_EQ(t.Port(0).Pin(7).Name.substr(t.Port(0).Pin(7).Name.size() - 1), "8");
  }
}

TEST_F(ModemADTest, Serai610WaitsForReadyAndTheTick) {
  TSerai610_API d;
  TSimSerai610 chip;
  chip.Raw = {1023, 512, 0, 256, 768, 1};
  chip.ReadyLine = false;
  Start(d, chip, Serai610Wiring());
  chip.Sync();
  clock.AdvanceMs(10);
  auto& port = static_cast<TSerai610_APIAInPort&>(d.Port(0));
  // The 10 ms have already satisfied the pacing, so DSR alone holds back this transfer.
  d.MachEsJetzt();
  EXPECT_EQ(chip.Transfers, 0) << "DSR off: no transfer";
  EXPECT_EQ(port.Channel, 0) << "and the counter stays";
  chip.ReadyLine = true;
  clock.AdvanceMs(3);
  d.MachEsJetzt();
  EXPECT_EQ(chip.Transfers, 1);
  clock.AdvanceMs(1);
  d.MachEsJetzt();
  EXPECT_EQ(chip.Transfers, 1) << "fewer than 3 ms";
  // Now 4 ms have passed since the first transfer, against 1 ms at the refused step.
  clock.AdvanceMs(3);
  d.MachEsJetzt();
  EXPECT_EQ(chip.Transfers, 2);
  EXPECT_EQ(d.Port(0).Pin(0).GetRaw(), 1023) << "K2 gets the reading of address 0";
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), 5.0, 1e-12);
  d.SimStop();
}

TEST_F(ModemADTest, Serai18ReadsAByte) {
  TSerai18_API d;
  TSimShiftOut chip(8);
  chip.Word = 0xA5;
  Start(d, chip, Serai18Wiring());
  d.MachEsJetzt();
  EXPECT_EQ(d.Port(0).Pin(0).GetRaw(), 0xA5);
  EXPECT_NEAR(static_cast<double>(d.Port(0).Pin(0).Val), 165 * 5.0 / 255, 1e-12);
  d.SimStop();
}

TEST_F(ModemADTest, ClassesTextsAndRecords) {
  struct Case {
    const char* cls;
    const char* bib;
    int pins;
    const char* prefix;
    const char* firstPin;
    bool last;
  };
  const Case cases[] = {
      {"TADS12_API", "elv.bib", 8, "ADS", "IN0", true},
      {"TLTC2400", "HW_Andere.bib", 1, "LTC-", "E1", true},
      {"T8KanalInterface_API", "Conrad.bib", 8, "C8K", "K0", true},
      {"TSerai812_API", "HW_Andere.bib", 8, "S812-", "K1", false},
      {"TSerai610_API", "HW_Andere.bib", 6, "S610-", "K2", false},
      {"TSerai18_API", "HW_Andere.bib", 1, "SE-", "E1", true},
  };
  const auto registered = RegisteredInterfaceClasses();
  for (const Case& c : cases) {
    auto it = std::find_if(registered.begin(), registered.end(), [&](const auto& i) { return i.Name == c.cls; });
    // An unregistered class ends the test here, before the end iterator is dereferenced.
    ASSERT_NE(it, registered.end()) << c.cls;
    EXPECT_EQ(it->LibraryFile, c.bib);
    auto d = FindInterfaceClass(c.cls)();
    EXPECT_EQ(d->PinCount(), c.pins);
    EXPECT_EQ(d->OutputCount, 0);
    EXPECT_EQ(d->Praefix(), c.prefix);
    EXPECT_EQ(d->Port(0).Pin(0).Name, c.firstPin);
    EXPECT_EQ(d->ListedLast, c.last) << c.cls;
    const ByteBuffer rec = RecordOf(*d);
    auto back = FindInterfaceClass(c.cls)();
    TReader r(rec);
    back->readFromStream(r);
    // Writing the restored object again and comparing the bytes checks the fields in the record
    // without naming them.
    EXPECT_EQ(RecordOf(*back), rec) << c.cls;
  }
  TADS12_API a;
  a.SetCom(3);
  a.UpdatePorts();
  const ByteBuffer rec = RecordOf(a);
  // The golden file also catches a layout change made in writer and reader alike, which a round
  // trip would let through.
  ExpectGoldenRecord(rec, "ads12.rec");
  TADS12_API back;
  TReader r(rec);
  back.readFromStream(r);
  EXPECT_EQ(back.ComNumber, 3);
}
