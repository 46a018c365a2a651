#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Rig.h"
#include "components/analog/CorrectionTable.h"
#include "core/Props.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TKorrekturwerte Table(std::initializer_list<std::pair<Value, Value>> points) {
  TKorrekturwerte t;
  t.Clear();
  for (auto [e, a] : points) t.Add(e, a);
  return t;
}

TEST(CorrectionTable, InterpolatesAndExtrapolates) {
  TKorrekturwerte def;
  ASSERT_EQ(def.Count(), 2);
  for (Value x : {0.5L, 5.0L, -2.0L}) EXPECT_EQ(def.Interpolate(x), x);
  TKorrekturwerte t = Table({{0, 0}, {10, 100}, {20, 150}});
  struct Row {
    Value x, y;
  };
  for (const Row& r : {Row{5, 50}, Row{15, 125}, Row{30, 200}, Row{-5, -50}, Row{10, 100}, Row{0, 0}, Row{20, 150}})
    EXPECT_EQ(t.Interpolate(r.x), r.y) << static_cast<double>(r.x);
  // Two points of one input: no division by zero, the second point's output.
  TKorrekturwerte same = Table({{1, 3}, {1, 1}});
  EXPECT_EQ(same.Interpolate(1), 1);
  EXPECT_TRUE(std::isfinite(same.Interpolate(7)));

  // The component maps its input.
  auto k = Make<TBTKorrekturtabelle>("TBTKorrekturtabelle");
  k->Werte = t;
  Rig rig;
  rig.Set(*k, 0, 15);
  k->Calculate();
  EXPECT_EQ(k->Output(0).Val, 125);
  k->SimStart();
  EXPECT_EQ(k->Output(0).Val, 0);
}

TEST(CorrectionTable, AddSortsAsTheExchangeSortDoes) {
  TKorrekturwerte t = Table({{20, 150}, {0, 0}, {10, 100}, {10, 999}});
  ASSERT_EQ(t.Count(), 4);
  EXPECT_EQ(t[0].Eingang, 0);
  EXPECT_EQ(t[1].Ausgang, 100);  // the first 10 stays in front of the second
  EXPECT_EQ(t[2].Ausgang, 999);
  EXPECT_EQ(t[3].Eingang, 20);
  // Equal inputs behind a smaller one change places, as the exchange sort leaves them.
  TKorrekturwerte e = Table({{1, 0}, {2, 1}, {2, 2}, {1.5L, 9}});
  EXPECT_EQ(e[1].Eingang, 1.5L);
  EXPECT_EQ(e[2].Ausgang, 2);
  EXPECT_EQ(e[3].Ausgang, 1);
  // An unsorted list (changed in place) is sorted whole by the next add.
  t.Set(0, 30, 1);
  t.Add(5, 5);
  for (int i = 1; i < t.Count(); ++i) EXPECT_LE(t[i - 1].Eingang, t[i].Eingang);
  EXPECT_EQ(t.Find(12), 3);
  EXPECT_EQ(t.Find(99), t.Count() - 1);
}

TEST(CorrectionTable, RecordRoundTripAndDamage) {
  auto k = Make<TBTKorrekturtabelle>("TBTKorrekturtabelle");
  k->Werte = Table({{-1, 2.5L}, {1.0L / 3, 7}, {8, -1e300L}});
  ByteBuffer rec = Record(*k);
  auto b = Make<TBTKorrekturtabelle>("TBTKorrekturtabelle");
  TReader r(rec, 44);
  b->readFromStream(r, 44);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(b->Werte.Points(), k->Werte.Points());
  EXPECT_EQ(Record(*b), rec);
  // The count comes after the component record: 3 pairs of 11-byte Floats follow it.
  const std::size_t countAt = rec.size() - 66 - 2;
  ASSERT_EQ(rec[countAt + 1], 3);
  for (std::uint8_t bad : {0, 1, 4, 200}) {
    ByteBuffer d = rec;
    d[countAt + 1] = bad;
    auto c = Make<TBTKorrekturtabelle>("TBTKorrekturtabelle");
    TReader rd(d, 44);
    EXPECT_THROW(c->readFromStream(rd, 44), StreamError) << int(bad);
    EXPECT_EQ(c->Werte.Count(), 2);  // unchanged
  }
  // Prefix by language at creation.
  std::uint8_t keep = LanguageIndex;
  const char* prefixes[] = {"KT", "CT", "TC"};
  for (std::uint8_t l = 0; l < 3; ++l) {
    LanguageIndex = l;
    EXPECT_EQ(Make("TBTKorrekturtabelle")->Prefix, prefixes[l]);
  }
  LanguageIndex = keep;
}

