// Splitter, number formatter and the text display component.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "StrRig.h"

namespace {

// Part k of a splitter with n outputs (list index n - k).
std::vector<std::string> Parts(const TBTStrParts& s) {
  std::vector<std::string> v;
  // With four outputs, part 1 is read from Output(3) and part 4 from Output(0).
  for (int k = 1; k <= s.OutputCount(); ++k) v.push_back(s.Output(s.OutputCount() - k).Text);
  return v;
}

// With n outputs only the first n - 1 separators cut; the last part keeps the rest with its
// separators, such as "d;e;f" for n=4. Parts without text are empty.
TEST(StrParts, SplitTable) {
  struct {
    int n;
    const char* in;
    std::vector<std::string> want;
  } cases[] = {
      {4, "a;b;c;d;e;f", {"a", "b", "c", "d;e;f"}},
      {4, "a;b", {"a", "b", "", ""}},
      {2, "a;;b", {"a", ";b"}},
      {3, "a;b;", {"a", "b", ""}},
      {3, "whole", {"whole", "", ""}},
      {2, ";x", {"", "x"}},
      {2, "", {"", ""}},
  };
  // The second row has the same four outputs as the first, so its two empty parts show that older
  // texts are cleared.
  auto s = Make<TBTStrParts>();
  for (const auto& c : cases) {
    s->SetOutputCount(c.n);
    StrRig r;
    r.Text(*s, 0, c.in);
    s->Calculate();
    EXPECT_EQ(Parts(*s), c.want) << c.in << " n=" << c.n;
  }
}

TEST(StrParts, OutputsNamedFromTheBottomAndAnySeparatorByte) {
  auto s = Make<TBTStrParts>();
  ASSERT_EQ(s->OutputCount(), 4);
  EXPECT_EQ(s->Output(0).Name(), "$4");
  EXPECT_EQ(s->Output(3).Name(), "$1");
  s->Separator = 0;
  StrRig r;
  // The length is given because the text would otherwise end at the zero byte, which is the
  // separator here.
  r.Text(*s, 0, std::string("x\0y", 3));
  s->Calculate();
  EXPECT_EQ(Parts(*s), (std::vector<std::string>{"x", "y", "", ""}));
}

TEST(StrFormat, FormatsTheInputValue) {
  auto f = Make<TBTStrFormat>();
  f->Calculate();  // open "V" formats 0
  EXPECT_EQ(Out(*f), TFormat().FormatValue(0));
  f->Format.Options = TFormatOptions{TFormatOption::Fixed};
  f->Format.Digits = 3;
  f->Format.Decimals = 1;
  f->Format.Suffix = " V";
  StrRig r;
  r.Num(*f, 0, -2.25L);
  f->Calculate();
  // The expected text comes from the component's own Format, so this checks that the format and
  // the pin's value are used; the search for the suffix below does not rely on that comparison.
  EXPECT_EQ(Out(*f), f->Format.FormatValue(-2.25L));
  EXPECT_NE(Out(*f).find(" V"), std::string::npos);
}

// A text display element as the panel layer would expose it: counts every write.
struct FakeDisplays {
  // Shared by the whole test program, so a test has to clear the map when it is done.
  static inline std::map<const TFP_Element*, std::string> text;
  static inline int writes = 0;
  static bool Get(const TFP_Element& e, std::string& t) {
    auto it = text.find(&e);
    // An element without an entry reports failure, so a test enters one before the component uses
    // it.
    if (it == text.end()) return false;
    t = it->second;
    return true;
  }
  static void Set(TFP_Element& e, const std::string& t) {
    text[&e] = t;
    ++writes;
  }
};

TEST(StrDisplay, WritesOnlyChangedTexts) {
  SetTextDisplayAccess({&FakeDisplays::Get, &FakeDisplays::Set});
  auto d = Make<TBTStrDisplay>();
  EXPECT_EQ(d->FPElementClass, "TTDisplay");
  // The fake uses only the element's address, as a map key, so plain bytes can stand in as long as
  // nothing reads a member through the pointer.
  alignas(8) char fakeElement[8] = {};
  auto* e = reinterpret_cast<TFP_Element*>(fakeElement);
  FakeDisplays::text[e] = "Text";
  d->SetFPElement(e);
  d->SimStart();
  EXPECT_EQ(FakeDisplays::text[e], "$String");
  // Drops what the start wrote, so that only writes from Calculate are counted.
  FakeDisplays::writes = 0;
  StrRig r;
  r.Text(*d, 0, "abc");
  d->Calculate();
  d->Calculate();
  EXPECT_EQ(FakeDisplays::writes, 1);
  r.Text(*d, 0, "ABC");  // a change of case is a change
  d->Calculate();
  EXPECT_EQ(FakeDisplays::writes, 2);
  EXPECT_EQ(FakeDisplays::text[e], "ABC");
  // The component is destroyed after fakeElement, so it lets go of the pointer here, before the
  // access functions are taken away.
  d->SetFPElement(nullptr);
  FakeDisplays::text.clear();
  SetTextDisplayAccess({});
}

}  // namespace
