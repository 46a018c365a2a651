// What the compile and the compiled program write into a folder a project or an archive brings:
// a link planted there never takes a file out of it; a recompile replaces what it placed with
// the designer's file unless the program changed it since; a FAT stick takes the program.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ClockedStart.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/CompileYes.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/FileAccess.h"
#include "components/analog/FileComponents.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "panel/ProjectRig.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/FilesBelow.h"
#include "platform/ScriptedUi.h"
#include "platform/WorkingFolder.h"

namespace {

namespace fs = std::filesystem;

using testfolders::Text;

// Every entry below a folder, with what a file holds: the home folder before and after.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto b = e.is_regular_file() ? files::ReadAll(e.path().string()) : std::nullopt;
    out[e.path().string()] = b ? std::string(b->begin(), b->end()) : "<not a file>";
  }
  return out;
}

// The log's lines that begin with the path.
std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(path, 0) == 0) out.push_back(l);
  return out;
}

const char* const kNotWritten = "NOT WRITTEN: a link on the way leads out of the program's folder";

}  // namespace

// An archive ships a project and a compiled folder beside it with a link planted at a file or at
// a folder on the way, leading out to the user's home folder. Every place the compile writes or
// copies a file: the carried rows at each folder level, the data folder, the settings folder
// (its own files and the trust answers), "comp.mod", the program, a start's script. The home
// folder is left as it was, and the compile's log says what it did not write and why.
TEST(CompileWrites, NoFileOfTheCompileFollowsALinkOutOfTheProgramsFolder) {
  UsePrivateHome();
  English english;
  const std::string before = files::CurrentDir();
  struct Case {
    const char* at;      // the link, below the compile folder
    const char* to;      // where it leads, below the home folder ("" the home folder itself)
    const char* logged;  // the place whose log line says it was not written
    bool refused = true;  // false: the program's own file is made anew in the link's place
  };
  const Case cases[] = {
      {"sub", "", "sub/.bashrc"},
      {"sub/.bashrc", ".bashrc", "sub/.bashrc"},
      {"sub/deep", "", "sub/deep/notes.txt"},
      {"sub/deep/notes.txt", "notes.txt", "sub/deep/notes.txt"},
      {"Data", "", "Data/Tabelle.bin"},
      {"Data/Tabelle.bin", "Tabelle.bin", "Data/Tabelle.bin"},
      // Answers found there that nobody on this machine gave (what the link leads to holds a
      // Trust.ini) are set aside unasked, the link itself with them, never what it names; the
      // compile's own are made anew in their place.
      {"Settings", "", "Settings/Trust.ini", false},
      // Made anew as every compile makes it: the link taken away, never what it names.
      {"Settings/HARDWARE.INI", "HARDWARE.INI", "Settings/HARDWARE.INI", false},
      {"Settings/Trust.ini", "Trust.ini", "Settings/Trust.ini", false},
      {"comp.mod", "comp.mod", "comp.mod"},
      {"anlage", "anlage", "anlage"},
      {"tool", "", "tool/run.sh"},
      {"tool/run.sh", "run.sh", "tool/run.sh"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string base = testfolders::FreshResolved("compile_links_" + std::to_string(round++));
    const std::string home = base + "home/", project = base + "Downloads/projekt/";
    files::MakeDirs(home);
    for (const char* f : {".bashrc", "notes.txt", "Tabelle.bin", "HARDWARE.INI", "Trust.ini", "comp.mod", "anlage", "run.sh"})
      ASSERT_TRUE(files::WriteAllAtomic(home + f, "the user's " + std::string(f)));
    files::MakeDirs(project + "sub/deep");
    files::MakeDirs(project + "tool");
    ASSERT_TRUE(files::WriteAllAtomic(project + "sub/.bashrc", std::string("the archive's text")));
    ASSERT_TRUE(files::WriteAllAtomic(project + "sub/deep/notes.txt", std::string("the archive's notes")));
    ASSERT_TRUE(files::WriteAllAtomic(project + "tool/run.sh", std::string("#!/bin/sh\n")));
    ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Tabelle.bin", std::string("the designer's table")));
    ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));
    {
      InProject in(project);
      ProjectRig rig;
      TPlatine& b = rig.project.MainPlatine();
      static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = "./sub/.bashrc";
      static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 200)).FileName = "./sub/deep/notes.txt";
      static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 300)).FileName = "DATA\\Tabelle.bin";
      auto& clock = clocked::PutClock(rig, b);
      clocked::PutStart(rig, b, clock, "/bin/sh", "tool/run.sh", 400);
      ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
      // The compiled folder the archive ships beside the project, the link planted in it.
      const std::string t = project + "compilation_projekt/";
      files::MakeDirs(t + "sub/deep");
      files::MakeDirs(t + "Data");
      files::MakeDirs(t + "Settings");
      files::MakeDirs(t + "tool");
      fs::remove_all(t + c.at);
      fs::create_symlink(home + c.to, t + c.at);
      const auto homeBefore = Tree(home);

      const std::string log = CompileYes(rig, base + "prog", t);
      EXPECT_EQ(Tree(home), homeBefore) << log;
      if (!c.refused) {
        EXPECT_FALSE(fs::is_symlink(t + c.at));
        EXPECT_NE(log.find(t + c.logged + " ... OK"), std::string::npos) << log;
      } else {
        EXPECT_TRUE(fs::is_symlink(t + c.at)) << "the archive's link is left as it is";
        // The log names the file it did not write, and why.
        bool said = false;
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(log.substr(at, end - at));
        for (const std::string& l : LinesOf(lines, t + c.logged)) said = said || l.find(kNotWritten) != std::string::npos;
        EXPECT_TRUE(said) << log;
      }
      // The rest of the program is there.
      EXPECT_NE(log.find("Completed."), std::string::npos) << log;
    }
    ASSERT_TRUE(files::SetCurrentDir(before));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  files::RemoveFile(DataFolder() + "Tabelle.bin");
}

