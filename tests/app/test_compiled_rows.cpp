// A stored file row names one file in the designer, in the compile's copy list and in the
// compiled program, wherever it is copied: every form a row comes in (a full path, "./name",
// "./sub/name", an old ".\name" whose file lies in the data folder, "DATA\name", a data folder
// file by its full path, a bare name) on every class whose file a compile carries and on the
// byte writer, in project folders named in ASCII, in Windows-1252 and in letters the code page
// lacks. The compiled program, in place and copied into another folder with the designer's files
// out of reach, reads the bytes the designer read, from its own folder; its writer writes where
// a reader of the same row reads, as the designer's does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClockedStart.h"
#include "app/Compiler.h"
#include "common/ExampleProject.h"
#include "core/MainSettings.h"
#include "common/AsCompiledProgram.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/strings/SystemComponents.h"
#include "components/digital/Memories.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "panel/ProjectRig.h"
#include "panel/dialogs/DLG_DLL.h"
#include "panel/decor/FP_Deko.h"
#include "panel/instruments/FP_TABELLE.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_MediaPlayer.h"
#include "panel/media/FP_Projektor.h"
#include "platform/Files.h"
#include "platform/WorkingFolder.h"
#include "platform/ScriptedUi.h"

namespace {

// The forms a row comes in; where its file lies (P the project's folder, D the data folder).
enum Form { kFull, kDot, kSub, kOldDot, kData, kDataFull, kBare, kForms };
const char* const kFormNames[kForms] = {"full", "dot", "sub", "olddot", "data", "datafull", "bare"};

// The carrying classes, each by the tag its files are named with.
const char* const kClasses[] = {"lines", "bytes", "ram", "sound", "media", "slide", "logo", "excel", "sample"};

std::string Canonical(const std::string& path) {
  std::error_code ec;
  const auto c = std::filesystem::weakly_canonical(files::OsPath(path), ec);
  return ec ? std::string() : c.string();
}

bool Inside(const std::string& path, const std::string& folder) {
  const std::string p = Canonical(path), f = Canonical(folder);
  return !p.empty() && !f.empty() && p.compare(0, f.size() + 1, f + "/") == 0;
}

struct Layout {
  std::string project, data;  // P and D, as the program spells them
  std::map<std::string, std::string> bytes;  // file name -> what it holds

  // The row of a form for a file name, its file written where that form finds it.
  std::string Put(Form form, const std::string& name, const std::string& content) {
    std::string at, row;
    switch (form) {
      case kFull: at = row = project + name; break;
      case kDot: at = project + name; row = "./" + name; break;
      case kSub: at = project + "dane/" + name; row = "./dane/" + name; break;
      case kOldDot: at = data + name; row = ".\\" + name; break;
      case kData: at = data + name; row = "DATA\\" + name; break;
      case kDataFull: at = row = data + name; break;
      case kBare: at = project + name; row = name; break;
      default: break;
    }
    if (!content.empty()) {
      files::MakeDirs(files::FolderPart(at));
      EXPECT_TRUE(files::WriteAllAtomic(at, content)) << at;
      bytes[name] = content;
    }
    return row;
  }
};

// What a memory text holds: hex pairs, a line each.
std::string HexText(int seed) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X\r\n", (seed * 7 + i) & 0xFF);
    s += b;
  }
  return s;
}

// Every carried row of the project (board and panel) with its file name.
std::vector<std::string> CarriedRows(TProject& project, TPanelDocument& panel) {
  std::vector<std::string> rows;
  for (const auto& o : project.MainPlatine().Objects())
    for (std::string& r : o->CompileFiles()) rows.push_back(std::move(r));
  for (TFP_Element* e : panel.MainDesign()->Elements())
    for (std::string& r : e->CompileFiles()) rows.push_back(std::move(r));
  return rows;
}

