// Project and macro files through the project controller: framing, the checks before
// anything is replaced, the save question, history, backups and macro files. The panel's
// sections are stood in for by a small fake; the real panel has tests of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "BoardFixture.h"
#include "core/Limits.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"
#include "platform/UiServices.h"

namespace {

// The panel's two sections: an empty design with one setting, and a window section that is
// the panel title.
class FakePanel : public TProjectPanel {
 public:
  void WriteDesignSection(TWriter& w, TPlatine&) override {
    w.Integer(0);
    w.Integer(Setting);
  }
  void WriteWindowSection(TWriter& w) override { w.String(Title); }
  void ReadDesignSection(TReader& r, int) override {
    if (r.Integer() != 0) throw StreamError(StreamError::InvalidValue);
    Setting = r.Integer();
  }
  void ReadWindowSection(TReader& r, int) override { Title = r.String(); }
  void Clear() override {
    Title = "Frontplatte";
    Setting = 0;
  }
  void ComponentCreated(TPlatine&, TIOBauteil&, int, TReader& r) override {
    if (r.Boolean()) throw StreamError(StreamError::InvalidValue);
  }
  void ComponentRemoved(TPlatine&, TIOBauteil&) override {}
  void WriteElement(TPlatine&, TIOBauteil&, TWriter&) override {}
  std::unique_ptr<TMakroDesign> NewMakroDesign(TMakro&, TPlatine&) override { return std::make_unique<FakeDesign>(); }
  int PanelCount() const override { return Panels; }

  std::string Title = "Frontplatte";
  int Setting = 0;
  int Panels = 1;
};

// A folder of its own for each test.
std::string Folder() {
  static std::atomic<int> n{0};
  std::string f = files::TempDir() + "project" + std::to_string(++n) + "/";
  files::MakeDirs(f);
  return f;
}

void Write(const std::string& path, const ByteBuffer& b) { ASSERT_TRUE(files::WriteAllAtomic(path, b)); }

ByteBuffer Read(const std::string& path) {
  auto b = files::ReadAll(path);
  return b ? *b : ByteBuffer{};
}

struct ProjectTest : ::testing::Test {
  ProjectTest() {
    LanguageIndex = 0;
    project.SettingsIniPath = dir + "EXPKEL.INI";
  }
  // Two gates and a label-free wire: something to lose.
  void Fill() {
    Place<TTestAnd>(project.MainPlatine(), 300, 300);
    Place<TTestAnd>(project.MainPlatine(), 700, 300);
    panel.Setting = 5;
    panel.Title = "Anlage";
  }
  std::string dir = Folder();
  ui::ScopedScriptedUi ui;
  FakePanel panel;
  TProject project{&panel};
};

}  // namespace

