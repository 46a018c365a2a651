// The Kolter analog, D/A and counter cards against device models in the simulated port space:
// the multiplexed conversions over several steps, the ranges, the register bytes, the settings
// rows, the grant of their ranges, and a converter that never reports ready.
#include <array>
#include <memory>

#include "core/ScriptedOptionsDialog.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/Pin_edit.h"
#include "hardware/ports/Io_kolter_ad.h"
#include "hardware/ports/Io_kolter_da.h"
#include "PortCardFixture.h"

using namespace portcards;

namespace {

// The PCI analog card's converter: the channel selected at B+4, the result's high byte read at
// B after a 1 was written there, the low byte after a 3; bit 0 of B+1 is "ready".
class TPciAnalogModel : public FakePortDevice {
 public:
  std::uint8_t In(std::uint16_t off) override {
    if (off == 0) return static_cast<std::uint8_t>(cmd_ == 1 ? Raw[sel_] >> 8 : Raw[sel_] & 0xFF);
    if (off == 1) return Ready ? 1 : 0;
    return FakePortDevice::In(off);
  }
  void Out(std::uint16_t off, std::uint8_t v) override {
    if (off == 0) {
      if (cmd_ == 1 && v == 0) ++Starts;
      cmd_ = v;
    } else if (off == 4) {
      sel_ = v & 15;
      Selects.push_back(v);
    }
    FakePortDevice::Out(off, v);
  }
  std::array<std::uint16_t, 16> Raw{};
  bool Ready = true;
  std::vector<int> Selects;
  int Starts = 0;

 private:
  std::uint8_t cmd_ = 0;
  std::size_t sel_ = 0;
};

// The ADGVT: B reads 0 (ready) or 1 (busy); once the result is clocked (a 3 at B+1), B reads
// the queued result bytes one by one.
class TAdgvtModel : public FakePortDevice {
 public:
  std::uint8_t In(std::uint16_t off) override {
    if (off == 0 && armed_ && !Bytes.empty()) {
      const std::uint8_t b = Bytes.front();
      Bytes.erase(Bytes.begin());
      return b;
    }
    if (off == 0) return Ready ? 0 : 1;
    return FakePortDevice::In(off);
  }
  void Out(std::uint16_t off, std::uint8_t v) override {
    if (off == 1 && v == 3) armed_ = true;
    if (off == 0) Selects.push_back(v);
    FakePortDevice::Out(off, v);
  }
  // 16 result bytes of a value, most significant bit first (0xFF for a 1).
  void Queue(std::uint16_t value, std::uint8_t zero = 0x00) {
    Bytes.clear();
    for (int k = 15; k >= 0; --k) Bytes.push_back(((value >> k) & 1) ? 0xFF : zero);
    armed_ = false;
  }
  std::vector<std::uint8_t> Bytes;
  std::vector<std::uint8_t> Selects;
  bool Ready = true;

 private:
  bool armed_ = false;
};

double Val(TIOPort& p, int i) { return static_cast<double>(p.Pin(i).Val); }

}  // namespace

