#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Rig.h"
#include "components/analog/FileComponents.h"
#include "core/Publics.h"
#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

struct Folder {
  Folder() : keep(ProgramFolder) {
    static int n = 0;
    dir = files::TempDir() + "files" + std::to_string(++n) + "/";
    ProgramFolder = dir + "prog/";
    files::MakeDirs(ProgramFolder + "Data");
    // The test's folder is the project's: its files are the project's own.
    trust::SetProjectFile(dir + "Files.prj");
  }
  ~Folder() {
    ProgramFolder = keep;
    trust::SetProjectFile("");
  }
  std::string Read(const std::string& path) const {
    auto b = files::ReadAll(path);
    return b ? std::string(b->begin(), b->end()) : std::string("<none>");
  }
  std::string keep, dir;
};

TEST(FileReadLine, LinesByIndex) {
  Folder f;
  const std::string file = f.dir + "three.txt";
  ASSERT_TRUE(files::WriteAllAtomic(file, std::string("first\r\nsecond\nthird")));
  auto r = Make<TBTFileReadLine>("TBTFileReadLine");
  EXPECT_EQ(r->Output(1).Name(), "$LN");
  EXPECT_TRUE(r->Output(1).IsStringPin());
  r->FileName = file;
  Rig rig;
  rig.SetAll(*r, {0});
  r->SimStart();
  EXPECT_EQ(r->LineCount(), 3u);
  struct Row {
    Value index;
    bool eof;
    const char* line;
  };
  for (const Row& w : {Row{0, false, "first"}, Row{2.5L, false, "third"}, Row{1.5L, false, "third"},
                       Row{3, true, ""}, Row{-1, true, ""}, Row{1, false, "second"}, Row{1e30L, true, ""}}) {
    rig.Set(*r, 0, w.index);
    r->Calculate();
    EXPECT_EQ(r->Output(0).Val >= 2.5L, w.eof) << static_cast<double>(w.index);
    EXPECT_EQ(r->Output(1).Text, w.line) << static_cast<double>(w.index);
  }
  // Index -1 right after loading changes nothing.
  r->SimStart();
  rig.Set(*r, 0, -1);
  r->Output(1).Text = "kept";
  r->Calculate();
  EXPECT_EQ(r->Output(1).Text, "kept");
  // A falling |RST reloads the file; an open one never does.
  ASSERT_TRUE(files::WriteAllAtomic(file, std::string("new\r\n")));
  rig.Set(*r, 0, 0);
  r->Calculate();
  EXPECT_EQ(r->Output(1).Text, "first");
  rig.Set(*r, 1, 5);
  r->Calculate();
  rig.Set(*r, 1, 0);
  r->Calculate();
  EXPECT_EQ(r->LineCount(), 1u);
  EXPECT_EQ(r->Output(1).Text, "new");
  // A missing file has no lines.
  r->FileName = f.dir + "missing.txt";
  r->SimStart();
  r->Calculate();
  EXPECT_TRUE(r->Output(0).Val >= 2.5L);
  EXPECT_EQ(r->Output(1).Text, "");
}

