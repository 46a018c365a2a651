// A compiled program on its own road: compiled from the maker's project (the compile asks him),
// then its "comp.mod" loaded from its own folder with that folder as its home, as the program
// copy runs it, and run. What the maker allowed starts - a system program and his own script
// beside the project - and nobody is asked; what it keeps idle is said in the run's notes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/HangBound.h"
#include "ClockedStart.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/English.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/analog/DataRecorder.h"
#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "components/strings/SystemComponents.h"
#include "core/MainFlags.h"
#include "core/Publics.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/ScriptedUi.h"

namespace {

using testfolders::Fresh;
using testfolders::Lines;
using testfolders::Exists;
using testfolders::FreshResolved;

// The maker's project: one clock falling at every period, two program starts on it.
struct MakerProject {
  explicit MakerProject(const std::string& folder, const std::string& markers) {
    TPlatine& b = rig.project.MainPlatine();
    auto& clock = clocked::PutClock(rig, b);
    auto& system = static_cast<TBTEXE&>(rig.Drop(b, "TBTEXE", 400, 100));
    system.File = "/bin/touch";
    system.Parameters = markers + "system.txt";
    auto& own = static_cast<TBTEXE&>(rig.Drop(b, "TBTEXE", 400, 300));
    own.File = "/bin/sh";
    own.Parameters = folder + "tool.sh";
    rig.Connect(b, clock.Output(0), system.Input(0));
    rig.Connect(b, clock.Output(0), own.Input(0));
    file = folder + "Roads.prj";
  }
  ProjectRig rig;
  std::string file;
};

}  // namespace

TEST(CompiledRoads, StartsWhatItsMakerAllowedFromItsOwnFolderAndSaysWhatItKeepsIdle) {
  UsePrivateHome();
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string maker = Fresh("roads_maker"), markers = Fresh("roads_markers");
  // The script keeps its result beside itself, in the maker's folder its start covers.
  ASSERT_TRUE(files::WriteAllAtomic(maker + "tool.sh", "#!/bin/sh\ndate > \"$(dirname \"$0\")/out.txt\"\ndate > '" + markers +
                                                         "script.txt'\necho started >> '" + markers + "starts.txt'\n"));
  const std::string source = maker + "prog";
  ASSERT_TRUE(files::WriteAllAtomic(source, std::string("#!/bin/sh\nexit 0\n")));
  // The compiled folder where the compiler proposes it: inside the maker's project folder.
  const std::string t = TCompileJob::DefaultCompilePath(maker, maker + "Roads.prj");
  {
    MakerProject m(maker, markers);
    ASSERT_TRUE(m.rig.project.SaveProject(m.file));
    TCompileJob job(m.rig.project, m.rig.panel);
    job.SourceProgram = source;
    m.rig.ui.Answers = {ui::idYes};
    ASSERT_EQ(job.Compile(t, "roads"), t + "roads");
    ASSERT_EQ(m.rig.ui.Boxes.size(), 1u);
    EXPECT_NE(m.rig.ui.Boxes[0].Text.find("/bin/touch"), std::string::npos) << m.rig.ui.Boxes[0].Text;
    EXPECT_NE(m.rig.ui.Boxes[0].Text.find(maker + "tool.sh"), std::string::npos) << m.rig.ui.Boxes[0].Text;
  }

  // Run twice: what the program writes in its own folder while it runs (its settings and
  // values at the stop) makes no start of the next run another act; what its started script
  // writes beside itself does not stop its next start, in that run nor in the next one, which
  // asks nothing and keeps nothing idle. The markers are removed between the runs: the folder
  // the system program's start covers is then again as its maker allowed it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    files::RemoveFile(markers + "system.txt");
    files::RemoveFile(markers + "script.txt");
    files::RemoveFile(markers + "starts.txt");
    AsCompiledProgram program(t);
    ProjectRig compiled;
    compiled.project.CompiledMode = true;
    ASSERT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
    example::ExampleRun run(compiled);
    ASSERT_TRUE(Running);
    EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
    // The started programs run on their own; the wait ends as soon as both wrote.
    WaitUntil([&] {
      run.Period();
      return Exists(markers + "system.txt") && Lines(markers + "starts.txt") >= 3;
    });
    EXPECT_TRUE(Exists(markers + "system.txt"));
    EXPECT_GE(Lines(markers + "starts.txt"), 3u);
    EXPECT_TRUE(devnotes::RunNotes().empty()) << devnotes::RunText();
    EXPECT_TRUE(compiled.ui.Boxes.empty());
    run.Stop();
    files::WriteAllAtomic(t + "Data/values.txt", std::string(round ? "2" : "1"));
    EXPECT_TRUE(Exists(maker + "out.txt"));
  }

  // The script edited by hand after that: the start stays idle, said in the run's notes, which
  // name the script as what changed; the system program still starts, and still nobody is asked.
  ASSERT_TRUE(files::WriteAllAtomic(maker + "tool.sh", "#!/bin/sh\ndate > '" + markers + "changed.txt'\n"));
  for (const char* marker : {"system.txt", "script.txt", "starts.txt"}) files::RemoveFile(markers + marker);
  {
    AsCompiledProgram program(t);
    ProjectRig compiled;
    compiled.project.CompiledMode = true;
    ASSERT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
    example::ExampleRun run(compiled);
    ASSERT_TRUE(Running);
    TBTEXE* script = nullptr;
    for (const auto& o : compiled.project.MainPlatine().Objects())
      if (auto* e = dynamic_cast<TBTEXE*>(o.get()); e && e->File == "/bin/sh") script = e;
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->OutsideIdle);
    const std::string notes = devnotes::RunText();
    EXPECT_NE(notes.find("/bin/sh " + maker + "tool.sh"), std::string::npos) << notes;
    EXPECT_NE(notes.find("bleibt untätig: "_a + maker + "tool.sh hat sich geändert"_a), std::string::npos) << notes;
    EXPECT_EQ(notes.find("/bin/touch"), std::string::npos) << notes;
    WaitUntil([&] {
      run.Period();
      return Exists(markers + "system.txt");
    });
    EXPECT_TRUE(Exists(markers + "system.txt"));
    EXPECT_FALSE(Exists(markers + "changed.txt"));
    EXPECT_TRUE(compiled.ui.Boxes.empty());
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

