// Decoders, the address decoder and the bus driver: tables, range and hex texts, the raw range
// fields of the record, release of a disabled bus driver, and their options dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialog.h"
#include "Net.h"
#include "Rig.h"
#include "components/digital/Decoders.h"
#include "core/MainFlags.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// Segment outputs: "g" is output 0 ... "a" output 6.
std::string Lit(const TIOBauteil& d) {
  std::string s;
  for (int seg = 0; seg < 7; ++seg)
    if (High(d, 6 - seg)) s += static_cast<char>('a' + seg);
  return s;
}

TEST(Decoders, SevenSegmentTable) {
  const char* table[16] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg",
                           "", "", "", "", "", ""};
  Rig rig;
  auto d = Make<TBTSeg7Decoder>("TBTSeg7Decoder");
  EXPECT_EQ(d->Output(0).Name(), "g");
  EXPECT_EQ(d->Output(6).Name(), "a");
  EXPECT_EQ(d->Input(3).Name(), "S3");
  d->SimStart();
  EXPECT_EQ(Lit(*d), "abcdefg");  // lit until the first step
  for (unsigned code = 0; code < 16; ++code) {
    rig.SetNumber(*d, 0, 4, code);
    d->Calculate();
    EXPECT_EQ(Lit(*d), table[code]) << code;
  }
  // Written only when the code changes: a second step with the same code writes nothing.
  d->Output(3).Val = 5.0L;
  d->Calculate();
  EXPECT_TRUE(High(*d, 3));
  // A new start writes the pattern again in the first step, even for the same code.
  d->SimStart();
  d->Calculate();
  EXPECT_EQ(Lit(*d), "");
}

TEST(Decoders, BcdOneOfTen) {
  Rig rig;
  auto d = Make("TBTBCDDekoder");
  EXPECT_EQ(d->Output(0).Name(), "D9");
  EXPECT_EQ(d->Output(9).Name(), "D0");
  d->SimStart();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(High(*d, i));
  for (unsigned code = 0; code < 16; ++code) {
    rig.SetNumber(*d, 0, 4, code);
    d->Calculate();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(High(*d, 9 - i), static_cast<int>(code) == i) << code << " D" << i;
  }
  // All inputs open read 15: nothing selected.
  auto open = Make("TBTBCDDekoder");
  open->Calculate();
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(High(*open, i));
}

TEST(Decoders, HexToWordReadsTheLastFourCharacters) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"1F", 31}, {"1f", 31}, {"001F", 31}, {"X1F", 31}, {"", 0}, {"FFFF", 65535}, {"12345", 0x2345},
               {"zz", 0}, {"0x10", 0x10}};
  for (const Case& c : cases) EXPECT_EQ(digital::HexToWord(c.text), c.value) << c.text;
  EXPECT_EQ(digital::Hex4(255), "00FF");
}

struct AddressDecoder : ::testing::Test {
  AddressDecoder() {
    InitTranslator();
    Running = false;
    CompiledMode = false;
  }
  ~AddressDecoder() override {
    Running = false;
    CompiledMode = false;
    LanguageIndex = 0;
  }
  ScopedScriptedOptionsDialog dlg;
  std::unique_ptr<TBTAdressdekoder> d = Make<TBTAdressdekoder>("TBTAdressdekoder");
};

TEST_F(AddressDecoder, RangeFromTheDialogSelectsItsAddresses) {
  ASSERT_EQ(d->InputCount(), 8);
  EXPECT_EQ(d->Input(7).Name(), "A7");
  EXPECT_EQ(d->Output(0).Name(), "CS");
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowAt(1).SetRange("10", "1f");
    return int{mrOK};
  };
  EXPECT_EQ(d->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "Adressdekoder");
  EXPECT_EQ(dlg.Last().HelpContext, 18365);
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"combo", "range", "caption", "edit", "check"}));
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), "Eing\xE4nge");
  EXPECT_EQ(dlg.Last().Rows[0]->Items(), (std::vector<std::string>{"2", "4", "8", "16"}));
  EXPECT_EQ(dlg.Last().Rows[0]->Width, 64);
  EXPECT_EQ(dlg.Last().Rows[1]->Name(), "Adressbereich [hex]");
  EXPECT_EQ(dlg.Last().Rows[3]->Width, 120);
  EXPECT_EQ(d->RangeStart, 16);
  EXPECT_EQ(d->RangeEnd, 31);
  EXPECT_EQ(d->GetHinweistext().substr(d->GetHinweistext().rfind('\r')), "\rh0010 - h001F");
  Rig rig;
  for (unsigned a : {0u, 15u, 16u, 20u, 31u, 32u, 255u}) {
    rig.SetNumber(*d, 0, 8, a);
    d->Calculate();
    EXPECT_EQ(High(*d, 0), a >= 16 && a <= 31) << a;
  }
  // A start above the end never selects.
  d->RangeStart = 40;
  d->RangeEnd = 30;
  rig.SetNumber(*d, 0, 8, 35);
  d->Calculate();
  EXPECT_FALSE(High(*d, 0));
}

