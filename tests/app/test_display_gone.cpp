// The display the program shows on goes away during a run (a remote session dropped, the display
// server of a test stand restarted, a logout that sends no signal first): the toolkit ends the
// process from its own frame with exit(1) ("The X11 connection broke"). Every line the run took
// is given back all the same - settings as found, not exclusive, open for the same account.
//
// DisplayGone starts a display server of its own and, in a child, the main window on it
// (DisplayGoneWindow, which runs only when DisplayGone starts it) with "project /run": a relay
// card, a multimeter, COM direct and a V-Modul, each on a pseudo-terminal. Once the four lines
// are taken it ends the display server and looks at the terminals after the program has ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "common/PrivateHome.h"
#include "core/Project.h"
#include "core/RunControl.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/FakeLineBackend.h"
#include "hardware/IO_srial.h"
#include "hardware/TerminalChecks.h"
#include "panel/ProjectRig.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/HangBound.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

// Set by DisplayGone for its child: the project the child's window runs, and the settings
// folder whose device map names the four terminals. Every test program makes a private folder
// of its own when it starts, so the child is told the harness's: in its own the four numbers
// lead nowhere and the run takes no line.
constexpr const char* kProjectVariable = "KEL_DISPLAY_GONE_PROJECT";
constexpr const char* kHomeVariable = "KEL_DISPLAY_GONE_HOME";
// Set by the test's own ctest entry (DisplayGone): the check starts a display server and a
// window of its own and runs there alone, not once more among the program's other tests.
constexpr const char* kOwnEntryVariable = "KEL_DISPLAY_GONE";

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = dirs.find(':', at);
    const std::string dir = dirs.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::string file = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(file.c_str(), X_OK) == 0) return file;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

struct Terminal {
  int master = -1, slave = -1;
  std::string path;
  termios before{};
  Terminal() {
    char name[128] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
    if (slave >= 0) ::tcgetattr(slave, &before);
  }
  ~Terminal() {
    ::close(master);
    ::close(slave);
  }
  bool Changed() const {
    termios now{};
    return ::tcgetattr(slave, &now) == 0 && !SameSettings(before, now);
  }
  unsigned Speed() const {
    termios now{};
    ::tcgetattr(slave, &now);
    return static_cast<unsigned>(cfgetospeed(&now));
  }
};

