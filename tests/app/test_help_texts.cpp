// Every component page explains its class in our own words, in all three languages; the
// generated tables alone say nothing about what a component is for.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/BiboKategorien.h"
#include "core/HelpText.h"
#include "core/Iobt.h"
#include "core/Registry.h"

namespace {

// The classes the help generator writes a page for: every component class, and every device
// interface inside its hardware component (named by the interface's class).
std::set<std::string> ClassesWithPages() {
  std::set<std::string> out;
  std::vector<std::string> names = RegisteredBauteilClasses();
  for (const std::string& n : LibraryClassNames())
    if (n.rfind("Hardware", 0) == 0) names.push_back(n);
  for (const std::string& name : names) {
    if (name == "TIOBauteil" || name == "TGrundBT" || name == "TBTFront") continue;
    // The test device of the tests' own support library never ships.
    if (name == "HardwareTTestInterface") continue;
    const bool device = name.rfind("Hardware", 0) == 0 && !FindBauteilClass(name);
    std::unique_ptr<TBauteil> o;
    try {
      o = device ? CreateLibraryClass(name) : CreateBauteil(name);
    } catch (const std::exception&) {
      continue;
    }
    if (dynamic_cast<TIOBauteil*>(o.get()) && o->HelpContext > 0) out.insert(device ? name.substr(8) : name);
  }
  return out;
}

TEST(HelpTexts, EveryClassWithAPageHasItsOwnTextInThreeLanguages) {
  std::string missing;
  for (const std::string& name : ClassesWithPages()) {
    const THelpText* t = FindHelpText(name);
    if (!t) {
      missing += " " + name;
      continue;
    }
    for (int l = 0; l < 3; ++l) {
      // A sentence or two is not a page: what it is for, its pins and how to use it take more.
      EXPECT_GE(t->Text[l].size(), 300u) << name << " language " << l;
    }
    EXPECT_NE(t->Text[0], t->Text[1]) << name;
    EXPECT_NE(t->Text[1], t->Text[2]) << name;
  }
  EXPECT_EQ(missing, "") << "classes without a help text";
}

TEST(HelpTexts, EveryTextBelongsToARegisteredClass) {
  const std::set<std::string> classes = ClassesWithPages();
  for (const std::string& name : HelpTextClasses()) EXPECT_TRUE(classes.count(name)) << name;
}

TEST(HelpTexts, PanelOptionsAndElementPropertiesHavePages) {
  std::set<int> contexts;
  for (const THelpText& p : HelpPagesWithoutClass()) {
    contexts.insert(p.Context);
    for (int l = 0; l < 3; ++l) {
      EXPECT_FALSE(p.Title[l].empty()) << p.Context;
      EXPECT_GE(p.Text[l].size(), 300u) << p.Context << " language " << l;
    }
  }
  EXPECT_TRUE(contexts.count(5400));
  EXPECT_TRUE(contexts.count(48100));
}

}  // namespace
