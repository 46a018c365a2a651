// ctest runs test programs side by side; each keeps its per-user folder to itself, so one
// test's settings (language, trust answers, speed, backups) never change another's run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/PrivateHome.h"

namespace {
const bool kPrivateHome = (UsePrivateHome(), UsePrivateDesktopData(), true);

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
