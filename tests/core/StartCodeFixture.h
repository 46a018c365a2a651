#pragma once
// A folder of code files a start may run, none executable by its mode, as the current folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DiskKind.h"

class StartCodeReads : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/startcode.XXXXXX", tmp && *tmp ? tmp : "/tmp");
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    before_ = here;
    // Each file is what the start runs, none of them executable by its mode.
    Write("tool.sh", "echo ran\n", 0644);
    Write("tool.py", "print('ran')\n", 0644);
    Write("tool.js", "console.log('ran')\n", 0644);
    Write("tool.pl", "print 'ran';\n", 0644);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    disk::SetDiskForTests("", {});
    (void)::chdir(before_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& name, const std::string& text, mode_t mode) {
    std::ofstream(dir_ + "/" + name) << text;
    ::chmod((dir_ + "/" + name).c_str(), mode);
  }
  // Checked: its bytes are part of the act, or the act says it cannot be checked.
  static bool Checked(const std::string& lines, const std::string& file) {
    return lines.find("cannot follow") != std::string::npos ||
           (lines.find(" " + file + "\n") != std::string::npos && lines.find("runs - " + file) == std::string::npos);
  }
  std::string dir_, before_;
};