// The compiled program from such an archive writes its values at the end of a run into its own
// folder: a link planted at its values file and at its per-user values folder takes nothing
// out, and the run's end says why.
TEST(CompileWrites, TheCompiledProgramsValuesAtARunsEndFollowNoLinkOut) {
  CompileBench bench("compile_links_values");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  const std::string home = base + "home/";
  files::MakeDirs(home);
  files::MakeDirs(project);
  {
    InProject in(project);
    ProjectRig rig;
    clocked::PutClock(rig, rig.project.MainPlatine());
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    CompileYes(rig, base + "prog", t);
  }
  ASSERT_TRUE(files::FileExists(t + "comp.mod"));
  ASSERT_TRUE(files::WriteAllAtomic(home + "COMP_Default.set", std::string("the user's")));
  fs::remove(t + "COMP_Default.set");
  fs::create_symlink(home + "COMP_Default.set", t + "COMP_Default.set");
  fs::remove_all(t + "Values");
  fs::create_symlink(home, t + "Values");
  const auto homeBefore = Tree(home);
  {
    AsCompiledProgram program(t);
    ProjectRig compiled;
    ASSERT_TRUE(LoadCompiled(compiled.project, t));
    {
      example::ExampleRun run(compiled);
      run.Period();
      run.Stop();
    }
    EXPECT_EQ(Tree(home), homeBefore);
    // What the run's end, a save and a quit show when the values file cannot be written: the
    // cause, in the program's language.
    TMemIniFile ini;
    ini.WriteString("Werte", "a", "1");
    std::string said;
    try {
      TRunController::WriteValuesFile(ini, t + "comp.mod", files::UserDir());
    } catch (const std::exception& e) {
      said = e.what();
    }
    EXPECT_NE(said.find("a link on the way leads out of the folder"), std::string::npos) << said;
    EXPECT_EQ(Tree(home), homeBefore);
  }
}