TEST_F(ProjectTest, FileStartsWithItsHeaderAndReadsBackByteForByte) {
  Fill();
  const std::string path = dir + "Anlage.prj";
  ASSERT_TRUE(project.SaveProject(path));
  ByteBuffer saved = Read(path);
  ASSERT_GE(saved.size(), 7u);
  // 02 | 00 00 | 2C 00, then the circuit section's object count as a typed Integer.
  EXPECT_EQ(ByteBuffer(saved.begin(), saved.begin() + 6), (ByteBuffer{2, 0, 0, 44, 0, tagInt8}));
  EXPECT_EQ(saved[6], 2);
  EXPECT_EQ(project.ProjectFile(), path);
  // The caption keeps the path's letter case, so that it names the file.
  EXPECT_EQ(project.Caption(), "Kelvanto 4.0 - [" + path + "]");

  project.NewProject();
  EXPECT_EQ(project.MainPlatine().Count(), 0);
  EXPECT_EQ(project.ProjectFile(), "");
  EXPECT_EQ(panel.Title, "Frontplatte");

  ASSERT_TRUE(project.OpenProject(path));
  EXPECT_EQ(panel.Title, "Anlage");
  EXPECT_EQ(panel.Setting, 5);
  EXPECT_EQ(project.FileVersion, 44);
  ASSERT_TRUE(project.SaveProject(dir + "again.prj"));
  EXPECT_EQ(Read(dir + "again.prj"), saved);
  EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ProjectTest, CompModStartsWithFiftyNineIntegersAndIsOtherwiseTheProject) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "plain.prj"));
  ASSERT_TRUE(project.SaveCompMod(dir + "comp.mod"));
  ByteBuffer plain = Read(dir + "plain.prj"), comp = Read(dir + "comp.mod");
  TReader r(comp);
  for (int i = 0; i < 59; ++i) {
    const std::uint8_t tag = r.PeekTag();
    ASSERT_TRUE(tag == tagInt8 || tag == tagInt16 || tag == tagInt32);
    std::int32_t v = r.Integer();
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 30000);
  }
  EXPECT_EQ(ByteBuffer(comp.begin() + static_cast<std::ptrdiff_t>(r.Position()), comp.end()), plain);
  // Saving comp.mod names nothing and enters nothing into the history.
  EXPECT_EQ(project.ProjectFile(), dir + "plain.prj");
  EXPECT_EQ(project.History()[0], dir + "plain.prj");

  // The same file read as a project is no project; read as comp.mod it is.
  project.NewProject();  // nothing to ask about
  EXPECT_FALSE(project.OpenProject(dir + "comp.mod"));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Text, "Falsches Dateiformat!");
  ASSERT_TRUE(project.LoadCompMod(dir + "comp.mod"));
  EXPECT_EQ(project.MainPlatine().Count(), 8);  // two gates with three pin stubs each
  EXPECT_EQ(panel.Title, "Anlage");
  EXPECT_FALSE(project.CompModMode);
}

TEST_F(ProjectTest, RejectedHeadersChangeNothing) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "good.prj"));
  const ByteBuffer good = Read(dir + "good.prj");
  struct Case {
    const char* what;
    ByteBuffer bytes;
  };
  auto patched = [&](std::size_t at, std::uint8_t v) {
    ByteBuffer b = good;
    b[at] = v;
    return b;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut in the header", {2, 0, 0}},
      {"first byte", patched(0, 3)},
      {"second byte", patched(1, 1)},
      {"version 0", patched(3, 0)},
      {"version 45", patched(3, 45)},
      {"last byte", patched(4, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.Boxes.clear();
    // Saved and unchanged: no save question comes first.
    Write(dir + "bad.prj", c.bytes);
    EXPECT_FALSE(project.OpenProject(dir + "bad.prj"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, "Schaltung öffnen"_a);
    EXPECT_EQ(ui.Boxes[0].Text, "Falsches Dateiformat!");
    EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Error);
    EXPECT_EQ(project.ProjectFile(), dir + "good.prj");
    EXPECT_EQ(project.MainPlatine().Count(), 8);
    EXPECT_EQ(panel.Title, "Anlage");
  }
  // Also in the other languages, after a change.
  LanguageIndex = 1;
  panel.Setting = 6;
  ui.Boxes.clear();
  ui.Answers = {ui::idNo};
  project.OpenProject(dir + "bad.prj");
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_EQ(ui.Boxes[0].Text, "Save changes?");
  EXPECT_EQ(ui.Boxes[1].Caption, "Open circuit");
  EXPECT_EQ(ui.Boxes[1].Text, "File format mismatch!");
  LanguageIndex = 0;
}

TEST_F(ProjectTest, FilesThatFailPartWayLeaveTheOpenProjectAsItWas) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "good.prj"));
  ByteBuffer good = Read(dir + "good.prj");
  // The second project that the reads should not replace the first with.
  const std::string oldFolder = ProjectFolder;

  ByteBuffer truncated(good.begin(), good.end() - 3);
  ByteBuffer unknown;
  {
    TWriter w(unknown);
    w.RawU8(2);
    w.RawU16(0);
    w.RawU16(44);
    w.Integer(1);
    w.String("TBTGibtEsNicht");
  }
  struct Case {
    const char* what;
    ByteBuffer bytes;
    std::string message;
  };
  const Case cases[] = {
      {"truncated", truncated, StreamError(StreamError::ReadError).what()},
      {"unknown class", unknown, EClassNotFound("TBTGibtEsNicht").what()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.Boxes.clear();
    const std::string other = Folder();
    Write(other + "broken.prj", c.bytes);
    EXPECT_FALSE(project.OpenProject(other + "broken.prj"));
    // Saved and unchanged, and unchanged still after the failed open: no save question.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_FALSE(project.Modified());
    EXPECT_EQ(ui.Boxes[0].Text, c.message);
    EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Error);
    EXPECT_EQ(project.ProjectFile(), dir + "good.prj");
    EXPECT_EQ(ProjectFolder, oldFolder);
    EXPECT_EQ(panel.Title, "Anlage");
    EXPECT_EQ(panel.Setting, 5);
    ASSERT_TRUE(project.SaveProject(dir + "after.prj"));
    EXPECT_EQ(Read(dir + "after.prj"), good);
    project.SetProjectName(dir + "good.prj");
  }
  EXPECT_EQ(project.History()[0], dir + "after.prj");
  EXPECT_EQ(project.History()[1], dir + "good.prj");
}

