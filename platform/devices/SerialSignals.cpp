// A program that ends without closing its lines - by a signal, which runs no destructor, or by
// exit() from a library that holds none of them (the toolkit's own exit(1) when its display
// goes), by a return from main while the run's components still hold their lines, or by an
// exception nobody caught - would leave each terminal it took (a bridge, an adapter someone's
// console sits on) with raw mode, the program's baud rate and its exclusive mode: a
// pseudo-terminal outlives the program's descriptor, and with TIOCEXCL left on it the account's
// own next open fails with EBUSY as if another program held it. So every line is taken here, by
// the shared port and the line handle alike, and its settings as found are kept where a signal
// handler can reach them. Every signal that ends the program - SIGTERM, SIGINT and SIGHUP, a
// crash's SIGSEGV, SIGBUS, SIGABRT, SIGFPE and SIGILL, and every other one left at an action that
// ends it, the real-time ones included - gives each line back whole before the program goes on as
// it would have without us: a handler that was there before (a sanitizer's report) runs next,
// else the default action, so a crash still ends by its own signal and leaves its core. The
// other endings give them back from an exit handler and a terminate handler, set by the first
// line taken, whoever takes it (the designer, a compiled program).
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <atomic>
#include <exception>
#include <mutex>

#include "platform/devices/SerialLineDetail.h"

namespace serial::detail {

namespace {
// More lines than any set-up opens; a line past them is restored at its close only. Nothing here
// has a destructor that does anything: the exit handler may run after every static object of the
// program is gone and still finds the slots as they were.
constexpr int kSlots = 256;
struct Slot {
  std::atomic<int> fd{-1};
  // The process that took it: a child forked meanwhile (to start a program) that ends before its
  // exec shares the descriptor, not the line, and leaves the parent's line as the parent has it.
  std::atomic<pid_t> owner{0};
  SavedLine saved;
};
Slot slots[kSlots];
std::mutex slotsMutex;  // between GUI-thread opens and closes; the handlers take no lock

// The first eight end the program whoever handles them; the others end it only at their default
// action (Ctrl+\, a file size or CPU limit, a pipe whose reader went, a supervisor's alarm, user
// or real-time signal): where someone handles one, the program goes on and so do its lines.
constexpr int kAlwaysEnding[] = {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr int kEndingAtDefault[] = {SIGQUIT, SIGXCPU, SIGXFSZ, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                                    SIGPROF, SIGSYS,  SIGTRAP, SIGIO,     SIGSTKFLT, SIGPWR};
// By signal number; valid where ours was set on it.
struct sigaction previous[NSIG];

bool AlwaysEnding(int sig) {
  for (int s : kAlwaysEnding)
    if (s == sig) return true;
  return false;
}

bool Fatal(int sig) { return AlwaysEnding(sig) && sig != SIGTERM && sig != SIGINT && sig != SIGHUP; }

// Only ioctls, getpid and atomics: async-signal-safe, and nothing here waits or allocates. forget:
// the ending is no signal, and a close after it (a static destructor) restores nothing again.
void GiveBackEveryLine(bool forget) {
  const int savedErrno = errno;
  const pid_t self = ::getpid();
  for (Slot& s : slots) {
    const int fd = s.fd.load(std::memory_order_acquire);
    if (fd < 0 || s.owner.load(std::memory_order_relaxed) != self) continue;
    RestoreLine(fd, s.saved);
    ioctl(fd, TIOCNXCL);
    int taken = fd;
    if (forget) s.fd.compare_exchange_strong(taken, -1, std::memory_order_acq_rel);
  }
  errno = savedErrno;
}

void OnEndSignal(int sig, siginfo_t* info, void* context) {
  GiveBackEveryLine(false);
  if (sig <= 0 || sig >= NSIG) return;
  const struct sigaction& p = previous[sig];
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

void InstallOn(int sig, bool always) {
  struct sigaction now {};
  if (sigaction(sig, nullptr, &now) != 0) return;
  if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == &OnEndSignal) return;
  // A signal the program ignores (nohup) ends nothing: its lines stay as they are.
  if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) return;
  if (!always && ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)) return;
  previous[sig] = now;
  struct sigaction act {};
  act.sa_sigaction = &OnEndSignal;
  // A stack overflow's SIGSEGV can only be handled on the alternate stack, where one is set.
  act.sa_flags = SA_SIGINFO | SA_RESTART | (Fatal(sig) ? SA_ONSTACK : 0);
  sigemptyset(&act.sa_mask);
  sigaction(sig, &act, nullptr);
}

// Asked at every line kept, so that a handler someone set meanwhile (a library, a child after
// fork that reset its dispositions) is followed, not lost: where ours stands already, nothing
// changes.
void Install() {
  for (int sig : kAlwaysEnding) InstallOn(sig, true);
  for (int sig : kEndingAtDefault) InstallOn(sig, false);
  // Their numbers are the C library's to say (it keeps the lowest for its threads).
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) InstallOn(sig, false);
}

void AtExit() { GiveBackEveryLine(true); }

std::terminate_handler previousTerminate = nullptr;
void OnTerminate() {
  GiveBackEveryLine(true);
  if (previousTerminate) previousTerminate();
  std::abort();
}

// exit() runs the handlers in the reverse order of their setting, static destructors among them:
// set at the first line taken, this one runs before the destructors of everything made before it
// (the port table, the toolkit's own), which may wait or fail once the display is gone. Set once;
// called under slotsMutex.
void InstallEndingHandlers() {
  static bool set = false;
  if (set) return;
  set = true;
  std::atexit(&AtExit);
  std::at_quick_exit(&AtExit);
  previousTerminate = std::set_terminate(&OnTerminate);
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
  InstallEndingHandlers();
  Install();
  for (Slot& s : slots)
    if (s.fd.load(std::memory_order_relaxed) < 0) {
      s.saved = saved;
      s.owner.store(::getpid(), std::memory_order_relaxed);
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