TEST(FileWrite, AppendsOnTheRisingClock) {
  Folder f;
  auto w = Make<TBTFileWrite>("TBTFileWrite");
  EXPECT_EQ(w->FileName, "DATA\\BYTES.TXT");
  EXPECT_EQ(w->Input(8).Name(), "|CLK");
  const std::string file = f.dir + "bytes.bin";
  w->FileName = file;
  Rig rig;
  rig.SetAll(*w, {5, 0, 5, 0, 0, 0, 0, 0, 0, 5});  // D0 and D2 high
  w->SimStart();
  auto clock = [&](bool high) {
    rig.Set(*w, 8, high ? 5 : 0);
    w->Calculate();
  };
  clock(true);
  clock(false);
  clock(true);
  EXPECT_EQ(f.Read(file), std::string("\x05\x05"));
  // /RST low at a falling clock empties the file; no byte until a falling clock finds it high.
  rig.Set(*w, 9, 0);
  clock(false);
  EXPECT_EQ(f.Read(file), "");
  clock(true);
  EXPECT_EQ(f.Read(file), "");
  rig.Set(*w, 9, 5);
  clock(false);
  rig.Set(*w, 7, 5);
  clock(true);
  EXPECT_EQ(f.Read(file), std::string("\x85"));
  // A name whose folder does not exist writes to the data folder under its file name, never
  // into the program's own "Data"; the name stored stays as it came.
  w->FileName = "C:\\gone\\Out.bin";
  files::RemoveFile(DataFolder() + "Out.bin");
  clock(false);
  clock(true);
  EXPECT_EQ(w->FileName, "C:\\gone\\Out.bin");
  EXPECT_EQ(f.Read(DataFolder() + "Out.bin"), std::string("\x85"));
  EXPECT_FALSE(files::FileExists(ProgramFolder + "Data/Out.bin"));
  // A folder in place of the file: nothing is written, nothing breaks, and the user hears of it
  // once a run, not at every byte.
  ui::ScopedScriptedUi ui;
  ResetWriteFailureReports();
  files::MakeDirs(f.dir + "adir");
  w->FileName = f.dir + "adir";
  for (int i = 0; i < 3; ++i) {
    clock(false);
    clock(true);
  }
  EXPECT_TRUE(files::DirExists(f.dir + "adir"));
  ASSERT_EQ(ui.Boxes.size(), 1u);
  EXPECT_NE(ui.Boxes[0].Text.find(f.dir + "adir"), std::string::npos) << ui.Boxes[0].Text;
  ResetWriteFailureReports();  // the next run
  clock(false);
  clock(true);
  EXPECT_EQ(ui.Boxes.size(), 2u);
  EXPECT_TRUE(files::DirExists(f.dir + "adir"));
  // A link planted in the data folder under the file's name is refused, not followed.
  ASSERT_TRUE(files::WriteAllAtomic(f.dir + "script.sh", std::string("#!/bin/sh\n")));
  std::filesystem::create_symlink(f.dir + "script.sh", DataFolder() + "Out.bin.lnk");
  std::filesystem::remove(DataFolder() + "Out.bin");
  std::filesystem::rename(DataFolder() + "Out.bin.lnk", DataFolder() + "Out.bin");
  w->FileName = "Out.bin";
  for (bool rst : {false, true}) {
    rig.Set(*w, 9, rst ? 0 : 5);  // an append, then an emptying reset
    clock(false);
    clock(true);
  }
  EXPECT_EQ(f.Read(f.dir + "script.sh"), "#!/bin/sh\n");
}

TEST(FileRead, BytesOnTheFallingClockAndEnd) {
  Folder f;
  const std::string file = f.dir + "two.bin";
  ASSERT_TRUE(files::WriteAllAtomic(file, std::string("\xA5\x01")));
  auto r = Make<TBTFileRead>("TBTFileRead");
  EXPECT_EQ(r->Output(8).Name(), "D0");
  r->FileName = file;
  Rig rig;
  rig.SetAll(*r, {5, 5});
  r->SimStart();
  auto fall = [&] {
    rig.Set(*r, 0, 5);
    r->Calculate();
    rig.Set(*r, 0, 0);
    r->Calculate();
    int b = 0;
    for (int i = 0; i < 8; ++i) b |= (r->Output(8 - i).Val >= 2.5L) << i;
    return b;
  };
  EXPECT_EQ(fall(), 0xA5);
  EXPECT_TRUE(r->Output(0).Val >= 2.5L);
  EXPECT_EQ(fall(), 0x01);
  EXPECT_TRUE(r->Output(0).Val >= 2.5L);
  EXPECT_EQ(fall(), 0);
  EXPECT_FALSE(r->Output(0).Val >= 2.5L);  // "/EOF" low at the end
  // A rising clock with /RST low rewinds.
  rig.Set(*r, 1, 0);
  rig.Set(*r, 0, 5);
  r->Calculate();
  EXPECT_EQ(r->Position(), 0);
  rig.Set(*r, 1, 5);
  EXPECT_EQ(fall(), 0);  // still disabled: the rising edge takes /RST again
  EXPECT_EQ(r->Position(), 0);
  EXPECT_EQ(fall(), 0xA5);
  // A missing file reports its end.
  r->FileName = f.dir + "none.bin";
  r->SimStart();
  EXPECT_EQ(fall(), 0);
  EXPECT_FALSE(r->Output(0).Val >= 2.5L);
}

TEST(FileComponents, DialogRecordAndHint) {
  InitTranslator();
  ScopedScriptedOptionsDialog dlg;
  for (const char* cls : {"TBTFileReadLine", "TBTFileWrite", "TBTFileRead"}) {
    auto c = Make<TBTFileBase>(cls);
    ASSERT_TRUE(c) << cls;
    dlg.OnShow = [](ScriptedOptionsDialog& d) {
      d.RowNamed(Translate("Datei") + " [*.*]").Text1 = "/some/where/Werte.txt";
      return mrOK;
    };
    EXPECT_EQ(c->Eigenschaften(), mrOK);
    EXPECT_EQ(c->FileName, "/some/where/Werte.txt");
    const auto* row = dlg.Last().Find(Translate("Datei") + " [*.*]");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Kind(), std::string(cls) == "TBTFileWrite" ? TPropKind::SaveFile : TPropKind::File);
    EXPECT_EQ(row->Filter, Translate("Datei") + " (*.*)|*.*");
    std::string h = c->GetHinweistext();
    EXPECT_EQ(h.substr(h.size() - 10), "\rWerte.txt");
  }
}

