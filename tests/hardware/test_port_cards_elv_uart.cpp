// The ELV converter cards against their register models, and the converters clocked through a
// UART's registers against the bit-level converter simulators, fed from the UART's modem
// control and line control bits in the simulated port space.
#include <memory>

#include "core/ScriptedOptionsDialog.h"
#include "hardware/FakeUart.h"
#include "hardware/LineSims.h"
#include "hardware/Pin_edit.h"
#include "hardware/ports/Io_elv_ada.h"
#include "hardware/ports/Io_uart_ad.h"
#include "PortCardFixture.h"

using namespace portcards;

namespace {

// The ADA16-2's input converter: status at B+2, result bytes at B+1 (high) and B (low).
class TAda162Model : public FakePortDevice {
 public:
  std::uint8_t In(std::uint16_t off) override {
    if (off == 2) return Status;
    if (off == 1) return High;
    if (off == 0) return Low;
    return FakePortDevice::In(off);
  }
  void Out(std::uint16_t off, std::uint8_t v) override {
    if (off == 0) Selects.push_back(v);
    FakePortDevice::Out(off, v);
  }
  std::uint8_t Status = 0, High = 0, Low = 0;
  std::vector<std::uint8_t> Selects;
};

double Val(TIOPort& p, int i) { return static_cast<double>(p.Pin(i).Val); }

// A converter simulator on a UART at `base`.
struct UartRig {
  UartRig(CardRig& rig, std::uint16_t base, TChipSim& chip, TChipWiring w)
      : wired(chip, w), uart(std::make_shared<TFakeUart>(&wired)) {
    rig.space.Plug(base, 8, uart);
  }
  TChipOnLines wired;
  std::shared_ptr<TFakeUart> uart;
};

}  // namespace