TEST_F(ProjectTest, SaveQuestionAndItsAnswers) {
  // An empty board asks nothing.
  project.New();
  EXPECT_TRUE(ui.Boxes.empty());

  Fill();
  // Cancel keeps everything.
  ui.Answers = {ui::idCancel};
  project.New();
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Kelvanto");
  EXPECT_EQ(ui.Boxes[0].Text, "Möchten Sie die aktuelle Schaltung speichern?"_a);
  EXPECT_EQ(ui.Boxes[0].ButtonSet, ui::Buttons::YesNoCancel);
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Question);
  EXPECT_EQ(project.MainPlatine().Count(), 8);

  // Yes on an unnamed project opens save as; cancelling it cancels the new project too.
  ui.Answers = {ui::idYes};
  ui.Files = {std::nullopt};
  project.New();
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_TRUE(ui.Dialogs[0].Save);
  EXPECT_EQ(ui.Dialogs[0].Setup.Title, "Projekt speichern");
  EXPECT_EQ(ui.Dialogs[0].Setup.Filter, "Projektdatei|*.prj");
  EXPECT_EQ(ui.Dialogs[0].Setup.DefaultExt, "prj");
  EXPECT_EQ(project.MainPlatine().Count(), 8);

  // Yes and a name: saved (the default extension added), then the new project.
  ui.Answers = {ui::idYes};
  ui.Files = {dir + "Gerettet"};
  project.New();
  EXPECT_EQ(project.MainPlatine().Count(), 0);
  EXPECT_FALSE(Read(dir + "Gerettet.prj").empty());
  EXPECT_EQ(project.History()[0], dir + "Gerettet.prj");

  // No: nothing saved.
  Fill();
  ui.Answers = {ui::idNo};
  project.New();
  EXPECT_EQ(project.MainPlatine().Count(), 0);
  EXPECT_EQ(project.History()[1], "");
}

