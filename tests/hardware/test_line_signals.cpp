// Every line the program takes is given back whole on every signal that ends it and that a
// handler can catch - not only on the eight the handlers name. A Ctrl+\ at the terminal the
// program was started from (SIGQUIT), a recording that grows past the account's file size
// limit (SIGXFSZ), a CPU time limit (SIGXCPU), a write into a pipe whose reader has gone
// (SIGPIPE), an alarm or a user signal sent by a supervisor all end the program by default.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "TerminalChecks.h"
#include "common/PrivateHome.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialLineDetail.h"

namespace {

// How the signal reaches the program.
enum class Road { Sent, FileTooLarge, PipeWithoutReader };

}  // namespace

TEST(LineSignals, ALineIsGivenBackOnEverySignalThatEndsTheProgram) {
  struct Case {
    int sig;
    Road road;
  };
  const Case cases[] = {
      {SIGTERM, Road::Sent},  // named by the handlers: the table's own check that it can pass
      {SIGQUIT, Road::Sent},
      {SIGXFSZ, Road::FileTooLarge},
      {SIGPIPE, Road::PipeWithoutReader},
      {SIGXCPU, Road::Sent},
      {SIGALRM, Road::Sent},
      {SIGUSR1, Road::Sent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.sig));
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string path = name;
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      serial::detail::SavedLine found;
      termios t{};
      const bool taken = fd >= 0 && serial::detail::TakeLine(fd, found) && tcgetattr(fd, &t) == 0;
      cfmakeraw(&t);
      t.c_cflag = (t.c_cflag & ~CSIZE) | CS7;
      cfsetspeed(&t, B115200);
      const char ok = taken && tcsetattr(fd, TCSANOW, &t) == 0 ? '1' : '0';
      [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
      // The roads that raise the signal themselves wait until the parent has seen the line
      // taken; otherwise the handler could give it back before the parent looks.
      char g = 0;
      if (c.road != Road::Sent && ::read(go[0], &g, 1) != 1) ::_exit(0);
      switch (c.road) {
        case Road::Sent:
          for (;;) ::pause();
        case Road::FileTooLarge: {
          const rlimit small{4096, 4096};
          ::setrlimit(RLIMIT_FSIZE, &small);
          char tmpl[] = "/tmp/kel_fsize_XXXXXX";
          const int f = ::mkstemp(tmpl);
          ::unlink(tmpl);
          static char block[8192];
          [[maybe_unused]] auto n = ::write(f, block, sizeof block);
          [[maybe_unused]] auto m = ::write(f, block, sizeof block);
          break;
        }
        case Road::PipeWithoutReader: {
          int p[2];
          if (::pipe(p) == 0) {
            ::close(p[0]);
            [[maybe_unused]] auto n = ::write(p[1], "x", 1);
          }
          break;
        }
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    if (ok != '1') {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "the child did not take the line";
    }
    termios taken{};
    ASSERT_EQ(tcgetattr(slave, &taken), 0);
    EXPECT_FALSE(SameSettings(before, taken)) << "the child made the line raw, 7 data bits";
    if (c.road == Road::Sent) {
      // The child has taken the line; a signal sent now finds it taken.
      EXPECT_EQ(::kill(child, c.sig), 0);
    } else {
      EXPECT_EQ(::write(go[1], "g", 1), 1);
    }
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_TRUE(SameSettings(before, after)) << "the terminal has its settings back";
    EXPECT_EQ(AccountOpenErrno(path), 0) << "the terminal is no longer exclusive";
    ::close(master);
    ::close(slave);
  }
}

// The endings that are no signal the program sends itself, and the real-time signals: the
// toolkit's exit(1) when its display goes (from a frame of a library that holds no line), a
// return from main while the components still hold their lines, an exception nobody caught, a
// supervisor's SIGRTMIN+n. A program of its own takes a line through the shared port and one
// through a line handle and keeps both as a window keeps its components; whichever way it ends,
// both terminals have their settings back, are not exclusive and open again for the account.
TEST(LineSignals, BothKindsOfLineAreGivenBackHoweverTheProgramEnds) {
  UsePrivateHome();
  struct Case {
    std::string what;
    const char* ending;  // the program's road, see tests/endings/line_ending.cpp
    int sent;            // a signal sent to it, 0: none
    int exitCode;        // its exit code, or -1 ...
    int endedBy;         // ... for the signal that ended it
  };
  const Case cases[] = {
      {"exit(1) inside the C library", "library", 0, 1, 0},
      {"a return from main", "return", 0, 0, 0},
      {"an uncaught exception", "throw", 0, -1, SIGABRT},
      {"SIGRTMIN", "wait", SIGRTMIN, -1, SIGRTMIN},
      {"SIGRTMIN+3", "wait", SIGRTMIN + 3, -1, SIGRTMIN + 3},
      {"SIGRTMAX", "wait", SIGRTMAX, -1, SIGRTMAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Terminal {
      int master = -1, slave = -1;
      std::string path;
      Terminal() {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
      }
      ~Terminal() {
        ::close(master);
        ::close(slave);
      }
    } shared, handled;  // cooked, as a terminal is left
    ASSERT_FALSE(shared.path.empty());
    ASSERT_FALSE(handled.path.empty());
    {
      TIniFile ini(files::SettingsDir() + "Devices.ini");
      ini.WriteString("COM", "COM4", shared.path);
      ini.WriteString("COM", "COM5", handled.path);
    }
    termios sharedBefore{}, handledBefore{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedBefore), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledBefore), 0);
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      const rlimit noCore{0, 0};  // the test's folder gets no core file
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::execl(KEL_LINE_ENDING, KEL_LINE_ENDING, c.ending, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    char ok = 0;
    const bool told = ::read(fromChild[0], &ok, 1) == 1;
    ::close(fromChild[0]);
    if (!told || ok != '1') {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      ::close(toChild[1]);
      FAIL() << "the program did not take both lines";
    }
    termios sharedTaken{}, handledTaken{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedTaken), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledTaken), 0);
    EXPECT_FALSE(SameSettings(sharedBefore, sharedTaken)) << "the port's open made the line raw at 1200 baud";
    EXPECT_FALSE(SameSettings(handledBefore, handledTaken)) << "the handle set 256000 baud, 7 data bits";
    EXPECT_EQ(AccountOpenErrno(shared.path), EBUSY) << "taken exclusively";
    EXPECT_EQ(AccountOpenErrno(handled.path), EBUSY) << "taken exclusively";
    if (c.sent != 0) {
      EXPECT_EQ(::kill(child, c.sent), 0);
    } else {
      EXPECT_EQ(::write(toChild[1], "g", 1), 1);
    }
    ::close(toChild[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.exitCode >= 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << "status " << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy)
          << "ended by its signal, as without the handler (status " << status << ")";
    }
    termios sharedAfter{}, handledAfter{};
    ASSERT_EQ(tcgetattr(shared.slave, &sharedAfter), 0);
    ASSERT_EQ(tcgetattr(handled.slave, &handledAfter), 0);
    EXPECT_TRUE(SameSettings(sharedBefore, sharedAfter)) << "the shared port's terminal has its settings back";
    EXPECT_TRUE(SameSettings(handledBefore, handledAfter)) << "the line handle's terminal has its settings back";
    EXPECT_EQ(AccountOpenErrno(shared.path), 0) << "the shared port's terminal opens again";
    EXPECT_EQ(AccountOpenErrno(handled.path), 0) << "the line handle's terminal opens again";
  }
}
