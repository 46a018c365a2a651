// A compiled program on its own road: compiled from the maker's project (the compile asks him),
// then its "comp.mod" loaded from its own folder with that folder as its home, as the program
// copy runs it, and run. What the maker allowed starts - a system program and his own script
// beside the project - and nobody is asked; what it keeps idle is said in the run's notes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ClockedStart.h"
#include "app/Compiler.h"
#include "common/AsCompiledProgram.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "components/digital/Clocks.h"
#include "components/strings/SystemComponents.h"
#include "core/MainFlags.h"
#include "core/Publics.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"

namespace {

using testfolders::Fresh;
using testfolders::Lines;
using testfolders::Exists;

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
    for (int i = 0; i < 3000 && !(Exists(markers + "system.txt") && Lines(markers + "starts.txt") >= 3); ++i) {
      run.Period();
      ::poll(nullptr, 0, 5);
    }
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
    for (int i = 0; i < 3000 && !Exists(markers + "system.txt"); ++i) {
      run.Period();
      ::poll(nullptr, 0, 5);
    }
    EXPECT_TRUE(Exists(markers + "system.txt"));
    EXPECT_FALSE(Exists(markers + "changed.txt"));
    EXPECT_TRUE(compiled.ui.Boxes.empty());
  }
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
}
