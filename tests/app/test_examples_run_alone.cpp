// Every shipped example, hardware ones included, as a user tries it in each language: File -
// Examples, F9, Esc, File - New. A run changes nothing the save question compares (what a
// device, a map or a counter met at the run is not the project's change), so New asks nothing,
// and the example's folder holds the same bytes as before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "app/MainWindow.h"
#include "app/dialogs/Dlg_Default.h"
#include "common/ExampleProject.h"
#include "common/PrivateHome.h"
#include "common/TestFolders.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
#include "platform/Files.h"
#include "platform/ScriptedUi.h"

namespace {

// The files of the examples' folder with their bytes.
std::map<std::string, std::vector<std::uint8_t>> FolderBytes(const std::string& dir) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().string()] = *files::ReadAll(e.path().string());
  return out;
}

class ExamplesRunAlone : public ::testing::TestWithParam<int> {};

std::string LanguageName(const ::testing::TestParamInfo<int>& i) {
  static const char* const names[3] = {"German", "English", "French"};
  return names[i.param];
}

}  // namespace

TEST_P(ExamplesRunAlone, OpenedRunStoppedAndClosedWithoutAQuestion) {
  const int language = GetParam();
  // The build's folder is the program's, as for the installed program: the examples there are
  // shipped, so a run's values land in the user's folder, never beside them.
  struct Shipped {
    std::string saved = ProgramFolder;
    Shipped() { ProgramFolder = std::string(KEL_BUILD_DIR) + "/"; }
    ~Shipped() { ProgramFolder = saved; }
  } shipped;
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = static_cast<std::uint8_t>(language);
  const std::string dir = example::ShippedExamplesDir(language);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".prj") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 30u);
  const auto before = FolderBytes(dir);

  ui::ScopedScriptedUi ui;
  TDefault_Dlg options;
  InstallOptionsDialog(&options);
  {
    TForm1 w(false);
    w.Project().SettingsIniPath = testfolders::Folder("run_alone" + std::to_string(language)) + "EXPKEL.INI";
    w.setGeometry(0, 0, 1000, 700);
    w.show();
    w.SetFastMode(false);  // a fast run returns only at its end
    std::vector<std::string> asked, notRun;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      ui.Boxes.clear();
      ui.Files = {dir + name};
      w.Action("Beispiele1")->trigger();
      ASSERT_EQ(w.Project().ProjectFile(), dir + name);
      // The one question a run may bring: whether the project may act outside the program
      // (mail, started programs, the user library); it is answered yes.
      ui.Answers = {ui::idYes};
      QApplication::setActiveWindow(&w);
      QTest::keyClick(&w, Qt::Key_F9);
      if (!Running) notRun.push_back(name);
      QTest::qWait(250);  // past the first clock of the slowest pulse an example's files follow
      QApplication::setActiveWindow(&w);
      QTest::keyClick(&w, Qt::Key_Escape);
      ASSERT_FALSE(Running);
      ui.Boxes.clear();
      ui.Answers = {ui::idCancel};  // should it ask, the example stays
      w.Action("DateiNeuBtn")->trigger();
      for (const auto& box : ui.Boxes) {
        ADD_FAILURE() << "after the run: " << box.Caption << ": " << box.Text;
        asked.push_back(name);
      }
      if (!w.Project().ProjectFile().empty()) w.Project().NewProject();
    }
    EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
    EXPECT_TRUE(notRun.empty()) << "F9 started no run: " << ::testing::PrintToString(notRun);
    w.SetFastMode(true);
  }
  InstallOptionsDialog(nullptr);
  EXPECT_TRUE(FolderBytes(dir) == before) << "the examples' folder was written";
  LanguageIndex = 0;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesRunAlone, ::testing::Values(0, 1, 2), LanguageName);
