// Leaving the program and asking it for the outside world: File - Quit ends the program with
// every window it opened, and the forum entry tells a user without a browser what to copy, with
// nothing said on the terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/WaitFor.h"
#include "common/PrivateHome.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/HelpViewer.h"
#include "app/InfoDlg.h"
#include "app/MainWindow.h"
#include "app/SList.h"
#include "core/Project.h"
#include "core/Translator.h"
#include "panel/Frontplatte.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/ScriptedUi.h"

namespace {

std::string Folder(const std::string& name) {
  std::string dir = files::TempDir() + name + "/";
  files::MakeDirs(dir);
  return dir;
}

struct Main {
  ui::ScopedScriptedUi ui;
  std::string dir;
  TForm1 w{false};
  explicit Main(const std::string& name) : dir(Folder(name)) {
    w.Project().SettingsIniPath = dir + "EXPKEL.INI";
    w.setGeometry(0, 0, 780, 560);
    w.StartUp(TCommandLine{});
    w.activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
    ui.Boxes.clear();
  }
};

// PATH for the time of a test.
struct PathIs {
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit PathIs(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }
  ~PathIs() { ::setenv("PATH", saved.c_str(), 1); }
};

// What the process writes on its standard error meanwhile, and so what its children inherit.
struct CapturedStderr {
  std::string path;
  int saved = ::dup(2);
  explicit CapturedStderr(const std::string& file) : path(file) {
    std::fflush(stderr);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  std::string Text() const {
    const auto bytes = files::ReadAll(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
  }
};

// A desktop opener that finds nothing to open an address with (as xdg-open answers without a
// browser: complaints on its error output, exit code 3), or one that hands it on.
std::string FakeOpener(const std::string& name, int code) {
  const std::string bin = Folder(name);
  std::ofstream(bin + "xdg-open") << "#!/bin/sh\n"
                                  << "echo \"$1\" > " << bin << "asked\n"
                                  << "echo 'xdg-open: no method available for opening' >&2\n"
                                  << "echo 'opener noise' \n"
                                  << "exit " << code << "\n";
  ::chmod((bin + "xdg-open").c_str(), 0755);
  return bin;
}

}  // namespace

// The help window opened with F1, the panel and the parts list stay open while the user chooses
// File - Quit: all of them go with the main window, and the application's loop ends.
TEST(ProgramEnd, QuitClosesEveryWindowAndEndsTheApplication) {
  UsePrivateHome();
  InitTranslator();
  LanguageIndex = 1;
  THelpViewer help(std::string(KEL_BUILD_DIR) + "/help");
  HelpService& before = Help();
  SetHelpService(&help);
  {
    Main m("end_quit");
    m.w.Action("KeyHelp")->trigger();  // F1
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help, kHangBoundMs));
    m.w.Action("Stueckliste")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m.w.SList(), kHangBoundMs));
    m.w.PanelView().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m.w.PanelView(), kHangBoundMs));

    QTimer::singleShot(0, &m.w, [&m] { m.w.Action("Beenden1")->trigger(); });
    // Only a loop that does not end is stopped here, with a code no quit gives.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    const int rc = QApplication::exec();
    guard.stop();
    EXPECT_EQ(rc, 0) << "the application's loop went on after File - Quit";
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString() << " " << top->metaObject()->className();
    EXPECT_TRUE(m.ui.Boxes.empty());
  }
  SetHelpService(&before);
}

// "? - Internet Forum..." on a desktop without a browser: the window says so and shows the
// address, in each language; the opener's complaints stay off the terminal. With a browser
// the address is handed on and nothing is said.
TEST(ProgramEnd, TheForumWithoutABrowserIsToldInTheWindowWithTheAddress) {
  UsePrivateHome();
  InitTranslator();
  const std::string forum = std::string(kHomePage) + "forum/";
  const char* const said[3] = {"kein Webbrowser", "No web browser", "Aucun navigateur"};
  const std::string none = FakeOpener("end_no_browser", 3);
  for (int lang = 0; lang < 3; ++lang) {
    SCOPED_TRACE(lang);
    LanguageIndex = static_cast<std::uint8_t>(lang);
    Main m("end_forum");
    std::remove((none + "asked").c_str());
    {
      PathIs path(none.substr(0, none.size() - 1));
      CapturedStderr err(Folder("end_forum") + "stderr");
      m.w.Action("InternetForum1")->trigger();
      WaitFor([&] { return !m.ui.Boxes.empty(); });
      EXPECT_EQ(err.Text(), "") << "the terminal gets nothing";
    }
    ASSERT_EQ(m.ui.Boxes.size(), 1u);
    EXPECT_NE(m.ui.Boxes[0].Text.find(said[lang]), std::string::npos) << m.ui.Boxes[0].Text;
    EXPECT_NE(m.ui.Boxes[0].Text.find(forum), std::string::npos) << m.ui.Boxes[0].Text;
    const auto asked = files::ReadAll(none + "asked");
    ASSERT_TRUE(asked);
    EXPECT_EQ(std::string(asked->begin(), asked->end()), forum + "\n") << "the opener was asked for the forum";
  }

  LanguageIndex = 1;
  const std::string browser = FakeOpener("end_browser", 0);
  Main m("end_forum_ok");
  {
    PathIs path(browser.substr(0, browser.size() - 1));
    m.w.Action("InternetForum1")->trigger();
    WaitFor([&] { return files::FileExists(browser + "asked"); });
    ASSERT_TRUE(files::FileExists(browser + "asked"));
    // Time for its end to be seen (a look every 100 ms).
    QTest::qWait(600);
  }
  EXPECT_TRUE(m.ui.Boxes.empty()) << m.ui.Boxes.front().Text;
}