TEST(PortCardsElv, Ada162OutputsOneChannelAStepAndReadsSignAndOverrange) {
  CardRig rig;
  auto model = std::make_shared<TAda162Model>();
  rig.space.Plug(0x300, 7, model);
  TADA162 card;
  EXPECT_EQ(card.BaseAddress, 0x300);
  card.Inputs().SetResolution(4);  // "12 Bit"
  Start(card, 0x300);
  // DA3 at 1.0 V: raw 3071 (0xBFF) in the fourth step.
  for (int i = 0; i < 4; ++i) {
    rig.space.Log.clear();
    Step(card, {{3, 1.0L}});
  }
  const auto w = rig.space.Writes();
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[0], W8(0x302, 0x3B));
  EXPECT_EQ(w[1], W8(0x301, 0xFF));
  EXPECT_EQ(card.Port(0).Pin(3).GetRaw(), 3071);

  struct Case {
    std::uint8_t status, high, low;
    double want;
  };
  const Case cases[] = {
      {0x05, 0x08, 0x00, 2048.0 * 2 / 4095},   // about 1.0002
      {0x01, 0x08, 0x00, -2048.0 * 2 / 4095},  // bit 2 clear: negative
      {0x03, 0x00, 0x00, -2.0},                // overrange: full scale, the sign from bit 2
      {0x07, 0x12, 0x34, 2.0},
      {0x05, 0xFF, 0xFF, 0.0},  // 0xFFFF with bit 1 clear reads 0
  };
  auto& in = card.Inputs();
  for (const Case& c : cases) {
    const int ch = in.CurrentChannel;
    model->Status = 0x00;  // still converting
    Step(card);            // select, wait 2 ms
    Step(card);            // status: not yet
    EXPECT_FALSE(in.Started && in.CurrentChannel != ch);
    model->Status = c.status;
    model->High = c.high;
    model->Low = c.low;
    Step(card);
    EXPECT_NEAR(Val(in, ch), c.want, 1e-12) << int(c.status) << " " << int(c.high) << int(c.low);
    EXPECT_EQ(in.CurrentChannel, (ch + 1) % 8);
  }
  EXPECT_NEAR(2048.0 * 2 / 4095, 1.0002, 0.0001);
  EXPECT_EQ(model->Selects[0], 4 * 16 + 0) << "resolution x 16 + channel";
  card.SimStop();
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(PortCardsElv, Ada8StrobesOneOutputPerTwoStepsAndCardsShareTheControlByte) {
  CardRig rig;
  TADA8 a, b;
  Start(a, 0x300);
  Start(b, 0x310);
  ADA8Control() = 0;
  // Every input reads 128.
  struct Half : FakePortDevice {
    std::uint8_t In(std::uint16_t off) override { return off == 0 ? 0x80 : FakePortDevice::In(off); }
  };
  rig.space.Plug(0x300, 7, std::make_shared<Half>());
  // Channel 5 is the output of the eleventh step: bit 6 set with bits 0..2 = 5, cleared in the next.
  std::vector<Access> step11, step12;
  for (int i = 1; i <= 12; ++i) {
    rig.space.Log.clear();
    Step(a, {{5, 1.28L}});
    if (i == 11) step11 = rig.space.Writes();
    if (i == 12) step12 = rig.space.Writes();
  }
  ASSERT_GE(step11.size(), 3u);
  EXPECT_EQ(step11[0].Port, 0x303);
  EXPECT_TRUE(step11[0].Value & 0x40);
  EXPECT_EQ(step11[1].Value & 0x47, 0x45) << "strobe on, channel 5";
  EXPECT_EQ(step11[2], W8(0x302, 128)) << "1.28 V of 2.55";
  EXPECT_EQ(step12[0].Port, 0x303);
  EXPECT_EQ(step12[0].Value & 0x47, 0x05) << "strobe off in the next step";
  for (int ch = 0; ch < 8; ++ch) EXPECT_NEAR(Val(a.Port(1), ch), 1.28, 1e-12) << ch;

  // The second card's first write carries the first card's bits as last written.
  rig.space.Log.clear();
  Step(a);
  const std::uint16_t lastOfA = rig.WritesTo(0x303).back();
  rig.space.Log.clear();
  Step(b);
  ASSERT_FALSE(rig.space.Writes().empty());
  EXPECT_EQ(rig.space.Writes()[0], W8(0x313, static_cast<std::uint16_t>(lastOfA | 0x40)));
  // The cards share one control byte: it is what the last card wrote to its control register.
  EXPECT_EQ(ADA8Control(), rig.WritesTo(0x313).back());

  // The busy waits run on the injected clock: eight times 0.1 + 0.3 ms.
  const double before = rig.clock.Ms();
  Step(b);
  EXPECT_GE(rig.clock.Ms() - before, 3.2);
  a.SimStop();
  b.SimStop();
}

// The waits before a conversion is read are measured, not counted in clock reads: on a clock
// read every 50 ns, as a fast machine reads it, each channel still waits 0.1 ms after its
// selection and 0.3 ms after the start of its conversion.
TEST(PortCardsElv, Ada8WaitsTheConvertersTimeOnAFastClock) {
  CardRig rig;
  struct FastClock : ClockSource {
    FastClock() { SetClockSource(this); }
    ~FastClock() override { SetClockSource(nullptr); }
    std::int64_t Counter() override { return now += 50; }
    std::int64_t Frequency() override { return 1000000000; }
    std::int64_t now = 0;
  } fast;
  TADA8 a;
  Start(a, 0x300);
  struct Stamped : FakePortDevice {
    explicit Stamped(FastClock& c) : clock(c) {}
    void Out(std::uint16_t off, std::uint8_t v) override {
      if (off == 3) selected = clock.now;
      if (off == 0) started = clock.now;
      FakePortDevice::Out(off, v);
    }
    std::uint8_t In(std::uint16_t off) override {
      if (off == 0) {
        sinceSelect.push_back(static_cast<double>(clock.now - selected) / 1e6);
        sinceStart.push_back(static_cast<double>(clock.now - started) / 1e6);
      }
      return FakePortDevice::In(off);
    }
    FastClock& clock;
    std::int64_t selected = 0, started = 0;
    std::vector<double> sinceSelect, sinceStart;  // ms
  };
  auto card = std::make_shared<Stamped>(fast);
  rig.space.Plug(0x300, 7, card);
  Step(a);
  ASSERT_EQ(card->sinceStart.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_GE(card->sinceStart[i], 0.3) << i;
    EXPECT_GE(card->sinceSelect[i], 0.4) << i;
  }
  a.SimStop();
}