TEST(PortCardsKolter, PciAnalogConvertsRangesAndWritesItsOutputs) {
  CardRig rig("Pci=E000-E0FF\n");
  auto model = std::make_shared<TPciAnalogModel>();
  rig.space.Plug(0xE000, 61, model);
  for (int k = 0; k < 16; ++k) model->Raw[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(1000 * k + 7);
  TPCIAnalogkarte card;  // PCI-AD/DA
  Start(card, 0xE000);
  ASSERT_TRUE(card.PortsReady());
  TPCIAnalogADInPort& ad = *card.Converter();

  // Row: the channels in the order 1, 2, ..., 15, 0, three steps each, the settle wait on the
  // select step only.
  std::vector<int> passes;
  for (int i = 0; i < 48; ++i) {
    const int before = rig.platform.Passes;
    Step(card);
    passes.push_back(rig.platform.Passes - before);
  }
  std::vector<int> order;
  for (int k = 1; k <= 16; ++k) order.push_back(k % 16);
  EXPECT_EQ(model->Selects, order);
  EXPECT_EQ(model->Starts, 16);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(ad.Pin(k).GetRaw(), 1000 * k + 7) << k;
  EXPECT_NEAR(passes[0], 0.05 / 0.01, 1.5) << "0.05 ms on a clock moving 0.01 ms a read";
  EXPECT_EQ(passes[1], 0);
  EXPECT_EQ(passes[2], 0);

  // Rows: the range ends, through a conversion of the card.
  struct RangeCase {
    int range;
    std::uint16_t raw;
    double want;
  };
  const RangeCase ranges[] = {
      {5, 65535, 25.0},  // "0 .. 25 mA (Shunt)"
      {5, 0, 0.0},
      {0, 32768, -10.0 + 20.0 * 32768.0 / 65535.0},  // about 0.00015
      {4, 65535, 2.5},
      {42, 0, -10.0},  // an index outside the list: +/-10 V
  };
  for (const RangeCase& c : ranges) {
    ad.SetRange(c.range);
    const std::size_t ch = (ad.CurrentChannel + 1) % 16;
    model->Raw[ch] = c.raw;
    for (int i = 0; i < 3; ++i) Step(card);
    EXPECT_NEAR(Val(ad, static_cast<int>(ch)), c.want, 1e-12) << c.range << " " << c.raw;
  }
  EXPECT_NEAR(-10.0 + 20.0 * 32768.0 / 65535.0, 0.00015, 0.000005);

  // Rows: a D/A pin at 10 V writes 0xFF and 0x0F, at -10 V 0 and 0; B+29 read once a step.
  for (const auto& [volts, low, high] : {std::tuple<Value, int, int>{10, 0xFF, 0x0F}, {-10, 0, 0}, {0, 0x00, 0x08}}) {
    rig.space.Log.clear();
    Step(card, {{0, volts}, {1, volts}, {2, volts}, {3, volts}});
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rig.WritesTo(static_cast<std::uint16_t>(0xE000 + 32 + 8 * i)), std::vector<std::uint16_t>{static_cast<std::uint16_t>(low)}) << volts;
      EXPECT_EQ(rig.WritesTo(static_cast<std::uint16_t>(0xE000 + 36 + 8 * i)), std::vector<std::uint16_t>{static_cast<std::uint16_t>(high)}) << volts;
    }
    EXPECT_EQ(rig.ReadsOf(0xE000 + 29), 1);
  }
  // The digital output and input.
  rig.space.Log.clear();
  model->Out(17, 0x02);
  Step(card, {{4, 5}});
  EXPECT_EQ(rig.WritesTo(0xE000 + 16), std::vector<std::uint16_t>{1});
  EXPECT_EQ(card.GetInputValue(16), 5) << "DI from bit 1 of B+17";
  card.SimStop();
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(PortCardsKolter, PciAnalogTypesAndTheirRows) {
  CardRig rig;
  TPCIAnalogkarte card;
  {
    ScriptedOptionsDialog dlg;
    card.KonfigDlg = &dlg;
    card.getKonfigData();
    ScriptedRow& range = dlg.RowNamed("Bereich [Jumper]");
    EXPECT_TRUE(range.Enabled());
    range.SetItemIndex(3);
    EXPECT_EQ(card.Converter()->Pin(0).Max, 5) << "the pins follow while the dialog is open";
    dlg.RowNamed("Typ").SetItemIndex(2);  // PCI-DA: no converter, the range row disabled
    EXPECT_FALSE(range.Enabled());
    EXPECT_EQ(card.Converter(), nullptr);
    range.SetItemIndex(5);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    card.setKonfigData();
    card.KonfigDlg = nullptr;
    EXPECT_EQ(card.BoardType, 2);
    EXPECT_EQ(card.InputRange, 3) << "a PCI-DA keeps the range it had";
    EXPECT_EQ(card.Ports.size(), 3u);
    PinEditor().Clear();
  }
  {
    // Type 3: converter only, 0.3 ms settle wait.
    card.BoardType = 3;
    card.BuildPorts(3);
    card.BuildPinList();
    ASSERT_EQ(card.Ports.size(), 1u);
    EXPECT_EQ(card.Converter()->SettleTime, 0.3);
    EXPECT_EQ(card.OutputCount, 0);
    Start(card, 0x1000);
    const int before = rig.platform.Passes;
    Step(card);
    EXPECT_NEAR(rig.platform.Passes - before, 0.3 / 0.01, 1.5);
    card.SimStop();
  }
  {
    // During a run: no type row; OK rebuilds the ports of the unchanged type.
    ScriptedOptionsDialog dlg;
    card.KonfigDlg = &dlg;
    card.SimRunning = true;
    card.getKonfigData();
    EXPECT_EQ(dlg.FindRow("Typ"), nullptr);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    card.setKonfigData();
    card.KonfigDlg = nullptr;
    card.SimRunning = false;
    EXPECT_EQ(card.BoardType, 3);
    EXPECT_EQ(card.Ports.size(), 1u);
    PinEditor().Clear();
  }
}