TEST(CorrectionTable, TextImport) {
  struct Row {
    const char* file;
    std::vector<std::pair<Value, Value>> points;  // empty: refused
  };
  const Row rows[] = {
      {"20;150\r\n0;0\r\n10;100\r\n10;999\r\n", {{0, 0}, {10, 100}, {20, 150}}},
      {"1,5;2,5\n3;4", {{1.5L, 2.5L}, {3, 4}}},
      {"7", {{0, 7}, {1, 1}}},                   // no ";": the output of input 0
      {"1;9", {{1, 9}, {1, 1}}},                 // one point at 1: the default (1, 1) joins it
      {"2;3\r\n\r\n4;5\r", {{2, 3}, {4, 5}}},    // blank lines hold no pair
      {"0;TRUE\n1;false", {{0, 5}, {1, 0}}},
      {"", {}},
      {"Eingang;Ausgang\n1;2\n3;4", {}},
      {"1;2\n3;x", {}},
      {"1;2\n\x01\x02;3", {}},
  };
  for (const Row& r : rows) {
    TKorrekturwerte t;
    t.Add(5, 5);
    const auto before = t.Points();
    std::string error;
    bool ok = KorrekturImport(Bytes(r.file), t, error);
    EXPECT_EQ(ok, !r.points.empty()) << r.file;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << r.file;
      EXPECT_EQ(t.Points(), before) << r.file;
      continue;
    }
    ASSERT_EQ(t.Count(), static_cast<int>(r.points.size())) << r.file;
    for (int i = 0; i < t.Count(); ++i) {
      EXPECT_EQ(t[i].Eingang, r.points[static_cast<std::size_t>(i)].first) << r.file << " " << i;
      EXPECT_EQ(t[i].Ausgang, r.points[static_cast<std::size_t>(i)].second) << r.file << " " << i;
    }
  }
  std::string error;
  TKorrekturwerte t;
  std::string many;
  for (int i = 0; i <= kMaxKorrekturwerte; ++i) many += std::to_string(i) + ";1\n";
  EXPECT_FALSE(KorrekturImport(Bytes(many), t, error));
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(error, "Die Datei enthält zu viele Wertepaare."_a);
}