// The compiled program in `there`, started from elsewhere: each carried row reads the bytes the
// designer read, from its own folder; its readers and memories read them as they run; its
// writers write where a reader of the same row reads, inside its folder.
void ExpectTheProgramReads(const std::string& there, const Layout& l, const std::map<std::string, std::string>& writers,
                           const std::string& elsewhere) {
  ASSERT_EQ(::chdir(files::OsPath(elsewhere).c_str()), 0);
  AsCompiledProgram program(there);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  ASSERT_TRUE(compiled.project.LoadCompMod(there + "comp.mod"));
  std::set<std::string> seen;
  for (const std::string& row : CarriedRows(compiled.project, compiled.panel)) {
    const std::string name = files::FileNamePart(row);
    const auto expected = l.bytes.find(name);
    if (expected == l.bytes.end()) continue;
    seen.insert(name);
    const std::string found = FindDataFile(row);
    EXPECT_TRUE(Inside(found, there)) << row << " -> " << found;
    const auto got = files::ReadAll(found);
    EXPECT_TRUE(got && std::string(got->begin(), got->end()) == expected->second) << row << " -> " << found;
  }
  for (const auto& [name, content] : l.bytes) EXPECT_TRUE(seen.count(name)) << name << " not carried";
  // Started as the program starts its run: its readers load, its memories fill.
  example::ExampleRun run(compiled);
  for (const auto& o : compiled.project.MainPlatine().Objects()) {
    if (auto* r = dynamic_cast<TBTFileReadLine*>(o.get())) {
      EXPECT_EQ(r->LineCount(), 3u) << r->FileName;
    } else if (auto* m = dynamic_cast<TBTRAM*>(o.get())) {
      const auto want = l.bytes.find(files::FileNamePart(m->FileName));
      ASSERT_NE(want, l.bytes.end()) << m->FileName;
      EXPECT_EQ(m->Contents[0], std::stoi(want->second.substr(0, 2), nullptr, 16)) << m->FileName;
      EXPECT_EQ(m->Contents[3], std::stoi(want->second.substr(12, 2), nullptr, 16)) << m->FileName;
    } else if (auto* w = dynamic_cast<TBTFileWrite*>(o.get())) {
      const std::string target = DataPath(TBTFileWrite::TargetOf(w->FileName));
      EXPECT_TRUE(Inside(target, there)) << w->FileName << " -> " << target;
      EXPECT_EQ(Canonical(FindDataFile(w->FileName)), Canonical(target)) << w->FileName << ": read where it writes";
      EXPECT_TRUE(writers.count(w->FileName)) << w->FileName;
    }
  }
}

// One compile of the rig's project into target with the program at source, its question allowed.
bool CompiledAllowed(ProjectRig& rig, const std::string& source, const std::string& target) {
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = source;
  rig.ui.Answers = {ui::idYes};
  return job.Compile(target, "rows") == target + "rows";
}

}  // namespace

