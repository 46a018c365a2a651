// Terminals and the COM port: a pseudo-terminal that a session runs on (a terminal window that
// got a bridge's old number) is never opened as a device, and a line the program opened gets
// its own settings back when it is closed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/PrivateHome.h"
#include "core/Translator.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/PtyPeer.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/LineHandle.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialRefusal.h"

using namespace serial;

namespace {

// A pseudo-terminal pair as a terminal window has it: cooked (canonical input, echo, output
// processing) at 4800 baud, so that any change the port makes shows.
struct CookedPty {
  int master = -1, slave = -1;
  std::string path;
  CookedPty() {
    char name[128] = {};
    termios t{};
    t.c_iflag = ICRNL | IXON;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS8 | CREAD | HUPCL;
    t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    t.c_cc[VMIN] = 1;
    t.c_cc[VINTR] = 3;
    t.c_cc[VEOF] = 4;
    cfsetispeed(&t, B4800);
    cfsetospeed(&t, B4800);
    if (openpty(&master, &slave, name, &t, nullptr) == 0) path = name;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
  }
  ~CookedPty() {
    ::close(master);
    ::close(slave);
  }
  termios Now() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }
  void MapCom(int n) const { MapComNumber(n, path); }
  // Bytes the far end (the terminal window) was sent.
  bool MasterHasBytes() const {
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
  }
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

// A child process that makes the terminal the controlling terminal of a session of its own, as
// a shell in a terminal window does, and keeps it until released.
class SessionOn {
 public:
  explicit SessionOn(int slave) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      char c = ::setsid() > 0 && ::ioctl(slave, TIOCSCTTY, 0) == 0 ? '1' : '0';
      [[maybe_unused]] auto w = ::write(ready[1], &c, 1);
      [[maybe_unused]] auto r = ::read(release[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = '0';
    ok_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == '1';
    ::close(ready[0]);
  }
  ~SessionOn() { End(); }
  bool Ok() const { return ok_; }
  pid_t Pid() const { return pid_; }
  void End() {
    if (pid_ <= 0) return;
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool ok_ = false;
};

class SerialTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateHome();
    ForgetKeptAdapters();
    InitTranslator();
    LanguageIndex = 1;
    SetOpenRefusedHandler([this](const TOpenRefusal& r) { refusals.push_back(r); });
  }
  void TearDown() override {
    InstallSerialAdvice();
    LanguageIndex = 0;
  }
  std::vector<TOpenRefusal> refusals;
};

}  // namespace

// The terminal a session runs on keeps everything: not opened, its settings as they were, not a
// byte sent to it; the note says whose terminal it is and why it stays closed. Once the session
// is gone the same pseudo-terminal is a line like a bridge's.
TEST_F(SerialTerminalTest, ASessionsTerminalIsRefusedAndLeftAsItWas) {
  CookedPty pty;
  ASSERT_FALSE(pty.path.empty());
  pty.MapCom(1);
  SessionOn session(pty.slave);
  ASSERT_TRUE(session.Ok());
  const termios before = pty.Now();
  // "Not opened" is said, so not even an open to look at it: the kernel counts every open.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, pty.path.c_str(), IN_OPEN), 0);

  TCate port;
  port.SetPort(1);
  EXPECT_FALSE(port.Connected());
  char buf[8] = "secret";
  EXPECT_EQ(port.Write(buf, 6), 0);
  TLineHandle lines;
  EXPECT_FALSE(lines.Open(1));
  EXPECT_TRUE(SameSettings(pty.Now(), before)) << "the terminal stays as its session has it";
  EXPECT_FALSE(pty.MasterHasBytes());
  alignas(inotify_event) char events[1024];
  EXPECT_LE(::read(watch, events, sizeof events), 0) << "the session's terminal was opened";
  ::close(watch);

  ASSERT_EQ(refusals.size(), 2u) << "the shared port and the line handle each say why";
  for (const auto& r : refusals) {
    EXPECT_EQ(r.Why, OpenFailure::InUse);
    EXPECT_EQ(r.Session, session.Pid());
    EXPECT_EQ(r.Path, pty.path);
  }
  const std::string text = SerialRefusalText(refusals[0]);
  EXPECT_EQ(text.rfind("COM 1 (" + pty.path + "): is the terminal of a running session (process " +
                           std::to_string(session.Pid()),
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("it is not opened, so nothing typed there reaches the program"), std::string::npos) << text;
  EXPECT_NE(text.find("choose the bridge's link name"), std::string::npos) << text;
  for (int lang : {0, 2}) {
    LanguageIndex = static_cast<std::uint8_t>(lang);
    EXPECT_NE(SerialRefusalText(refusals[0]).find(lang == 0 ? "laufenden Sitzung" : "session en cours"), std::string::npos);
  }

  session.End();
  refusals.clear();
  port.SetPort(1);
  EXPECT_TRUE(port.Connected()) << "a pseudo-terminal without a session is a line";
  EXPECT_TRUE(refusals.empty());
}

// Closing a line gives it back its own settings, for the shared port and for the control-line
// handle alike: a terminal or another program that uses the device next finds it as it was.
TEST_F(SerialTerminalTest, ClosingALineGivesItsOwnSettingsBack) {
  CookedPty pty;
  ASSERT_FALSE(pty.path.empty());
  pty.MapCom(2);
  const termios before = pty.Now();
  {
    TCate port;
    port.SetBaudRate(br115200);
    port.SetParity(paEven);
    port.SetPort(2);
    ASSERT_TRUE(port.Connected());
    TLineSettings s;
    ASSERT_TRUE(ReadLineSettings(pty.slave, s));
    EXPECT_TRUE(s.Raw);
    EXPECT_EQ(s.Baud, 115200);
    port.SetPort(0);
    EXPECT_TRUE(SameSettings(pty.Now(), before)) << "closed by number 0";
    port.SetPort(2);
    ASSERT_TRUE(port.Connected());
  }
  EXPECT_TRUE(SameSettings(pty.Now(), before)) << "closed by the port's end";

  TLineHandle lines;
  ASSERT_TRUE(lines.Open(2));
  ASSERT_TRUE(lines.SetLine(1200, 7));
  lines.Close();
  EXPECT_TRUE(SameSettings(pty.Now(), before)) << "the control-line handle";
}
