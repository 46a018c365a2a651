#include "platform/devices/SerialPort.h"
#include "platform/BoundSeams.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <shared_mutex>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialLineDetail.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/SerialRefusal.h"

namespace serial {

namespace {
constexpr int kBaudNumbers[kBaudRateCount] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                              19200, 38400, 56000, 57600, 115200, 128000, 256000};

class RealLineBackend final : public TLineBackend {
 public:
  bool SetModemLine(int fd, int line, bool on) override {
    int bits = line;
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
  }
  bool SetBreak(int fd, bool on) override { return ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0; }
  int ModemStatus(int fd) override {
    int bits = 0;
    return ioctl(fd, TIOCMGET, &bits) == 0 ? bits : -1;
  }
  bool Counters(int fd, TLineCounters& c) override {
    serial_icounter_struct s{};
    if (ioctl(fd, TIOCGICOUNT, &s) != 0) return false;
    c.Breaks = static_cast<std::uint32_t>(s.brk);
    c.Frame = static_cast<std::uint32_t>(s.frame);
    c.Overrun = static_cast<std::uint32_t>(s.overrun);
    c.Parity = static_cast<std::uint32_t>(s.parity);
    c.BufOverrun = static_cast<std::uint32_t>(s.buf_overrun);
    return true;
  }
};
RealLineBackend realBackend;
// Event threads call into the back end while a test may replace it: a call holds the lock
// shared, a replacement exclusively, so no call runs in a back end that is gone.
std::shared_mutex backendMutex;
TLineBackend* backend = &realBackend;

template <class F>
auto WithBackend(F&& f) {
  std::shared_lock<std::shared_mutex> lk(backendMutex);
  return f(*backend);
}

std::mutex posterMutex;
EventPoster poster;

void WakeUp(int fd) {
  if (fd < 0) return;
  std::uint64_t one = 1;
  [[maybe_unused]] auto r = ::write(fd, &one, sizeof one);
}

using Clock = std::chrono::steady_clock;
int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}
}  // namespace

// What the event thread and the queued calls share with the port: the events not yet
// delivered, and whether the port object still stands behind them.
struct TCustomComm::Shared {
  std::atomic<std::uint32_t> pending{0};
  std::atomic<std::uint32_t> errors{0};
  std::atomic<bool> posted{false};
  std::atomic<bool> stop{false};
  TCustomComm* owner = nullptr;  // read and cleared in the GUI thread only
  detail::SavedLine found;       // the line as the device had it before this open
};

namespace {
void PostEvents(std::atomic<std::uint32_t>& pending, std::atomic<bool>& posted, std::uint32_t mask,
                const std::function<void()>& deliver) {
  pending.fetch_or(mask);
  if (posted.exchange(true)) return;  // one queued call delivers everything that came so far
  EventPoster p;
  {
    std::lock_guard<std::mutex> lk(posterMutex);
    p = poster;
  }
  if (p) p(deliver);
}
}  // namespace

int BaudRateNumber(int index) { return index >= 0 && index < kBaudRateCount ? kBaudNumbers[index] : 9600; }

ECommError::ECommError(const std::string& message, int code)
    : std::runtime_error(message + " (Error: " + std::to_string(code) + ") "), message_(message), code_(code) {}

bool TLineBackend::WriteBytes(int fd, const void* data, int count) {
  return count >= 0 && ::write(fd, data, static_cast<std::size_t>(count)) == count;
}

TLineBackend& LineBackend() {
  std::shared_lock<std::shared_mutex> lk(backendMutex);
  return *backend;
}
void SetLineBackend(TLineBackend* b) {
  std::unique_lock<std::shared_mutex> lk(backendMutex);
  backend = b ? b : &realBackend;
}

void SetEventPoster(EventPoster p) {
  std::lock_guard<std::mutex> lk(posterMutex);
  poster = std::move(p);
}
bool EventPosterBound() {
  std::lock_guard<std::mutex> lk(posterMutex);
  return static_cast<bool>(poster);
}

namespace {
std::mutex refusedMutex;
// Installed from other files' static initialisers: made on first use, never reset after.
OpenRefusedHandler& RefusedHandler() {
  static OpenRefusedHandler h;
  return h;
}
}  // namespace

void detail::ReportRefusal(const TOpenRefusal& refusal) {
  OpenRefusedHandler h;
  {
    std::lock_guard<std::mutex> lk(refusedMutex);
    h = RefusedHandler();
  }
  if (h) h(refusal);
}