TEST(CompiledRows, EveryRowFormNamesTheSameBytesInTheDesignerAndTheCompiledProgramWhereverItIsCopied) {
  UsePrivateHome();
  const std::string before = files::CurrentDir();
  const char* const folders[] = {"Lodz", "Pr\xC3\xBC" "fstand", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
                                 "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"};
  int round = 0;
  for (const char* folderName : folders) {
    SCOPED_TRACE(folderName);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string base = testfolders::FreshResolved("compiled_rows_" + std::to_string(round++));
    Layout l;
    l.project = files::FromOsPath(base + folderName) + "/";
    l.data = DataFolder();
    files::MakeDirs(l.project + "dane");
    const std::string elsewhere = base + "elsewhere/";
    files::MakeDirs(elsewhere);
    ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));

    const std::string keptProject = ProjectFolder;
    ProjectFolder = l.project.substr(0, l.project.size() - 1);
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    std::map<std::string, std::string> writers;
    int seed = round * 100;
    for (int f = 0; f < kForms; ++f) {
      const Form form = static_cast<Form>(f);
      // One file for each class and form, so that no two rows share a name.
      for (const char* cls : kClasses) {
        const std::string tag = cls, name = std::string(kFormNames[f]) + "_" + tag + "_" + std::to_string(round) + ".dat";
        const std::string content = tag == "ram" ? HexText(++seed) : tag + " " + name + "\nline 2\nline 3\n";
        const std::string row = l.Put(form, name, content);
        if (tag == "lines") {
          static_cast<TBTFileReadLine&>(rig.Drop(b, "TBTFileReadLine", 100, 100)).FileName = row;
        } else if (tag == "bytes") {
          static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 200)).FileName = row;
        } else if (tag == "ram") {
          auto& ram = static_cast<TBTRAM&>(rig.Drop(b, "TBTRAM", 100, 300));
          ram.FileName = row;
          ram.LoadAtStart = true;
        } else if (tag == "sound") {
          static_cast<TBTSound&>(rig.Drop(b, "TBTSound", 300, 100)).Path = row;
        } else if (tag == "media") {
          static_cast<TBTMediaPlayer&>(rig.Drop(b, "TBTMediaPlayer", 300, 200)).Element()->FileName = row;
        } else if (tag == "slide") {
          static_cast<TBTProjektor&>(rig.Drop(b, "TBTProjektor", 300, 300)).Element()->Slides = {row};
        } else if (tag == "logo") {
          // A picture is resolved when it is chosen and kept so.
          auto* logo = static_cast<TLogo*>(rig.panel.MainDesign()->AddElement("TLogo"));
          logo->LoadPicture(row);
        } else if (tag == "excel") {
          auto& c = rig.Drop(b, "TBTTabelle", 500, 100);
          static_cast<TTabelle*>(c.FPElement)->ExcelTemplate = row;
        } else if (tag == "sample") {
          auto& s = static_cast<TBTSampler&>(rig.Drop(b, "TBTSampler", 500, 300));
          s.UseFile = true;
          s.SampleFile = row;
        }
      }
      // The byte writer, its file still to be written (a full path writes where it names).
      if (form != kFull && form != kDataFull) {
        const std::string row = l.Put(form, std::string(kFormNames[f]) + "_written.bin", "");
        static_cast<TBTFileWrite&>(rig.Drop(b, "TBTFileWrite", 700, 100)).FileName = row;
        writers[row] = row;
      }
    }
    // The designer reads each file where it was put, and its writer writes where its reader reads.
    for (const std::string& row : CarriedRows(rig.project, rig.panel)) {
      const auto got = files::ReadAll(FindDataFile(row));
      ASSERT_TRUE(got) << row;
      EXPECT_EQ(std::string(got->begin(), got->end()), l.bytes[files::FileNamePart(row)]) << row;
    }
    for (const auto& [row, _] : writers)
      EXPECT_EQ(Canonical(FindDataFile(row)), Canonical(DataPath(TBTFileWrite::TargetOf(row)))) << row;

    // One compile for the folder, allowed.
    const std::string t = base + "compiled/";
    ASSERT_TRUE(CompiledAllowed(rig, base + "prog", t));
    ProjectFolder = keptProject;
    {
      SCOPED_TRACE("in place");
      ExpectTheProgramReads(t, l, writers, elsewhere);
    }
    {
      SCOPED_TRACE("copied into another folder, the designer's files out of reach");
      const std::string there = files::FromOsPath(base + "copie " + folderName + "/");
      std::filesystem::copy(files::OsPath(t), files::OsPath(there), std::filesystem::copy_options::recursive);
      std::filesystem::rename(files::OsPath(l.project), base + "away");
      for (const auto& [name, _] : l.bytes) files::RemoveFile(l.data + name);
      ExpectTheProgramReads(there, l, writers, elsewhere);
    }
    ASSERT_TRUE(files::SetCurrentDir(before));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// The panel's help file and icon go along as every stored row is judged: a "./rest" row takes its
