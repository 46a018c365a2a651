/*
 * Checks the logic gates in two ways: as truth tables, and through the options dialog that sets
 * their input count. The table tests build a gate by class name, drive its inputs through a Rig,
 * call Calculate once and read output 0. The dialog tests put a scripted dialog in place of a real
 * one, and its OnShow callback plays the user while Eigenschaften runs. LanguageIndex is shared
 * global state, so tests that change it must set it back to 0 for those that follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Rig.h"
#include "components/digital/Gates.h"
#include "core/Props.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// Inputs: 1 high, 0 low, -1 open, 2 open with the inversion circle set.
struct GateCase {
  const char* cls;
  std::vector<int> inputs;
  bool expected;
};

// Test listings show the case, not the struct's bytes.
[[maybe_unused]] void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.cls << " (";
  // The comma goes before each value but the first, and the bool prints as 0 or 1: "TBTAnd (2,-1)
  // -> 0".
  for (std::size_t i = 0; i < c.inputs.size(); ++i) *os << (i ? "," : "") << c.inputs[i];
  *os << ") -> " << c.expected;
}

class GateTable : public ::testing::TestWithParam<GateCase> {};

TEST_P(GateTable, OutputFollowsTheTruthTable) {
  const GateCase& c = GetParam();
  auto g = Make(c.cls);
  ASSERT_TRUE(g);
  // The inverter keeps the single input it is built with; the other gates are resized to the
  // length of the case.
  if (std::string(c.cls) != "TBTInverter") g->SetInputCount(static_cast<int>(c.inputs.size()));
  // Must stop the test on a mismatch, because the loop below indexes the gate's pins by the size
  // of the case.
  ASSERT_EQ(g->InputCount(), static_cast<int>(c.inputs.size()));
  Rig rig;
  for (int i = 0; i < static_cast<int>(c.inputs.size()); ++i) {
    int v = c.inputs[static_cast<std::size_t>(i)];
    // Code 2 splits into two settings: the circle is set and the level becomes -1 (open). Codes 1,
    // 0 and -1 clear the circle and pass through unchanged.
    g->Input(i).Inverted = v == 2;
    rig.Set(*g, i, v == 2 ? -1 : v);
  }
  g->Calculate();
  EXPECT_EQ(High(*g, 0), c.expected);
  // High yields just a bool, so this also pins the output to exactly 5 or 0, with nothing in
  // between.
  EXPECT_TRUE(g->Output(0).Val == 5.0L || g->Output(0).Val == 0.0L);
}

std::vector<int> Many(int n, int v) { return std::vector<int>(static_cast<std::size_t>(n), v); }
// ManyWith(16, 1, 15, 0) gives fifteen ones and a final 0. The position must be below n, since the
// index is unchecked.
std::vector<int> ManyWith(int n, int v, int at, int other) {
  auto r = Many(n, v);
  r[static_cast<std::size_t>(at)] = other;
  return r;
}

// The index in the test name keeps names unique where a class occurs repeatedly, as in TBTAnd_0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GateTable,
    ::testing::Values(
        // Open inputs read high.
        GateCase{"TBTAnd", {-1, -1}, true}, GateCase{"TBTNand", {-1, -1}, false},
        GateCase{"TBTOr", {-1, -1}, true}, GateCase{"TBTNor", {-1, -1}, false},
        GateCase{"TBTExor", {-1, -1}, false}, GateCase{"TBTInverter", {-1}, false},
        // An open input with its inversion circle reads low.
        GateCase{"TBTAnd", {2, -1}, false}, GateCase{"TBTNor", {2, 2}, true},
        GateCase{"TBTInverter", {2}, true},
        // Driven levels.
        GateCase{"TBTAnd", {1, 0}, false}, GateCase{"TBTAnd", {1, 1}, true},
        GateCase{"TBTNand", {1, 0}, true}, GateCase{"TBTOr", {0, 0}, false},
        GateCase{"TBTOr", {0, 1}, true}, GateCase{"TBTNor", {0, 0}, true},
        GateCase{"TBTInverter", {0}, true}, GateCase{"TBTInverter", {1}, false},
        // EXOR is parity, not "exactly one".
        GateCase{"TBTExor", {1, 1, 1}, true}, GateCase{"TBTExor", {1, 1, 1, 1}, false},
        GateCase{"TBTExor", {1, 0, 0}, true}, GateCase{"TBTExor", {1, 1, 0}, false},
        // 16 inputs: one differing input anywhere decides.
        GateCase{"TBTAnd", Many(16, 1), true}, GateCase{"TBTAnd", ManyWith(16, 1, 15, 0), false},
        GateCase{"TBTOr", ManyWith(16, 0, 15, 1), true}, GateCase{"TBTNor", Many(16, 0), true},
        GateCase{"TBTNand", ManyWith(16, 1, 0, 0), true}, GateCase{"TBTExor", Many(16, 1), false},
        GateCase{"TBTExor", ManyWith(16, 1, 7, 0), true}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.cls) + "_" + std::to_string(i.index); });

TEST(Gates, ConstructionAsTheFamilyGivesIt) {
  struct Row {
    const char* cls;
    const char* prefix;
    int help;
    bool options;
    int inputs;
  };
  for (const Row& r : {Row{"TBTAnd", "AND", 18235, true, 2}, Row{"TBTNand", "NAND", 18240, true, 2},
                       Row{"TBTOr", "OR", 18245, true, 2}, Row{"TBTNor", "NOR", 18250, true, 2},
                       Row{"TBTExor", "EXOR", 18255, true, 2}, Row{"TBTInverter", "INV", 18230, false, 1}}) {
    auto g = Make(r.cls);
    EXPECT_EQ(g->Prefix, r.prefix) << r.cls;
    EXPECT_EQ(g->HelpContext, r.help) << r.cls;
    EXPECT_EQ(g->HasOptions, r.options) << r.cls;
    EXPECT_EQ(g->InputCount(), r.inputs) << r.cls;
    EXPECT_EQ(g->OutputCount(), 1) << r.cls;
    EXPECT_FALSE(g->Ticked);
    EXPECT_TRUE(g->FPElementClass.empty());
    for (const TBauteilPin& p : g->Inputs()) EXPECT_EQ(p.Name(), "");
    EXPECT_EQ(g->Output(0).Name(), "");
  }
  // The name is looked up under language 2. EXPECT rather than ASSERT lets the reset below run
  // even on a failure.
  LanguageIndex = 2;
  EXPECT_EQ(Make("TBTInverter")->BiboName(), "Inverseur");
  LanguageIndex = 0;
}

class GateDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    SetOptionsDialog(&dlg);
  }
  // Runs before the member dlg is destroyed, so no pointer to a dead dialog stays registered. It
  // also resets the language when an ASSERT leaves a test early.
  void TearDown() override {
    SetOptionsDialog(nullptr);
    LanguageIndex = 0;
  }
  ScriptedOptionsDialog dlg;
};

// Item i of the row stands for i + 2 inputs: five inputs show as index 3, and picking index 1
// gives three.
TEST_F(GateDialog, InputCountRowOfTwoToSixteen) {
  LanguageIndex = 1;
  auto g = Make("TBTNor");
  g->SetInputCount(5);
  // Marks a pin that still exists after shrinking to three, so a kept pin would show up in the
  // loop at the end.
  g->Input(1).Inverted = true;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.RowCount(), 1);
    ScriptedRow& row = d.RowAt(0);
    EXPECT_EQ(row.Kind(), TPropKind::Combo);
    EXPECT_EQ(row.Width, 64);
    EXPECT_EQ(row.ItemIndex(), 3) << "5 inputs";
    row.SetItemIndex(1);  // "3"
    return int(mrOK);
  };
  EXPECT_EQ(g->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "NOR");
  EXPECT_EQ(dlg.Last().HelpContext, 18250);
  // Guards the access to Rows[0] that follows.
  ASSERT_EQ(dlg.Last().Rows.size(), 1u);
  const ScriptedRow& row = *dlg.Last().Rows[0];
  EXPECT_EQ(row.Name(), "Inputs");
  ASSERT_EQ(row.Items().size(), 15u);
  EXPECT_EQ(row.Items().front(), "2");
  EXPECT_EQ(row.Items().back(), "16");
  ASSERT_EQ(g->InputCount(), 3);
  for (const TBauteilPin& p : g->Inputs()) {
    EXPECT_FALSE(p.Inverted);  // fresh pins
    EXPECT_EQ(p.Name(), "");
  }
}

TEST_F(GateDialog, CancelOrSameCountKeepsThePins) {
  auto g = Make("TBTAnd");
  g->SetInputCount(3);
  g->Input(2).Inverted = true;
  int changing = 0;
  // Attached after SetInputCount(3), so that first change is not counted.
  g->OnPinsChanging = [&](TIOBauteil&) { ++changing; };
  int pick = 10;
  int answer = mrCancel;
  // Captures by reference, so changing pick and answer later reuses the same script for the second
  // showing.
  dlg.OnShow = [&](ScriptedOptionsDialog& d) {
    d.RowAt(0).SetItemIndex(pick);
    return answer;
  };
  EXPECT_EQ(g->Eigenschaften(), mrCancel);
  EXPECT_EQ(g->InputCount(), 3);
  EXPECT_TRUE(g->Input(2).Inverted);
  answer = mrOK;
  pick = 1;  // 3 again
  EXPECT_EQ(g->Eigenschaften(), mrOK);
  EXPECT_TRUE(g->Input(2).Inverted);
  EXPECT_EQ(changing, 2);  // the count is set again either way, which announces the change
  // With LanguageIndex at 0 the row carries its German name, where language 1 gave "Inputs".
  EXPECT_EQ(dlg.Last().Rows[0]->Name(), "Eingänge"_a);
}

}  // namespace

namespace {
TEST_F(GateDialog, EveryGateOpensItsInputCountRow) {
  for (const char* cls : {"TBTAnd", "TBTNand", "TBTOr", "TBTNor", "TBTExor"}) {
    auto g = Make(cls);
    ASSERT_NE(g, nullptr) << cls;
    g->SetInputCount(2);
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      // Looks the row up by its translated name, so it works in the current language; index 14 + 2
      // gives 16.
      d.RowNamed(Translate("Eingänge"_a)).SetItemIndex(14);  // "16"
      return int(mrOK);
    };
    EXPECT_EQ(g->Eigenschaften(), mrOK) << cls;
    EXPECT_EQ(dlg.Last().Caption, g->BiboName()) << cls;
    EXPECT_EQ(dlg.Last().HelpContext, g->HelpContext) << cls;
    EXPECT_EQ(g->InputCount(), 16) << cls;
  }
}

// Without options, Eigenschaften returns 0 and the scripted dialog is never shown.
TEST_F(GateDialog, InverterHasNoDialog) {
  auto inv = Make("TBTInverter");
  EXPECT_EQ(inv->Eigenschaften(), 0);
  EXPECT_EQ(dlg.ShowCount(), 0);
}
}  // namespace