// The question comes only after a change since the project was opened, saved or made new: in
// the circuit, the panel's design or its options, but not where the window stands.
TEST_F(ProjectTest, TheSaveQuestionComesOnlyAfterAChange) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "Anlage.prj"));
  auto asks = [&] {
    ui.Boxes.clear();
    ui.Answers = {ui::idCancel};
    const bool mayGoOn = project.AskSave();
    EXPECT_EQ(mayGoOn, ui.Boxes.empty());
    return !ui.Boxes.empty();
  };
  EXPECT_FALSE(asks()) << "saved";
  ui.Answers = {ui::idNo};
  ASSERT_TRUE(project.OpenProject(dir + "Anlage.prj"));
  EXPECT_FALSE(asks()) << "opened";
  panel.Setting = 6;
  EXPECT_TRUE(asks()) << "the panel's design changed";
  panel.Setting = 5;
  EXPECT_FALSE(asks()) << "changed back";
  Place<TTestAnd>(project.MainPlatine(), 1100, 300);
  EXPECT_TRUE(asks()) << "a component placed";
  ASSERT_TRUE(project.SaveProject(dir + "Anlage.prj"));
  EXPECT_FALSE(asks()) << "saved again";

  project.NewProject();
  EXPECT_FALSE(asks()) << "new and empty";
  Place<TTestAnd>(project.MainPlatine(), 300, 300);
  EXPECT_TRUE(asks()) << "new with a component";
}

TEST_F(ProjectTest, AFailedSaveKeepsNameAndFileAndCancelsTheQuestion) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "keep.prj"));
  const ByteBuffer before = Read(dir + "keep.prj");
  ui.Boxes.clear();
  EXPECT_FALSE(project.SaveProject(dir + "no/such/folder/x.prj"));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Error);
  EXPECT_EQ(project.ProjectFile(), dir + "keep.prj");

  // After a change, the question's Yes saves under the name; when that fails the new project
  // does not come.
  project.SetProjectName(dir + "no/such/folder/x.prj");
  panel.Setting = 6;
  ui.Answers = {ui::idYes};
  project.New();
  EXPECT_EQ(project.MainPlatine().Count(), 8);
  EXPECT_EQ(Read(dir + "keep.prj"), before);
}

TEST_F(ProjectTest, HistoryKeepsFourProjectsNewestFirstWithoutDuplicates) {
  Fill();
  for (const char* n : {"a.prj", "b.prj", "c.prj", "d.prj", "e.prj"}) ASSERT_TRUE(project.SaveProject(dir + n));
  EXPECT_EQ(project.History(), (std::array<std::string, 4>{dir + "e.prj", dir + "d.prj", dir + "c.prj", dir + "b.prj"}));
  // A known project used again keeps its place and its listed name, whatever name reaches its
  // file (a link, "sub/.."); a name that differs only in letter case is another file here, and a
  // macro file is no project.
  const std::array<std::string, 4> first = {dir + "e.prj", dir + "d.prj", dir + "c.prj", dir + "b.prj"};
  ui.Answers = {ui::idNo};
  ASSERT_TRUE(project.OpenProject(dir + "c.prj"));
  EXPECT_EQ(project.History(), first);
  ASSERT_TRUE(files::MakeDirs(dir + "sub"));
  ASSERT_EQ(::symlink((dir + "b.prj").c_str(), (dir + "link.prj").c_str()), 0);
  ASSERT_TRUE(project.SaveProject(dir + "sub/../d.prj"));
  ASSERT_TRUE(project.OpenProject(dir + "link.prj"));
  EXPECT_EQ(project.History(), first);
  ASSERT_TRUE(project.SaveProject(dir + "C.PRJ"));
  ASSERT_TRUE(project.SaveProject(dir + "c.prj"));
  ASSERT_TRUE(project.SaveProject(dir + "m.mak"));
  const std::array<std::string, 4> expected = {dir + "C.PRJ", dir + "e.prj", dir + "d.prj", dir + "c.prj"};
  EXPECT_EQ(project.History(), expected);
  EXPECT_EQ(project.HistoryCaption(1), "&1 " + project.History()[0]);

  // Written to the settings file and read back by the next start.
  TIniFile ini(dir + "EXPKEL.INI");
  EXPECT_EQ(ini.ReadString("History", "D1", ""), dir + "C.PRJ");
  EXPECT_EQ(ini.ReadString("History", "D4", ""), dir + "c.prj");
  FakePanel panel2;
  TProject next(&panel2);
  next.SettingsIniPath = dir + "EXPKEL.INI";
  next.ReadHistory();
  EXPECT_EQ(next.History(), expected);

  // An entry opens its project; an empty one shows no caption.
  TProject fresh(&panel2);
  fresh.SettingsIniPath = dir + "none.ini";
  fresh.ReadHistory();
  EXPECT_EQ(fresh.HistoryCaption(1), "");
  next.OpenHistory(4);
  EXPECT_EQ(next.ProjectFile(), dir + "c.prj");
}