// file from below the project's folder; one that climbs out of it takes none along, though the
// file lies there and the project's folder is the current one.
TEST(CompiledRows, APanelRowFromTheProjectFolderTakesAlongOnlyAFileBelowIt) {
  UsePrivateHome();
  const std::string before = files::CurrentDir();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string base = testfolders::FreshResolved("compiled_panel_rows");
  const std::string project = base + "proj/";
  files::MakeDirs(project + "sub");
  ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));
  ASSERT_TRUE(files::WriteAllAtomic(project + "sub/Hilfe_kel.txt", std::string("the project's")));
  ASSERT_TRUE(files::WriteAllAtomic(base + "Anlage_kel.ico", std::string("beside the project")));
  const std::string keptProject = ProjectFolder;
  ProjectFolder = project.substr(0, project.size() - 1);
  ASSERT_TRUE(files::SetCurrentDir(project));
  ProjectRig rig;
  rig.panel.Options.HelpFile = ".\\sub\\Hilfe_kel.txt";
  rig.panel.Options.IconFile = "./../Anlage_kel.ico";
  const std::string t = base + "compiled/";
  ASSERT_TRUE(CompiledAllowed(rig, base + "prog", t));
  ProjectFolder = keptProject;
  ASSERT_TRUE(files::SetCurrentDir(before));
  EXPECT_TRUE(files::FileExists(t + "Hilfe_kel.txt"));
  EXPECT_FALSE(files::FileExists(t + "Anlage_kel.ico")) << "a file beside the project's folder taken along";
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// A "./sub/name" row whose folder the project does not have names its file in the data folder,
// as a bare row of that name does: the two rows name one file in the designer, so they name one
// in the compiled program too, in place and copied - not a copy below "sub/" the one row reads and
// writes while the other reads the data folder's stale one. The letter case of "Data" is a
// second spelling of the same case.
TEST(CompiledRows, ASubRowWhoseFolderIsNotThereNamesTheDataFileInTheCompiledProgramAsABareRowDoes) {
  UsePrivateHome();
  const std::string before = files::CurrentDir();
  int round = 0;
  for (const char* sub : {"out", "data", "Data"}) {
    SCOPED_TRACE(sub);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string base = testfolders::FreshResolved("compiled_sub_rows_" + std::to_string(round++));
    const std::string project = base + "proj/", elsewhere = base + "elsewhere/";
    files::MakeDirs(project);
    files::MakeDirs(elsewhere);
    ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));
    const std::string name = std::string("log_") + sub + ".bin";
    ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + name, std::string("from the data folder")));
    const std::string subRow = std::string("./") + sub + "/" + name;
    const std::string keptProject = ProjectFolder;
    ProjectFolder = project.substr(0, project.size() - 1);
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = subRow;
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 200)).FileName = name;
    ASSERT_EQ(Canonical(FindDataFile(subRow)), Canonical(FindDataFile(name))) << "the designer: one file";
    const std::string t = base + "compiled/";
    ASSERT_TRUE(CompiledAllowed(rig, base + "prog", t));
    ProjectFolder = keptProject;
    files::RemoveFile(DataFolder() + name);
    const std::string copied = base + "copied/";
    std::filesystem::copy(files::OsPath(t), files::OsPath(copied), std::filesystem::copy_options::recursive);
    for (const std::string& there : {t, copied}) {
      SCOPED_TRACE(there);
      ASSERT_EQ(::chdir(files::OsPath(elsewhere).c_str()), 0);
      AsCompiledProgram program(there);
      // As the program's start of its comp.mod sets it.
      ProjectFolder = files::FolderPart(there + "comp.mod");
      const std::string bySub = FindDataFile(subRow), byName = FindDataFile(name);
      EXPECT_TRUE(Inside(bySub, there)) << bySub;
      EXPECT_EQ(Canonical(bySub), Canonical(byName)) << subRow << " and " << name << " name two files";
      const auto got = files::ReadAll(bySub);
      EXPECT_TRUE(got && std::string(got->begin(), got->end()) == "from the data folder") << bySub;
      ProjectFolder = keptProject;
    }
    ASSERT_TRUE(files::SetCurrentDir(before));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// A user library imported through its form from a folder below a project's folder whose name the