TEST(PortCardsUart, Ads12SendsItsControlByteOnDtrAndReadsTwelveBits) {
  CardRig rig;
  TSimADS12 chip;
  chip.Raw = {0, 1, 2, 3, 4, 0x800, 6, 7};
  UartRig uart(rig, 0x3F8, chip, Ads12Wiring());
  TADS12 d;
  EXPECT_EQ(d.BaseAddress, 0x3F8);
  EXPECT_EQ(d.PortSpan(), 9u);
  Start(d, 0x3F8);
  ASSERT_TRUE(d.PortsReady());
  const int passes = rig.platform.Passes;
  Step(d);
  EXPECT_GT(rig.platform.Passes, passes) << "the 2 ms waits step the circuit";
  ASSERT_EQ(chip.Commands.size(), 8u);
  EXPECT_EQ(chip.Commands[5], 0xEE);
  // Per channel 8 clocks out and 16 in; channel 5's data bits:
  const auto& bits = uart.uart->DtrAtRtsRise;
  ASSERT_EQ(bits.size(), 8u * 24u);
  EXPECT_EQ(std::vector<bool>(bits.begin() + 5 * 24, bits.begin() + 5 * 24 + 8),
            (std::vector<bool>{true, true, true, false, true, true, true, false}));
  EXPECT_NEAR(Val(d.Port(0), 5), 2.048, 1e-12);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(d.Port(0).Pin(c).GetRaw(), chip.Raw[static_cast<std::size_t>(c)]) << c;
  chip.Trailing = true;  // a 1 in the last four bits
  Step(d);
  EXPECT_NEAR(Val(d.Port(0), 3), 10.0, 1e-12);
  d.SimStop();
}