// Opening a project makes its folder the current directory, and it stays so after the open: a
// start's relative names are found beside the project, wherever the program was started. A
// relative name is kept whole (it still names the file from the project's folder); a file that
// fails part way leaves the project before it and so its folder; a library read leaves a project
// without a file, whose current directory is the one the program was started in.
TEST_F(ProjectTest, OpeningMakesTheProjectsFolderTheCurrentDirectory) {
  Fill();
  namespace fs = std::filesystem;
  const std::string elsewhere = Folder(), sub = "kel-sub/";
  files::MakeDirs(elsewhere + sub);
  ASSERT_TRUE(project.SaveProject(elsewhere + sub + "Rel.prj"));
  ASSERT_TRUE(project.SaveProject(dir + "Abs.prj"));
  // A library holds components without their panel's part: an empty one reads either way.
  project.NewProject();
  ASSERT_TRUE(project.SaveProject(dir + "Library.prj"));
  // A header, then a circuit section that ends before its first object.
  Write(dir + "broken.prj", ByteBuffer{2, 0, 0, 44, 0, tagInt8, 3});
  struct Case {
    const char* name;
    std::string from, open;
    bool library, ok;
    std::string cwd, file;
  };
  const Case cases[] = {
      {"absolute", elsewhere, dir + "Abs.prj", false, true, dir, dir + "Abs.prj"},
      {"relative with a folder", elsewhere, sub + "Rel.prj", false, true, elsewhere + sub, elsewhere + sub + "Rel.prj"},
      {"name without folder", elsewhere + sub, "Rel.prj", false, true, elsewhere + sub, elsewhere + sub + "Rel.prj"},
      {"fails part way", elsewhere, dir + "broken.prj", false, false, elsewhere + sub, ""},
      {"library read", elsewhere, dir + "Library.prj", true, true, project.StartFolder(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chdir(c.from.c_str()), 0);
    ReadingBibo = c.library;
    const bool ok = project.OpenProject(c.open);
    ReadingBibo = false;
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(fs::canonical(files::CurrentDir()), fs::canonical(c.cwd));
    if (!c.ok || c.library) continue;
    EXPECT_EQ(fs::weakly_canonical(project.ProjectFile()), fs::weakly_canonical(c.file));
    EXPECT_TRUE(files::FileExists(project.ProjectFile())) << "the name still reaches the file";
    EXPECT_EQ(fs::canonical(ProjectFolder), fs::canonical(c.cwd));
  }
  ui.Boxes.clear();
}

TEST_F(ProjectTest, BackupKeepsTheProjectName) {
  Fill();
  ASSERT_TRUE(project.SaveProject(dir + "Werk.prj"));
  files::RemoveFile(TProject::BackupFile());
  EXPECT_EQ(project.SaveBackup(), "");
  EXPECT_EQ(project.ProjectFile(), dir + "Werk.prj");
  EXPECT_EQ(Read(TProject::BackupFile()), Read(dir + "Werk.prj"));
  EXPECT_EQ(files::FolderPart(TProject::BackupFile()), files::UserDir());
  EXPECT_EQ(project.History()[0], dir + "Werk.prj");  // the backup enters no history
}

TEST_F(ProjectTest, SaveAsMacroNeedsMacroPinsAndOnePanel) {
  Fill();
  EXPECT_FALSE(project.SaveAsMacro());
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_EQ(ui.Boxes[0].Caption, "Als Makro speichern ( Hauptschaltung )");
  EXPECT_EQ(ui.Boxes[0].IconKind, ui::Icon::Information);
  EXPECT_NE(ui.Boxes[0].Text.find("keine Pins"), std::string::npos);

  Place<TBTPin>(project.MainPlatine(), 100, 100);
  panel.Panels = 2;
  EXPECT_FALSE(project.SaveAsMacro());
  ASSERT_EQ(ui.Boxes.size(), 2u);
  EXPECT_NE(ui.Boxes[1].Text.find("mehr als eine Frontplatte"), std::string::npos);

  panel.Panels = 1;
  ui.Files = {dir + "Zaehler"};
  EXPECT_TRUE(project.SaveAsMacro());
  ASSERT_EQ(ui.Dialogs.size(), 1u);
  EXPECT_EQ(ui.Dialogs[0].Setup.Title, "Makro speichern");
  EXPECT_EQ(ui.Dialogs[0].Setup.Filter, "Makro|*.mak");
  EXPECT_FALSE(Read(dir + "Zaehler.mak").empty());
  EXPECT_EQ(project.MakroFolder, dir);
}

// A macro's board saved as a macro file into a library folder renamed the project to that file:
// its folder became the current one (the project's starts ran in the library), the title named
// the macro, and the next Save wrote the board shown into the macro file, never the project.
TEST_F(ProjectTest, AMacrosBoardSavedAsAMacroLeavesTheProjectItsFileAndFolder) {
  TPlatine& main = project.MainPlatine();
  Place<TTestAnd>(main, 600, 400);
  Place<TBTPin>(main, 200, 400).SetPinName("In");
  Place<TBTPin>(main, 1200, 420).SetPinName("Out");
  ASSERT_TRUE(project.SaveProject(dir + "Teil.mak"));
  project.NewProject();
  TMakro* m = project.ImportMakro(dir + "Teil.mak", false, main);
  ASSERT_NE(m, nullptr);
  const std::string work = dir + "werk/", lib = dir + "lib/";
  files::MakeDirs(work);
  files::MakeDirs(lib);
  ASSERT_TRUE(project.SaveProject(work + "Anlage.prj"));
  const std::string caption = project.Caption();
  project.MakroOpen(*m);
  ASSERT_EQ(project.AktPlatine(), m->InnerBoard());
  ui.Files = {lib + "Innen"};
  ASSERT_TRUE(project.SaveAsMacro());
  EXPECT_FALSE(Read(lib + "Innen.mak").empty());
  EXPECT_EQ(project.MakroFolder, lib);
  EXPECT_EQ(project.ProjectFile(), work + "Anlage.prj");
  EXPECT_EQ(project.Caption(), caption);
  EXPECT_EQ(std::filesystem::canonical(files::CurrentDir()), std::filesystem::canonical(work)) << "the project's folder stays the current one";
  // The project's Save writes the project.
  const ByteBuffer macro = Read(lib + "Innen.mak"), saved = Read(work + "Anlage.prj");
  project.SwitchBoard(0);
  Place<TTestAnd>(main, 900, 900);
  ASSERT_TRUE(project.Save());
  EXPECT_EQ(Read(lib + "Innen.mak"), macro);
  EXPECT_NE(Read(work + "Anlage.prj"), saved) << "the added gate went into the project's file";
  for (auto& b : ui.Boxes) ADD_FAILURE() << b.Text;
}

TEST_F(ProjectTest, MacroImportMakesAMacroAndLeavesTheCopyBufferAlone) {
  // A macro file: the shown board with two macro pins around a gate.
  TPlatine& main = project.MainPlatine();
  TTestAnd& g = Place<TTestAnd>(main, 600, 400);
  TBTPin& p1 = Place<TBTPin>(main, 200, 400);
  TBTPin& p2 = Place<TBTPin>(main, 1200, 420);
  p1.SetPinName("In");
  p2.SetPinName("Out");
  Wire(main, End(p1.Input(0)), End(g.Input(0)));
  const std::string file = dir + "Vierzehnzeiche.mak";  // 14 characters before the extension
  ASSERT_TRUE(project.SaveProject(file));
  project.NewProject();

  Place<TTestAnd>(main, 100, 100);
  main.SelectAll(true);
  main.CopySelection();
  const ByteBuffer copied = *project.CopyStream;
  main.SelectAll(false);

  int placed = 0;
  project.OnPlaceAtMouse = [&](TPlatine&) { ++placed; };
  project.MakroFolder = dir;
  ui.Files = {file};
  const bool imported = project.ImportMacro();
  for (auto& b : ui.Boxes) ADD_FAILURE() << b.Text;
  ASSERT_TRUE(imported);
  EXPECT_EQ(ui.Dialogs[0].Setup.FilterIndex, 2);
  EXPECT_EQ(ui.Dialogs[0].Setup.DefaultExt, "mak");
  EXPECT_EQ(*project.CopyStream, copied);
  EXPECT_EQ(placed, 1);

  TMakro* m = nullptr;
  for (const auto& o : main.Objects())
    if (auto* pm = dynamic_cast<TMakro*>(o.get())) m = pm;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->GetSelected());
  EXPECT_EQ(m->MakroName(), "Vierzehnze");
  EXPECT_EQ(m->PinTotal(), 2);
  EXPECT_EQ(m->Input(0).Name(), "In");
  EXPECT_EQ(m->Output(0).Name(), "Out");
  ASSERT_NE(m->InnerBoard(), nullptr);
  EXPECT_EQ(m->InnerBoard()->CountMakroPins(), 2);
  EXPECT_EQ(m->Number, 1);

  // A macro file with a wrong header is refused as a project is.
  Write(dir + "bad.mak", ByteBuffer{1, 0, 0, 44, 0});
  EXPECT_EQ(project.ImportMakro(dir + "bad.mak", false, main), nullptr);
  EXPECT_EQ(ui.Boxes.back().Text, "Falsches Dateiformat!");

  // A macro's tab goes with the macro.
  project.MakroOpen(*m);
  EXPECT_EQ(project.PlatineList().size(), 2u);
  EXPECT_EQ(project.TabCaption(1), " Vierzehnze ");
  EXPECT_EQ(project.AktPlatine(), m->InnerBoard());

  // ".MaK" in any case writes the board shown, not the main board.
  ASSERT_TRUE(project.SaveProject(dir + "Innen.MaK"));
  TMakro* again = project.ImportMakro(dir + "Innen.MaK", false, *m->InnerBoard());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->MakroName(), "Innen");
  EXPECT_EQ(again->InnerBoard()->CountMakroPins(), 2);
  EXPECT_EQ(again->InnerBoard()->Count(), m->InnerBoard()->Count() - again->PinTotal() - 1);
  project.SwitchBoard(0);
  main.SelectAll(false);
  main.Select(m, true);
  main.DeleteSelected();
  EXPECT_EQ(project.PlatineList().size(), 1u);
}

