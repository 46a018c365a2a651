// A compiled program reads more from its settings folder than the files the compile writes there:
// a project's carried file never takes the place of one of them, and a recompile into a folder an
// earlier version compiled keeps what the program recorded there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/CompileYes.h"
#include "common/English.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/FileComponents.h"
#include "components/digital/Memories.h"
#include "core/FoundSettings.h"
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

// A folder compiled by a version that noted nothing of what it placed for this account:
// since then the compiled program has recorded into a file of its data folder (a byte writer that
// a reader of the project reads back), and the designer has changed his table and his ROM's
// contents. The recompile keeps the recording, which no copy can give back, and takes the
// designer's data the program only reads; the folder box names both before the user answers. It
// kept every differing file, for ever: the new data never reached the program.
TEST(CompileOwnSettings, ARecompileIntoAFolderWithoutNotesTakesTheNewDataAndKeepsTheProgramsRecording) {
  CompileBench bench("compile_without_notes");
  const std::string &base = bench.base, &project = bench.project, &t = bench.t;
  files::MakeDirs(project);
  const std::string data = DataFolder();
  ASSERT_TRUE(files::WriteAllAtomic(data + "Log.bin", std::string("designer's log")));
  ASSERT_TRUE(files::WriteAllAtomic(data + "Tabelle.bin", std::string("old table")));
  ASSERT_TRUE(files::WriteAllAtomic(data + "ram.hex", std::string("00 01\r\n")));
  {
    InProject in(project);
    ProjectRig rig;
    TPlatine& b = rig.project.MainPlatine();
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 100)).FileName = "DATA\\Log.bin";
    static_cast<TBTFileWrite&>(rig.Drop(b, "TBTFileWrite", 100, 200)).FileName = "DATA\\Log.bin";
    static_cast<TBTFileRead&>(rig.Drop(b, "TBTFileRead", 100, 300)).FileName = "DATA\\Tabelle.bin";
    auto& rom = static_cast<TBTROM&>(rig.Drop(b, "TBTROM", 300, 100));
    rom.FileName = "DATA\\ram.hex";
    rom.LoadAtStart = true;
    ASSERT_TRUE(rig.project.SaveProject(project + "projekt.prj"));
    CompileYes(rig, base + "prog", t);
    // As the earlier version left the folder (its notes of what it placed, if any, in the folder,
    // where they count for nothing), and the program's recording since.
    ASSERT_NE(found::PlacedNotesFile(t), "");
    files::RemoveFile(found::PlacedNotesFile(t));
    ASSERT_TRUE(files::WriteAllAtomic(t + "Data/Log.bin", std::string("a week of the program's measurements")));
    ASSERT_TRUE(files::WriteAllAtomic(data + "Tabelle.bin", std::string("new table")));
    ASSERT_TRUE(files::WriteAllAtomic(data + "ram.hex", std::string("FF FE\r\n")));

    // The folder box in each language names what is replaced and what is kept, under headings
    // of their own; No leaves the folder as it was.
    struct Words {
      int language;
      const char *replaced, *kept;
    };
    const Words words[] = {{0, "Durch die Dateien des Projekts ersetzt:", "Behalten, da das Programm sie selbst schreibt:"},
                           {1, "Replaced by the project's files:", "Kept, as the program writes them itself:"},
                           {2, "Remplac\xE9s par les fichiers du projet :", "Conserv\xE9s, car le programme les \xE9" "crit lui-m\xEAme :"}};
    for (const Words& w : words) {
      SCOPED_TRACE(w.language);
      const auto kept = std::exchange(LanguageIndex, static_cast<std::uint8_t>(w.language));
      TCompileJob job(rig.project, rig.panel);
      rig.ui.Boxes.clear();
      rig.ui.Answers = {ui::idNo};
      EXPECT_FALSE(job.PrepareCompileFolder(t));
      LanguageIndex = kept;
      ASSERT_EQ(rig.ui.Boxes.size(), 1u);
      const std::string& box = rig.ui.Boxes[0].Text;
      const std::size_t replaced = box.find(w.replaced), keptAt = box.find(w.kept);
      ASSERT_NE(replaced, std::string::npos) << box;
      ASSERT_NE(keptAt, std::string::npos) << box;
      const std::string replacedList = box.substr(replaced, keptAt > replaced ? keptAt - replaced : std::string::npos);
      const std::string keptList = box.substr(keptAt, replaced > keptAt ? replaced - keptAt : std::string::npos);
      EXPECT_NE(replacedList.find("\n    Data/Tabelle.bin"), std::string::npos) << box;
      EXPECT_NE(replacedList.find("\n    Data/ram.hex"), std::string::npos) << box;
      EXPECT_EQ(replacedList.find("Log.bin"), std::string::npos) << box;
      EXPECT_NE(keptList.find("\n    Data/Log.bin"), std::string::npos) << box;
      EXPECT_EQ(keptList.find("Tabelle.bin"), std::string::npos) << box;
      if (w.language == 1) std::printf("the folder box:\n%s\n", box.c_str());
    }
    EXPECT_EQ(Text(t + "Data/Tabelle.bin"), "old table");

    // And every compile after it, the notes written by the first.
    for (int again = 0; again < 2; ++again) {
      SCOPED_TRACE(again);
      const std::string log = CompileYes(rig, base + "prog", t);
      EXPECT_EQ(Text(t + "Data/Log.bin"), "a week of the program's measurements") << log;
      EXPECT_NE(log.find(t + "Data/Log.bin ... KEPT\n    written by the program itself\n"), std::string::npos) << log;
      EXPECT_EQ(Text(t + "Data/Tabelle.bin"), "new table") << log;
      EXPECT_EQ(Text(t + "Data/ram.hex"), "FF FE\r\n") << log;
    }
  }
  for (const char* f : {"Log.bin", "Tabelle.bin", "ram.hex"}) files::RemoveFile(data + f);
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
