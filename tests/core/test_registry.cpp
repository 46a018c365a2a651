/*
 * Checks that stored class names turn back into components through CreateBauteil, whatever their
 * case, and that an unknown name throws. A resolver set with SetHardwareResolver can supply
 * components as well, and its null answer leaves the name to the registry.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestParts.h"
#include "core/Registry.h"
#include "core/Segment.h"

TEST(Registry, EveryClassIsCreatedFromItsStoredName) {
  std::vector<std::string> names = RegisteredBauteilClasses();
  for (const char* core : {"TBauteil", "TIOBauteil", "TSegment", "TGrundBT", "TText", "TTestAnd"})
    EXPECT_NE(std::find(names.begin(), names.end(), core), names.end()) << core;
  for (const std::string& n : names) {
    std::unique_ptr<TBauteil> obj = CreateBauteil(n);
    ASSERT_NE(obj, nullptr) << n;
    // Catches a factory registered under another class's name.
    EXPECT_EQ(obj->ClassName(), n);
  }
}

TEST(Registry, NamesIgnoreCaseAndUnknownNamesFail) {
  EXPECT_STREQ(CreateBauteil("ttestand")->ClassName(), "TTestAnd");
  EXPECT_STREQ(CreateBauteil("TSEGMENT")->ClassName(), "TSegment");
  try {
    CreateBauteil("TBTGibtEsNicht");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Name(), "TBTGibtEsNicht");
    EXPECT_STREQ(e.what(), "Klasse TBTGibtEsNicht nicht gefunden");
  }
  // A second registration under a known name changes nothing.
  RegisterBauteilClass("TTestAnd", []() -> std::unique_ptr<TBauteil> { return std::make_unique<TText>(); });
  // The second factory would build a TText, so the class name shows which one is in place.
  EXPECT_STREQ(CreateBauteil("TTestAnd")->ClassName(), "TTestAnd");
}

namespace {
int gResolved = 0;
std::unique_ptr<TBauteil> FakeHardwareTable(const std::string& name) {
  // Stands in for the legacy hardware name table: it knows a few old class names.
  for (const char* old : {"tbtrelaiskarte", "tbthardware"}) {
    // strncasecmp alone would accept a longer name by its start: "TBTHardware2" has 12 characters
    // against 11, so the size test refuses it.
    if (name.size() == std::strlen(old) && strncasecmp(name.c_str(), old, name.size()) == 0) {
      ++gResolved;
      auto b = std::make_unique<TTestBlock>();
      b->Prefix = "HW";
      return b;
    }
  }
  return nullptr;
}
}  // namespace

TEST(Registry, LegacyHardwareNamesGoFirst) {
  SetHardwareResolver(FakeHardwareTable);
  auto hw = CreateBauteil("TBTRelaisKarte");
  // The cast holds only because the resolver built a TTestBlock.
  EXPECT_EQ(static_cast<TTestBlock&>(*hw).Prefix, "HW");
  EXPECT_EQ(gResolved, 1);
  // Other names still reach the registry.
  EXPECT_STREQ(CreateBauteil("TText")->ClassName(), "TText");
  EXPECT_EQ(gResolved, 1);
  // The resolver outlives this test unless it is cleared here.
  SetHardwareResolver(nullptr);
}
