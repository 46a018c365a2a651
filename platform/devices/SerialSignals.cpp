// A program ended by a signal runs no destructor: a terminal it had taken (a bridge, an
// adapter someone's console sits on) would keep raw mode and the program's baud rate. So every
// open line's settings as found are kept where a signal handler can reach them, and the signals
// that end the program - SIGTERM, SIGINT and SIGHUP, and a crash's SIGSEGV, SIGBUS, SIGABRT,
// SIGFPE and SIGILL - hand them back before the program goes on as it would have without us: a
// handler that was there before (a sanitizer's report) runs next, else the default action, so a
// crash still ends by its own signal and leaves its core.
#include <signal.h>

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

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction previous[kCount];

int IndexOf(int sig) {
  for (int i = 0; i < kCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

bool Fatal(int sig) { return sig != SIGTERM && sig != SIGINT && sig != SIGHUP; }

void OnEndSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  for (Slot& s : slots) {
    const int fd = s.fd.load(std::memory_order_acquire);
    if (fd >= 0) RestoreLine(fd, s.saved);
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
    previous[i] = now;
    struct sigaction act {};
    act.sa_sigaction = &OnEndSignal;
    // A stack overflow's SIGSEGV can only be handled on the alternate stack, where one is set.
    act.sa_flags = SA_SIGINFO | SA_RESTART | (Fatal(kSignals[i]) ? SA_ONSTACK : 0);
    sigemptyset(&act.sa_mask);
    sigaction(kSignals[i], &act, nullptr);
  }
}
}  // namespace

void KeepForSignals(int fd, const SavedLine& saved) {
  if (fd < 0 || !saved.Valid) return;
  std::lock_guard<std::mutex> lk(slotsMutex);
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

}  // namespace serial::detail