namespace {

// The project a maker hands on as a compiled program: at every fall of its clock it starts
// "/bin/sh tool.sh log.txt" (tool.sh beside the project), records into "Rec.TXT" of its data
// folder and counts on a counter that keeps its count from run to run.
std::string SaveHandedOnProject(const std::string& folder) {
  ProjectRig rig;
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = clocked::PutClock(rig, b);
  clocked::PutStart(rig, b, clock, "/bin/sh", "tool.sh log.txt", 100);
  auto& rec = static_cast<TBTMesswertRecorder&>(rig.Drop(b, "TBTMesswertRecorder", 300, 300));
  rec.FilePrefix = "Rec";
  rec.Overwrite = true;
  rig.Connect(b, clock.Output(0), rec.Input(1));
  auto& counter = static_cast<TBTCNT16&>(rig.Drop(b, "TBTCNT16", 300, 500));
  rig.Connect(b, clock.Output(0), counter.Input(0));
  clocked::WriteTool(folder, "started");
  const std::string file = folder + "Carried.prj";
  return rig.project.SaveProject(file) ? file : std::string();
}

// The handed-on project compiled into `into` + "carried", its maker answering Yes to the one question.
void CompileCarried(const std::string& project, const std::string& file, const std::string& into) {
  ProjectRig rig;
  ASSERT_TRUE(rig.project.OpenProject(file));
  ASSERT_TRUE(files::WriteAllAtomic(project + "prog", std::string("#!/bin/sh\nexit 0\n")));
  TCompileJob job(rig.project, rig.panel);
  job.SourceProgram = project + "prog";
  rig.ui.Answers = {ui::idYes};
  ASSERT_EQ(job.Compile(into, "carried"), into + "carried");
  ASSERT_EQ(rig.ui.Boxes.size(), 1u);
}

// One run of the compiled program in t, started from elsewhere as the user starts it.
struct HandedOnRun {
  std::string notes;
  std::size_t boxes = 0;
  std::int32_t countAtStart = -1, countAtEnd = -1;
};
// Until its start has run twice, or a few periods when it should not run.
HandedOnRun RunHandedOn(const std::string& t, const std::string& elsewhere, bool waitForStarts = true) {
  HandedOnRun out;
  EXPECT_EQ(::chdir(elsewhere.c_str()), 0);
  AsCompiledProgram program(t);
  ProjectRig compiled;
  compiled.project.CompiledMode = true;
  EXPECT_TRUE(compiled.project.LoadCompMod(t + "comp.mod"));
  TBTCNT16* counter = nullptr;
  for (const auto& o : compiled.project.MainPlatine().Objects())
    if (auto* c = dynamic_cast<TBTCNT16*>(o.get())) counter = c;
  if (!counter) {
    ADD_FAILURE() << "no counter in " << t << "comp.mod";
    return out;
  }
  const std::size_t logged = Lines(t + "log.txt");
  example::ExampleRun run(compiled);
  out.countAtStart = counter->Count;
  for (int i = 0; i < (waitForStarts ? kHangBoundMs / 2 : 50) && (i < 5 || !waitForStarts || Lines(t + "log.txt") < logged + 2); ++i) {
    run.Period();
    ::poll(nullptr, 0, 2);
  }
  out.notes = devnotes::RunText();
  // The count the stop keeps, before the stop sets the counter back.
  out.countAtEnd = counter->Count;
  run.Stop();
  out.boxes = compiled.ui.Boxes.size();
  return out;
}

// The notes of started folders for the run of one account, restored at the end.
struct NotesOf {
  explicit NotesOf(const std::string& file) {
    if (const char* was = std::getenv("KELVANTO_TEST_NOTES")) before = was;
    ::setenv("KELVANTO_TEST_NOTES", file.c_str(), 1);
  }
  ~NotesOf() { ::setenv("KELVANTO_TEST_NOTES", before.c_str(), 1); }
  NotesOf(const NotesOf&) = delete;
  NotesOf& operator=(const NotesOf&) = delete;
  std::string before;
};

// Where a compiled program is carried to: a colleague's folder (run by his account, which has
// notes of its own), the maker's project folder moved with the program inside it, or a FAT stick
// the colleague runs it from.
enum class Carried { Copied, Moved, OnStick };

// The program compiled in base/project/, tried there by its maker, then carried; there it starts
// the script it carries, records into its own data folder and finds its counter's count again,
// asking nobody and keeping nothing idle; its script changed there keeps the start idle.
void CarryAndRun(const std::string& base, Carried carried) {
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string project = base + "project/", elsewhere = base + "elsewhere/";
  files::MakeDirs(project);
  files::MakeDirs(elsewhere);
  NotesOf maker(base + "maker-notes.ini");
  const std::string file = SaveHandedOnProject(project);
  ASSERT_FALSE(file.empty());
  const std::string t = TCompileJob::DefaultCompilePath(project, file);
  CompileCarried(project, file, t);
  if (::testing::Test::HasFatalFailure()) return;
  // Its maker tries it where it was compiled: it starts, records and counts.
  const HandedOnRun first = RunHandedOn(t, elsewhere);
  ASSERT_TRUE(first.notes.empty()) << first.notes;
  ASSERT_GE(Lines(t + "Data/Rec.TXT"), 2u);
  ASSERT_GT(first.countAtEnd, 0);

  std::string there;
  std::optional<NotesOf> colleague;
  switch (carried) {
    case Carried::Moved:
      std::filesystem::rename(base + "project", base + "moved");
      there = base + "moved/" + t.substr(project.size());
      break;
    case Carried::Copied:
      there = base + "colleague/prog/";
      std::filesystem::create_directories(there);
      std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
      colleague.emplace(base + "colleague-notes.ini");
      break;
    case Carried::OnStick:
      // As a file manager copies onto a FAT stick: every file comes out as one its owner may run
      // (the log beside the script as runnable as the script), and the disk numbers its folders
      // anew under every spelling.
      there = base + "stick/prog/";
      std::filesystem::create_directories(there);
      std::filesystem::copy(t, there, std::filesystem::copy_options::recursive);
      for (const auto& e : std::filesystem::recursive_directory_iterator(base + "stick"))
        if (e.is_regular_file()) ::chmod(e.path().c_str(), 0700);
      disk::SetDiskForTests(base + "stick", disk::TDisk{false, "vfat", "uuid:1234-ABCD", false});
      colleague.emplace(base + "colleague-notes.ini");
      break;
  }
  // What the first run recorded went along: only a new record shows that this run records.
  files::RemoveFile(there + "Data/Rec.TXT");
  const std::size_t loggedThere = Lines(there + "log.txt");
  const HandedOnRun run = RunHandedOn(there, elsewhere);
  EXPECT_TRUE(run.notes.empty()) << run.notes;
  EXPECT_EQ(run.boxes, 0u);
  EXPECT_GE(Lines(there + "log.txt"), loggedThere + 2) << "its start starts the script it carries";
  EXPECT_GE(Lines(there + "Data/Rec.TXT"), 2u) << "it records into its own data folder";
  EXPECT_EQ(run.countAtStart, first.countAtEnd) << "its values went with it";
  if (colleague) {
    EXPECT_TRUE(files::FileExists(base + "colleague-notes.ini")) << "the colleague's account notes what it starts";
  }
  // Run again there: what the last run wrote beside its script (its log, its records, its
  // values) makes no other act of the start.
  const std::int32_t countBefore = run.countAtEnd;
  const HandedOnRun again = RunHandedOn(there, elsewhere);
  EXPECT_TRUE(again.notes.empty()) << again.notes;
  EXPECT_EQ(again.countAtStart, countBefore) << "its values went with it";
  // Its code is still checked by its bytes: the script changed where it lies now keeps the
  // start idle, and the notes name that file.
  ASSERT_TRUE(files::WriteAllAtomic(there + "tool.sh", std::string("#!/bin/sh\necho changed >> \"$1\"\n")));
  const std::size_t loggedBefore = Lines(there + "log.txt");
  const HandedOnRun changed = RunHandedOn(there, elsewhere, false);
  EXPECT_NE(changed.notes.find("stays idle: " + there + "tool.sh has changed since it was compiled"), std::string::npos)
      << changed.notes;
  EXPECT_EQ(Lines(there + "log.txt"), loggedBefore);
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}

}  // namespace