// project file cannot hold is kept as "./sub/name": the compile carries it to that place in the
// program, which loads it at its start in place and copied elsewhere; a Save As into another
// folder, where that row would name another file, is refused as for every row named from the
// project's folder.
TEST(CompiledRows, AUserLibraryImportedFromBelowTheProjectFolderLoadsInTheCompiledProgram) {
  UsePrivateHome();
  const std::string before = files::CurrentDir();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string base = testfolders::FreshResolved("compiled_userlib");
  const std::string project = files::FromOsPath(base + "\xC5\x81\xC3\xB3" "d\xC5\xBA") + "/";
  const std::string lib = project + "biblioteki/Mittelwert.so";
  const auto bytes = files::ReadAll(std::string(KEL_BUILD_DIR) + "/example-userlib/Mittelwert.so");
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(files::MakeDirs(project + "biblioteki"));
  ASSERT_TRUE(files::WriteAllAtomic(lib, *bytes));
  ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));
  files::MakeDirs(base + "elsewhere");
  const std::string keptProject = ProjectFolder;
  ProjectFolder = project.substr(0, project.size() - 1);
  ASSERT_TRUE(files::SetCurrentDir(project));
  const std::string t = base + "compiled/";
  {
    ProjectRig rig;
    auto& dll = static_cast<TBTDLL&>(rig.Drop(rig.project.MainPlatine(), "TBTDLL", 200, 200));
    TDLLDialogRequest request{&dll, ""};
    {
      TDLLDlg form(request);
      rig.ui.Files = {lib};
      form.ImportBtn->click();
    }
    ASSERT_EQ(request.Stored, "./biblioteki/Mittelwert.so");
    SetDLLDialog([&](TDLLDialogRequest& r) {
      r = request;
      return 1;
    });
    rig.ui.Answers = {ui::idYes};
    EXPECT_EQ(dll.Eigenschaften(), 1);
    InstallDLLDialog();
    ASSERT_NE(dll.Lib(), nullptr);
    rig.ui.Boxes.clear();
    rig.ui.Files = {base + "elsewhere/copy.prj"};
    EXPECT_FALSE(rig.project.SaveAs()) << "saved elsewhere without a word";
    EXPECT_FALSE(files::FileExists(base + "elsewhere/copy.prj"));
    EXPECT_FALSE(rig.ui.Boxes.empty());
    ASSERT_TRUE(files::SetCurrentDir(project));
    ASSERT_TRUE(CompiledAllowed(rig, base + "prog", t));
  }
  ProjectFolder = keptProject;
  ASSERT_TRUE(files::SetCurrentDir(before));
  const std::string copied = base + "copied/";
  std::filesystem::copy(files::OsPath(t), files::OsPath(copied), std::filesystem::copy_options::recursive);
  std::filesystem::rename(files::OsPath(project), base + "away");
  for (const std::string& there : {t, copied}) {
    SCOPED_TRACE(there);
    ASSERT_EQ(::chdir(files::OsPath(base + "elsewhere").c_str()), 0);
    {
      AsCompiledProgram program(there);
      ProjectRig compiled;
      ASSERT_TRUE(LoadCompiled(compiled.project, there));
      TBTDLL* dll = nullptr;
      for (const auto& o : compiled.project.MainPlatine().Objects())
        if (auto* d = dynamic_cast<TBTDLL*>(o.get())) dll = d;
      ASSERT_NE(dll, nullptr);
      EXPECT_TRUE(Inside(dll->Path, there)) << dll->Path;
      compiled.ui.Answers = {ui::idYes, ui::idYes};
      example::ExampleRun run(compiled);
      EXPECT_NE(dll->Lib(), nullptr) << dll->Path;
    }
    ProjectFolder = keptProject;
    ASSERT_TRUE(files::SetCurrentDir(before));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