TEST_F(AddressDecoder, DialogRowsAndSizes) {
  // The texts start as four upper-case digits; the size row changes the inputs.
  d->RangeStart = 0xab;
  d->RangeEnd = 0x1234;
  std::string from, to;
  dlg.OnShow = [&](ScriptedOptionsDialog& g) {
    from = g.RowAt(1).Text1;
    to = g.RowAt(1).Text2;
    g.RowAt(0).SetItemIndex(3);
    return int{mrOK};
  };
  d->Eigenschaften();
  EXPECT_EQ(from, "00AB");
  EXPECT_EQ(to, "1234");
  EXPECT_EQ(d->InputCount(), 16);
  EXPECT_EQ(d->GetSizeIndex(), 3);
  EXPECT_EQ(d->Input(15).Name(), "A15");
  Rig rig;
  d->RangeStart = 0x8000;
  d->RangeEnd = 0xFFFF;
  rig.SetNumber(*d, 0, 16, 0x8001);
  d->Calculate();
  EXPECT_TRUE(High(*d, 0));

  // During a run only the range can change.
  Running = true;
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowAt(0).SetRange("0001", g.RowAt(0).Text2);
    return int{mrOK};
  };
  d->Eigenschaften();
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"range"}));
  EXPECT_EQ(d->InputCount(), 16);
  EXPECT_EQ(d->RangeStart, 1);

  // Cancelled: the texts come back as they were, so nothing changes.
  Running = false;
  dlg.OnShow = [](ScriptedOptionsDialog&) { return int{mrCancel}; };
  d->Eigenschaften();
  EXPECT_EQ(d->RangeStart, 1);
  EXPECT_EQ(d->RangeEnd, 0xFFFF);
  EXPECT_EQ(d->InputCount(), 16);

  // In a compiled program: no size row and no section "Optionen" either.
  CompiledMode = true;
  dlg.OnShow = nullptr;
  dlg.Answer = mrOK;
  d->Eigenschaften();
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"range"}));
}

TEST_F(AddressDecoder, OptionsSectionNamesTheComponent) {
  LanguageIndex = 1;
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowNamed("Name").SetText("Port A");
    g.RowNamed("Editable at run-time").SetChecked(true);
    return int{mrOK};
  };
  d->Eigenschaften();
  EXPECT_EQ(dlg.Last().Caption, "Address decoder");
  EXPECT_EQ(dlg.Last().Rows[2]->Name(), "Options");
  EXPECT_EQ(d->GetLabel(), "Port A");
  EXPECT_TRUE(d->RuntimeAdjustable);
  // The caption is the label from now on.
  dlg.OnShow = nullptr;
  dlg.Answer = mrOK;
  d->Eigenschaften();
  EXPECT_EQ(dlg.Last().Caption, "Port A");
}

// The range follows the base record as two raw little-endian 32-bit integers, no tags.
TEST_F(AddressDecoder, RecordCarriesTheRangeAsEightRawBytes) {
  d->SetSizeIndex(1);
  d->RangeStart = 0x10;
  d->RangeEnd = 0xABCD;
  ByteBuffer base, rec;
  {
    TWriter w(base);
    d->TGrundBT::writeToStream(w);
    TWriter w2(rec);
    d->writeToStream(w2);
  }
  ByteBuffer expected = base;
  for (std::uint8_t b : {0x10, 0x00, 0x00, 0x00, 0xCD, 0xAB, 0x00, 0x00}) expected.push_back(b);
  EXPECT_EQ(rec, expected);

  auto e = Make<TBTAdressdekoder>("TBTAdressdekoder");
  TReader r(rec, 44);
  e->readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(e->InputCount(), 4);
  EXPECT_EQ(e->RangeStart, 0x10);
  EXPECT_EQ(e->RangeEnd, 0xABCD);

  // Cut short inside the range: an error, not a half-read component.
  ByteBuffer cut(rec.begin(), rec.end() - 3);
  TReader rc(cut, 44);
  EXPECT_THROW(Make<TBTAdressdekoder>("TBTAdressdekoder")->readFromStream(rc, 44), StreamError);
  // A record with 5 address inputs is none this component can have.
  auto five = Make<TBTAdressdekoder>("TBTAdressdekoder");
  five->SetInputCount(5);
  ByteBuffer bad;
  {
    TWriter w(bad);
    five->writeToStream(w);
  }
  TReader rb(bad, 44);
  EXPECT_THROW(Make<TBTAdressdekoder>("TBTAdressdekoder")->readFromStream(rb, 44), StreamError);
}

