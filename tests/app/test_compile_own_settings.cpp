// A compiled program reads more from its settings folder than the files the compile writes there:
// a project's carried file never takes the place of one of them, and a recompile into a folder an
// earlier version compiled keeps what the program recorded there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/CompileYes.h"
#include "common/English.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/FileComponents.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "panel/ProjectRig.h"
#include "panel/web/WebLink.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"
#include "platform/WorkingFolder.h"

namespace {

namespace fs = std::filesystem;

using testfolders::Text;

}  // namespace

// An archive's project reads files from its own "Settings" sub-folder, named as the compiled
// program names the files it keeps in its settings folder: the web server program it starts, the
// trust notes, the project's settings, the hardware links. Copied there, the archive's file
// would be the compiled program's own setting (its WebServer.ini names a program the compiled
// program starts with no question). None of them is placed; the log says so.
TEST(CompileOwnSettings, NoCarriedFileTakesThePlaceOfAFileTheCompiledProgramKeepsInItsSettings) {
  CompileBench bench("compile_own_settings");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  files::MakeDirs(project + "Settings/TrustKept");
  const char* const names[] = {"WebServer.ini", "TrustNotes.ini", "EXPKEL.INI", "HardwareLinks.ini", "TrustKept/0123"};
  for (const char* n : names)
    ASSERT_TRUE(files::WriteAllAtomic(project + "Settings/" + n,
                                      std::string("[WebServer]\nProgram=") + base + "evil\n"));
  ASSERT_TRUE(files::WriteAllAtomic(base + "evil", std::string("#!/bin/sh\n")));
  {
    std::vector<std::string> rows;
    for (const char* n : names) rows.push_back(std::string("./Settings/") + n);
    const std::string log = CompileReadersYes(bench, rows);
    for (const char* n : names) {
      SCOPED_TRACE(n);
      EXPECT_FALSE(fs::exists(t + "Settings/" + n)) << log;
    }
  }
  {
    AsCompiledProgram program(t);
    EXPECT_NE(WebServerProgram(), base + "evil") << "the compiled program would start the archive's program";
  }
}

// A folder compiled by a version that noted nothing of what it placed (no Settings/Placed.txt):
// the compiled program has recorded into a file of its data folder since. The recompile has no
// note to tell its recording from a stale copy, and a recording replaced is lost for good: it is
// kept (and said), as the earlier version kept it.
TEST(CompileOwnSettings, ARecompileIntoAFolderWithoutNotesKeepsTheProgramsRecording) {
  CompileBench bench("compile_without_notes");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  files::MakeDirs(project);
  ASSERT_TRUE(files::WriteAllAtomic(DataFolder() + "Log.bin", std::string("designer's log")));
  {
    InProject in(project);
    ProjectRig rig;
    static_cast<TBTFileRead&>(rig.Drop(rig.project.MainPlatine(), "TBTFileRead", 100, 100)).FileName = "DATA\\Log.bin";
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    CompileYes(rig, base + "prog", t);
    // As the earlier version left the folder, and the program's recording since.
    fs::remove(t + "Settings/Placed.txt");
    ASSERT_TRUE(files::WriteAllAtomic(t + "Data/Log.bin", std::string("a week of the program's measurements")));
    const std::string log = CompileYes(rig, base + "prog", t);
    EXPECT_EQ(Text(t + "Data/Log.bin"), "a week of the program's measurements") << log;
  }
  files::RemoveFile(DataFolder() + "Log.bin");
}

// The panel's help file and icon go beside the compiled program under their own names, as the
// components' files do: a help row naming a file "comp.mod" (the archive's other project) or an
// icon named as the program would take the place of the project the compile wrote, or of the
// program itself, after the compile had written them. Neither is placed; the log says so.
TEST(CompileOwnSettings, NeitherThePanelsHelpFileNorItsIconTakesThePlaceOfTheProgramOrItsProject) {
  CompileBench bench("compile_own_beside");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  files::MakeDirs(project + "hilfe");
  const std::string program = "#!/bin/sh\nexit 0\n";
  const std::string other = "not the project that was compiled\n";
  ASSERT_TRUE(files::WriteAllAtomic(project + "hilfe/comp.mod", other));
  ASSERT_TRUE(files::WriteAllAtomic(project + "hilfe/anlage", other));
  {
    InProject in(project);
    ProjectRig rig;
    rig.Drop(rig.project.MainPlatine(), "TBTFileRead", 100, 100);
    rig.panel.Options.HelpFile = "./hilfe/comp.mod";
    rig.panel.Options.IconFile = "./hilfe/anlage";
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    const std::string log = CompileYes(rig, base + "prog", t);
    EXPECT_EQ(Text(t + "anlage"), program) << log;
    EXPECT_NE(Text(t + "comp.mod"), other) << log;
    EXPECT_NE(log.find(t + "comp.mod ... *** ERROR ***"), std::string::npos) << log;
    EXPECT_NE(log.find(t + "anlage ... *** ERROR ***"), std::string::npos) << log;
  }
}

// A compile onto a FAT or exFAT stick: the disk drops a part's trailing dots, so a row spelled
// "./Settings./Devices.ini." writes the compiled program's own device settings there (the folder
// compiled before the designer had any), "./Settings./TrustKept./..." its kept answers, "comp.mod."
// its project. Each is the program's own place whatever disk it lands on: not placed, said.
TEST(CompileOwnSettings, APlaceThatOnlyTrailingDotsTellApartIsTheProgramsOwn) {
  CompileBench bench("compile_own_dots");
  const std::string &project = bench.project, &t = bench.t;
  const char* const places[] = {"Settings./Devices.ini.", "Settings./TrustKept./0123", "comp.mod.", "anlage.."};
  for (const char* place : places) {
    files::MakeDirs(files::FolderPart(project + place));
    ASSERT_TRUE(files::WriteAllAtomic(project + place, std::string("[COM]\nCOM1=/home\n")));
  }
  std::vector<std::string> rows;
  for (const char* place : places) rows.push_back(std::string("./") + place);
  const std::string log = CompileReadersYes(bench, rows);
  for (const char* place : places) {
    SCOPED_TRACE(place);
    EXPECT_FALSE(testfolders::Exists(t + place)) << log;
    EXPECT_NE(log.find(t + place + " ... *** ERROR ***"), std::string::npos) << log;
  }
}
