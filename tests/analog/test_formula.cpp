#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/Formula.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "platform/Ansi.h"

namespace {

// The value of a formula on a component with `inputs` inputs driven by the values given.
Value Out(const std::string& formula, std::vector<Value> in = {}, int inputs = 1) {
  auto f = Make<TBTFormel>("TBTFormel");
  f->SetInputCount(inputs);
  f->Formel = TBTFormel::StoredForm(formula);
  Rig rig;
  rig.SetAll(*f, in);
  f->SimStart();
  f->Output(0).Val = 42;  // an empty formula must leave it
  f->Calculate();
  return f->Output(0).Val;
}

TEST(FormulaEngine, NumberTexts) {
  EXPECT_EQ(FormelZahlText(1.5L), " 1.50000000000000E+0000");
  EXPECT_EQ(FormelZahlText(-2.5e-7L), "-2.50000000000000E-0007");
  EXPECT_EQ(FormelZahlText(0), " 0.00000000000000E+0000");
  EXPECT_EQ(FormelZahlText(1.0L / 3).size(), 23u);
  EXPECT_EQ(FormelZahlText(1.0L / 3), " 3.33333333333333E-0001");  // 15 significant digits
  EXPECT_EQ(FormelZahlText(INFINITY), "#");
  EXPECT_EQ(FormelZahlLesen(" -1.25E+0002xyz"), -125);
  EXPECT_EQ(FormelZahlLesen("2E"), 2);
  EXPECT_EQ(FormelZahlLesen("SQRT"), 0);
  EXPECT_EQ(FormelZahlLesen(""), 0);
  std::string s = "3---4 + +2";
  FormelVorzeichenNormieren(s);
  EXPECT_EQ(s, "3+-4+2");  // the passes are not repeated
  std::string p = "1E+3-2E-1";
  FormelExponentSchuetzen(p);
  EXPECT_EQ(p, "1EP3-2EM1");
  FormelExponentZurueck(p);
  EXPECT_EQ(p, "1E+3-2E-1");
  EXPECT_EQ(FormelLinkerOperand("*", "2+3*4"), "3");
  EXPECT_EQ(FormelRechterOperand("*", "2*-3+1"), "-3");
  EXPECT_EQ(FormelLinkerOperand("^", "-2^2"), "2");
  EXPECT_EQ(FormelLinkerOperand("-", "M2-1"), "M2");  // the minus stage marks a leading sign
  EXPECT_EQ(FormelRechterOperand("^", "2^3^2"), "3^2");
  EXPECT_EQ(FormelKlammerInhalt("SIN(", "1+SIN((2)*3)"), "(2)*3");
  EXPECT_EQ(FormelKlammerInhalt("SIN(", "SIN(2"), "#");
  EXPECT_EQ(FormelLinkerOperand("*", "(2*3"), "2");
  EXPECT_EQ(FormelRechterOperand("*", "2*3)"), "3");
  EXPECT_EQ(FormelRechterOperand("*", "2*(3"), "#");
}

// Each formula as the user types it and the output it gives; errors give 0.
TEST(FormulaEngine, TableOfFormulas) {
  struct Row {
    const char* formula;
    Value want;
  };
  const Row rows[] = {
      {"2+3*4", 14},        {"(2+3)*4", 20},      {"8/4*2", 4},          {"10-3-2", 5},
      {"2^3^2", 512},       {"-2^2", -4},         {"2^-1", 0.5L},        {"(-8)^(1/3)", 0},
      {"-8^(1/3)", -2},     {"(-2)^3", -8},       {"(-2)^-2", 0.25L},    {"(-2)^0", 1},
      {"0^0", 0},           {"0^-1", 0},          {"1/0", 0},            {"LOG(100)", 2},
      {"LN(0)", 0},         {"LOG(-1)", 0},       {"INT(-2.5)", -3},     {"INT(2.5)", 2},
      {"SIN(2", 0},         {"((2)", 0},          {"3*", 0},             {"SIN()", 0},
      {"+2+3", 5},          {"-(-3)+1", 4},       {"SQRT(4)", 0},        {"2E3", 2000},
      {"abs(-3,5)", 3.5L},  {"cos(0)+sin(0)", 1}, {"2*-3", -6},          {"1,5+1,5", 3},
      {"10/4/5", 0.5L},     {"2-3+4", 3},         {"ln(1)", 0},          {"3*(2+(4-1))", 15},
      {"1E-3*2", 0.002L},   {"((1+2)*(3+4))/7", 3},
  };
  for (const Row& r : rows) {
    Value v = Out(r.formula);
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(r.want), 1e-13) << r.formula;
  }
  // The exact 15-digit results.
  EXPECT_EQ(Out("LOG(100)"), 2);
  EXPECT_EQ(Out("2^3^2"), 512);
  EXPECT_EQ(Out("INT(-2.5)"), -3);
}

