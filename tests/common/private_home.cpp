// ctest runs test programs side by side; each keeps its per-user folder to itself, so one
// test's settings (language, trust answers, speed, backups) never change another's run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/PrivateHome.h"

namespace {
// The account's home holds what its user installed and set (fonts, desktop settings, a documents
// folder, caches the toolkit and the browser engine fill): an empty home of the process's own,
// for it and every program it starts, and nothing a test leaves lands in the account's. A test
// that means a home lays out its own.
void UsePrivateAccountHome() {
  const std::string account = files::TempDir() + "account";
  files::MakeDirs(account + "/");
  ::setenv("HOME", account.c_str(), 1);
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
    ::setenv("XDG_CACHE_HOME", (account + "/.cache").c_str(), 1);
}

const bool kPrivateHome = (UsePrivateHome(), UsePrivateDesktopData(), UsePrivateAccountHome(), true);

// Opening a project makes its folder the current directory: each test starts in the folder the
// test program was started in, whatever the test before it opened.
class BackToStartFolder : public ::testing::EmptyTestEventListener {
 public:
  BackToStartFolder() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) start_ = buf;
  }
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!start_.empty() && ::chdir(start_.c_str()) != 0) start_.clear();
  }

 private:
  std::string start_;
};
[[maybe_unused]] const bool kBackToStart = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new BackToStartFolder);
  return true;
}();
}  // namespace
