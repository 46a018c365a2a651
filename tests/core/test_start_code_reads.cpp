// A command a start names by its path is code: the walk checks its bytes on every disk, and a
// project without a folder asks about it, as about a script an interpreter runs.
#include "core/Trust.h"
#include "core/TrustNames.h"
#include "StartCodeFixture.h"

namespace {

TEST_F(StartCodeReads, ACommandNamedByItsPathIsCodeOnEveryRoad) {
  // No "#!": where the disk keeps no modes only the wrapper's fall-back to the shell runs it.
  Write("helper", "echo ran\n", 0755);
  const std::pair<const char*, const char*> starts[] = {
      {"env", "./helper"}, {"sh", "-c \"./helper\""}, {"sh", "-c \"exec ./helper\""}, {"sh", "-c \"true; ./helper\""}};
  disk::TDisk stick;
  stick.kind = "vfat";
  stick.keepsModes = false;
  for (const bool keepsModes : {true, false}) {
    disk::SetDiskForTests("", {});
    if (!keepsModes) disk::SetDiskForTests(dir_, stick);
    for (const auto& [program, parameters] : starts) {
      const std::string lines = trust::StartedFiles(program, parameters);
      EXPECT_TRUE(Checked(lines, dir_ + "/helper")) << program << " " << parameters << " modes " << keepsModes << "\n" << lines;
      const std::vector<std::string> code = trust::StartCode(program, parameters);
      EXPECT_NE(std::find(code.begin(), code.end(), "./helper"), code.end()) << program << " " << parameters;
    }
  }
  // A word that is no command stays data: a log beside the helper is not code by its mode here.
  Write("run.log", "ran\n", 0755);
  disk::SetDiskForTests(dir_, stick);
  EXPECT_EQ(trust::StartedFiles("sh", "-c \"./helper run.log\"").find("/run.log\n"), std::string::npos);
}

}  // namespace