TEST(PortCardsKolter, AdgvtShiftsItsResultInAndAd12ReadsItsRegisters) {
  CardRig rig;
  {
    auto model = std::make_shared<TAdgvtModel>();
    rig.space.Plug(0x300, 2, model);
    TADGVT card;
    EXPECT_EQ(card.BaseAddress, 0x300);
    Start(card, 0x300);
    auto& port = card.Converter();
    struct Case {
      int range;
      std::uint16_t value;
      std::uint8_t zero;  // what a 0 bit reads
      double want;
    };
    const Case cases[] = {
        {0, 65535, 0x00, 3.3333333333333335},
        {0, 0, 0x00, -3.3333333333333335},
        {1, 0xAAAA, 0xFE, -5.0 + 10.0 * 0xAAAA / 65535.0},  // 0xFF, 0xFE, 0xFF, ...: only 0xFF is a 1
        {2, 0x8000, 0xFE, -10.0 + 20.0 * 32768.0 / 65535.0},
    };
    for (const Case& c : cases) {
      port.SetRange(c.range);
      Step(card);  // select
      Step(card);  // start
      model->Queue(c.value, c.zero);
      Step(card);  // read
      EXPECT_EQ(port.Pin(port.CurrentChannel).GetRaw(), c.value) << c.value;
      EXPECT_NEAR(Val(port, port.CurrentChannel), c.want, 1e-14) << c.range << " " << c.value;
      if (c.range == 0) {
        EXPECT_EQ(Val(port, port.CurrentChannel), c.want) << "exactly +/-10/3";
      }
    }
    EXPECT_EQ(model->Selects.size(), 4u * 6u) << "each channel number written six times";
    EXPECT_EQ(model->Selects.front(), 1);
    card.SimStop();
  }
  {
    TAD12LC card;
    EXPECT_EQ(card.Converter().PinCount(), 16);
    for (int i = 0; i < 16; ++i) {
      const TPin& p = card.Converter().Pin(i);
      EXPECT_TRUE(p.Min == 0 && p.Max == 5 && p.RawMin == 0 && p.RawMax == 4095) << i;
    }
    rig.space.Log.clear();
    Start(card, 0x340);
    EXPECT_EQ(rig.WritesTo(0x343), std::vector<std::uint16_t>{0x98}) << "the 8255's control word at start";
    rig.space.Registers[0x346] = 0xAB;
    rig.space.Registers[0x347] = 0xC0;
    rig.space.Registers[0x342] = 0x00;  // bit 7 clear: ready
    for (int i = 0; i < 3; ++i) Step(card);
    EXPECT_EQ(rig.WritesTo(0x341), std::vector<std::uint16_t>{1}) << "channel 1 first";
    EXPECT_EQ(rig.ReadsOf(0x344), 1) << "the read that starts it";
    EXPECT_EQ(card.Converter().Pin(1).GetRaw(), 0xABC);
    EXPECT_DOUBLE_EQ(Val(card.Converter(), 1), 5.0 * 0xABC / 4095.0);
    card.SimStop();

    // "Ausgang": control word 0x88, written at the next run start (at once during a run).
    ScriptedOptionsDialog dlg;
    card.KonfigDlg = &dlg;
    card.getKonfigData();
    dlg.RowNamed("Digital").SetItemIndex(1);
    dlg.RowNamed("Analog").SetItemIndex(1);
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    rig.space.Log.clear();
    card.setKonfigData();
    card.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_TRUE(rig.space.Log.empty()) << "nothing written outside a run";
    EXPECT_EQ(card.ControlWord, 0x88);
    EXPECT_FALSE(card.Digital().InputPort);
    EXPECT_EQ(card.Digital().Name, "IO-Port");
    EXPECT_EQ(card.Digital().Pin(7).Name, "P8");
    EXPECT_EQ(card.Converter().Pin(0).Min, -2.5L);
    Start(card, 0x340);
    EXPECT_EQ(rig.WritesTo(0x343), std::vector<std::uint16_t>{0x88});
    rig.space.Log.clear();
    Step(card, {{0, 5}, {7, 5}});
    EXPECT_EQ(rig.WritesTo(0x340), std::vector<std::uint16_t>{0x81}) << "P1 and P8 through port A";
    card.SimRunning = true;
    card.DirectionChoice = 0;
    card.setKonfigData();
    EXPECT_EQ(rig.WritesTo(0x343), std::vector<std::uint16_t>{0x98}) << "applied during a run: at once";
    card.SimStop();
  }
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(PortCardsKolter, DacCardsWriteTheirWords) {
  CardRig rig("Dac=D000-D0FF\nIsa=300-30F\n");
  {
    TDAC416 card;
    Start(card, 0xD000);
    struct Case {
      int range;
      bool unipolar;
      Value volts;
      std::uint16_t word;
    };
    const Case cases[] = {
        {2, false, 0, 32768},   // 32767.5 to the nearest even
        {2, false, 12, 65535},  // above the range: held at its end
        {2, false, -10, 0},
        {0, true, -1, 0},       // unipolar 2.5 V
        {0, true, 2.5, 65535},
        {1, false, 2.5, 49151},
    };
    for (const Case& c : cases) {
      card.Outputs().OutputRange = static_cast<std::uint8_t>(c.range);
      card.Outputs().Unipolar = c.unipolar;
      card.Outputs().SetRange();
      rig.space.Log.clear();
      Step(card, {{0, c.volts}, {4, 5}, {5, 0}});
      const auto w = rig.space.Writes();
      ASSERT_EQ(w.size(), 6u);
      EXPECT_EQ(w[0], W16(0xD000, c.word)) << c.range << " " << static_cast<double>(c.volts);
      EXPECT_EQ(w[4], W8(0xD000 + 56, 0));
      EXPECT_EQ(w[5], W8(0xD000 + 60, 0x01)) << "D0 high, D1 low";
    }
    card.SimStop();
  }
  {
    TDAC4 card;
    EXPECT_EQ(card.BaseAddress, 0x300);
    Start(card, 0x300);
    rig.space.Log.clear();
    Step(card, {{0, -10}, {1, 10}, {2, 0}, {3, 20}});
    EXPECT_EQ(rig.space.Log, (std::vector<Access>{W16(0x300, 0), W16(0x302, 4095), W16(0x304, 2048), W16(0x306, 4095),
                                                  {false, 8, 0x300, rig.space.Log.back().Value}}))
        << "four words, then the base read once";
    card.SimStop();
  }
  {
    // Its settings: the message box only, and OK.
    ScriptedOptionsDialog device;
    ScopedDeviceDialogs forward{device};
    int shown = 0;
    device.OnShow = [&shown](ScriptedOptionsDialog&) {
      ++shown;
      return static_cast<int>(mrCancel);
    };
    auto h = TBTHardware::CreateForInterface("TDAC4");
    ASSERT_TRUE(h);
    const std::size_t before = rig.Messages();
    EXPECT_EQ(h->Eigenschaften(), mrOK);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(rig.Messages(), before + 1);
    EXPECT_EQ(rig.ui.Boxes.back().Caption, "Kolter DAC-4");
    EXPECT_NE(rig.ui.Boxes.back().Text.find("Basisadresse:   $300 (fest)"), std::string::npos);
    EXPECT_EQ(h->Interface()->BaseAddress, 0x300);
  }
}

TEST(PortCardsKolter, CounterReadsItsCountsAndSelectsItsOscillator) {
  CardRig rig("Counter=C000-C0FF\n");
  TCounter1 card;
  EXPECT_EQ(card.BaseAddress, 0xC000);
  card.Oscillator = 1;  // "4 MHz (Option)"
  Start(card, 0xC000);
  EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0xC0F8, 2), W8(0xC000, 0), W8(0xC020, 0), W8(0xC040, 0)}))
      << "oscillator, then the three counters cleared";
  struct Case {
    int counter;
    std::uint8_t b0, b1, b2, sign;
    double want;
  };
  const Case cases[] = {
      {0, 0x34, 0x12, 0x00, 0, 4660},
      {1, 0x34, 0x12, 0x00, 1, -4660},
      {2, 0xFF, 0xFF, 0xFF, 0, 16777215},  // the largest count
  };
  for (const Case& c : cases) {
    const std::uint16_t b = static_cast<std::uint16_t>(0xC000 + 32 * c.counter);
    rig.space.Registers[b + 4u] = c.b0;
    rig.space.Registers[b + 8u] = c.b1;
    rig.space.Registers[b + 12u] = c.b2;
    rig.space.Registers[b + 16u] = c.sign;
  }
  rig.space.Log.clear();
  Step(card, {{0, 5}, {1, 0}, {2, 5}});
  for (const Case& c : cases) EXPECT_EQ(static_cast<double>(card.Port(0).Pin(c.counter).Val), c.want) << c.counter;
  EXPECT_EQ(rig.WritesTo(0xC0FC), std::vector<std::uint16_t>{0x05}) << "DIO1 and DIO3";
  EXPECT_EQ(rig.ReadsOf(0xC000), 1) << "the latch read";
  card.SimStop();

  // The default base lies where PCI cards sit: refused unless the administrator's list holds it.
  CardRig strict("Isa=100-BFFF\n");
  TCounter1 other;
  Start(other, 0xC000);
  Step(other);
  EXPECT_FALSE(other.PortsReady());
  EXPECT_EQ(strict.Messages(), 1u);
  EXPECT_TRUE(strict.space.Log.empty());
  other.SimStop();
}

