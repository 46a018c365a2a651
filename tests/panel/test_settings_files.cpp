// Run-time settings files of the panel: ".EST" files and the project's default set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/Translator.h"
#include "panel/FP_Designer.h"
#include "panel/inputs/FP_Schalter.h"
#include "panel/FP_Settings.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

// Stands in for the user during a load and keeps a log of what was asked or shown. Warnings are
// logged by their text, questions and information by their caption, so the part after the "W:",
// "Q:" or "I:" tag differs by kind.
class ScriptedPrompts : public TSettingsPrompts {
 public:
  // The reply to every question; left at false, a load that has to ask is declined.
  bool answer = false;
  std::vector<std::string> shown;
  void Warning(const std::string& caption, const std::string& text) override { shown.push_back("W:" + text); }
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    shown.push_back("Q:" + caption);
    return answer;
  }
  void Information(const std::string& caption, const std::string& text) override { shown.push_back("I:" + caption); }
};

// Gives each test its own temporary directory and a panel with two switches, a push button and a
// label.
class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    LanguageIndex = 0;
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/kel_est_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The trailing slash is part of dir; the tests append bare file names to it.
    dir = std::string(tmpl) + "/";
    design.ElementName = "Frontplatte";
    s1 = static_cast<TSchalter*>(design.AddElement("TSchalter"));
    s1->ElementName = "S1";
    s2 = static_cast<TSchalter*>(design.AddElement("TSchalter"));
    s2->ElementName = "S2";
    // S2's preset is on, so a key that falls back to the preset can be told from one read as off.
    s2->Vorgabe = true;
    t1 = static_cast<TSchalter*>(design.AddElement("TSchalter"));
    t1->ElementName = "T1";
    t1->SetTaster(true);
    design.AddElement("TBeschriftung");
    options.PanelTitle = "Frontplatte";
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string dir;
  TDesign design;
  TSchalter* s1;
  TSchalter* s2;
  TSchalter* t1;
  TPanelOptions options;
  ScriptedPrompts prompts;
};

}  // namespace

TEST_F(SettingsFiles, SaveThenLoadRestoresTheElements) {
  s1->SetEingeschaltet(true);
  s2->SetEingeschaltet(false);
  options.ShowHWBtn = true;
  const std::string path = dir + "a.EST";
  SaveEstFile(path, "/mess/Anlage.prj", design, options);
  TMemIniFile ini(path);
  // The project name is stored without directory and extension, in upper case: "/mess/Anlage.prj"
  // gives "ANLAGE".
  EXPECT_EQ(ini.ReadString("Kelvanto", "Project", ""), "ANLAGE");
  EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.S1", "Status", ""), "1");
  EXPECT_FALSE(ini.SectionExists("MainModul.Frontplatte.T1"));  // a push button keeps nothing

  // Both switches are reversed after saving, so the states checked below can only come from the
  // file.
  s1->SetEingeschaltet(false);
  s2->SetEingeschaltet(true);
  TPanelOptions other;
  EXPECT_EQ(LoadEstFile(path, design, other, prompts), TEstLoadResult::Loaded);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(s1->Eingeschaltet());
  EXPECT_FALSE(s2->Eingeschaltet());
  EXPECT_TRUE(other.ShowHWBtn);
  EXPECT_EQ(s1->FullPath, "MainModul.Frontplatte.S1");
}

TEST_F(SettingsFiles, AMissingKeyDoesNotMatch) {
  const std::string path = dir + "b.EST";
  // The project name is empty here, yet the file is not refused for it: the loads below get as far
  // as the question.
  SaveEstFile(path, "", design, options);
  {
    TMemIniFile ini(path);
    ini.DeleteKey("MainModul.Frontplatte.S2", "Status");
    ini.UpdateFile();
  }
  {
    TMemIniFile ini(path);
    EXPECT_FALSE(EstFileMatches(ini, design));
  }
  // The file holds S1 as off; switching it on shows whether a load touched it.
  s1->SetEingeschaltet(true);
  prompts.answer = false;
  EXPECT_EQ(LoadEstFile(path, design, options, prompts), TEstLoadResult::Declined);
  EXPECT_TRUE(s1->Eingeschaltet());  // nothing loaded
  prompts.answer = true;
  EXPECT_EQ(LoadEstFile(path, design, options, prompts), TEstLoadResult::LoadedNotMatching);
  EXPECT_FALSE(s1->Eingeschaltet());
  EXPECT_TRUE(s2->Eingeschaltet());  // its missing key reads as its preset
  EXPECT_EQ(prompts.shown.back(), "I:Hinweis");
}