// A terminal a session runs on has that session's processes behind it; /proc says for every
// process which terminal controls it (field tty_nr of its stat). A bridge's pseudo-terminal
// (socat's) and a real adapter control no session, a terminal window's or a login's does. The
// kernel offers no ioctl that tells it for a terminal that is not the caller's own, so the
// table is read: a few hundred small reads, once per open, never in a step. Processes of
// other users may be hidden (hidepid); their terminals are not this user's to open anyway.
int detail::ControllingSessionOfDevice(unsigned long long device, std::string* program) {
  const unsigned wantMajor = major(device), wantMinor = minor(device);
  DIR* d = ::opendir("/proc");
  if (!d) return 0;
  int session = 0;
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%.20s/stat", e->d_name);
    const int f = ::open(path, O_RDONLY | O_CLOEXEC);
    if (f < 0) continue;
    char buf[512];
    const ssize_t n = ::read(f, buf, sizeof buf - 1);
    ::close(f);
    if (n <= 0) continue;
    buf[n] = '\0';
    // The program's name stands in parentheses and may hold any character: the fields
    // follow its last closing one.
    const char* p = std::strrchr(buf, ')');
    char state = 0;
    int parent = 0, group = 0, sid = 0, ttyNr = 0;
    if (!p || std::sscanf(p + 1, " %c %d %d %d %d", &state, &parent, &group, &sid, &ttyNr) != 5 || ttyNr == 0) continue;
    const unsigned t = static_cast<unsigned>(ttyNr);
    if (((t >> 8) & 0xfff) == wantMajor && ((t & 0xff) | ((t >> 12) & 0xfff00)) == wantMinor) {
      session = sid > 0 ? sid : std::atoi(e->d_name);
      break;
    }
  }
  ::closedir(d);
  if (session > 0 && program) {
    program->clear();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/comm", session);
    if (FILE* f = std::fopen(path, "re")) {
      char name[64] = {};
      if (std::fgets(name, sizeof name, f)) *program = name;
      std::fclose(f);
      while (!program->empty() && (program->back() == '\n' || program->back() == '\r')) program->pop_back();
    }
  }
  return session;
}

int SessionOfTerminal(const std::string& path) {
  struct stat st {};
  if (::stat(files::OsPath(path).c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  return detail::ControllingSessionOfDevice(static_cast<unsigned long long>(st.st_rdev), nullptr);
}

namespace {
std::mutex holdersMutex;
// Few lines are open at once: a short list.
std::vector<std::pair<unsigned long long, int>>& Holders() {
  static std::vector<std::pair<unsigned long long, int>> h;
  return h;
}
}  // namespace

void detail::HoldDevice(unsigned long long device, int com) {
  std::lock_guard<std::mutex> lk(holdersMutex);
  Holders().emplace_back(device, com);
}

void detail::ReleaseDevice(unsigned long long device, int com) {
  std::lock_guard<std::mutex> lk(holdersMutex);
  auto& h = Holders();
  const auto it = std::find(h.begin(), h.end(), std::make_pair(device, com));
  if (it != h.end()) h.erase(it);
}

int detail::DeviceHolder(unsigned long long device) {
  std::lock_guard<std::mutex> lk(holdersMutex);
  for (const auto& [d, com] : Holders())
    if (d == device) return com;
  return 0;
}

void detail::NameHolder(TOpenRefusal& r) {
  struct stat st {};
  if (r.Why == OpenFailure::Busy && ::stat(files::OsPath(r.Path).c_str(), &st) == 0 && S_ISCHR(st.st_mode))
    r.HeldBy = DeviceHolder(static_cast<unsigned long long>(st.st_rdev));
}

int detail::OpenLine(const std::string& path, unsigned long long expected, int* session, std::string* program) {
  if (session) *session = 0;
  // A handle on the node alone reaches no driver: nothing is opened yet.
  const int probe = ::open(files::OsPath(path).c_str(), O_PATH | O_CLOEXEC);
  if (probe < 0) return -1;
  struct stat st {};
  if (::fstat(probe, &st) != 0 || !S_ISCHR(st.st_mode) || !IsTerminalDevice(st.st_rdev)) {
    ::close(probe);
    errno = ENOTTY;
    return -1;
  }
  if (expected != 0 && static_cast<unsigned long long>(st.st_rdev) != expected) {
    ::close(probe);
    errno = ESTALE;
    return -1;
  }
  // A terminal someone works in is judged by its number, never opened: an open alone would
  // make it the program's for a moment.
  if (session && (*session = ControllingSessionOfDevice(static_cast<unsigned long long>(st.st_rdev), program)) != 0) {
    ::close(probe);
    errno = EBUSY;
    return -1;
  }
  // The node the handle holds is opened, not the name again: a link moved or a node replaced
  // meanwhile leads this open nowhere else.
  const std::string held = "/proc/self/fd/" + std::to_string(probe);
  int fd = ::open(held.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int e = errno;
  if (fd < 0 && e == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
    // Without /proc the name is opened, and what it reached must be the node judged.
    fd = ::open(files::OsPath(path).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    e = errno;
  }
  struct stat now {};
  if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_rdev != st.st_rdev || !S_ISCHR(now.st_mode))) {
    ::close(fd);
    fd = -1;
    e = ESTALE;
  }
  ::close(probe);
  errno = e;
  return fd;
}

void SetOpenRefusedHandler(OpenRefusedHandler handler) {
  std::lock_guard<std::mutex> lk(refusedMutex);
  RefusedHandler() = std::move(handler);
}
bool OpenRefusedHandlerBound() {
  std::lock_guard<std::mutex> lk(refusedMutex);
  return static_cast<bool>(RefusedHandler());
}

OpenFailure OpenFailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return OpenFailure::Permission;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      return OpenFailure::Missing;
    case EBUSY:
    case EWOULDBLOCK:
      return OpenFailure::Busy;
    default:
      return OpenFailure::Other;
  }
}