TEST(CorrectionTableForm, ButtonsAndActions) {
  ui::ScopedScriptedUi ui;
  TKorrekturtabelleForm f;
  f.List = Table({{0, 0}, {10, 100}, {20, 150}});
  f.Refresh();
  EXPECT_EQ(f.Row, 1);
  EXPECT_EQ(f.InputText, "0");
  EXPECT_FALSE(f.CanAdd());
  EXPECT_FALSE(f.CanChange());
  EXPECT_TRUE(f.CanDelete());
  f.ClickRow(3);
  EXPECT_EQ(f.InputText, "20");
  EXPECT_EQ(f.OutputText, "150");
  // Typing an input moves the selection without copying the row.
  f.EditInput("12,5");
  EXPECT_EQ(f.Row, 3);
  EXPECT_EQ(f.OutputText, "150");
  EXPECT_TRUE(f.CanAdd());
  f.EditOutput("111");
  f.AddPoint();
  ASSERT_EQ(f.List.Count(), 4);
  EXPECT_EQ(f.List[2].Eingang, 12.5L);
  EXPECT_EQ(f.Row, 3);  // the new point, its values in the fields
  EXPECT_FALSE(f.CanAdd());
  // Change writes the selected row; typing an input first selects the row it belongs to.
  f.ClickRow(1);
  f.EditOutput("7");
  EXPECT_TRUE(f.CanChange());
  f.Change();
  EXPECT_EQ(f.List[0].Ausgang, 7);
  f.EditInput("15");
  f.Change();
  EXPECT_EQ(f.List[3].Eingang, 15);
  // An in-place change may leave the list unsorted; the component sorts its copy.
  f.List.Set(0, 50, 0);
  TBTKorrekturtabelle k;
  k.Werte.Assign(f.List);
  for (int i = 1; i < k.Werte.Count(); ++i) EXPECT_LE(k.Werte[i - 1].Eingang, k.Werte[i].Eingang);
  // Delete stops at two points.
  f.ClickRow(2);
  f.DeletePoint();
  f.DeletePoint();
  EXPECT_EQ(f.List.Count(), 2);
  EXPECT_FALSE(f.CanDelete());
  f.DeletePoint();
  EXPECT_EQ(f.List.Count(), 2);
  // Delete all asks; No keeps the list.
  f.List.Add(3, 3);
  ui.Answers = {ui::idNo, ui::idYes};
  f.ClearAll();
  EXPECT_EQ(f.List.Count(), 3);
  f.ClearAll();
  ASSERT_EQ(f.List.Count(), 2);
  EXPECT_EQ(f.List[1].Eingang, 1);
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[0].Text, "Liste mit Korrekturwerten komplett löschen?"_a);
  EXPECT_EQ(ui.Boxes[0].ButtonSet, ui::Buttons::YesNo);

  // Import through the file dialog; a malformed file is refused with a message.
  const std::string dir = files::TempDir();
  ASSERT_TRUE(files::WriteAllAtomic(dir + "good.txt", std::string("20;150\r\n0;0\r\n10;100\r\n10;999\r\n")));
  ASSERT_TRUE(files::WriteAllAtomic(dir + "bad.txt", std::string("1;2\r\nabc\r\n")));
  ui.Files = {std::nullopt, dir + "bad.txt", dir + "good.txt"};
  f.Import();  // cancelled
  EXPECT_EQ(f.List.Count(), 2);
  f.Import();
  EXPECT_EQ(f.List.Count(), 2);
  ASSERT_EQ(ui.Boxes.size(), 3u);
  EXPECT_EQ(ui.Boxes[2].Text, "bad.txt:\rZeile 2: keine Zahl.");
  EXPECT_EQ(ui.Boxes[2].IconKind, ui::Icon::Error);
  EXPECT_EQ(ui.Dialogs.back().Setup.Filter, "Text (*.txt)|*.txt|CSV (*.csv)|*.csv");
  f.Import();
  ASSERT_EQ(f.List.Count(), 3);
  EXPECT_EQ(f.List[2].Ausgang, 150);
  files::RemoveFile(dir + "good.txt");
  files::RemoveFile(dir + "bad.txt");
}

TEST(CorrectionTableForm, ComponentTakesTheListOnOkOnly) {
  auto k = Make<TBTKorrekturtabelle>("TBTKorrekturtabelle");
  EXPECT_EQ(k->Eigenschaften(), mrCancel);  // no form installed
  int answer = mrCancel;
  SetKorrekturtabelleForm([&](TKorrekturtabelleSetup& s) {
    EXPECT_EQ(s.Caption, k->GetLabel());
    EXPECT_EQ(s.HelpContext, 18410);
    EXPECT_EQ(s.List.Count(), 2);
    s.List.Set(0, 4, 4);  // unsorted
    s.RuntimeEdit = true;
    return answer;
  });
  EXPECT_EQ(k->Eigenschaften(), mrCancel);
  EXPECT_EQ(k->Werte[0].Eingang, 0);
  EXPECT_FALSE(k->RuntimeAdjustable);
  answer = mrOK;
  EXPECT_EQ(k->Eigenschaften(), mrOK);
  EXPECT_EQ(k->Werte[0].Eingang, 1);  // sorted again
  EXPECT_EQ(k->Werte[1].Eingang, 4);
  EXPECT_TRUE(k->RuntimeAdjustable);
  SetKorrekturtabelleForm(nullptr);
}

}  // namespace