TEST_F(ProjectTest, MacroTabsAndPinsFollowTheBoardEvents) {
  TPlatine& main = project.MainPlatine();
  Place<TBTPin>(main, 200, 400);
  const std::string file = dir + "Teil.mak";
  ASSERT_TRUE(project.SaveProject(file));
  project.NewProject();
  TMakro* a = project.ImportMakro(file, false, main);
  TMakro* c = project.ImportMakro(file, false, main);
  ASSERT_TRUE(a && c);
  project.MakroOpen(*a);
  TMakro* b = project.ImportMakro(file, false, *a->InnerBoard());
  ASSERT_NE(b, nullptr);
  project.MakroOpen(*b);
  project.MakroOpen(*c);
  ASSERT_EQ(project.PlatineList().size(), 4u);

  // Closing the last tab shows the one before it; the next tab after the last is the first.
  project.CloseBoardTab();
  EXPECT_EQ(project.AktPlatine(), b->InnerBoard());
  EXPECT_NE(c->InnerBoard(), nullptr) << "the board stays with its macro";
  project.NextBoard();
  EXPECT_EQ(project.AktPlatine(), &main);
  project.CloseBoardTab();
  EXPECT_EQ(project.PlatineList().size(), 3u) << "the main tab does not close";

  // The only macro pin deleted: the macro has no pins left.
  TPlatine& inner = *b->InnerBoard();
  EXPECT_EQ(b->PinTotal(), 2);
  inner.SelectAll(true);
  inner.DeleteSelected();
  EXPECT_EQ(b->PinTotal(), 0);

  // Deleting a macro closes its tab and the tabs of the macros inside it.
  project.SwitchBoard(2);
  main.SelectAll(false);
  main.Select(a, true);
  main.DeleteSelected();
  EXPECT_EQ(project.PlatineList().size(), 1u);
  EXPECT_EQ(project.AktPlatine(), &main);
}