// A child process that is ended, whatever happens to the test, when the test leaves.
struct Child {
  pid_t pid = -1;
  int status = 0;
  bool ended = false;
  ~Child() {
    if (pid > 0 && !ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  bool Ended() {
    if (!ended && pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) ended = true;
    return ended;
  }
};

}  // namespace

// The child: the main window on the display DisplayGone made, running the project as
// "kelvanto40 project /run" does, until the display goes.
TEST(DisplayGoneWindow, RunsItsProjectUntilTheDisplayGoes) {
  const char* project = std::getenv(kProjectVariable);
  const char* home = std::getenv(kHomeVariable);
  if (!project || !*project || !home || !*home) GTEST_SKIP() << "started by DisplayGone only";
  ::setenv("KELVANTO_HOME", home, 1);
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  InitTranslator();
  // Pseudo-terminals have no modem lines; COM direct and the V-Modul read theirs from here.
  TFakeLineBackend modemLines;
  serial::SetEventPoster([](std::function<void()> f) {
    QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
  });
  devnotes::SetShower([](const std::string&) {});
  ui::ScopedScriptedUi ui;
  TForm1 w(false);
  const std::string folder(project);
  w.Project().SettingsIniPath = folder.substr(0, folder.rfind('/') + 1) + "EXPKEL.INI";
  w.SetFastMode(false);
  w.setGeometry(0, 0, 1000, 700);
  TCommandLine cmd;
  cmd.Project = project;
  cmd.RunOnStart = true;
  w.StartUp(cmd);
  QApplication::exec();
  ADD_FAILURE() << "the window's loop ended while its display was there";
}

TEST(DisplayGone, EveryLineARunTookIsGivenBackWhenTheDisplayServerEnds) {
  if (std::getenv(kProjectVariable)) GTEST_SKIP() << "this is the child";
  if (!std::getenv(kOwnEntryVariable)) GTEST_SKIP() << "runs from its own ctest entry, DisplayGone";
  const std::string xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb to end";
  UsePrivateHome();
  InitTranslator();
  struct Device {
    const char* what;
    const char* cls;
    int com;
  };
  const Device devices[] = {
      {"relay card", "TSerRelais", 3},
      {"multimeter", "TDMMInterface", 4},
      {"COM direct", "TCOM_D", 5},
      {"V-Modul", "TVModul", 6},
  };
  std::vector<std::unique_ptr<Terminal>> terminals;
  std::string project;
  {
    ProjectRig rig;
    TIniFile map(files::SettingsDir() + "Devices.ini");
    for (const Device& d : devices) {
      terminals.push_back(std::make_unique<Terminal>());
      ASSERT_FALSE(terminals.back()->path.empty());
      map.WriteString("COM", "COM" + std::to_string(d.com), terminals.back()->path);
      auto hw = TBTHardware::CreateForInterface(d.cls);
      ASSERT_NE(hw, nullptr) << d.cls;
      if (auto* s = dynamic_cast<TSerialInterface*>(hw->Interface())) {
        s->SetCom(d.com);
      } else {
        hw->Interface()->BaseAddress = static_cast<std::uint16_t>(d.com);
      }
      rig.project.MainPlatine().AddBauteil(std::move(hw));
    }
    project = rig.dir + "Lines.prj";
    ASSERT_TRUE(rig.project.SaveProject(project));
    FreeComPortTable();
  }

  // The display server, its number told on a pipe once it takes connections.
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  Child server;
  server.pid = ::fork();
  if (server.pid == 0) {
    ::close(told[0]);
    const std::string fd = std::to_string(told[1]);
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(told[1]);
  std::string display;
  for (char ch; ::read(told[0], &ch, 1) == 1 && ch != '\n';) display += ch;
  ::close(told[0]);
  ASSERT_FALSE(display.empty()) << "the display server did not start";

  char self[PATH_MAX] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  Child program;
  program.pid = ::fork();
  if (program.pid == 0) {
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv(kProjectVariable, project.c_str(), 1);
    ::setenv(kHomeVariable, files::UserDir().c_str(), 1);
    // The program ends inside the toolkit with its window still up: what it holds then is no
    // leak of this test's concern.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::execl(self, self, "--gtest_filter=DisplayGoneWindow.*", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // The run has taken all four lines: each exclusive (COM direct drives only the control lines
  // and leaves the settings as they are). What the devices send is read off the far ends, so no
  // line fills up while the test waits.
  const auto taken = [&](const Terminal& t) { return AccountOpenErrno(t.path) == EBUSY; };
  const auto allTaken = [&] {
    for (const auto& t : terminals) {
      char buf[256];
      while (::read(t->master, buf, sizeof buf) > 0) {
      }
    }
    for (const auto& t : terminals)
      if (!taken(*t)) return false;
    return true;
  };
  for (const auto& t : terminals) ::fcntl(t->master, F_SETFL, ::fcntl(t->master, F_GETFL) | O_NONBLOCK);
  WaitUntil([&] { return allTaken() || program.Ended(); });
  if (!allTaken()) {
    for (std::size_t i = 0; i < terminals.size(); ++i)
      ADD_FAILURE() << devices[i].what << (taken(*terminals[i]) ? ": taken" : ": not taken");
    FAIL() << "the run did not take its four lines" << (program.Ended() ? " (the program ended)" : "");
  }
  for (std::size_t i = 0; i < terminals.size(); ++i)
    std::printf("%s: taken, exclusive, settings %s (speed code %u)\n", devices[i].what,
                terminals[i]->Changed() ? "set by the run" : "as found", terminals[i]->Speed());

  ASSERT_EQ(::kill(server.pid, SIGTERM), 0);
  ASSERT_EQ(::waitpid(server.pid, &server.status, 0), server.pid);
  server.ended = true;
  WaitUntil([&] { return program.Ended(); });
  ASSERT_TRUE(program.ended) << "the program outlived its display";
  EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 1)
      << "ended as the toolkit ends it when the display goes (status " << program.status << ")";
  for (std::size_t i = 0; i < terminals.size(); ++i) {
    SCOPED_TRACE(devices[i].what);
    const Terminal& t = *terminals[i];
    termios after{};
    ASSERT_EQ(::tcgetattr(t.slave, &after), 0);
    EXPECT_TRUE(SameSettings(t.before, after)) << "the terminal has its settings back";
    const int opened = AccountOpenErrno(t.path);
    EXPECT_EQ(opened, 0) << "the terminal opens again for the account";
    std::printf("%s after the display went: settings %s, account's open %s\n", devices[i].what,
                SameSettings(t.before, after) ? "as before" : "as the run left them",
                opened == 0 ? "opens" : "refused");
  }
  files::RemoveFile(files::SettingsDir() + "Devices.ini");
}