// The dialog shows a name the way this system writes paths, never with the "\\" of a project
// made on Windows; the writer's relative default is shown relative, as it is stored. A name the
// user leaves as it was stays stored as it came.
TEST(FileComponents, TheDialogShowsTheFileTheWayThisSystemWritesPaths) {
  InitTranslator();
  Folder f;
  // No project folder: a name of no folder is the data folder's.
  const std::string keptProject = ProjectFolder;
  ProjectFolder.clear();
  const std::string row = Translate("Datei") + " [*.*]";
  const struct {
    const char* cls;
    std::string stored;  // "" keeps the class's default
    std::string shown;
  } cases[] = {
      {"TBTFileWrite", "", "DATA/BYTES.TXT"},
      {"TBTFileWrite", f.dir + "out.bin", f.dir + "out.bin"},
      {"TBTFileRead", "", ProgramFolder + "Data/Bytes.txt"},
      {"TBTFileReadLine", "", ProgramFolder + "Data/Lines.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.stored);
    auto comp = Make<TBTFileBase>(c.cls);
    ASSERT_TRUE(comp);
    if (!c.stored.empty()) comp->FileName = c.stored;
    const std::string before = comp->FileName;
    for (int answer : {mrOK, mrCancel}) {
      ScopedScriptedOptionsDialog dlg;
      std::string seen;
      dlg.OnShow = [&](ScriptedOptionsDialog& d) {
        seen = d.RowNamed(row).Text1;
        return answer;
      };
      comp->Eigenschaften();
      EXPECT_EQ(seen, c.shown);
      EXPECT_EQ(seen.find('\\'), std::string::npos) << seen;
      EXPECT_EQ(comp->FileName, before) << "left as it was";
    }
  }
  ProjectFolder = keptProject;
}

// A file chosen in the byte writer's dialog inside the data folder is stored by its name, as the
// default is, and a run writes it into the data folder of whichever program runs it: the
// designer's, and a compiled program's elsewhere. Neither the dialog nor a run stores this
// machine's folder.
TEST(FileWrite, ANameChosenInTheDataFolderStaysRelativeToTheFolderThatRunsIt) {
  InitTranslator();
  Folder f;
  const std::string keptProject = ProjectFolder;
  ProjectFolder.clear();
  const std::string row = Translate("Datei") + " [*.*]";
  const std::string data = DataFolder();
  const struct {
    std::string chosen, stored;
  } cases[] = {
      {data + "log.bin", "DATA\\log.bin"},
      {data + "./log.bin", "DATA\\log.bin"},
      {"log.bin", "log.bin"},
      {data + "sub/log.bin", data + "sub/log.bin"},
      {f.dir + "log.bin", f.dir + "log.bin"},
  };
  auto w = Make<TBTFileWrite>("TBTFileWrite");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    ScopedScriptedOptionsDialog dlg;
    dlg.OnShow = [&](ScriptedOptionsDialog& d) {
      d.RowNamed(row).Text1 = c.chosen;
      return mrOK;
    };
    w->Eigenschaften();
    EXPECT_EQ(w->FileName, c.stored);
  }

  // Runs under two data folders: each writes its own, and the stored name is the same after.
  w->FileName = "DATA\\log.bin";
  const char* home = std::getenv("KELVANTO_HOME");
  const std::string keptHome = home ? home : "";
  Rig rig;
  rig.SetAll(*w, {5, 0, 0, 0, 0, 0, 0, 0, 0, 5});
  for (const std::string& other : {std::string(), f.dir + "elsewhere/"}) {
    SCOPED_TRACE(other);
    if (!other.empty()) ::setenv("KELVANTO_HOME", other.c_str(), 1);
    const std::string target = DataFolder() + "log.bin";
    files::RemoveFile(target);
    w->SimStart();
    for (bool high : {true, false}) {
      rig.Set(*w, 8, high ? 5 : 0);
      w->Calculate();
    }
    EXPECT_EQ(f.Read(target), "\x01");
    EXPECT_EQ(w->FileName, "DATA\\log.bin");
  }
  if (home)
    ::setenv("KELVANTO_HOME", keptHome.c_str(), 1);
  else
    ::unsetenv("KELVANTO_HOME");
  EXPECT_EQ(DataFolder(), data);
  ProjectFolder = keptProject;
}

}  // namespace
