// One QApplication for the whole test program, made before the first test runs, so that
// widget tests in any order (and several in one process) share it.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/TextPaste.h"

namespace {
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
    // As the program does at its start: the fields under test paste as the program's do.
    textpaste::Install();
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[8] = "kel";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