TEST(BusDriver, PassesWhileEnabledAndReleasesOtherwise) {
  Rig rig;
  auto b = Make<TBTBustreiber>("TBTBustreiber");
  ASSERT_EQ(b->InputCount(), 9);
  EXPECT_EQ(b->Input(8).Name(), "EN");
  EXPECT_EQ(b->Output(0).Name(), "D7");
  EXPECT_EQ(b->Output(7).Name(), "D0");
  rig.SetNumber(*b, 0, 8, 0x81);
  b->Calculate();  // EN open: enabled
  for (int k = 0; k < 8; ++k) EXPECT_EQ(High(*b, 7 - k), k == 0 || k == 7) << k;
  // Disabled: every output carries 0 V, an inverted one too.
  b->Output(7).Inverted = true;
  rig.Set(*b, 8, 0);
  b->Calculate();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b->Output(i).Val, 0.0L) << i;
  b->Calculate();
  b->SimStart();
  EXPECT_EQ(b->Output(7).Val, 0.0L);
}

TEST(BusDriver, ChannelsFromTheDialogKeepEnLast) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto b = Make<TBTBustreiber>("TBTBustreiber");
  dlg.OnShow = [](ScriptedOptionsDialog& g) {
    g.RowAt(0).SetItemIndex(1);
    return int{mrOK};
  };
  EXPECT_EQ(b->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "Bustreiber\rdigital");
  EXPECT_EQ(dlg.Last().HelpContext, 18360);
  EXPECT_EQ(Kinds(dlg), (std::vector<std::string>{"combo"}));
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), "Kan\xE4le");
  ASSERT_EQ(b->InputCount(), 5);
  ASSERT_EQ(b->OutputCount(), 4);
  EXPECT_EQ(b->Input(4).Name(), "EN");
  EXPECT_EQ(b->Input(3).Name(), "D3");
  EXPECT_EQ(b->Output(0).Name(), "D3");
  EXPECT_EQ(b->GetSizeIndex(), 1);
}

// Two drivers on the same lines: only the enabled driver's high levels show on the bus.
TEST(BusDriver, SharedBusThroughRealNets) {
  NetRun run;
  auto& src = PlaceSource(run.main, 3, 1000, 1000);
  auto& a = PlaceClass<TBTBustreiber>(run.main, "TBTBustreiber", 3000, 1000);
  auto& b = PlaceClass<TBTBustreiber>(run.main, "TBTBustreiber", 3000, 3000);
  auto& c = PlaceClass<TBTBustreiber>(run.main, "TBTBustreiber", 7000, 1000);  // reads the bus
  for (auto* d : {&a, &b, &c}) d->SetSizeIndex(0);
  Link(run.main, src.Output(0), a.Input(2));  // a's data inputs stay open: high
  Link(run.main, src.Output(1), b.Input(2));
  Link(run.main, src.Output(2), b.Input(0));
  Link(run.main, a.Output(1), b.Output(1));  // both "D0" on one line
  Link(run.main, a.Output(1), c.Input(0));
  struct Case {
    bool enA, enB, dataB, bus;
  } cases[] = {{true, false, false, true}, {false, false, true, false}, {false, true, true, true},
               {false, true, false, false}, {true, true, false, true}};
  run.Start();
  for (const Case& k : cases) {
    src.Set(0, k.enA);
    src.Set(1, k.enB);
    src.Set(2, k.dataB);
    run.Steps(2);
    EXPECT_EQ(High(c, 1), k.bus) << k.enA << k.enB << k.dataB;
  }
}

}  // namespace