std::string ComDevicePath(int number) {
  if (number <= 0) return {};
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  return ini.ReadString("COM", "COM" + std::to_string(number), "");
}

std::string ComPortName(int number) {
  if (number == 0) return "NoPort";
  return "COM" + std::to_string(number % 128);
}

namespace {
// One step along a chain of links: the disk name of what the link cur names, relative to its
// folder as the system reads it. False when cur cannot be read as a link.
bool FollowLink(std::string& cur) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(cur.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  const std::string next(target, static_cast<std::size_t>(n));
  if (next[0] == '/') {
    cur = next;
  } else {
    const auto slash = cur.rfind('/');
    cur = (slash == std::string::npos ? std::string() : cur.substr(0, slash + 1)) + next;
  }
  return true;
}
}  // namespace

std::string ResolvedNode(const std::string& path) {
  if (path.empty()) return {};
  std::string cur = files::OsPath(path);
  // As many links as the system itself follows.
  for (int i = 0; i < 40; ++i) {
    struct stat st {};
    if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      // The folder is followed as the system would; the last part may be gone.
      const auto slash = cur.rfind('/');
      const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : cur.substr(0, slash);
      const std::string last = slash == std::string::npos ? cur : cur.substr(slash + 1);
      char real[PATH_MAX];
      if (!::realpath(folder.c_str(), real)) return {};
      const std::string dir = real;
      return files::FromOsPath(dir == "/" ? "/" + last : dir + "/" + last);
    }
    if (!FollowLink(cur)) return {};
  }
  return {};
}

bool IsPseudoTerminalNumber(const std::string& node) {
  static const std::string kPts = "/dev/pts/";
  if (node.size() <= kPts.size() || node.compare(0, kPts.size(), kPts) != 0) return false;
  return std::all_of(node.begin() + static_cast<std::ptrdiff_t>(kPts.size()), node.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

namespace {
// The node an open descriptor reached, as the kernel names it.
std::string NodeOfDescriptor(int fd) {
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}
}  // namespace

TShunnedNodes::LinkStamp TShunnedNodes::StampOf(const std::string& name) {
  if (name.empty()) return {};
  // The link that names the node itself is the bridge's: a user's own link in front of it (a
  // link to the bridge's link) stays as it was when the bridge makes its link anew.
  LinkStamp last;
  std::string cur = files::OsPath(name);
  for (int i = 0; i < 40; ++i) {
    struct stat st {};
    if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return last;
    last = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec};
    if (!FollowLink(cur)) return last;
  }
  return last;
}

void TShunnedNodes::Opened(const std::string& name) { openedBy_ = StampOf(name); }

void TShunnedNodes::Shun(const std::string& node) {
  if (node.empty()) return;
  DropEndedRun();
  run_ = CurrentRun();
  for (const ShunnedNode& s : nodes_)
    if (s.node == node && s.by == openedBy_) return;
  nodes_.push_back({node, openedBy_});
}

bool TShunnedNodes::Shunned(const std::string& node, const std::string& name) const {
  if (node.empty()) return false;
  const LinkStamp now = StampOf(name);
  for (const ShunnedNode& s : nodes_)
    if (s.node == node && (now == LinkStamp{} || s.by == LinkStamp{} || now == s.by)) return true;
  return false;
}

void TShunnedNodes::Forget() {
  if (run_ != 0 && run_ == CurrentRun()) return;
  nodes_.clear();
  run_ = 0;
}

void TShunnedNodes::DropEndedRun() {
  if (run_ != 0 && run_ != CurrentRun()) {
    nodes_.clear();
    run_ = 0;
  }
}

TCustomComm::TCustomComm() = default;

TCustomComm::~TCustomComm() { Close(); }

bool TCustomComm::Connected() const {
  std::lock_guard<std::mutex> lk(io_);
  return fd_ >= 0;
}

bool TCustomComm::HungUp() {
  if (lost_.load()) return true;
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ < 0) return false;
  pollfd pf{fd_, 0, 0};
  if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLHUP | POLLERR | POLLNVAL))) lost_ = true;
  return lost_.load();
}

int TCustomComm::Handle() const {
  std::lock_guard<std::mutex> lk(io_);
  return fd_;
}

void TCustomComm::SetPort(int n) {
  PurgeIn();
  PurgeOut();
  Close();
  lost_ = false;
  port_ = n;
  if (n != 0) Open();
}

namespace {
std::atomic<RunNumberSource> gRunNumber{nullptr};
}  // namespace

