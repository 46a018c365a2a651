// A program ended by a signal runs no destructor: a terminal it had taken (a bridge, an
// adapter someone's console sits on) would keep raw mode, the program's baud rate and its
// exclusive mode - a pseudo-terminal outlives the program's descriptor, and with TIOCEXCL left on
// it the account's own next open fails with EBUSY as if another program held it. So every line
// is taken here, by the shared port and the line handle alike, and its settings as found are
// kept where a signal handler can reach them; the signals that end the program - SIGTERM,
// SIGINT and SIGHUP, a crash's SIGSEGV, SIGBUS, SIGABRT, SIGFPE and SIGILL, and every other
// signal left at an action that ends it - give each line
// back whole before the program goes on as it would have without us: a handler that was there
// before (a sanitizer's report) runs next, else the default action, so a crash still ends by its
// own signal and leaves its core.
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>

#include <atomic>
#include <mutex>

#include "platform/devices/SerialLineDetail.h"

namespace serial::detail {

namespace {
// More lines than any set-up opens; a line past them is restored at its close only.
constexpr int kSlots = 256;
struct Slot {
  std::atomic<int> fd{-1};
  SavedLine saved;
};
Slot slots[kSlots];
std::mutex slotsMutex;  // between GUI-thread opens and closes; the handler takes no lock

constexpr int kSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGSEGV, SIGBUS,    SIGABRT, SIGFPE, SIGILL,
                            SIGQUIT, SIGXCPU, SIGXFSZ, SIGPIPE, SIGALRM,   SIGUSR1, SIGUSR2, SIGVTALRM,
                            SIGPROF, SIGSYS,  SIGTRAP, SIGIO,   SIGSTKFLT, SIGPWR};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];
// The first eight end the program whoever handles them; the others end it only at their default
// action (Ctrl+\, a file size or CPU limit, a pipe whose reader went, a supervisor's alarm or user
// signal): where someone handles one, the program goes on and so do its lines.
constexpr int kAlwaysEnding = 8;
struct sigaction previous[kCount];

int IndexOf(int sig) {
  for (int i = 0; i < kCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

bool Fatal(int sig) { return sig != SIGTERM && sig != SIGINT && sig != SIGHUP; }

void OnEndSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only ioctls: async-signal-safe, and nothing here waits or allocates.
  for (Slot& s : slots) {
    const int fd = s.fd.load(std::memory_order_acquire);
    if (fd < 0) continue;
    RestoreLine(fd, s.saved);
    ioctl(fd, TIOCNXCL);
  }
  errno = savedErrno;
  const int i = IndexOf(sig);
  if (i < 0) return;
  const struct sigaction& p = previous[i];
  if ((p.sa_flags & SA_SIGINFO) && p.sa_sigaction) {
    p.sa_sigaction(sig, info, context);
  } else if (p.sa_handler != SIG_DFL && p.sa_handler != SIG_IGN && p.sa_handler) {
    p.sa_handler(sig);
  } else {
    // Nobody else wanted it: the default action, as if we had never been there. The signal is
    // blocked while this runs, so it lands as soon as the handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
  }
}

// Asked at every line kept, so that a handler someone set meanwhile (a library, a child after
// fork that reset its dispositions) is followed, not lost: where ours stands already, nothing
// changes.
void Install() {
  for (int i = 0; i < kCount; ++i) {
    struct sigaction now {};
    if (sigaction(kSignals[i], nullptr, &now) != 0) continue;
    if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == &OnEndSignal) continue;
    // A signal the program ignores (nohup) ends nothing: its lines stay as they are.
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
    if (i >= kAlwaysEnding && ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)) continue;
    previous[i] = now;
    struct sigaction act {};
    act.sa_sigaction = &OnEndSignal;
    // A stack overflow's SIGSEGV can only be handled on the alternate stack, where one is set.
    act.sa_flags = SA_SIGINFO | SA_RESTART | (Fatal(kSignals[i]) ? SA_ONSTACK : 0);
    sigemptyset(&act.sa_mask);
    sigaction(kSignals[i], &act, nullptr);
  }
}

// A stack overflow's SIGSEGV finds no stack to run its handler on unless one is set aside: the
// line would stay raw. Set once, for the thread that takes the first line (the window's), where
// nobody (a sanitizer) set one; called under slotsMutex.
void KeepAlternateStack() {
  static bool asked = false;
  if (asked) return;
  asked = true;
  stack_t now {};
  if (sigaltstack(nullptr, &now) != 0 || !(now.ss_flags & SS_DISABLE)) return;
  static char area[64 * 1024];
  stack_t mine {};
  mine.ss_sp = area;
  mine.ss_size = sizeof area;
  sigaltstack(&mine, nullptr);
}

void KeepForSignals(int fd, const SavedLine& saved) {
  if (fd < 0) return;
  std::lock_guard<std::mutex> lk(slotsMutex);
  KeepAlternateStack();
  Install();
  for (Slot& s : slots)
    if (s.fd.load(std::memory_order_relaxed) < 0) {
      s.saved = saved;
      s.fd.store(fd, std::memory_order_release);
      return;
    }
}

void ForgetForSignals(int fd) {
  std::lock_guard<std::mutex> lk(slotsMutex);
  for (Slot& s : slots)
    if (s.fd.load(std::memory_order_relaxed) == fd) s.fd.store(-1, std::memory_order_release);
}
}  // namespace

bool TakeLine(int fd, SavedLine& found) {
  found = {};
  // flock refuses a second open even to root, whom TIOCEXCL lets through.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  // Known to the handlers before the line is exclusive: a signal at any point after this finds
  // it and lets go of it.
  found = SaveLine(fd);
  KeepForSignals(fd, found);
  if (ioctl(fd, TIOCEXCL) != 0) {
    const int e = errno;
    GiveBackLine(fd, found);
    found = {};
    errno = e;
    return false;
  }
  return true;
}

void GiveBackLine(int fd, const SavedLine& found) {
  if (fd < 0) return;
  ForgetForSignals(fd);
  // The device gets its own settings back: a terminal or a device that another program uses
  // next finds them as they were before this open.
  RestoreLine(fd, found);
  ioctl(fd, TIOCNXCL);  // the device may be opened again, also while others hold it open
  flock(fd, LOCK_UN);
}

}  // namespace serial::detail