// A converter that never reports ready keeps only its own port waiting: the card's outputs
// and the board step on, and every wait ends on the injected clock.
TEST(PortCardsKolter, ANeverReadyConverterStallsOnlyItsOwnPort) {
  CardRig rig("Pci=E000-E0FF\n");
  auto model = std::make_shared<TPciAnalogModel>();
  model->Ready = false;
  rig.space.Plug(0xE000, 61, model);
  TPlatine main;
  auto h = TBTHardware::CreateForInterface("TPCIAnalogkarte");
  ASSERT_TRUE(h);
  auto& card = static_cast<TPCIAnalogkarte&>(*h->Interface());
  card.BaseAddress = 0xE000;
  card.UpdatePorts();
  main.AddBauteil(std::move(h));
  THwProbe& probe = Place<THwProbe>(main, 3000, 1000);
  main.SimStart();
  card.Converter()->Pin(3).SetValue(1.25L);
  const double start = rig.clock.Ms();
  for (int i = 0; i < 10; ++i) main.Step();
  EXPECT_EQ(model->Selects, std::vector<int>{1}) << "one channel selected, its conversion never ends";
  EXPECT_EQ(model->Starts, 1);
  EXPECT_EQ(rig.WritesTo(0xE000 + 32).size(), 10u) << "the D/A port writes every step";
  EXPECT_EQ(rig.WritesTo(0xE000 + 16).size(), 10u) << "so does the digital output";
  EXPECT_GE(probe.Steps, 10) << "the board steps on (also during the settle wait)";
  EXPECT_EQ(card.Converter()->Pin(3).Val, 1.25L) << "the inputs keep their values";
  EXPECT_GT(rig.clock.Ms(), start);
  main.SimStop();
  EXPECT_EQ(rig.Messages(), 0u);
}
