/*
 * Checks the stored records of the analog components. Each class is made by name, written, read
 * into a new object and written again, and the two byte strings must agree. Further tests pin the
 * byte layout of one value and feed records with foreign pins or a cut end, which must raise
 * StreamError. The class list drives both the round trip and the writer of fuzz inputs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/AnalogMux.h"
#include "components/analog/Converters.h"
#include "components/analog/Routing.h"
#include "components/analog/Functions.h"
#include "components/analog/Scaling.h"
#include "core/GrundBT.h"

namespace {

// The position in this list becomes the first byte of a corpus file. A class added at the end
// keeps the existing numbers; one inserted earlier shifts all that follow.
const std::vector<std::string> kClasses = {
    "TBTAdd",        "TBTSub",     "TBTMul",     "TBTDiv",     "TBTOffset",  "TBTGain",
    "TBTVerstaerker", "TBTLimiter", "TBTRangeCheck", "TBTTrigger", "TBTAnalogVgl", "TBTSysDate",
    "TBTSysTime",    "TBTFest",    "TBTPolynom", "TBTMath",
    "TBTDAC",        "TBTADC",     "TBTRelais_2", "TBTRelais", "TBTSample", "TBT_AnalogDelay",
    "TBT_Inkretment", "TBTAnalogMux", "TBTAnalogDemux", "TBT_2_Punkt_Regler", "TBT_Totzone", "TBT_Spiel",
};

// Write, read into a new object of the stored class, write again: the same bytes.
TEST(AnalogRecords, RoundTripByteIdentical) {
  for (const std::string& n : kClasses) {
    for (int variant = 0; variant < 2; ++variant) {
      auto a = Make(n);
      ASSERT_TRUE(a) << n;
      EXPECT_EQ(a->ClassName(), n);
      if (variant == 1) {
        a->MoveBy({120, -40});
        a->SetMirrored(true);
        // The last input is inverted, so the flag has to be stored for the right pin and not just
        // the first.
        if (a->InputCount() > 0) a->Input(a->InputCount() - 1).Inverted = true;
        a->RuntimeAdjustable = true;
        a->SetLabel("Z\xE4hler\r2");
        if (n == "TBTAdd" || n == "TBTDiv") a->SetInputCount(9);
        // Each cast gives null for a component of another type, so only the settings that belong
        // to the class are changed.
        if (auto* o = dynamic_cast<TBTOffset*>(a.get())) o->Constant = -2.5L;
        // One third has no finite binary form and fills the whole mantissa. A reader that kept
        // fewer bits would write a different second record.
        if (auto* g = dynamic_cast<TBTGain*>(a.get())) g->Factor = 1.0L / 3;
        if (auto* t = dynamic_cast<TBTTrigger*>(a.get())) t->Threshold = 2.5L;
        if (auto* f = dynamic_cast<TBTFest*>(a.get())) f->Wert = -1e-300L;
        // Function 33 has two inputs and two outputs, so the stored pins differ from those of a
        // new component.
        if (auto* m = dynamic_cast<TBTMath*>(a.get())) m->SetFunction(33);
        if (n == "TBTPolynom") a->SetInputCount(17);
        if (auto* d = dynamic_cast<TBT_AnalogDelay*>(a.get())) d->SetLength(777);
        if (auto* m = dynamic_cast<TBTAnalogMux*>(a.get())) m->SetChannelCode(3);
        if (auto* m = dynamic_cast<TBTAnalogDemux*>(a.get())) m->SetChannelCode(0);
        if (auto* c = dynamic_cast<TBTConverterBase*>(a.get())) {
          c->Min = -10;
          c->Max = 1.0L / 3;
          // The converters vary on opposite sides: the DAC in its inputs, the other one in its
          // outputs.
          if (n == "TBTDAC") a->SetInputCount(16); else a->SetOutputCount(3);
        }
      }
      ByteBuffer first = Record(*a);
      auto b = Make(n);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      // Bytes left unread would mean that reader and writer disagree on the layout.
      EXPECT_TRUE(r.AtEnd()) << n;
      EXPECT_EQ(Record(*b), first) << n << " variant " << variant;
      EXPECT_EQ(b->InputCount(), a->InputCount());
      for (int i = 0; i < b->OutputCount(); ++i) EXPECT_EQ(b->Output(i).Name(), a->Output(i).Name());
    }
  }
}

// The trigger keeps its threshold as the 10 bytes of the extended value, without a tag.
TEST(AnalogRecords, TriggerThresholdIsRawExtended) {
  auto t = Make<TBTTrigger>("TBTTrigger");
  t->Threshold = 2.5L;
  ByteBuffer rec = Record(*t);
  // The threshold is the last thing in the record, so the final ten bytes are the whole value.
  ByteBuffer tail(rec.end() - 10, rec.end());
  // 2.5 is 1.25 * 2^1. The exponent is 16383 + 1 = 0x4000 and the mantissa starts with 0xA0; both
  // are stored with the low byte first, so the mantissa's zeros lead and 00 40 ends the value.
  EXPECT_EQ(tail, (ByteBuffer{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}));
}

TEST(AnalogRecords, OtherShapesAndTruncationAreRejected) {
  for (const char* n : {"TBTOffset", "TBTLimiter", "TBTRangeCheck", "TBTTrigger", "TBTAnalogVgl", "TBTSysDate"}) {
    auto other = Make("TBTVerstaerker");  // 3 inputs, 1 output
    // The range check gets a record with the limiter's pins instead of the three-input one.
    if (std::string(n) == "TBTRangeCheck") other = Make("TBTLimiter");
    ByteBuffer bad = Record(*other);
    auto b = Make(n);
    TReader rd(bad, 44);
    EXPECT_THROW(b->readFromStream(rd, 44), StreamError) << n;
  }
  auto t = Make<TBTTrigger>("TBTTrigger");
  ByteBuffer rec = Record(*t);
  // Cuts into the raw threshold, leaving seven of its ten bytes.
  rec.resize(rec.size() - 3);
  auto t2 = Make("TBTTrigger");
  TReader rd(rec, 44);
  EXPECT_THROW(t2->readFromStream(rd, 44), StreamError);
}

}  // namespace

// With KEL_FUZZ_CORPUS_OUT=<folder> the records of every class are written there as fuzz inputs
// (first byte: the class's index in the fuzz target's list, which is this test's list).
TEST(AnalogRecords, FuzzCorpusByOurWriter) {
  const char* out = std::getenv("KEL_FUZZ_CORPUS_OUT");
  if (!out) GTEST_SKIP() << "KEL_FUZZ_CORPUS_OUT not set";
  for (std::size_t i = 0; i < kClasses.size(); ++i) {
    auto a = Make(kClasses[i]);
    ByteBuffer rec = Record(*a);
    // One byte holds the index, so the scheme reaches up to 256 classes.
    rec.insert(rec.begin(), static_cast<std::uint8_t>(i));
    std::string path = std::string(out) + "/" + kClasses[i] + ".rec";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fopen does not create folders, so the target folder must exist beforehand.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(rec.data(), 1, rec.size(), f);
    std::fclose(f);
  }
}