TEST_F(SettingsFiles, ForeignSectionsAndFilesWithoutSettings) {
  const std::string path = dir + "c.EST";
  SaveEstFile(path, "", design, options);
  {
    TMemIniFile ini(path);
    // All the panel's own sections are still there; one section that belongs to no element is
    // enough to break the match.
    ini.WriteString("MainModul.Andere.S9", "Status", "1");
    ini.UpdateFile();
    TMemIniFile check(path);
    EXPECT_FALSE(EstFileMatches(check, design));
  }
  // Only the product section: no element finds its keys.
  const std::string bare = dir + "d.EST";
  {
    TMemIniFile ini(bare);
    ini.WriteString("Kelvanto", "Project", "X");
    ini.UpdateFile();
    TMemIniFile check(bare);
    EXPECT_FALSE(EstFileMatches(check, design));
  }
  // Without "Project" the file is refused with the warning.
  const std::string none = dir + "e.EST";
  {
    TMemIniFile ini(none);
    // This status would switch S1 on if it were loaded, which the last check rules out.
    ini.WriteString("MainModul.Frontplatte.S1", "Status", "1");
    ini.UpdateFile();
  }
  EXPECT_EQ(LoadEstFile(none, design, options, prompts), TEstLoadResult::NoSettings);
  // A single entry means the warning came alone, with no question before or after it.
  ASSERT_EQ(prompts.shown.size(), 1u);
  // Twelve characters are the "W:" tag plus the first ten of the text.
  EXPECT_EQ(prompts.shown[0].substr(0, 12), "W:Diese Date");
  EXPECT_FALSE(s1->Eingeschaltet());
}

TEST_F(SettingsFiles, SavingAnEstFileErasesWhatWasThere) {
  const std::string path = dir + "f.EST";
  {
    TMemIniFile ini(path);
    // A section unknown to the panel; SaveEstFile must drop it, whereas SaveDefaultSet keeps such
    // sections.
    ini.WriteString("Projekt2.Fremd", "Wert", "7");
    ini.UpdateFile();
  }
  SaveEstFile(path, "", design, options);
  TMemIniFile ini(path);
  EXPECT_FALSE(ini.SectionExists("Projekt2.Fremd"));
  EXPECT_TRUE(ini.SectionExists("MainModul.Frontplatte.S1"));
}

TEST_F(SettingsFiles, DefaultSetKeepsTheComponentsSections) {
  const std::string project = dir + "Anlage.prj";
  const std::string file = DefaultSetFileName(project);
  // The directory is kept, the base name goes to upper case and "_Default.set" replaces the
  // extension.
  EXPECT_EQ(file, dir + "ANLAGE_Default.set");
  {
    // Seeds one section that is not the panel's and must survive, and an outdated S1 status that
    // must change from "0" to "1".
    TMemIniFile ini(file);
    ini.WriteString("MAIN.FF1", "Q", "1");
    ini.WriteString("MainModul.Frontplatte.S1", "Status", "0");
    ini.UpdateFile();
  }
  s1->SetEingeschaltet(true);
  options.AutoSave = true;
  SaveDefaultSet(project, design, options);
  {
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("MAIN.FF1", "Q", ""), "1");
    EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.S1", "Status", ""), "1");
    EXPECT_TRUE(ini.ReadBool("Kelvanto", "AutoSave", false));
    EXPECT_FALSE(ini.ValueExists("Kelvanto", "Project"));
  }
  s1->SetEingeschaltet(false);
  TPanelOptions loaded;
  LoadDefaultSet(project, design, loaded);
  EXPECT_TRUE(s1->Eingeschaltet());
  EXPECT_TRUE(loaded.AutoSave);
  // The window part alone leaves the elements' sections as they are.
  options.ShowHelpBtn = true;
  // S1 is now off while the file says "1"; the value must stay, as SaveDefaultSetWindow is given
  // only the options.
  s1->SetEingeschaltet(false);
  SaveDefaultSetWindow(project, options);
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.S1", "Status", ""), "1");
  EXPECT_TRUE(ini.ReadBool("Kelvanto", "HelpBtn", false));
}

TEST_F(SettingsFiles, NestedDesignsAddTheirNameToTheSection) {
  auto* macro = static_cast<TDesign*>(design.AddElement("TDesign"));
  macro->ElementName = "Regler";
  auto* inner = static_cast<TSchalter*>(macro->AddElement("TSchalter"));
  // The same name as the outer switch on purpose: only "Regler" in the path keeps the two sections
  // apart.
  inner->ElementName = "S1";
  inner->SetEingeschaltet(true);
  const std::string path = dir + "g.EST";
  SaveEstFile(path, "", design, options);
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString("MainModul.Frontplatte.Regler.S1", "Status", ""), "1");
  // Matching has to descend into the nested design too, and T1, which saves no section, must not
  // count as missing.
  EXPECT_TRUE(EstFileMatches(ini, design));
}
