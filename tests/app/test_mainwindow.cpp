#include <gtest/gtest.h>

#include <QApplication>

#include "app/MainWindow.h"

TEST(MainWindow, CompiledModeFollowsTheExecutableName) {
  struct Case { const char* name; bool compiled; } cases[] = {
      {"kelvanto40", false}, {"Kelvanto40", false}, {"KELVANTO40.EXE", false},
      {"kelvanto40.exe", false}, {"Heizung", true}, {"kelvanto4", true}, {"kelvanto40-old", true},
  };
  for (auto& c : cases) EXPECT_EQ(IsCompiledModeName(c.name), c.compiled) << c.name;
}

TEST(MainWindow, OpensWithItsTitle) {
  TForm1 w(false);
  w.show();
  EXPECT_EQ(w.windowTitle(), QString("Kelvanto 4.0"));
  EXPECT_FALSE(w.CompiledMode());
}
