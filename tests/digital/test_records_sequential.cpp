// Records of the decoders, clocks, timing elements, counters, registers and shift registers:
// created by stored name, written, read and written again byte for byte; records of another
// shape are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/digital/Clocks.h"
#include "components/digital/Decoders.h"
#include "components/digital/Timing.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "core/Stream.h"

namespace {

const std::vector<std::string> kClasses = {
    "TBTSeg7Decoder", "TBTBCDDekoder", "TBTAdressdekoder", "TBTBustreiber", "TBTTaktgeber", "TBTHiTakt",
    "TBTVCO",         "TBTTaktgeber_ES", "TBTVerzoegerung", "TBTOnOffDelay", "TBTMonoFlopDyn", "TBTMonoFlop",
    "TBTPowerOnReset", "TBTFreqCount",  "TBTMasse",        "TBTCNT4",       "TBTCNT8",        "TBTCNT16",
    "TBTCNT4D",       "TBTCNTL",       "TBTCNTLD",        "TBTCNTL8",      "TBTCNTL16",      "TBTREG16_T",
    "TBTREG8_T",      "TBTREG4_T",     "TBTREG2_T",       "TBTREG16",      "TBTREG8",        "TBTREG4",
    "TBTREG2",        "TBTSREG",       "TBTSREG8",        "TBTSREG16",     "TBTSREGL",       "TBTSREGL8",
    "TBTSREGL16"};

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

// The settings of a class's own record fields, away from their defaults.
void SetOwnFields(TIOBauteil& b) {
  if (auto* a = dynamic_cast<TBTAdressdekoder*>(&b)) {
    a->SetSizeIndex(3);
    a->RangeStart = 0x1234;
    a->RangeEnd = 0xFEDC;
  } else if (auto* d = dynamic_cast<TBTBustreiber*>(&b)) {
    d->SetSizeIndex(0);
  } else if (auto* t = dynamic_cast<TBTTaktgeber*>(&b)) {
    t->N = 4711;
  } else if (auto* h = dynamic_cast<TBTHiTakt*>(&b)) {
    h->Frequency = 333;
  } else if (auto* v = dynamic_cast<TBTVerzoegerung*>(&b)) {
    v->N = 77;
  } else if (auto* o = dynamic_cast<TBTOnOffDelay*>(&b)) {
    o->OnDelay = 9999;
    o->OffDelay = 3;
  } else if (auto* md = dynamic_cast<TBTMonoFlopDyn*>(&b)) {
    md->Retrigger = false;
  } else if (auto* m = dynamic_cast<TBTMonoFlop*>(&b)) {
    m->Retrigger = false;
    m->Duration = 0.1L;  // no exact binary fraction: all 80 bits must come back
  }
}

TEST(SequentialRecords, EveryClassIsCreatedByItsStoredName) {
  for (const std::string& n : kClasses) {
    std::unique_ptr<TBauteil> b = CreateBauteil(n);
    ASSERT_TRUE(b) << n;
    EXPECT_EQ(b->ClassName(), n);
    auto* g = dynamic_cast<TGrundBT*>(b.get());
    ASSERT_NE(g, nullptr) << n;
    EXPECT_FALSE(g->BiboName().empty()) << n;
    EXPECT_NE(g->HelpContext, 0) << n;
  }
}

TEST(SequentialRecords, RoundTripByteIdentical) {
  for (const std::string& n : kClasses) {
    for (int variant = 0; variant < 2; ++variant) {
      auto a = Make(n);
      if (variant == 1) {
        SetOwnFields(*a);
        a->MoveBy({120, -40});
        a->SetMirrored(true);
        if (a->InputCount() > 0) a->Input(a->InputCount() - 1).Inverted = true;
        a->Output(0).Inverted = true;
        a->RuntimeAdjustable = true;
        a->SetLabel("Z\xE4hler 2");
      }
      ByteBuffer first = Record(*a);
      auto b = Make(n);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      EXPECT_TRUE(r.AtEnd()) << n;
      ByteBuffer second = Record(*b);
      EXPECT_EQ(first, second) << n << " variant " << variant;
      EXPECT_EQ(b->InputCount(), a->InputCount()) << n;
      EXPECT_EQ(b->Body, a->Body) << n;
      for (int i = 0; i < b->InputCount(); ++i) EXPECT_EQ(b->Input(i).Name(), a->Input(i).Name()) << n;
      for (int i = 0; i < b->OutputCount(); ++i) EXPECT_EQ(b->Output(i).Name(), a->Output(i).Name()) << n;
    }
  }
}

// A record of another shape would leave the step reading pins the component does not have.
TEST(SequentialRecords, OtherPinCountsAreRefused) {
  for (const std::string& n : kClasses) {
    auto a = Make(n);
    a->SetInputCount(a->InputCount() + 1);
    ByteBuffer rec = Record(*a);
    TReader r(rec, 44);
    EXPECT_THROW(Make(n)->readFromStream(r, 44), StreamError) << n;
  }
  // The sizable ones take every size they offer, and only those.
  for (int idx = 0; idx < 4; ++idx) {
    auto d = Make<TBTBustreiber>("TBTBustreiber");
    d->SetSizeIndex(idx);
    ByteBuffer rec = Record(*d);
    TReader r(rec, 44);
    auto e = Make<TBTBustreiber>("TBTBustreiber");
    e->readFromStream(r, 44);
    EXPECT_EQ(e->GetSizeIndex(), idx);
  }
}

}  // namespace
