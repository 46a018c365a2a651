#pragma once
// One QApplication for the Qt tests of this program: made on first use, destroyed after the
// last test, before the leak check runs (so that Qt has released its font caches by then).
#include <gtest/gtest.h>

#include <QApplication>

class QtTestAppEnvironment : public ::testing::Environment {
 public:
  static void Ensure() {
    static int argc = 1;
    static char arg0[] = "test_platform";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) app() = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app();
    app() = nullptr;
  }

 private:
  static QApplication*& app() {
    static QApplication* a = nullptr;
    return a;
  }
};

inline ::testing::Environment* const kQtTestAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestAppEnvironment);

inline void EnsureQtApp() { QtTestAppEnvironment::Ensure(); }