// The compiled program's byte writer and recorders write into its data folder by a path of their
// own, a line at a time: a link an archive planted there, at the folder or at the file, takes no
// byte out of it, and the run says why, once.
TEST(CompileWrites, TheCompiledProgramsRecordingsFollowNoLinkOut) {
  UsePrivateHome();
  English english;
  struct Row {
    const char* at;  // the link below the program's folder
    const char* to;  // where it leads below the home folder
    bool (*write)(const std::string& path);
  };
  const auto append = [](const std::string& path) { return fileaccess::Append(path, "x", 1); };
  const auto empty = [](const std::string& path) { return fileaccess::CreateEmpty(path); };
  const Row rows[] = {{"Data", "", append}, {"Data/BYTES.TXT", "BYTES.TXT", append}, {"Data", "", empty}, {"Data/BYTES.TXT", "BYTES.TXT", empty}};
  int round = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.at) + (r.write == +append ? ", append" : ", emptied"));
    const std::string base = testfolders::FreshResolved("compile_links_records_" + std::to_string(round++));
    const std::string home = base + "home/", t = base + "compiled/";
    files::MakeDirs(home);
    files::MakeDirs(t + "Data");
    ASSERT_TRUE(files::WriteAllAtomic(home + "BYTES.TXT", std::string("the user's")));
    fs::remove_all(t + r.at);
    fs::create_symlink(home + r.to, t + r.at);
    const auto homeBefore = Tree(home);
    AsCompiledProgram program(t);
    ui::ScopedScriptedUi ui;
    ResetWriteFailureReports();
    const std::string path = t + "Data/BYTES.TXT";
    for (int step = 0; step < 3; ++step) {
      errno = 0;
      EXPECT_FALSE(r.write(path));
      EXPECT_EQ(errno, ELOOP);
      ReportWriteFailure(path);
    }
    files::CloseKeptAppends();
    EXPECT_EQ(Tree(home), homeBefore);
    EXPECT_TRUE(fs::is_symlink(t + r.at)) << "the archive's link is left as it is";
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("a link on the way leads out of the folder"), std::string::npos) << ui.Boxes[0].Text;
    ResetWriteFailureReports();
  }
}

// An archive ships its project with "compilation_projekt" beside it as a link to the home folder:
// the compile the dialog proposes there, "the folder exists" answered Yes, writes nothing where
// the link leads. The folder is refused with where it leads, in the user's language.
TEST(CompileWrites, AProposedCompileFolderThatIsALinkIsRefused) {
  UsePrivateHome();
  const std::string before = files::CurrentDir();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  struct Row {
    int language;
    const char* said;
  };
  const Row rows[] = {{1, "is a link to"}, {0, "ist ein Link auf"}, {2, "est un lien vers"}};
  int round = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.said);
    const std::uint8_t language = LanguageIndex;
    LanguageIndex = static_cast<std::uint8_t>(r.language);
    const std::string base = testfolders::FreshResolved("compile_folder_link_" + std::to_string(round++));
    const std::string home = base + "home/", project = base + "Downloads/projekt/";
    files::MakeDirs(home);
    files::MakeDirs(project);
    ASSERT_TRUE(files::WriteAllAtomic(home + ".bashrc", std::string("the user's")));
    ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\nexit 0\n")));
    {
      InProject in(project);
      ProjectRig rig;
      clocked::PutClock(rig, rig.project.MainPlatine());
      ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
      const std::string t = TCompileJob::DefaultCompilePath(ProjectFolder, project + "projekt.prj");
      ASSERT_EQ(t, project + "compilation_projekt/");
      fs::create_symlink(home, project + "compilation_projekt");
      const auto homeBefore = Tree(home);
      const std::string log = CompileYes(rig, base + "prog", t);
      EXPECT_EQ(Tree(home), homeBefore) << log;
      EXPECT_TRUE(fs::is_symlink(project + "compilation_projekt"));
      ASSERT_FALSE(rig.ui.Boxes.empty()) << log;
      const std::string& said = rig.ui.Boxes.front().Text;
      EXPECT_NE(said.find(project + "compilation_projekt " + r.said + " " + home), std::string::npos) << said;
      EXPECT_EQ(log.find("anlage"), std::string::npos) << log;
    }
    LanguageIndex = language;
    ASSERT_TRUE(files::SetCurrentDir(before));
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

