#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"

namespace {
TMakro& AddMakro(TPlatine& b, std::unique_ptr<TMakro> m) {
  TMakro& ref = static_cast<TMakro&>(b.AddBauteil(std::move(m)));
  b.SelectAll(false);
  return ref;
}
}  // namespace

TEST(Makro, PinsComeFromTheMacroPinsInside) {
  TPlatine board;
  TMakro& m = AddMakro(board, MakeMakro("DREI", {"A", "B", "C"}));
  EXPECT_EQ(m.PinTotal(), 4);
  ASSERT_EQ(m.InputCount(), 2);
  ASSERT_EQ(m.OutputCount(), 2);
  EXPECT_EQ(m.Input(0).Name(), "A");
  EXPECT_EQ(m.Input(1).Name(), "B");
  EXPECT_EQ(m.Output(0).Name(), "C");
  EXPECT_EQ(m.Output(1).Name(), "");  // no macro pin numbered 4
  // The macro's pins have stubs on the outer board like any component's.
  EXPECT_EQ(m.Output(1).Stub->PinOwner, &m);

  // Renaming the macro pin numbered 1 renames macro input 0 at once, cut to 5 characters.
  TBTPin* p1 = m.InnerBoard()->FindMakroPin(1);
  ASSERT_NE(p1, nullptr);
  p1->SetPinName("Eingang");
  EXPECT_EQ(p1->PinName(), "Einga");
  EXPECT_EQ(m.Input(0).Name(), "Einga");
  EXPECT_EQ(p1->GetHinweistext(), "Pin 1\rPin (Makros)\rEinga");

  // Deleting a macro pin renumbers the others, so numbers map to other macro pins.
  TBTPin* p2 = m.InnerBoard()->FindMakroPin(2);
  m.InnerBoard()->DeleteBauteil(p1);
  EXPECT_EQ(m.InnerBoard()->FindMakroPin(1), p2);
  EXPECT_EQ(m.InnerBoard()->CountMakroPins(), 2);
  EXPECT_EQ(m.InnerBoard()->MakroPinName(3), "");
}

TEST(Makro, NamesHintsAndBoardNames) {
  TPlatine board;
  TMakro& unnamed = AddMakro(board, MakeMakro("", {"X"}));
  EXPECT_EQ(unnamed.BiboName(), "Makro");
  EXPECT_EQ(unnamed.GetHinweistext(), "Makro 1\r");
  LanguageIndex = 1;
  EXPECT_EQ(unnamed.BiboName(), "Macro");
  EXPECT_EQ(TBTPin().BiboName(), "Macro pin");
  LanguageIndex = 2;
  EXPECT_EQ(TBTPin().BiboName(), "Broche macro");
  LanguageIndex = 0;

  auto outer = MakeMakro("ADD", {"I", "O"});
  auto nested = MakeMakro("INNEN", {"I"});
  outer->InnerBoard()->AddBauteil(std::move(nested));
  TMakro& m = AddMakro(board, std::move(outer));
  EXPECT_EQ(m.GetHinweistext(), "ADD 2\rADD");
  EXPECT_EQ(m.InnerBoard()->BoardName(), "MAIN_MCR2");
  TMakro* inner = nullptr;
  for (auto& o : m.InnerBoard()->Objects())
    if (auto* x = dynamic_cast<TMakro*>(o.get())) inner = x;
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->InnerBoard()->BoardName(), "MAIN_MCR2_MCR1");

  // Deleting the first macro renumbers the second: board names and design caption follow.
  board.DeleteBauteil(&unnamed);
  EXPECT_EQ(m.Number, 1);
  EXPECT_EQ(m.InnerBoard()->BoardName(), "MAIN_MCR1");
  EXPECT_EQ(inner->InnerBoard()->BoardName(), "MAIN_MCR1_MCR1");
  EXPECT_EQ(static_cast<FakeDesign*>(m.Design())->Caption, "ADD 1: ADD");
}

namespace {
// A macro record as older files hold it: component record, name, then the items of `marker`
// (-2, -1, or none when marker is a Left), an empty inner circuit and a design section.
ByteBuffer OldMakroSection(int marker) {
  ByteBuffer b;
  TWriter w(b);
  w.Integer(1);
  w.String("TMakro");
  for (int v : {0, 300, 300, 0, 0}) w.Integer(v);  // version, X, Y, no inputs, no outputs
  w.Boolean(false);                                 // mirrored
  w.Boolean(false);                                 // run-time adjustable
  w.String("ALT");
  w.String("ALT");
  if (marker == -2 || marker == -1) {
    w.Integer(marker);
    w.Integer(4);     // z-index
    w.Boolean(true);  // transparent
    w.Integer(30);    // Left
  } else {
    w.Integer(marker);  // Left
  }
  w.Integer(40);   // Top
  w.Integer(200);  // Width
  w.Integer(100);  // Height
  if (marker == -2) w.Integer(6);
  TPlatine empty;  // inner circuit: no objects, then its print settings
  empty.writeToStream(w, false, true);
  w.Integer(0);  // design section
  w.Integer(8);
  w.Boolean(false);  // no panel element
  // The outer section's print settings: those of an empty section without its count (02 00).
  ByteBuffer print;
  TWriter pw(print);
  empty.writeToStream(pw, false, true);
  b.insert(b.end(), print.begin() + 2, print.end());
  return b;
}
}  // namespace

