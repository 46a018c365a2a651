/*
 * Writes components to byte records and reads them back, then checks hint texts and colour
 * scaling. Objects are created by stored class name, filled from a record and written again, so
 * equal bytes show that what was written survived. A record whose pin counts do not suit the class
 * must end in a StreamError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "core/Gradient.h"
#include "core/GrundBT.h"
#include "core/Registry.h"
#include "core/Stream.h"

namespace {

// Both the creation and the round trip test walk this list, so a class added here must be
// registered and derive from TGrundBT.
const std::vector<std::string> kClasses = {
    "TBTAnd",   "TBTNand",   "TBTOr",    "TBTNor",   "TBTExor",  "TBTInverter", "TBTDFFF",  "TBTDFFZ",
    "TBTJKFF",  "TBTRSFFF",  "TBTRSFFZ", "TBTRSFF",  "TBTDMUX16", "TBTDMUX8",   "TBTDMUX4", "TBTDMUX2",
    "TBTMUX16", "TBTMUX8",   "TBTMUX4",  "TBTMUX2",  "TBTVGL8",  "TBTVGL4",     "TBTADD8",  "TBTADD4",
    "TBTADD2",  "TGrundBT",  "TBTFront"};

ByteBuffer Record(TBauteil& b) {
  ByteBuffer buf;
  TWriter w(buf);
  b.writeToStream(w);
  return buf;
}

TEST(Records, EveryClassIsCreatedByItsStoredName) {
  for (const std::string& n : kClasses) {
    std::unique_ptr<TBauteil> b = CreateBauteil(n);
    ASSERT_TRUE(b) << n;
    EXPECT_EQ(b->ClassName(), n);
    EXPECT_NE(dynamic_cast<TGrundBT*>(b.get()), nullptr) << n;
  }
}

// Write, read into a new object of the stored class, write again: the same bytes.
TEST(Records, RoundTripByteIdentical) {
  for (const std::string& n : kClasses) {
    for (int variant = 0; variant < 2; ++variant) {
      auto a = Make(n);
      // Variant 0 is the object as created; variant 1 moves away from the defaults, as a field
      // lost in reading could otherwise go unnoticed.
      if (variant == 1) {
        a->MoveBy({120, -40});
        a->SetMirrored(true);
        // The guards allow for classes that have no pins on one side.
        if (a->InputCount() > 0) a->Input(a->InputCount() - 1).Inverted = true;
        if (a->OutputCount() > 0) a->Output(0).Inverted = true;
        a->RuntimeAdjustable = true;
        // A byte above 127 and a line break must both pass unchanged. The h ends the hex escape; a
        // letter from a to f there would be taken into it.
        a->SetLabel("Z\xE4hler\r2");
        if (n == "TBTAnd" || n == "TBTExor") a->SetInputCount(7);
      }
      ByteBuffer first = Record(*a);
      auto b = Make(n);
      TReader r(first, 44);
      b->readFromStream(r, 44);
      // The reader must use up the whole record, as bytes left over would be taken for whatever
      // follows in a stream.
      EXPECT_TRUE(r.AtEnd()) << n;
      ByteBuffer second = Record(*b);
      EXPECT_EQ(first, second) << n << " variant " << variant;
      // Equal bytes cannot show a value that is missing from both records, so the live objects are
      // compared as well.
      EXPECT_EQ(b->InputCount(), a->InputCount());
      EXPECT_EQ(b->Body, a->Body);
      // Pin names come from the class, not the record.
      for (int i = 0; i < b->InputCount(); ++i) EXPECT_EQ(b->Input(i).Name(), a->Input(i).Name());
    }
  }
}

TEST(Records, FixedShapeRejectsOtherPinCounts) {
  // A gate record asks for any number of inputs but always one output.
  auto g = Make("TBTAnd");
  // The gate must take its pin count from the record: the reading object is created with its
  // default inputs and ends with 12.
  g->SetInputCount(12);
  ByteBuffer rec = Record(*g);
  auto g2 = Make("TBTAnd");
  TReader r(rec, 44);
  g2->readFromStream(r, 44);
  EXPECT_EQ(g2->InputCount(), 12);
  // TBTOr belongs here although its input count is free: the TBTDMUX2 record has two outputs and a
  // gate allows one.
  for (const char* n : {"TBTJKFF", "TBTMUX8", "TBTADD4", "TBTInverter", "TBTOr"}) {
    // A record of another class's shape.
    auto other = Make(std::string(n) == "TBTJKFF" ? "TBTRSFF" : "TBTDMUX2");
    ByteBuffer bad = Record(*other);
    auto b = Make(n);
    TReader rd(bad, 44);
    EXPECT_THROW(b->readFromStream(rd, 44), StreamError) << n;
  }
}

TEST(FrontComponents, ColoursAndHintWithTheElementHint) {
  TBTFront f;
  EXPECT_EQ(f.GradientColor1, 0xEAEAEA);
  EXPECT_EQ(f.GradientColor2, 0xCAA0A0);
  EXPECT_EQ(f.HelpContext, 17900);
  f.Prefix = "SW";
  f.Number = 3;
  f.SetLabel("Pumpe");
  EXPECT_EQ(f.GetHinweistext(), "SW 3\rPumpe\r");
  static int element = 0;
  // Only the address counts: the provider compares it and nothing reads the int as an element.
  f.SetFPElement(reinterpret_cast<TFP_Element*>(&element));
  SetFPElementHintProvider([](const TFP_Element& e) -> std::string {
    return reinterpret_cast<const int*>(&e) == &element ? "Hauptschalter" : "";
  });
  EXPECT_EQ(f.GetHinweistext(), "SW 3\rPumpe\r\r\"Hauptschalter\"");
  SetFPElementHintProvider([](const TFP_Element&) { return std::string(); });
  EXPECT_EQ(f.GetHinweistext(), "SW 3\rPumpe\r");  // an empty element hint adds nothing
  // The provider outlives this test, so it is removed for those that follow.
  SetFPElementHintProvider(nullptr);
}

TEST(Gradient, ScaleColorRoundsHalvesToEvenAndClamps) {
  struct Row {
    std::int32_t in;
    double f;
    std::int32_t out;
  };
  // Each colour byte is scaled by itself. 5 x 0.5 = 2.5 gives 2 and 7 x 0.5 = 3.5 gives 4; 0xC0 x
  // 2 = 384 stops at 255, and a negative factor gives 0.
  for (const Row& r : {Row{0x808080, 1.5, 0xC0C0C0}, Row{0x102030, 0.5, 0x081018}, Row{0xC0C0C0, 2.0, 0xFFFFFF},
                       Row{0x050705, 0.5, 0x020402}, Row{0x123456, 0.0, 0}, Row{0x123456, -1.0, 0}})
    EXPECT_EQ(ScaleColor(r.in, r.f), r.out) << std::hex << r.in << " x " << r.f;
}

}  // namespace