// A recompile after the designer changed his data file: the program's copy holds the new bytes;
// a file the compiled program wrote since the last compile is kept and said so, at every later
// compile too; so is a file the program only reads that was changed in its folder since (a ROM's
// contents edited by hand on the stick), each with its own reason on a line of its own. The log
// said "written by the program" of the hand edit, beside both paths on one line wider than the log.
TEST(CompileWrites, ARecompileReplacesWhatItPlacedAndKeepsWhatTheProgramWrote) {
  CompileBench bench("compile_again");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  files::MakeDirs(project);
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Tabelle.bin", std::string("old table")));
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Log.bin", std::string("designer's log")));
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Hand.bin", std::string("designer's contents")));
  InProject in(project);
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = "DATA\\Tabelle.bin";
  static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 200)).FileName = "DATA\\Log.bin";
  static_cast<TBTFileWrite&>(rig.Drop(b, "TBTFileWrite", 100, 300)).FileName = "DATA\\Log.bin";
  static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 400)).FileName = "DATA\\Hand.bin";
  ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
  CompileYes(rig, base + "prog", t);
  ASSERT_EQ(Text(t + "Data/Tabelle.bin"), "old table");

  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Tabelle.bin", std::string("new table")));
  // Standing for the compiled program's byte writer.
  ASSERT_TRUE(files::WriteAllAtomic(t + "Data/Log.bin", std::string("the program's log")));
  ASSERT_TRUE(files::WriteAllAtomic(t + "Data/Hand.bin", std::string("edited by hand")));
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    const std::string log = CompileYes(rig, base + "prog", t);
    EXPECT_EQ(Text(t + "Data/Tabelle.bin"), "new table") << log;
    EXPECT_NE(log.find(t + "Data/Tabelle.bin ... OK"), std::string::npos) << log;
    EXPECT_EQ(Text(t + "Data/Log.bin"), "the program's log") << log;
    EXPECT_NE(log.find(t + "Data/Log.bin ... KEPT\n    written by the program itself\n"), std::string::npos) << log;
    EXPECT_EQ(Text(t + "Data/Hand.bin"), "edited by hand") << log;
    EXPECT_NE(log.find(t + "Data/Hand.bin ... KEPT\n    changed since the last compile, only read by the program\n"),
              std::string::npos)
        << log;
  }
  for (const char* f : {"Tabelle.bin", "Log.bin", "Hand.bin"}) files::RemoveFile(DataFolder() + f);
}

// An archive's compile folder with a link where the compiled program's byte writer writes, out to
// the home folder: the program refuses that write whatever the answer, as every write through a
// link out of its folder. The question said the program "writes to" the home folder's file; it
// names the file as not written, and the home folder stays as it was.
TEST(CompileWrites, TheQuestionNeverSaysTheProgramWritesThroughALinkItRefuses) {
  struct Case {
    const char* at;  // the link, below the compile folder
    const char* to;  // where it leads, below the home folder
    bool named;      // the write's file is named in the question (the folder link makes it the program's own)
  };
  const Case cases[] = {{"Data/Log.bin", "Log.bin", true}, {"Data", "", false}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    CompileBench bench("compile_link_question_" + std::to_string(round++));
    const std::string &base = bench.base, &project = bench.project, &t = bench.t;
    const std::string home = base + "home/";
    files::MakeDirs(home);
    files::MakeDirs(project);
    files::MakeDirs(t + "Data");
    ASSERT_TRUE(files::WriteAllAtomic(home + "Log.bin", std::string("the user's file")));
    fs::remove_all(t + c.at);
    fs::create_symlink(home + c.to, t + c.at);
    const auto homeBefore = Tree(home);
    InProject in(project);
    ProjectRig rig;
    static_cast<TBTFileWrite&>(rig.Drop(rig.project.MainPlatine(), "TBTFileWrite", 300, 100)).FileName = "DATA\\Log.bin";
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    const std::string log = CompileYes(rig, base + "prog", t);
    std::string asked;
    for (const auto& box : rig.ui.Boxes) asked += box.Text + "\n";
    EXPECT_EQ(asked.find("writes to: " + home), std::string::npos) << asked;
    if (c.named) {
      EXPECT_NE(asked.find("does not write, a link on the way leads out of the program's folder: " + home + "Log.bin (through a link: " +
                           t + "Data/Log.bin)"),
                std::string::npos)
          << asked;
    }
    EXPECT_EQ(Tree(home), homeBefore) << log;
  }
}

