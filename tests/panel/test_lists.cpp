// The set list and the selection list with their components.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <set>

#include "ProjectRig.h"
#include "core/Publics.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "panel/inputs/BT_InputComponents.h"
#include "panel/inputs/FP_NumEingabe.h"
#include "panel/FP_Settings.h"
#include "panel/inputs/FP_Setliste.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

namespace {

template <class C, class E>
struct Linked {
  C comp;
  E element;
  Linked() { comp.SetFPElement(&element); }
};

struct ScopedProjectFolder {
  explicit ScopedProjectFolder(const std::string& f) : old(ProjectFolder) { ProjectFolder = f; }
  ~ScopedProjectFolder() { ProjectFolder = old; }
  std::string old;
};

struct ScopedLoad {
  explicit ScopedLoad(std::function<void(const std::string&)> f) { LoadSettingsCallback = std::move(f); }
  ~ScopedLoad() { LoadSettingsCallback = nullptr; }
};

void Touch(const std::string& path) { files::WriteAllAtomic(path, std::string("[Kelvanto]\n")); }

void PressHotkey(TFP_Element& e, int action) {
  e.Hotkeys[0]->Key = 'H';
  e.Hotkeys[0]->Shift = 0;
  e.Hotkeys[0]->Action = action;
  e.HotkeyDown('H', 0);
  e.HotkeyUp('H', 0);
}

class NoPrompts : public TSettingsPrompts {
 public:
  void Warning(const std::string&, const std::string& t) override { warnings.push_back(t); }
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  void Information(const std::string&, const std::string&) override {}
  std::vector<std::string> warnings;
};

}  // namespace

TEST(SetList, ListsTheProjectFoldersSettingsFilesAndLoadsOnlyAChosenOne) {
  ProjectRig rig;
  ScopedProjectFolder folder(rig.dir);
  Touch(rig.dir + "Abend.EST");
  Touch(rig.dir + "morgen.est");
  Touch(rig.dir + "Notiz.txt");
  files::MakeDirs(rig.dir + "Ordner.EST");
  std::vector<std::string> loaded;
  ScopedLoad load([&](const std::string& p) { loaded.push_back(p); });

  Linked<TBTSetliste, TSetliste> s;
  EXPECT_EQ(s.comp.Output(0).Name(), "$");
  EXPECT_EQ(s.comp.Output(1).Name(), "i");
  s.comp.SimPrepare();
  std::set<std::string> names;
  for (int i = 0; i < s.element.Count(); ++i) names.insert(LossyFromQ(s.element.List()->item(i)->text()));
  EXPECT_EQ(names, (std::set<std::string>{"Abend", "morgen"}));

  // Nothing chosen: the outputs say so, and a load does nothing (no entry -1 is loaded).
  s.comp.Calculate();
  EXPECT_EQ(s.comp.Output(1).Val, -1.0L);
  EXPECT_EQ(s.comp.Output(0).Text, "");
  s.element.LoadSelected();
  PressHotkey(s.element, 0);
  EXPECT_TRUE(loaded.empty());

  // A click on an entry loads its file and keeps it chosen.
  s.element.show();
  QListWidget* list = s.element.List();
  const int row = LossyFromQ(list->item(0)->text()) == "morgen" ? 0 : 1;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], rig.dir + "morgen.est");
  EXPECT_EQ(s.element.SelectedIndex(), row);
  s.comp.Calculate();
  EXPECT_EQ(s.comp.Output(0).Text, "morgen");
  EXPECT_EQ(s.comp.Output(1).Val, static_cast<Value>(row));

  // Hotkeys choose and load; "= INC" on the last entry keeps it.
  PressHotkey(s.element, 2);  // = MAX
  EXPECT_EQ(s.element.SelectedIndex(), 1);
  PressHotkey(s.element, 4);  // = INC
  EXPECT_EQ(s.element.SelectedIndex(), 1);
  PressHotkey(s.element, 5);  // = DEC
  EXPECT_EQ(s.element.SelectedIndex(), 0);
  PressHotkey(s.element, 5);  // nothing before the first
  EXPECT_EQ(s.element.SelectedIndex(), 0);
  EXPECT_EQ(loaded.size(), 5u);
  s.element.WebSetValue("1");
  EXPECT_EQ(s.element.SelectedIndex(), 1);
  s.element.WebSetValue("7");  // no such entry: nothing chosen, nothing loaded
  EXPECT_EQ(s.element.SelectedIndex(), -1);
  EXPECT_EQ(loaded.size(), 6u);
  // The arrow keys choose and load as a click does.
  s.element.Select(0);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(s.element.SelectedIndex(), 1);
  EXPECT_EQ(loaded.size(), 7u);
  QTest::keyClick(list, Qt::Key_Down);  // no entry below: nothing loaded
  EXPECT_EQ(loaded.size(), 7u);

  // Losing the focus leaves no entry chosen, and "Index" -1 is what a settings file keeps.
  s.element.Select(0);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(list, &out);
  EXPECT_EQ(s.element.SelectedIndex(), -1);
  TMemIniFile ini("");
  s.element.ElementName = "SL1";
  s.element.EinstellungenSpeichern(ini, "P");
  EXPECT_EQ(ini.ReadInteger("P.SL1", "Index", 0), -1);
  // An index beyond the entries leaves the selection as it is.
  s.element.Select(1);
  ini.WriteInteger("P.SL1", "Index", 5);
  s.element.EinstellungenLaden(ini, "P", false);
  EXPECT_EQ(s.element.SelectedIndex(), 1);
  EXPECT_EQ(loaded.size(), 7u);  // reading the index loads nothing
}

