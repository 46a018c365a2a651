// A program that takes two lines as the run's components do - COM 4 through the shared port
// (1200 baud, raw) and COM 5 through a line handle (256000 baud, 7 data bits) - and keeps them the
// way a running window keeps its components: on the heap, never closed by an ending that does
// not tear the window down. It then ends by the road its argument names, once its standard input
// gives a byte (or the input closes):
//   library - exit(1) from inside the C library (error()), as the toolkit ends the process when
//             its display goes
//   return  - a return from main
//   throw   - an exception nobody catches
//   wait    - nothing: it waits for a signal
// It prints "1" once both lines are taken, "0" when one could not be.
#include <error.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/devices/LineHandle.h"
#include "platform/devices/SerialPort.h"

namespace {
// Reachable to the end, as a window's components are: no leak, and no destructor closes them.
serial::TCate* shared = nullptr;
serial::TLineHandle* handle = nullptr;
}  // namespace

int main(int argc, char** argv) {
  // A program started from a shell finds every signal at its default; the test's own runner may
  // have set some aside.
  for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
  const char* ending = argc > 1 ? argv[1] : "";
  shared = new serial::TCate;
  shared->SetPort(4);
  shared->SetBaudRate(serial::br1200);
  handle = new serial::TLineHandle;
  const bool lines = shared->Connected() && handle->Open(5) && handle->SetLine(256000, 7);
  std::fputs(lines ? "1" : "0", stdout);
  std::fflush(stdout);
  if (std::strcmp(ending, "wait") == 0)
    for (;;) ::pause();
  char go = 0;
  [[maybe_unused]] auto r = ::read(0, &go, 1);
  if (std::strcmp(ending, "library") == 0) error(1, 0, "the display is gone");
  if (std::strcmp(ending, "throw") == 0) throw std::runtime_error("nobody catches this");
  return 0;
}