void SetRunNumberSource(RunNumberSource source) { gRunNumber = source; }
bool RunNumberSourceBound() { return gRunNumber.load() != nullptr; }

unsigned long long CurrentRun() {
  const RunNumberSource source = gRunNumber.load();
  return source ? source() : 0;
}

void TCustomComm::DropHoldOfEndedRun() {
  // A run that ended takes its hold along: a settings dialog or the next run opens freely.
  const unsigned long long run = CurrentRun();
  if (keptRun_ != 0 && keptRun_ != run) {
    keepIdentity_ = false;
    kept_ = {};
    keptRun_ = 0;
  }
  shunned_.DropEndedRun();
}

void TCustomComm::KeepIdentity() {
  DropHoldOfEndedRun();
  const unsigned long long run = CurrentRun();
  if (keepIdentity_ && run != 0 && keptRun_ == run) {
    // The run holds this line already: a reconnect's start keeps the device the run met.
    if (!kept_.Known && Connected()) HoldOpened();
    return;
  }
  keepIdentity_ = true;
  keptRun_ = run;
  kept_ = {};
  if (Connected()) HoldOpened();
}

void TCustomComm::ForgetIdentity() {
  DropHoldOfEndedRun();
  if (keepIdentity_ && keptRun_ != 0 && keptRun_ == CurrentRun()) return;
  keepIdentity_ = false;
  kept_ = {};
  keptRun_ = 0;
}

void TCustomComm::HoldOpened() {
  kept_ = identity_;
  keptPort_ = port_;
  keptPath_ = openedPath_;
  keptChoice_ = openedChoice_;
}

bool TCustomComm::ChosenAnew() const { return Connected() && PortChoiceCount(port_) != openedChoice_; }

void TCustomComm::ForgetShunned() {
  DropHoldOfEndedRun();
  shunned_.Forget();
}

void TCustomComm::Refuse(const TOpenRefusal& r) {
  lastRefusal_ = r;
  detail::ReportRefusal(r);
}