TEST(SetList, ChoosingASetLoadsItIntoThePanelWithoutMovingTheWindow) {
  ProjectRig rig;
  ScopedProjectFolder folder(rig.dir);
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& sl = rig.Drop(b, "TBTSetliste", 200, 200);
  TIOBauteil& hi = rig.Drop(b, "TBTHexInput", 200, 600);
  auto* list = qobject_cast<TSetliste*>(sl.FPElement);
  auto* hex = qobject_cast<THexInput*>(hi.FPElement);
  ASSERT_TRUE(list && hex);
  // Two sets, saved with other window bounds.
  TPanelOptions saved = rig.panel.Options;
  saved.Bounds = {5, 6, 700, 500};
  hex->SetStand(3);
  SaveEstFile(rig.dir + "Drei.EST", "", *rig.panel.MainDesign(), saved);
  hex->SetStand(12);
  SaveEstFile(rig.dir + "Zwoelf.EST", "", *rig.panel.MainDesign(), saved);
  hex->SetStand(0);
  rig.panel.Options.Bounds = {100, 100, 640, 480};

  NoPrompts prompts;
  ScopedLoad load([&](const std::string& p) {
    LoadEstFile(p, *rig.panel.MainDesign(), rig.panel.Options, prompts);
  });
  sl.SimPrepare();
  ASSERT_EQ(list->Count(), 2);
  const int zwoelf = LossyFromQ(list->List()->item(0)->text()) == "Zwoelf" ? 0 : 1;
  list->Select(zwoelf);
  list->LoadSelected();
  EXPECT_TRUE(prompts.warnings.empty());
  EXPECT_EQ(hex->Stand(), 12);
  EXPECT_EQ(rig.panel.Options.Bounds, (TPanelBounds{100, 100, 640, 480}));
  EXPECT_FALSE(KeepWindowPlacement);
  // The set list keeps the operator's choice, whatever the file said of its own index.
  EXPECT_EQ(list->SelectedIndex(), zwoelf);
  list->Select(1 - zwoelf);
  list->LoadSelected();
  EXPECT_EQ(hex->Stand(), 3);

  // A file without the key "Project" gives the warning and changes nothing.
  files::WriteAllAtomic(rig.dir + "Kaputt.EST", std::string("[Kelvanto]\nColor=1\n"));
  list->RefreshList();
  for (int i = 0; i < list->Count(); ++i)
    if (LossyFromQ(list->List()->item(i)->text()) == "Kaputt") list->Select(i);
  list->LoadSelected();
  EXPECT_EQ(prompts.warnings.size(), 1u);
  EXPECT_EQ(hex->Stand(), 3);
}