TEST(PortCardsUart, ConradSeraiConvertersOnTheirSimulators) {
  CardRig rig;
  {
    TSimConrad8 chip;
    chip.PowerOnResult = 2048;
    chip.Raw = {4095, 100, 200, 300, 400, 500, 600, 700};
    UartRig uart(rig, 0x2F8, chip, Conrad8Wiring());
    T8KanalInterface d;
    Start(d, 0x2F8);
    auto& p = d.Port(0);
    Step(d);
    EXPECT_NEAR(Val(p, 7), 2.5, 1e-12) << "the first result lands on K7";
    Step(d);
    EXPECT_EQ(chip.Channels, std::vector<int>{0}) << "at most one conversion per 3 ms";
    rig.clock.AdvanceMs(3);
    Step(d);
    EXPECT_EQ(chip.Channels, (std::vector<int>{0, 1}));
    EXPECT_NEAR(Val(p, 0), 5.0 * 4095 / 4096, 1e-12) << "about 4.9988";
    d.SimStop();
  }
  {
    TSimSerai812 chip;
    chip.Raw = {2049, 1, 2, 3, 4, 5, 6, 7};
    UartRig uart(rig, 0x3E8, chip, Serai812Wiring());
    TSerai812 d;
    Start(d, 0x3E8);
    uart.uart->RtsAtDtrRise.clear();
    Step(d);
    EXPECT_EQ(chip.Channels, std::vector<int>{0});
    const auto& bits = uart.uart->RtsAtDtrRise;
    ASSERT_EQ(bits.size(), 24u);
    EXPECT_EQ(std::vector<bool>(bits.begin(), bits.begin() + 8),
              (std::vector<bool>{true, true, true, true, true, true, true, false}))
        << "0xFE for channel 0";
    EXPECT_EQ(d.Port(0).Pin(0).GetRaw(), 2049) << "r1 0x80, r2 0x10";
    EXPECT_EQ(TSerai812AInPort::ControlByte(7), 0x8E);
    d.SimStop();
  }
  {
    TSimSerai610 chip;
    chip.Raw = {1023, 0, 512};
    UartRig uart(rig, 0x2E8, chip, Serai610Wiring());
    TSerai610 d;
    Start(d, 0x2E8);
    auto& port = static_cast<TSerai610AInPort&>(d.Port(0));
    EXPECT_EQ(rig.WritesTo(0x2E8), std::vector<std::uint16_t>{12}) << "the divisor for 9600 baud";
    chip.ReadyLine = false;  // DSR low: nothing converts
    port.Pin(0).SetValue(1.5L);
    Step(d);
    EXPECT_EQ(chip.Transfers, 0);
    EXPECT_EQ(port.Channel, 0);
    EXPECT_EQ(port.Pin(0).Val, 1.5L);
    chip.ReadyLine = true;
    rig.clock.AdvanceMs(3);
    Step(d);  // addresses K2, reads what came before: K7 gets the power-on 0
    EXPECT_NEAR(Val(port, 5), -5.0, 1e-12);
    rig.clock.AdvanceMs(3);
    Step(d);
    EXPECT_NEAR(Val(port, 0), 5.0, 1e-12) << "K2 raw 1023";
    rig.clock.AdvanceMs(3);
    Step(d);
    EXPECT_NEAR(Val(port, 1), 0.0, 1e-12) << "K3 raw 0 on 0..10";
    chip.Raw[3] = 0;
    port.Channel = 3;
    rig.clock.AdvanceMs(3);
    Step(d);
    rig.clock.AdvanceMs(3);
    Step(d);
    EXPECT_NEAR(Val(port, 3), -10.0, 1e-12) << "K5 raw 0 on -10..10";
    d.SimStop();
  }
  {
    TSimShiftOut chip(8);
    UartRig uart(rig, 0x3F8, chip, Serai18Wiring());
    TSerai18 d;
    Start(d, 0x3F8);
    for (const auto& [word, volts] : {std::pair<std::uint32_t, double>{255, 5.0}, {0, 0.0}, {0x80, 5.0 * 128 / 255}}) {
      chip.Word = word;
      Step(d);
      EXPECT_NEAR(Val(d.Port(0), 0), volts, 1e-12) << word;
    }
    EXPECT_EQ(chip.Loads, 3);
    d.SimStop();
  }
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(PortCardsUart, TheAddressRowAndARefusedUart) {
  {
    CardRig rig;
    TSerai18 d;
    ScriptedOptionsDialog dlg;
    d.KonfigDlg = &dlg;
    d.getKonfigData();
    EXPECT_NE(dlg.FindRow("COM1=03F8 COM2=02F8 COM3=03E8 COM4=02E8"), nullptr);
    dlg.RowNamed("Adresse [COM]").SetText("2F8");
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    d.setKonfigData();
    d.KonfigDlg = nullptr;
    PinEditor().Clear();
    EXPECT_EQ(d.BaseAddress, 0x2F8);
    EXPECT_EQ(d.Port(0).BaseAddress, 0x2F8);
  }
  {
    // The UART's range outside the permitted list: one message, no access, and 0 asks nothing.
    CardRig rig("Lpt=378-37F\n");
    TSerai812 d;
    Start(d, 0x3F8);
    Step(d);
    EXPECT_EQ(rig.Messages(), 1u);
    EXPECT_EQ(rig.space.Accesses, 0);
    d.SimStop();
    TSerai812 none;
    Start(none, 0);
    Step(none);
    EXPECT_EQ(rig.Messages(), 1u);
    none.SimStop();
  }
}