TEST(FormulaEngine, InputsEnterAsNumberTexts) {
  // 1/3 enters with 15 digits, so three times it is not 1.
  EXPECT_EQ(Out("E0*3", {1.0L / 3}), FormelZahlLesen("9.99999999999999E-0001"));
  EXPECT_NE(Out("E0*3", {1.0L / 3}), 1);
  // "2E3" is a number up to 3 inputs and reads input E3 from 4 on.
  EXPECT_EQ(Out("2E3", {0, 0, 0}, 3), 2000);
  EXPECT_EQ(Out("2E3", {0, 0, 0, 7}, 4), 27);
  // With two inputs, "E16" is E1's number text followed by the digit 6, which lands in its
  // exponent: 4E+00006.
  EXPECT_EQ(Out("E16", {0, 4}, 2), 4e6L);
  EXPECT_EQ(Out("E15+E1", std::vector<Value>(16, 0.0L), 16), 0);
  std::vector<Value> in(16, 1.0L);
  in[15] = 100;
  EXPECT_EQ(Out("E15+E1", in, 16), 101);
  EXPECT_EQ(Out("", {3}), 42);  // an empty formula leaves the output
  EXPECT_EQ(Out("SIN(E0)*E1+2.5", {0, 2}, 2), 2.5L);
}

TEST(FormulaComponent, EvaluatesOnlyWhenTheTextChanges) {
  auto f = Make<TBTFormel>("TBTFormel");
  f->Formel = "E0+1";
  Rig rig;
  rig.Set(*f, 0, 2);
  f->SimStart();
  f->Calculate();
  EXPECT_EQ(f->Output(0).Val, 3);
  f->Output(0).Val = 9;  // the same input: no evaluation, the output is not written
  f->Calculate();
  EXPECT_EQ(f->Output(0).Val, 9);
  rig.Set(*f, 0, 5);
  f->Calculate();
  EXPECT_EQ(f->Output(0).Val, 6);
  f->SimStart();  // a new run evaluates again
  EXPECT_EQ(f->Output(0).Val, 0);
  f->Calculate();
  EXPECT_EQ(f->Output(0).Val, 6);
}

TEST(FormulaComponent, DialogStoresUpperCaseAndInputCount) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  auto f = Make<TBTFormel>("TBTFormel");
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Eingänge"_a).Value = 3;
    d.RowNamed("Formel").Text1 = "sin(e0)+1,5";
    return mrOK;
  };
  EXPECT_EQ(f->Eigenschaften(), mrOK);
  EXPECT_EQ(f->Formel, "SIN(E0)+1.5");
  ASSERT_EQ(f->InputCount(), 3);
  EXPECT_EQ(f->Input(2).Name(), "E2");
  EXPECT_EQ(dlg.Last().HelpContext, 18500);
  std::string h = f->GetHinweistext();
  EXPECT_EQ(h.substr(h.size() - 12), "\rSIN(E0)+1.5");
  // Cancel keeps the formula but still upper-cases it (the variable is taken back whatever the result).
  f->Formel = "e0";
  dlg.OnShow = [](ScriptedOptionsDialog&) { return mrCancel; };
  f->Eigenschaften();
  EXPECT_EQ(f->Formel, "E0");
  // The record: the component's, then the formula text.
  f->Formel = "E0*2";
  ByteBuffer rec = Record(*f);
  auto g = Make<TBTFormel>("TBTFormel");
  TReader r(rec, 44);
  g->readFromStream(r, 44);
  EXPECT_EQ(g->Formel, "E0*2");
  EXPECT_EQ(g->InputCount(), 3);
  EXPECT_EQ(Record(*g), rec);
}

// Random texts over the formula alphabet: the engine always ends, with a number text or "#".
TEST(FormulaEngine, RandomTextsEndWithANumberOrAnError) {
  const std::string alphabet = "0123456789.,+-*/^()E SINCOLGTAB#MP";
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> len(0, 40), pick(0, static_cast<int>(alphabet.size()) - 1);
  int errors = 0, numbers = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string t;
    for (int k = len(gen); k > 0; --k) t += alphabet[static_cast<std::size_t>(pick(gen))];
    std::string r = FormelAuswerten(t);
    if (r == "#") {
      ++errors;
    } else {
      ASSERT_EQ(r.size(), 23u) << t << " -> " << r;
      ++numbers;
    }
  }
  EXPECT_GT(errors, 0);
  EXPECT_GT(numbers, 0);
  // Nesting beyond the engine's depth is an error, not a crash.
  EXPECT_EQ(FormelAuswerten(std::string(5000, '(') + "1" + std::string(5000, ')')), "#");
  EXPECT_EQ(FormelAuswerten("(-1.0000001)^2000000000").size(), 23u);
}

}  // namespace