void TCustomComm::Open() {
  lastRefusal_ = TOpenRefusal{};
  DropHoldOfEndedRun();
  const std::string mapped = ComDevicePath(port_);
  if (mapped.empty()) return Refuse({port_, mapped, OpenFailure::NotMapped, 0});
  // The run's device is the number's as the map named it then; the user's new choice is his
  // word, also of the same path (the device there now, not the adapter the run followed).
  const unsigned long long choice = PortChoiceCount(port_);
  if (kept_.Known && (keptPort_ != port_ || keptPath_ != mapped || keptChoice_ != choice)) kept_ = {};
  // A kernel name goes to whichever adapter comes up first: the number's own adapter is
  // followed to its node, and another one under the name is never taken for it.
  const TAdapterRoute route = RouteToAdapter(port_, mapped, keepIdentity_ ? &kept_ : nullptr);
  if (route.Refused) {
    TOpenRefusal other{port_, mapped, OpenFailure::OtherDevice, 0};
    other.Found = route.Found;
    other.Own = route.Own;
    other.OwnNow = route.OwnNow;
    other.FoundCom = route.FoundCom;
    return Refuse(other);
  }
  const std::string& path = route.Path;
  // A node this port shunned (a pseudo-terminal whose bridge is gone, its number given again) is
  // not even opened, whether the name leads there now or a followed adapter's node is it.
  if (shunned_.Refuses(path)) return;
  // A line that must come back as the device it was, and a number whose adapter is kept, is
  // judged by the node the name leads to before it is opened: the open alone raises DTR and RTS,
  // which resets a board or pulses a relay on another device. The open then takes that node or
  // nothing, so a name that leads elsewhere a moment later opens nothing there.
  const TNodeIdentity& own = route.Own;
  struct stat before {};
  const bool there = ::stat(files::OsPath(path).c_str(), &before) == 0 && S_ISCHR(before.st_mode);
  const bool judged = own.Known && there;
  if (judged) {
    char real[PATH_MAX];
    TNodeIdentity found =
        IdentityOfDevice(before.st_rdev, ::realpath(files::OsPath(path).c_str(), real) ? std::string(real) : files::OsPath(path));
    if (!SameDevice(own, found)) {
      TOpenRefusal other{port_, path, OpenFailure::OtherDevice, 0};
      other.FoundCom = KeptAdapterOwner(found, port_);
      other.Found = std::move(found);
      other.Own = route.Own;
      other.OwnNow = route.OwnNow;
      return Refuse(other);
    }
  }
  // Nothing judged for a number with its adapter: whatever appears under the name meanwhile is
  // not it.
  const unsigned long long expected =
      judged ? static_cast<unsigned long long>(before.st_rdev) : own.Known && !there ? ~0ULL : 0;
  // A terminal someone works in (a pseudo-terminal number a bridge had, now a terminal
  // window's) is left exactly as it is: not opened, no lock, no settings, nothing written or read.
  TOpenRefusal inUse{port_, path, OpenFailure::InUse, 0};
  int fd = detail::OpenLine(path, expected, &inUse.Session, &inUse.Program);
  if (fd < 0) {
    const int e = errno;
    if (inUse.Session != 0) return Refuse(inUse);
    // Only a terminal device is a COM port; a disk, a file or a FIFO named by mistake is not
    // even opened.
    if (e == ENOTTY) return Refuse({port_, path, OpenFailure::NotTerminal, 0});
    TOpenRefusal failed{port_, path, OpenFailureOf(e), e};
    detail::NameHolder(failed);
    return Refuse(failed);
  }
  struct stat st {};
  // Only a terminal device is a COM port; a file or a FIFO named by mistake stays closed.
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    ::close(fd);
    return Refuse({port_, path, OpenFailure::NotTerminal, 0});
  }
  const std::string node = NodeOfDescriptor(fd);
  if (Shunned(node, path)) {
    ::close(fd);
    return;
  }
  // A character device that is no terminal (/dev/null named by mistake) is no line either.
  if (termios t{}; ::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    return Refuse({port_, path, OpenFailure::NotTerminal, 0});
  }
  // Another device behind the same name (a hub reset that gave the names out in another order,
  // a link moved to another adapter): left as it is, whatever it would answer.
  TNodeIdentity identity = IdentityOf(fd, node);
  if (own.Known && !SameDevice(own, identity)) {
    ::close(fd);
    TOpenRefusal other{port_, path, OpenFailure::OtherDevice, 0};
    other.FoundCom = KeptAdapterOwner(identity, port_);
    other.Found = std::move(identity);
    other.Own = route.Own;
    other.OwnNow = route.OwnNow;
    return Refuse(other);
  }
  detail::SavedLine found;
  if (!detail::TakeLine(fd, found)) {
    const int e = errno;
    TOpenRefusal busy{port_, path, e == EWOULDBLOCK || e == EBUSY ? OpenFailure::Busy : OpenFailure::Other, e};
    if (busy.Why == OpenFailure::Busy) busy.HeldBy = detail::DeviceHolder(static_cast<unsigned long long>(st.st_rdev));
    ::close(fd);
    return Refuse(busy);
  }
  int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    detail::GiveBackLine(fd, found);
    ::close(fd);
    return;
  }
  {
    std::lock_guard<std::mutex> lk(io_);
    fd_ = fd;
    wakeFd_ = wake;
  }
  node_ = node;
  identity_ = std::move(identity);
  openedPath_ = mapped;
  openedChoice_ = choice;
  if (keepIdentity_ && !kept_.Known) HoldOpened();
  heldDevice_ = static_cast<unsigned long long>(st.st_rdev);
  detail::HoldDevice(heldDevice_, port_);
  shunned_.Opened(path);
  shared_ = std::make_shared<Shared>();
  shared_->owner = this;
  shared_->found = found;
  thread_ = std::thread(&TCustomComm::EventLoop, this, shared_, fd, wake, events_);
  ApplyDCB();
  // Keeping the adapter may wait for the settings' lock with the window's events running: the
  // port is whole before that, so a stop the user gives meanwhile (Esc) closes it as any open
  // port, and what follows here touches nothing of a line that is gone.
  const TNodeIdentity reached = identity_;
  if (route.Followed) ReportAdapterFollowed(port_, mapped, reached);
  KeepWhatWasMet(port_, mapped, route, reached);
}

void TCustomComm::Close() {
  int fd, wake;
  {
    std::lock_guard<std::mutex> lk(io_);
    fd = fd_;
    wake = wakeFd_;
  }
  if (fd < 0) return;
  // The event thread never waits for the GUI thread, so joining it here cannot deadlock; once
  // joined, nothing but this object holds the descriptor.
  shared_->stop = true;
  WakeUp(wake);
  if (thread_.joinable()) thread_.join();
  shared_->owner = nullptr;
  const detail::SavedLine found = shared_->found;
  shared_.reset();
  std::lock_guard<std::mutex> lk(io_);
  tcflush(fd, TCIOFLUSH);
  detail::GiveBackLine(fd, found);
  WithBackend([&](TLineBackend& b) {
    b.Released(fd);
    return 0;
  });
  ::close(fd);
  ::close(wake);
  detail::ReleaseDevice(heldDevice_, port_);
  heldDevice_ = 0;
  fd_ = -1;
  wakeFd_ = -1;
  node_.clear();
  identity_ = {};
  pendingOut_.clear();
  waitedOut_ = false;
  droppedOut_ = 0;
}