TEST(SelectionList, DigitalOutputsFollowTheEntryCount) {
  Linked<TBTAuswahlliste, TAuswahlliste> a;
  ASSERT_EQ(a.comp.OutputCount(), 5);
  auto names = [&] {
    std::vector<std::string> v;
    for (int i = 0; i < a.comp.OutputCount(); ++i) v.push_back(a.comp.Output(i).Name());
    return v;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"$", "D3", "D2", "D1", "D0"}));
  struct Row {
    int entries;
    std::vector<std::string> outputs;
  };
  for (const Row& r : {Row{4, {"$", "D1", "D0"}}, Row{5, {"$", "D2", "D1", "D0"}}, Row{8, {"$", "D2", "D1", "D0"}},
                       Row{9, {"$", "D3", "D2", "D1", "D0"}}, Row{16, {"$", "D3", "D2", "D1", "D0"}},
                       Row{17, {"$", "D4", "D3", "D2", "D1", "D0"}}, Row{0, {"$", "D1", "D0"}}}) {
    std::vector<std::string> entries;
    for (int i = 0; i < r.entries; ++i) entries.push_back("E" + std::to_string(i));
    a.element.SetEntries(entries);
    a.element.OnListChanged();
    EXPECT_EQ(names(), r.outputs) << r.entries;
  }

  // Nine entries: the index in binary; past the last entry none is chosen and every data
  // output goes high with "$" empty.
  std::vector<std::string> nine;
  for (int i = 0; i < 9; ++i) nine.push_back("Eintrag " + std::to_string(i));
  a.element.SetEntries(nine);
  a.comp.AdjustOutputs();
  a.element.Select(5);
  a.element.Wert = 5;
  a.comp.SimStart();
  a.comp.Calculate();
  EXPECT_EQ(a.comp.Output(0).Text, "Eintrag 5");
  EXPECT_EQ(a.comp.Output(4).Val, 5.0L);  // D0
  EXPECT_EQ(a.comp.Output(3).Val, 0.0L);  // D1
  EXPECT_EQ(a.comp.Output(2).Val, 5.0L);  // D2
  EXPECT_EQ(a.comp.Output(1).Val, 0.0L);  // D3
  PressHotkey(a.element, 2);  // = MAX
  EXPECT_EQ(a.element.Wert, 8);
  PressHotkey(a.element, 4);  // = INC past the last
  EXPECT_EQ(a.element.Wert, -1);
  a.comp.Calculate();
  EXPECT_EQ(a.comp.Output(0).Text, "");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(a.comp.Output(i).Val, 5.0L) << i;
  PressHotkey(a.element, 1);  // = MIN
  EXPECT_EQ(a.element.Wert, 0);
  PressHotkey(a.element, 5);  // = DEC at the first stays
  EXPECT_EQ(a.element.Wert, 0);
  a.element.WebSetValue("3");
  EXPECT_EQ(a.element.Wert, 3);
  EXPECT_EQ(a.element.Text(), "Eintrag 3");
}

TEST(SelectionList, AnalogModeAndTheFirstStepOfARun) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  Linked<TBTAuswahlliste, TAuswahlliste> a;
  a.element.SetEntries({"rot", "gelb", "grün"_a});
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    EXPECT_EQ(d.HelpContext(), 18125);
    EXPECT_EQ(d.RowNamed("Ausgang").ItemIndex(), 0);
    d.RowNamed("Ausgang").SetItemIndex(1);
    return static_cast<int>(mrOK);
  };
  a.comp.Eigenschaften();
  ASSERT_EQ(a.comp.OutputCount(), 2);
  EXPECT_EQ(a.comp.Output(1).Name(), "Z");
  a.element.Select(2);
  a.comp.SimStart();
  a.comp.Calculate();
  EXPECT_EQ(a.comp.Output(1).Val, 2.0L);
  EXPECT_EQ(a.comp.Output(0).Text, "grün"_a);
  // Same index next run: still written at the first step.
  a.comp.Output(1).Val = 0;
  a.comp.SimStart();
  a.comp.Calculate();
  EXPECT_EQ(a.comp.Output(1).Val, 2.0L);

  // Back to digital: three outputs, then as many as three entries need.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Ausgang").SetItemIndex(0);
    return static_cast<int>(mrOK);
  };
  a.comp.Eigenschaften();
  EXPECT_EQ(a.comp.OutputCount(), 3);

  // The element's dialog edits the entries; its close tells the component.
  dlg.OnShow = [](ScriptedOptionsDialog& d) {
    // The header "Text" comes first, then the memo of the same name.
    for (int i = 0; i < d.RowCount(); ++i)
      if (d.RowAt(i).Kind() == TPropKind::Memo) d.RowAt(i).SetLines({"a", "b", "c", "d", "e"});
    EXPECT_EQ(d.FindRow("Hotkey 10") != nullptr, true);
    return static_cast<int>(mrOK);
  };
  a.element.Eigenschaften();
  EXPECT_EQ(a.element.Count(), 5);
  EXPECT_EQ(a.comp.OutputCount(), 4);
}