TEST(Makro, OlderRecordsAndTheirDesignPlacement) {
  struct Case { int marker; int z; bool transparent; int left; int panel; } cases[] = {
      {-2, 4, true, 30, 6}, {-1, 4, true, 30, 0}, {25, 0, false, 25, 2}};
  for (const Case& c : cases) {
    TPlatine board;
    board.MakroDesignFactory = [](TMakro&, TPlatine&) {
      auto d = std::make_unique<FakeDesign>();
      d->Panel = 2;  // the panel shown when the design was made
      return d;
    };
    ByteBuffer buf = OldMakroSection(c.marker);
    TReader r(buf);
    board.readFromStream(r, 44, true);
    EXPECT_TRUE(r.AtEnd()) << c.marker;
    auto* m = static_cast<TMakro*>(board.Object(0));
    auto* d = static_cast<FakeDesign*>(m->Design());
    EXPECT_EQ(m->MakroName(), "ALT");
    EXPECT_EQ(d->Z, c.z) << c.marker;
    EXPECT_EQ(d->IsTransparent, c.transparent) << c.marker;
    EXPECT_EQ(d->Place, (TRect{c.left, 40, c.left + 200, 140})) << c.marker;
    EXPECT_EQ(d->Panel, c.panel) << c.marker;
    EXPECT_EQ(d->Setting, 8);
    EXPECT_EQ(m->PinTotal(), 0);
  }
}

TEST(Makro, DesignOutsideItsParentWritesNoInnerCircuit) {
  auto m = MakeMakro("ADD", {"I"});
  static_cast<FakeDesign*>(m->Design())->InParent = false;
  TPlatine board;
  TMakro& ref = AddMakro(board, std::move(m));
  ByteBuffer rec;
  TWriter w(rec);
  ref.writeToStream(w);
  TReader r(rec);
  TIOBauteil plain;
  plain.readFromStream(r, 44);
  EXPECT_EQ(r.String(), "ADD");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(static_cast<FakeDesign*>(ref.Design())->Prepared, 0);
}

TEST(Makro, WithoutPanelLayerTheInnerCircuitStillRoundTrips) {
  // Headless: no design at all. The record keeps the inner circuit and omits the design section.
  auto m = MakeMakro("ADD", {"I", "O"});
  m->SetDesign(nullptr);
  TPlatine board;
  AddMakro(board, std::move(m));
  ByteBuffer first;
  TWriter w(first);
  board.writeToStream(w, false, true);
  TPlatine back;
  TReader r(first);
  back.readFromStream(r, 44, true);
  EXPECT_TRUE(r.AtEnd());
  auto* read = static_cast<TMakro*>(back.Object(0));
  EXPECT_EQ(read->PinTotal(), 2);
  EXPECT_EQ(read->InnerBoard()->CountMakroPins(), 2);
  ByteBuffer second;
  TWriter w2(second);
  back.writeToStream(w2, false, true);
  EXPECT_EQ(second, first);
}

TEST(Makro, OptionsDialogsRenameMacroAndPin) {
  InitTranslator();
  TPlatine board;
  TMakro& m = AddMakro(board, MakeMakro("ADD", {"A", "B"}));
  int renamed = 0;
  m.OnNameChanged = [&](TMakro&) { ++renamed; };
  ScopedScriptedOptionsDialog dlg;
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    ScriptedRow& row = d.RowNamed("Bezeichnung");
    EXPECT_EQ(row.Width, 64);
    EXPECT_EQ(row.MaxLength, 10);
    row.SetText("SUMMIERER12");
    return int{mrOK};
  };
  EXPECT_EQ(m.Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "ADD");
  EXPECT_EQ(dlg.Last().HelpContext, 13010);
  EXPECT_EQ(m.MakroName(), "SUMMIERER1");
  EXPECT_EQ(renamed, 1);

  // The macro pin's dialog renames the macro's pin through the inner board at once.
  TBTPin* p1 = m.InnerBoard()->FindMakroPin(1);
  ASSERT_NE(p1, nullptr);
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.RowNamed("Bezeichnung").MaxLength, 5);
    d.RowNamed("Bezeichnung").SetText("TAKT");
    return int{mrOK};
  };
  EXPECT_EQ(p1->Eigenschaften(), mrOK);
  EXPECT_EQ(dlg.Last().Caption, "Pin (Makros)");
  EXPECT_EQ(dlg.Last().HelpContext, 18520);
  EXPECT_EQ(p1->PinName(), "TAKT");
  EXPECT_EQ(m.Input(0).Name(), "TAKT");

  // Cancel keeps the names.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Bezeichnung").SetText("X");
    return int{mrCancel};
  };
  EXPECT_EQ(p1->Eigenschaften(), mrCancel);
  EXPECT_EQ(p1->PinName(), "TAKT");
}