void TCustomComm::ApplyDCB() {
  int fd = Handle();
  if (fd < 0) return;
  detail::LineRequest r;
  r.Baud = BaudRateNumber(baud_);
  r.DataBits = dataBits_ + 4;
  static constexpr char kParity[] = {'N', 'O', 'E', 'M', 'S'};
  r.Parity = kParity[parity_];
  r.StopBits = stopBits_ == sb1 ? 1 : stopBits_ == sb1_5 ? 15 : 2;
  r.NoFlowControl = Multimeter || BisteGDM;
  r.XonChar = eventChars_.XonChar;
  r.XoffChar = eventChars_.XoffChar;
  if (!detail::ApplyLine(fd, r)) throw ECommError("Error updating DataControlBlock", errno);
  applied_ = TLineSettings{};
  applied_.Baud = r.Baud;
  applied_.DataBits = std::max(r.DataBits, 5);
  applied_.Parity = r.Parity;
  applied_.StopBits = r.StopBits == 1 ? 1 : 2;
  applied_.OddBit = r.Parity == 'O' || r.Parity == 'M';
  applied_.StickBit = r.Parity == 'M' || r.Parity == 'S';
  // The line modes drive DTR and RTS as the device expects them; a device without modem lines
  // simply keeps none.
  WithBackend([&](TLineBackend& b) {
    if (BisteGDM) {
      b.SetModemLine(fd, TIOCM_RTS, true);
      b.SetModemLine(fd, TIOCM_DTR, false);
    } else if (Multimeter) {
      b.SetModemLine(fd, TIOCM_DTR, true);
      b.SetModemLine(fd, TIOCM_RTS, false);
    }
    return 0;
  });
}

void TCustomComm::CheckClosed(bool changing) {
  if (changing && Connected()) throw ECommError("Port already assigned (open)", -1);
}

void TCustomComm::SetBaudRate(int v) {
  if (v < 0 || v >= kBaudRateCount) return;
  baud_ = v;
  ApplyDCB();
}
void TCustomComm::SetParity(int v) {
  if (v < paNone || v > paSpace) return;
  parity_ = v;
  ApplyDCB();
}
void TCustomComm::SetStopbits(int v) {
  if (v < sb1 || v > sb2) return;
  stopBits_ = v;
  ApplyDCB();
}
void TCustomComm::SetDatabits(int v) {
  if (v < db4 || v > db8) return;
  dataBits_ = v;
  ApplyDCB();
}
void TCustomComm::SetReadBufferSize(int v) {
  CheckClosed(v != readBufferSize_);
  readBufferSize_ = v;
}
void TCustomComm::SetWriteBufferSize(int v) {
  CheckClosed(v != writeBufferSize_);
  writeBufferSize_ = v;
}
void TCustomComm::SetEvents(std::uint32_t v) {
  CheckClosed(v != events_);
  events_ = v;
}
void TCustomComm::SetEventChars(const TCommEventChars& c) {
  eventChars_ = c;
  ApplyDCB();
}
void TCustomComm::SetOptions(std::uint8_t v) {
  options_ = v;
  ApplyDCB();
}
void TCustomComm::SetFlowControl(int v) {
  flowControl_ = v;
  ApplyDCB();
}

namespace {
OutputDropReporter& DropReporter() {
  static OutputDropReporter r;
  return r;
}
}  // namespace

void SetOutputDropReporter(OutputDropReporter r) { DropReporter() = std::move(r); }
bool OutputDropReporterBound() { return static_cast<bool>(DropReporter()); }

std::size_t TCustomComm::DroppedOut() const {
  std::lock_guard<std::mutex> lk(io_);
  return droppedOut_;
}

int TCustomComm::Write(const void* buffer, int count) {
  std::unique_lock<std::mutex> lk(io_);
  if (fd_ < 0) return 0;
  if (count <= 0 || buffer == nullptr) return 0;
  // Once a write of this open ran out of time the line is known to stall: no write waits again.
  const bool wait = !waitedOut_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(wait ? std::max(WriteTimeout, 0) : 0);
  // Bytes left over from an earlier write go first, so the line keeps the order of writes.
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  pendingOut_.insert(pendingOut_.end(), p, p + count);
  bool dropped = false;
  if (pendingOut_.size() > kMaxPendingOut) {
    const std::size_t drop = pendingOut_.size() - kMaxPendingOut;
    pendingOut_.erase(pendingOut_.begin(), pendingOut_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped = droppedOut_ == 0;
    droppedOut_ += drop;
  }
  std::size_t done = 0;
  bool timedOut = false;
  while (done < pendingOut_.size()) {
    ssize_t n = ::write(fd_, pendingOut_.data() + done, pendingOut_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      int code = errno;
      lost_ = true;
      pendingOut_.clear();
      throw ECommError("Write error", code);
    }
    // The device takes no more now. Writes come from the GUI thread (a meter's request as the
    // run starts), so the rest is not waited for here: the event thread hands it over as the
    // device takes it, and a far end that never reads holds up nobody.
    pollfd pf{fd_, POLLOUT, 0};
    if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      lost_ = true;
      pendingOut_.clear();
      throw ECommError("Write error", EIO);
    }
    timedOut = true;
    break;
  }
  pendingOut_.erase(pendingOut_.begin(), pendingOut_.begin() + static_cast<std::ptrdiff_t>(done));
  const std::size_t droppedSoFar = droppedOut_;
  const int port = port_;
  const auto report = [&] {
    if (!dropped || !DropReporter()) return;
    lk.unlock();
    DropReporter()(port, droppedSoFar);
  };
  if (timedOut) {
    if (wait) waitedOut_ = true;
    WakeUp(wakeFd_);  // the event thread hands the rest to the device as it takes it
    report();
    return -1;
  }
  // Everything is with the device: wait until it has gone out on the line.
  for (;;) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    if (MsLeft(deadline) == 0) {
      if (wait) waitedOut_ = true;
      report();
      return -1;
    }
    poll(nullptr, 0, 1);
  }
  if (events_ & EV_TXEMPTY) {
    txEmpty_ = true;
    WakeUp(wakeFd_);
  }
  report();
  return count;
}