// A compiled program is handed on or moved. What it carried was known by the compile folder's
// path: anywhere else its start stayed idle, its recorder wrote nothing, its values were not
// found and the run's notes told its user to compile the project again.
TEST(CompiledRoads, AProgramCopiedOrMovedStartsRecordsAndKeepsItsValues) {
  UsePrivateHome();
  English english;
  {
    SCOPED_TRACE("copied, another account");
    CarryAndRun(FreshResolved("carried_copied"), Carried::Copied);
  }
  {
    SCOPED_TRACE("project folder moved");
    CarryAndRun(FreshResolved("carried_moved"), Carried::Moved);
  }
}

// The same program run from a FAT stick. There every file it carries came out as one its owner
// may run, so its log beside the script was read as code the compile never saw: the start stayed
// idle ("log.txt was not there when it was compiled"). The stick is a stand-in on this disk:
// fusefat, the one FAT mount a test can make here, loses appends and damages other files on its
// image.
TEST(CompiledRoads, AProgramRunFromAFatStickStartsRecordsAndKeepsItsValues) {
  UsePrivateHome();
  English english;
  CarryAndRun(FreshResolved("carried_stick"), Carried::OnStick);
  disk::SetDiskForTests("", {});
}

namespace {

// A file written where the OS names it, as a file manager or the user's script writes it.
void WriteReal(const std::string& utf8, const std::string& text) {
  std::FILE* f = std::fopen(utf8.c_str(), "w");
  ASSERT_NE(f, nullptr) << utf8;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The lines of a file named as the OS names it.
std::size_t RealLines(const std::string& utf8) {
  std::ifstream in(utf8, std::ios::binary);
  return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

}  // namespace

// A compiled program copied into a folder whose name holds letters Windows-1252 lacks: its own
// folder, as the program read it from its path, came out with "?" ("/.../?ód?/"), so it found no
// "comp.mod", recorded nothing and kept its values nowhere. A sibling whose name reads the same
// in the code page ("Żódź" beside "Łódź") holds another copy with its script changed: each
// program runs its own files and keys its own, never the other's.
TEST(CompiledRoads, AProgramInAFolderNamedInLettersTheCodePageLacksStartsRecordsAndKeepsItsValues) {
  UsePrivateHome();
  English english;
  const struct {
    const char* name;
    const char* sibling;
  } folders[] = {{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\xBB\xC3\xB3" "d\xC5\xBA"},
                 {"\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82", "\xD0\xBE\xD0\xB1\xD1\x8A\xD0\xB5\xD0\xBA\xD1\x82"}};
  int round = 0;
  for (const auto& named : folders) {
    SCOPED_TRACE(named.name);
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
    const std::string base = FreshResolved("named_" + std::to_string(round++));
    const std::string project = base + "project/", elsewhere = base + "elsewhere/";
    files::MakeDirs(project);
    files::MakeDirs(elsewhere);
    NotesOf notes(base + "notes.ini");
    const std::string file = SaveHandedOnProject(project);
    ASSERT_FALSE(file.empty());
    const std::string compiled = project + "compiled/";
    CompileCarried(project, file, compiled);
    if (::testing::Test::HasFatalFailure()) return;
    // Copied there as the user copies it; its folder as the program reads it from its own path.
    const std::string real = base + named.name + "/", siblingReal = base + named.sibling + "/";
    std::filesystem::copy(compiled, real, std::filesystem::copy_options::recursive);
    const std::string t = files::FromOsPath(real);
    EXPECT_EQ(files::OsPath(t), real);

    const HandedOnRun first = RunHandedOn(t, elsewhere);
    EXPECT_TRUE(first.notes.empty()) << first.notes;
    EXPECT_EQ(first.boxes, 0u);
    EXPECT_GE(RealLines(real + "log.txt"), 2u) << "its start starts the script it carries";
    EXPECT_GE(RealLines(real + "Data/Rec.TXT"), 2u) << "it records into its own data folder";
    ASSERT_GT(first.countAtEnd, 0);

    // The sibling: the same program, its script changed there.
    std::filesystem::copy(real, siblingReal, std::filesystem::copy_options::recursive);
    WriteReal(siblingReal + "tool.sh", "#!/bin/sh\necho sibling >> \"$1\"\n");
    std::filesystem::remove(siblingReal + "Data/Rec.TXT");
    const std::string s = files::FromOsPath(siblingReal);
    EXPECT_NE(s, t);
    EXPECT_EQ(files::OsPath(s), siblingReal);

    std::filesystem::remove(real + "Data/Rec.TXT");
    const std::size_t logged = RealLines(real + "log.txt"), siblingLogged = RealLines(siblingReal + "log.txt");
    const HandedOnRun again = RunHandedOn(t, elsewhere);
    EXPECT_TRUE(again.notes.empty()) << again.notes;
    EXPECT_EQ(again.boxes, 0u);
    EXPECT_GE(RealLines(real + "log.txt"), logged + 2);
    EXPECT_GE(RealLines(real + "Data/Rec.TXT"), 2u);
    EXPECT_EQ(again.countAtStart, first.countAtEnd) << "its values stayed with it";
    EXPECT_EQ(RealLines(siblingReal + "log.txt"), siblingLogged) << "nothing of the sibling ran";
    EXPECT_FALSE(Exists(siblingReal + "Data/Rec.TXT")) << "nothing recorded into the sibling";

    // The sibling's changed script keeps its start idle, named by the sibling's own folder; the
    // first program's records stay its own.
    const HandedOnRun other = RunHandedOn(s, elsewhere, false);
    EXPECT_NE(other.notes.find("stays idle: " + s + "tool.sh has changed since it was compiled"), std::string::npos)
        << other.notes;
    EXPECT_EQ(RealLines(siblingReal + "log.txt"), siblingLogged);
    EXPECT_EQ(other.countAtStart, first.countAtEnd) << "its own copy of the values";
    files::RemoveFile(files::SettingsDir() + "Trust.ini");
  }
}

// The maker keeps one project on an sshfs share (or a Windows share from the file manager) and
// allowed its start there. A program compiled from another project of his, on his own disk, then
// runs on his account: it starts what it carries and records into its own data folder, asking
// nobody, as it did before the share's start was allowed.
TEST(CompiledRoads, AProgramRecordsAndStartsWhileItsAccountAllowedAStartOnAShare) {
  UsePrivateHome();
  English english;
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  const std::string base = FreshResolved("roads_share");
  const std::string share = base + "share/", project = base + "project/", elsewhere = base + "elsewhere/";
  files::MakeDirs(share);
  files::MakeDirs(project);
  files::MakeDirs(elsewhere);
  NotesOf notes(base + "notes.ini");
  struct StandIn {
    ~StandIn() { disk::SetDiskForTests("", {}); }
  } standIn;
  disk::SetDiskForTests(base + "share", disk::TDisk{false, "fuse.sshfs", ""});

  // The project on the share, its start allowed at its first run.
  const std::string onShare = SaveHandedOnProject(share);
  ASSERT_FALSE(onShare.empty());
  {
    ASSERT_EQ(::chdir(share.c_str()), 0);
    ProjectRig rig;
    ASSERT_TRUE(rig.project.OpenProject(onShare));
    rig.ui.Answers = {ui::idYes};
    example::ExampleRun run(rig);
    ASSERT_TRUE(Running);
    WaitUntil([&] {
      run.Period();
      return Lines(share + "log.txt") >= 2;
    });
    run.Stop();
    ASSERT_GE(Lines(share + "log.txt"), 2u) << "the share's start was allowed and ran";
  }

  const std::string file = SaveHandedOnProject(project);
  ASSERT_FALSE(file.empty());
  const std::string t = TCompileJob::DefaultCompilePath(project, file);
  CompileCarried(project, file, t);
  if (::testing::Test::HasFatalFailure()) return;
  const HandedOnRun run = RunHandedOn(t, elsewhere);
  EXPECT_TRUE(run.notes.empty()) << run.notes;
  EXPECT_EQ(run.boxes, 0u);
  EXPECT_GE(Lines(t + "log.txt"), 2u) << "it starts the script it carries";
  EXPECT_GE(Lines(t + "Data/Rec.TXT"), 2u) << "it records into its own data folder";
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