// A step of the compile that wrote its own file after a link refused another write on its way
// (the panel's values beside "comp.mod", a folder made for a copy): its line says OK, and the
// refused file gets its own line with the reason. The step was logged "*** ERROR ***" and the
// refused path vanished from the log.
TEST(CompileWrites, AStepThatWroteItsFileSaysOkAndNamesTheFileALinkRefused) {
  CompileBench bench("compile_step_refusal");
  const std::string &base = bench.base, &t = bench.t;
  const std::string home = base + "home/";
  files::MakeDirs(home);
  files::MakeDirs(t);
  fs::create_symlink(home, t + "sub");
  ASSERT_TRUE(files::WriteAllAtomic(base + "source.txt", std::string("the designer's file")));
  ProjectRig rig;
  TCompileJob job(rig.project, rig.panel);
  {
    files::GuardedFolder guard(t);
    files::TakeRefusedBelow();
    EXPECT_FALSE(files::WriteAllAtomic(t + "sub/values.set", std::string("values")));
    EXPECT_TRUE(job.CopyFileLogged(base + "source.txt", t + "own.txt"));
  }
  ASSERT_EQ(job.StatusLines.size(), 2u);
  EXPECT_EQ(job.StatusLines[0], t + "own.txt ... OK");
  EXPECT_EQ(job.StatusLines[1], t + "sub/values.set ... *** " + kNotWritten + " ***");
  EXPECT_FALSE(testfolders::Exists(home + "values.set"));
}

// A project's own "settings" sub-folder and rows that differ from the program's own places only
// by letter case: each is placed where the compiled program finds it, none on the program's own
// files, as a disk that ignores case would have it.
TEST(CompileWrites, PlacesThatDifferFromTheProgramsOwnOnlyByCase) {
  CompileBench bench("compile_case");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  const std::string elsewhere = base + "elsewhere/";
  files::MakeDirs(project + "settings");
  files::MakeDirs(project + "Settings");
  files::MakeDirs(elsewhere);
  ASSERT_TRUE(files::WriteAllAtomic(project + "settings/Kanal.txt", std::string("the project's settings")));
  ASSERT_TRUE(files::WriteAllAtomic(project + "settings/trust.INI", std::string("not the program's answers")));
  ASSERT_TRUE(files::WriteAllAtomic(project + "ANLAGE", std::string("not the program")));
  ASSERT_TRUE(files::WriteAllAtomic(project + "Comp.Mod", std::string("not its project")));
  struct Row {
    const char* row;
    bool placed;
  };
  const Row rows[] = {{"./settings/Kanal.txt", true}, {"./settings/trust.INI", false}, {"./ANLAGE", false}, {"./Comp.Mod", false}};
  {
    InProject in(project);
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    int y = 100;
    for (const Row& r : rows) static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, y += 100)).FileName = r.row;
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    const std::string log = CompileYes(rig, base + "prog", t);
    for (const Row& r : rows) {
      SCOPED_TRACE(r.row);
      const std::string place = std::string(r.row).substr(2);
      EXPECT_NE(log.find(t + place + (r.placed ? " ... OK" : " ... *** ERROR ***")), std::string::npos) << log;
    }
    EXPECT_EQ(Text(t + "anlage"), "#!/bin/sh\nexit 0\n");
    EXPECT_NE(Text(t + "Settings/Trust.ini"), "not the program's answers");
  }
  ASSERT_EQ(::chdir(files::OsPath(elsewhere).c_str()), 0);
  {
    AsCompiledProgram program(t);
    const std::string keptProject = ProjectFolder;
    ProjectFolder = files::FolderPart(t + "comp.mod");
    const std::string found = FindDataFile("./settings/Kanal.txt");
    EXPECT_EQ(Text(found), "the project's settings") << found;
    ProjectFolder = keptProject;
  }
}