int TCustomComm::Read(void* buffer, int count) {
  if (count <= 0 || buffer == nullptr) return 0;
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ < 0) return 0;
  for (;;) {
    ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(count));
    if (n > 0) drained_.fetch_add(1);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    const int code = errno;
    lost_ = true;
    throw ECommError("Read error", code);
  }
}

int TCustomComm::InQueCount() {
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ < 0) return -1;
  int n = 0;
  if (ioctl(fd_, FIONREAD, &n) != 0) return 0;
  return n;
}

int TCustomComm::OutQueCount() {
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ < 0) return -1;
  int n = 0;
  if (ioctl(fd_, TIOCOUTQ, &n) != 0) n = 0;
  return n + static_cast<int>(pendingOut_.size());
}

void TCustomComm::PurgeIn() {
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
  drained_.fetch_add(1);
}

void TCustomComm::PurgeOut() {
  std::lock_guard<std::mutex> lk(io_);
  if (fd_ < 0) return;
  pendingOut_.clear();
  tcflush(fd_, TCOFLUSH);
}

void TCustomComm::EscapeFunction(int code) {
  int fd = Handle();
  if (fd < 0) throw ECommError("Port not open, unable to complete operation", -1);
  const bool ok = WithBackend([&](TLineBackend& b) {
    switch (code) {
      case 3: return b.SetModemLine(fd, TIOCM_RTS, true);
      case 4: return b.SetModemLine(fd, TIOCM_RTS, false);
      case 5: return b.SetModemLine(fd, TIOCM_DTR, true);
      case 6: return b.SetModemLine(fd, TIOCM_DTR, false);
      case 8: return b.SetBreak(fd, true);
      case 9: return b.SetBreak(fd, false);
      default: errno = EINVAL; return false;
    }
  });
  if (!ok) throw ECommError("EscapeCommFunction failure", errno);
}

void TCustomComm::SetDTR(bool on) {
  if (Connected()) EscapeFunction(on ? 5 : 6);
}
void TCustomComm::SetRTS(bool on) {
  if (Connected()) EscapeFunction(on ? 3 : 4);
}
void TCustomComm::SetBreak(bool on) {
  if (!Connected()) return;
  EscapeFunction(on ? 8 : 9);
  PurgeIn();
  PurgeOut();
}

bool TCustomComm::ModemLine(int k) {
  static constexpr int kBits[] = {0, TIOCM_CTS, TIOCM_DSR, TIOCM_RNG, TIOCM_CAR};
  if (k < 1 || k > 4) return false;
  int fd = Handle();
  if (fd < 0) return false;
  const int st = WithBackend([&](TLineBackend& b) { return b.ModemStatus(fd); });
  return st >= 0 && (st & kBits[k]) != 0;
}

void TCustomComm::DeliverEvents() {
  auto s = shared_;
  if (!s) return;
  s->posted = false;
  std::uint32_t mask = s->pending.exchange(0);
  if (mask) DispatchEvents(mask);
}

void TCustomComm::DispatchEvents(std::uint32_t mask) {
  // A handler may close or even destroy the port; the shared state tells the loop to stop.
  auto s = shared_;
  auto alive = [&] { return !s || s->owner == this; };
  std::uint32_t errors = s ? s->errors.exchange(0) : 0;
  if ((mask & EV_BREAK) && OnBreak) OnBreak(*this);
  if (!alive()) return;
  if ((mask & EV_CTS) && OnCts) OnCts(*this);
  if (!alive()) return;
  if ((mask & EV_DSR) && OnDsr) OnDsr(*this);
  if (!alive()) return;
  if ((mask & EV_ERR) && OnErr) OnErr(*this, errors);
  if (!alive()) return;
  if ((mask & EV_RING) && OnRing) OnRing(*this);
  if (!alive()) return;
  if ((mask & EV_RLSD) && OnRlsd) OnRlsd(*this);
  if (!alive()) return;
  if ((mask & EV_RXCHAR) && OnRxChar) {
    int n = InQueCount();
    if (n > 0) OnRxChar(*this, n);
  }
  if (!alive()) return;
  if (mask & EV_RXFLAG) {
    if (OnReceive) OnReceive(*this);
    if (!alive()) return;
    if (OnRxFlag) OnRxFlag(*this);
  }
  if (!alive()) return;
  if ((mask & EV_TXEMPTY) && OnTxEmpty) OnTxEmpty(*this);
}

