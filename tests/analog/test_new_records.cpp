// Records of the formula, source, table and file components: written, read into a new object of
// the stored class and written again, the bytes are the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/CorrectionTable.h"
#include "components/analog/DataRecorder.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Formula.h"
#include "components/analog/Sampler.h"
#include "components/analog/Sources.h"

namespace {

struct Case {
  std::string cls;
  // May be null; the second variant then has only the settings common to all classes.
  std::function<void(TIOBauteil&)> change;  // the second variant's settings
};

std::vector<Case> Cases() {
  return {
      {"TBTFormel", [](TIOBauteil& b) {
         static_cast<TBTFormel&>(b).Formel = "SIN(E0)*E3+2.5";
         b.SetInputCount(4);
       }},
      {"TBTVcc", nullptr},
      {"TBTRandom", [](TIOBauteil& b) {
         auto& r = static_cast<TBTRandom&>(b);
         r.Digital = true;
         r.Minimum = -7;
         r.Maximum = 1000;
         // Called after the mode and both limits are set, so it works with the final values.
         r.ApplyMode();
       }},
      {"TBTRampenGenerator", nullptr},
      {"TBTPulse", nullptr},
      {"TBTFktGenerator", nullptr},
      {"TBTKorrekturtabelle", [](TIOBauteil& b) {
         auto& k = static_cast<TBTKorrekturtabelle&>(b);
         k.Werte.Add(-3, 1e-300L);
         k.Werte.Add(2.5L, -7);
       }},
      {"TBTMesswertRecorder", [](TIOBauteil& b) {
         auto& m = static_cast<TBTMesswertRecorder&>(b);
         m.SetChannels(3);
         m.FilePrefix = "Mess";
         m.RecordDate = true;
         m.Overwrite = false;
         // Only the second of three channels gets this option, so a reader that mixed up the
         // channels' formats would change the second record.
         m.Formats[1].Options = TFormatOptions{TFormatOption::Unformatted};
       }},
      {"TBTFileReadLine", [](TIOBauteil& b) { static_cast<TBTFileBase&>(b).FileName = "Zeilen.txt"; }},
      {"TBTFileWrite", [](TIOBauteil& b) { static_cast<TBTFileBase&>(b).FileName = "C:\\x\\Out.bin"; }},
      {"TBTFileRead", [](TIOBauteil& b) { static_cast<TBTFileBase&>(b).FileName = ""; }},
      {"TBTSampler", [](TIOBauteil& b) {
         auto& s = static_cast<TBTSampler&>(b);
         // The sampler has two control inputs and two status outputs besides its channels, so 16
         // channels give 18 inputs and 18 outputs.
         s.SetChannels(16);
         s.IntervalMs = 7;
         s.Loop = false;
         s.UseFile = true;
         s.SampleFile = "Messung.smp";
       }},
  };
}

TEST(NewAnalogRecords, RoundTripByteIdentical) {
  for (const Case& c : Cases()) {
    // Variant 0 stores the component as made, variant 1 after the common changes and those of the
    // case.
    for (int variant = 0; variant < 2; ++variant) {
      auto a = Make(c.cls);
      ASSERT_TRUE(a) << c.cls;
      EXPECT_EQ(a->ClassName(), c.cls);
      if (variant == 1) {
        a->MoveBy({120, -40});
        a->SetMirrored(true);
        // Pin 0 exists only if the count is above zero, hence the test before each access.
        if (a->InputCount() > 0) a->Input(0).Inverted = true;
        if (a->OutputCount() > 0) a->Output(0).Inverted = true;
        a->RuntimeAdjustable = true;
        // The label holds a byte above 127 and a carriage return. The hex escape ends at E4
        // because "h" is not a hexadecimal digit.
        a->SetLabel("Z\xE4hler\r2");
        // Comes after the common changes, so a case that alters the pin count does so on a
        // component whose first pins are already inverted.
        if (c.change) c.change(*a);
      }
      ByteBuffer first = Record(*a);
      auto b = Make(c.cls);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      // Equal bytes alone would not show that the reader stopped early; here it must have used up
      // the whole record.
      EXPECT_TRUE(r.AtEnd()) << c.cls;
      EXPECT_EQ(Record(*b), first) << c.cls << " variant " << variant;
      ASSERT_EQ(b->InputCount(), a->InputCount()) << c.cls;
      ASSERT_EQ(b->OutputCount(), a->OutputCount()) << c.cls;
      // Names are compared on the objects themselves, which also covers names that are rebuilt on
      // reading and would not show in the bytes.
      for (int i = 0; i < b->InputCount(); ++i) EXPECT_EQ(b->Input(i).Name(), a->Input(i).Name()) << c.cls;
      for (int i = 0; i < b->OutputCount(); ++i) EXPECT_EQ(b->Output(i).Name(), a->Output(i).Name()) << c.cls;
      // Cut short anywhere, the record is refused.
      for (std::size_t cut : {first.size() - 1, first.size() / 2}) {
        ByteBuffer shorter(first.begin(), first.begin() + static_cast<long>(cut));
        // Each cut gets a new object, so nothing left by a refused read can influence the next
        // one.
        auto s = Make(c.cls);
        TReader rs(shorter, 44);
        EXPECT_THROW(s->readFromStream(rs, 44), StreamError) << c.cls << " cut at " << cut;
      }
    }
  }
}

// A record with the pins of another class is damaged: the step would read pins the component
// does not have.
TEST(NewAnalogRecords, OtherShapesAreRefused) {
  for (const char* n : {"TBTVcc", "TBTRampenGenerator", "TBTPulse", "TBTFktGenerator", "TBTFormel", "TBTKorrekturtabelle",
                        "TBTFileReadLine", "TBTFileWrite", "TBTFileRead"}) {
    auto other = Make("TBTRandom");
    // Three inputs are a foreign shape for the other classes. The formula's input count can vary,
    // four in the round trip above, so it is given 17 to be refused.
    other->SetInputCount(std::string(n) == "TBTFormel" ? 17 : 3);
    ByteBuffer bad = Record(*other);
    auto b = Make(n);
    TReader rd(bad, 44);
    EXPECT_THROW(b->readFromStream(rd, 44), StreamError) << n;
  }
}

}  // namespace