namespace {

// A FAT stick as a desktop mounts one for its user, through FUSE.
struct FatStick {
  explicit FatStick(const std::string& root) : image(root + "stick.img"), at(root + "stick") {}
  ~FatStick() {
    if (mounted && std::system(("fusermount -u '" + at + "' >/dev/null 2>&1").c_str()) != 0) ::umount2(at.c_str(), MNT_DETACH);
  }
  // Why no stick can be made here; "" once it is mounted.
  std::string Make() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse to open";
    if (std::system("command -v fusefat >/dev/null && command -v fusermount >/dev/null") != 0)
      return "fusefat or fusermount is not installed";
    if (std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; truncate -s 16M '" + image + "' && mkfs.vfat '" + image + "' >/dev/null 2>&1").c_str()) != 0)
      return "no FAT image can be made here (mkfs.vfat)";
    files::MakeDirs(at);
    mounted = std::system(("fusefat -o rw+ '" + image + "' '" + at + "' >/dev/null 2>&1").c_str()) == 0;
    return mounted ? "" : "fusefat cannot mount here";
  }
  std::string image, at;
  bool mounted = false;
};

}  // namespace

// A compile onto a FAT stick: every copy failed, the program's own included, as the stick refuses
// a change of a file's permission bits. The compiled program and its files are there, and it runs
// from the stick.
TEST(CompileWrites, ACompileOntoAFatStickCopiesTheProgramAndItsFilesAndItRunsThere) {
  UsePrivateHome();
  English english;
  const std::string before = files::CurrentDir();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string base = testfolders::FreshResolved("compile_stick");
  FatStick stick(base);
  if (const std::string why = stick.Make(); !why.empty()) GTEST_SKIP() << why;
  const std::string project = base + "projekt/", t = stick.at + "/compilation_projekt/";
  files::MakeDirs(project + "dane");
  // The program writes where it runs, so its run shows it ran from the stick.
  ASSERT_TRUE(files::WriteAllAtomic(base + "prog", std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\" && cat dane/Werte.txt > ran.txt\n")));
  ASSERT_EQ(::chmod((base + "prog").c_str(), 0755), 0);
  ASSERT_TRUE(files::WriteAllAtomic(project + "dane/Werte.txt", std::string("1;2;3\n")));
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Tabelle.bin", std::string("table")));
  std::string log;
  {
    InProject in(project);
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = "./dane/Werte.txt";
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 200)).FileName = "DATA\\Tabelle.bin";
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    log = CompileYes(rig, base + "prog", t);
  }
  EXPECT_EQ(log.find("***"), std::string::npos) << log;
  for (const char* f : {"anlage", "comp.mod", "dane/Werte.txt", "Data/Tabelle.bin", "Settings/HARDWARE.INI", "Settings/Trust.ini"})
    EXPECT_TRUE(files::FileExists(t + f)) << f << "\n" << log;
  EXPECT_EQ(Text(t + "dane/Werte.txt"), "1;2;3\n");
  // Started from the stick as a file manager starts it.
  const int status = std::system(("'" + t + "anlage'").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Text(t + "ran.txt"), "1;2;3\n");
  // Its project reads its files there.
  ASSERT_EQ(::chdir(base.c_str()), 0);
  {
    AsCompiledProgram program(t);
    ProjectRig compiled;
    ASSERT_TRUE(LoadCompiled(compiled.project, t));
    const std::string keptProject = ProjectFolder;
    ProjectFolder = files::FolderPart(t + "comp.mod");
    EXPECT_EQ(Text(FindDataFile("./dane/Werte.txt")), "1;2;3\n");
    EXPECT_EQ(Text(FindDataFile("DATA\\Tabelle.bin")), "table");
    ProjectFolder = keptProject;
  }
  ASSERT_TRUE(files::SetCurrentDir(before));
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  files::RemoveFile(DataFolder() + "Tabelle.bin");
}
