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

TEST_F(StartCodeReads, WhatAStartRunsIsCheckedOnEveryRoadToIt) {
  struct Case {
    const char* program;
    const char* parameters;
    const char* runs;
    bool followed;  // its bytes are part of the act (it asks once), else it asks at every start
  };
  // Each of these runs the file named (sh, bash, python3, node, perl as Debian ships them): its
  // bytes are checked, or the start says it cannot follow it and asks at every start. A wrapper or
  // env without options hands the interpreter the words that follow it: its script is followed.
  const Case cases[] = {
      {"sh", "tool.sh", "tool.sh", true},                          // control
      {"sh", "-c \"nice sh tool.sh\"", "tool.sh", true},           // control
      {"nice", "sh tool.sh", "tool.sh", true},                     // a wrapper as the program
      {"/usr/bin/nice", "sh tool.sh", "tool.sh", true},
      {"nohup", "sh tool.sh", "tool.sh", true},
      {"setsid", "sh tool.sh", "tool.sh", true},
      {"env", "python3 tool.py", "tool.py", true},
      {"/usr/bin/env", "bash tool.sh", "tool.sh", true},
      {"env", "sh -e tool.sh", "tool.sh", true},                   // the interpreter's option
      {"nice", "sh -c \". ./tool.sh\"", "tool.sh", true},          // its text
      {"timeout", "5 sh tool.sh", "tool.sh", false},               // a wrapper's value
      {"sh", "-c \"nice -n 5 sh tool.sh\"", "tool.sh", false},     // a wrapper's option
      {"sh", "-c \"timeout 5 sh tool.sh\"", "tool.sh", false},     // a wrapper's value
      {"env", "sh -s tool.sh", "tool.sh", false},                  // reads its input
      {"nice", "sh", "tool.sh", false},                            // reads its input
      {"nice", "env sh tool.sh", "tool.sh", false},                // wrappers in a chain
      {"nohup", "nice sh tool.sh", "tool.sh", false},
      {"env", "env sh tool.sh", "tool.sh", false},
      {"/usr/bin/env", "/usr/bin/nice python3 tool.py", "tool.py", false},
      {"bash", "-c \". tool.sh\"", "tool.sh", true},               // bash sources from the folder last
      {"bash", "-c \"source tool.sh\"", "tool.sh", true},
      {"python3", "-c \"import tool\"", "tool.py", false},         // inline code importing by name
      {"env", "python3 -c \"import tool\"", "tool.py", false},
      {"node", "-e \"require('./tool')\"", "tool.js", false},
      {"perl", "-e \"do './tool.pl'\"", "tool.pl", false},
  };
  for (const Case& c : cases) {
    const std::string lines = trust::StartedFiles(c.program, c.parameters);
    EXPECT_TRUE(Checked(lines, dir_ + "/" + c.runs)) << c.program << " " << c.parameters << "\n" << lines;
    EXPECT_EQ(lines.find("cannot follow") == std::string::npos, c.followed) << c.program << " " << c.parameters << "\n" << lines;
    if (c.followed) {
      EXPECT_NE(lines.find(" " + dir_ + "/" + c.runs + "\n"), std::string::npos) << c.program << " " << c.parameters;
    }
  }
}

TEST_F(StartCodeReads, OnADiskWithoutModesAFileAWrapperStartsIsCode) {
  // A file without "#!" that the mode calls executable is run by the shell when the kernel will
  // not (execvp's and every shell's fall-back): env, nice and timeout start it so.
  Write("helper", "echo ran\n", 0755);
  disk::TDisk stick;
  stick.kind = "vfat";
  stick.keepsModes = false;
  disk::SetDiskForTests(dir_, stick);
  for (const char* start : {"./helper", "-n 5 ./helper"}) {
    const std::string program = std::string(start)[0] == '-' ? "nice" : "env";
    const std::string lines = trust::StartedFiles(program, start);
    EXPECT_TRUE(Checked(lines, dir_ + "/helper")) << program << " " << start << "\n" << lines;
  }
  // The control: where modes are kept, the same file is code by its mode.
  disk::SetDiskForTests("", {});
  EXPECT_TRUE(Checked(trust::StartedFiles("env", "./helper"), dir_ + "/helper"));
}

TEST_F(StartCodeReads, TheUnsavedProjectsQuestionSeesTheCodeTheWalkDigests) {
  // What the walk checks as code run relative to where the start runs is what a project without
  // a folder asks about: both roads read one set of code words.
  Write("helper", "#!/bin/sh\necho ran\n", 0755);
  const std::pair<const char*, const char*> starts[] = {
      {"sh", "tool.sh"}, {"env", "./helper"}, {"nice", "./helper"}, {"sh", "-c \"./helper\""},
      {"sh", "-c \"exec ./helper\""}, {"timeout", "5 ./helper"}, {"sh", "-c \"nice sh tool.sh\""}, {"nice", "sh tool.sh"}};
  for (const auto& [program, parameters] : starts) {
    const std::string lines = trust::StartedFiles(program, parameters);
    std::string code;
    for (const std::string& c : trust::StartCode(program, parameters)) code += "[" + c + "]";
    for (const char* file : {"helper", "tool.sh"}) {
      const bool walked = lines.find(" " + dir_ + "/" + file + "\n") != std::string::npos;
      const bool asked = code.find(file) != std::string::npos;
      EXPECT_EQ(walked, asked) << program << " " << parameters << " " << file << " code=" << code << "\n" << lines;
    }
  }
}

}  // namespace