// What is saved opens again: a component or wire built past the positions the reader takes
// (by program, as the benchmarks' large boards once were) refuses the save with a message
// that names it, and nothing is written; moved back, the project saves and opens.
TEST_F(ProjectTest, SaveRefusesPositionsTheReaderWouldRefuse) {
  Fill();
  TPlatine& b = project.MainPlatine();
  auto& far = Place<TTestAnd>(b, 300, 300);
  far.MoveBy({0, limits::kMaxBoardCoord + 100 - far.Y});
  const std::string path = dir + "far.prj";
  EXPECT_FALSE(project.SaveProject(path));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find(far.ShownName() + "\""), std::string::npos) << ui.Boxes[0].Text;
  EXPECT_FALSE(files::FileExists(path));
  EXPECT_EQ(project.ProjectFile(), "");

  far.MoveBy({0, limits::kMaxBoardCoord - far.Y});  // on the limit itself: read back
  auto& wire = static_cast<TSegment&>(
      b.AddBauteil(std::make_unique<TSegment>(TPoint{limits::kMinBoardCoord - 20, 100}, TPoint{100, 100})));
  ui.Boxes.clear();
  EXPECT_FALSE(project.SaveProject(path));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find("Leitung"), std::string::npos) << ui.Boxes[0].Text;

  b.DeleteBauteil(&wire);
  ui.Boxes.clear();
  const int count = b.Count();
  ASSERT_TRUE(project.SaveProject(path));
  project.NewProject();
  ASSERT_TRUE(project.OpenProject(path)) << (ui.Boxes.empty() ? "" : ui.Boxes[0].Text);
  EXPECT_TRUE(ui.Boxes.empty());
  EXPECT_EQ(project.MainPlatine().Count(), count);
}

// A project that cannot be saved says why, in the user's language: the folder that is not
// there, a folder standing where the file would go.
TEST_F(ProjectTest, ASaveThatFailsSaysWhy) {
  Fill();
  files::MakeDirs(dir + "taken.prj/");
  struct Case {
    int language;
    std::string path, text;
  } cases[] = {
      {1, dir + "gone/a.prj", "Cannot write file \"" + dir + "gone/a.prj\": the folder \"" + dir + "gone/\" does not exist."},
      {0, dir + "gone/a.prj",
       "Die Datei \"" + dir + "gone/a.prj\" kann nicht geschrieben werden: der Ordner \"" + dir + "gone/\" existiert nicht."},
      {2, dir + "taken.prj",
       "Impossible d'\xE9" "crire le fichier \"" + dir + "taken.prj\" : un dossier de ce nom est \xE0 sa place."},
  };
  for (const Case& c : cases) {
    LanguageIndex = static_cast<std::uint8_t>(c.language);
    ui.Boxes.clear();
    EXPECT_FALSE(project.SaveProject(c.path));
    ASSERT_EQ(ui.Boxes.size(), 1u) << c.path;
    EXPECT_EQ(ui.Boxes[0].Text, c.text);
  }
  LanguageIndex = 0;
}