void TCustomComm::EventLoop(std::shared_ptr<Shared> shared, int fd, int wakeFd, std::uint32_t events) {
  std::weak_ptr<Shared> weak = shared;
  auto deliver = [weak] {
    if (auto s = weak.lock(); s && s->owner) s->owner->DeliverEvents();
  };
  const bool watchLines = (events & (EV_CTS | EV_DSR | EV_RING | EV_RLSD | EV_BREAK | EV_ERR)) != 0;
  int lastStatus = watchLines ? WithBackend([&](TLineBackend& b) { return b.ModemStatus(fd); }) : -1;
  TLineCounters lastCounters;
  bool counters = watchLines && WithBackend([&](TLineBackend& b) { return b.Counters(fd, lastCounters); });
  int heldCount = 0;  // bytes already reported and still waiting
  std::uint32_t drained = drained_.load();
  bool hangup = false;
  while (!shared->stop.load()) {
    bool wantOut;
    {
      std::lock_guard<std::mutex> lk(io_);
      wantOut = !pendingOut_.empty();
    }
    pollfd p[2] = {{wakeFd, POLLIN, 0}, {hangup ? -1 : fd, 0, 0}};
    if (heldCount == 0 && (events & EV_RXCHAR)) p[1].events |= POLLIN;
    if (wantOut) p[1].events |= POLLOUT;
    // Bytes that nobody reads yet, a line that hung up and modem lines are looked at again
    // after a while rather than woken for, so that waiting data does not spin the thread.
    int timeout = -1;
    if (heldCount > 0 || hangup) timeout = 20;
    if (lastStatus >= 0 || counters) timeout = timeout < 0 ? 50 : std::min(timeout, 50);
    int r = poll(p, 2, timeout);
    if (r < 0 && errno != EINTR) poll(nullptr, 0, 20);
    if (p[0].revents & POLLIN) {
      std::uint64_t v;
      [[maybe_unused]] auto rr = ::read(wakeFd, &v, sizeof v);
    }
    if (shared->stop.load()) break;
    std::uint32_t mask = txEmpty_.exchange(false) ? std::uint32_t{EV_TXEMPTY} : 0u;
    if (p[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      hangup = true;
      lost_ = true;
    }
    if (events & EV_RXCHAR) {
      int n = 0;
      if (ioctl(fd, FIONREAD, &n) != 0) n = 0;
      // A reader took bytes since the last look: a line that came whole meanwhile may hold no
      // more bytes than were reported before, and is news all the same.
      if (const std::uint32_t d = drained_.load(); d != drained) {
        drained = d;
        heldCount = 0;
      }
      if (n > heldCount) mask |= EV_RXCHAR;
      heldCount = n;
    }
    if (wantOut && (p[1].revents & POLLOUT)) {
      std::lock_guard<std::mutex> lk(io_);
      std::size_t done = 0;
      while (done < pendingOut_.size()) {
        ssize_t n = ::write(fd, pendingOut_.data() + done, pendingOut_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      pendingOut_.erase(pendingOut_.begin(), pendingOut_.begin() + static_cast<std::ptrdiff_t>(done));
      if (done > 0 && pendingOut_.empty()) mask |= EV_TXEMPTY;
    }
    if (lastStatus >= 0) {
      const int st = WithBackend([&](TLineBackend& b) { return b.ModemStatus(fd); });
      if (st >= 0) {
        int changed = st ^ lastStatus;
        if (changed & TIOCM_CTS) mask |= EV_CTS;
        if (changed & TIOCM_DSR) mask |= EV_DSR;
        if (changed & TIOCM_CAR) mask |= EV_RLSD;
        if ((changed & TIOCM_RNG) && (st & TIOCM_RNG)) mask |= EV_RING;
        lastStatus = st;
      }
    }
    if (counters) {
      TLineCounters c;
      if (WithBackend([&](TLineBackend& b) { return b.Counters(fd, c); })) {
        if (c.Breaks != lastCounters.Breaks) mask |= EV_BREAK;
        std::uint32_t errs = 0;
        if (c.Frame != lastCounters.Frame) errs |= CE_FRAME;
        if (c.Overrun != lastCounters.Overrun) errs |= CE_OVERRUN;
        if (c.Parity != lastCounters.Parity) errs |= CE_RXPARITY;
        if (c.BufOverrun != lastCounters.BufOverrun) errs |= CE_RXOVER;
        if (c.Breaks != lastCounters.Breaks) errs |= CE_BREAK;
        if (errs & ~CE_BREAK) {
          mask |= EV_ERR;
          shared->errors.fetch_or(errs);
        }
        lastCounters = c;
      }
    }
    mask &= events;
    if (mask) PostEvents(shared->pending, shared->posted, mask, deliver);
  }
}

}  // namespace serial
