#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Converters.h"
#include "platform/Locale.h"

namespace {

// The code on the outputs, read by their names "D0".."D(n-1)".
unsigned Code(const TIOBauteil& b) {
  unsigned code = 0;
  for (int i = 0; i < b.OutputCount(); ++i)
    if (High(b, i)) code |= 1u << std::stoi(b.Output(i).Name().substr(1));
  return code;
}

TEST(Converters, DacCodesAtBothEndsAndBetween) {
  auto d = Make<TBTDAC>("TBTDAC");
  EXPECT_EQ(d->Input(7).Name(), "D7");
  struct Row {
    unsigned code;
    Value out;
  };
  for (const Row& r : {Row{0, 0}, Row{0x81, 129 * 5.0L / 255}, Row{0xFF, 5}}) {
    Rig rig;
    for (int k = 0; k < 8; ++k) rig.Set(*d, k, (r.code >> k) & 1u ? 5 : 0);
    d->SimStart();
    d->Calculate();
    EXPECT_NEAR(static_cast<double>(d->Output(0).Val), static_cast<double>(r.out), 1e-15) << r.code;
  }
  // 16 bits over -10 .. 10: the top code is the top of the range.
  d->SetInputCount(16);
  d->Min = -10;
  d->Max = 10;
  Rig rig;
  for (int k = 0; k < 16; ++k) rig.Set(*d, k, 5);
  d->SimStart();
  d->Calculate();
  EXPECT_NEAR(static_cast<double>(d->Output(0).Val), 10, 1e-15);
}

TEST(Converters, AdcRoundsHalvesToEvenAndClamps) {
  struct Row {
    int bits;
    Value min, max, e;
    unsigned code;
  };
  const Row rows[] = {
      {8, 0, 5, 2.5L, 128},    // 127.5 rounds to the even 128
      {8, 0, 5, 7, 255},
      {8, 0, 5, -1, 0},
      {8, 0, 255, 126.5L, 126},  // a half below an even code rounds down
      {8, 0, 255, 125.5L, 126},
      {8, 5, 0, 3, 255},       // inverted range: raised to 5, lowered to 0
      {16, 0, 1, 1, 0xFFFF},
      {2, 0, 3, 1.4L, 1},
      {8, 2, 2, 2, 0},         // empty range: 0 / 0 gives code 0
  };
  for (const Row& r : rows) {
    auto a = Make<TBTADC>("TBTADC");
    a->SetOutputCount(r.bits);
    a->Min = r.min;
    a->Max = r.max;
    Rig rig;
    rig.Set(*a, 0, r.e);
    a->SimStart();
    a->Calculate();
    EXPECT_EQ(Code(*a), r.code) << r.bits << " bits, E=" << static_cast<double>(r.e);
  }
}

TEST(Converters, PinOrderAndHint) {
  FixedLocale loc(".");
  ScopedLocale use(loc);
  auto a = Make<TBTADC>("TBTADC");
  EXPECT_EQ(a->Output(7).Name(), "D0");  // drawn at the top
  EXPECT_EQ(a->Output(0).Name(), "D7");
  std::string h = a->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 24), "\r0 ... 5\r0000h ... 00FFh");
  auto d = Make<TBTDAC>("TBTDAC");
  d->SetInputCount(16);
  h = d->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 15), "0000h ... FFFFh");
}

TEST(Converters, StepChangesOnlyAtRunStart) {
  auto d = Make<TBTDAC>("TBTDAC");
  Rig rig;
  for (int k = 0; k < 8; ++k) rig.Set(*d, k, 5);
  d->SimStart();
  d->Max = 10;
  d->Min = 1;
  d->Calculate();
  EXPECT_NEAR(static_cast<double>(d->Output(0).Val), 6, 1e-15);  // old step, new min
  d->SimStart();
  d->Calculate();
  EXPECT_NEAR(static_cast<double>(d->Output(0).Val), 10, 1e-15);
}

}  // namespace
