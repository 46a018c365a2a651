#pragma once
// Between the port and its termios2 file (which cannot include the C library's termios).
#include <atomic>
#include <string>

#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialRefusal.h"

namespace serial::detail {

struct LineRequest {
  int Baud = 9600;
  int DataBits = 8;     // 4 becomes 5
  char Parity = 'N';    // N, O, E, M, S
  int StopBits = 1;     // 1, 15 (becomes 2) or 2
  bool NoFlowControl = true;  // false: hardware and software flow stay as the device had them
  char XonChar = 17, XoffChar = 19;
};

bool ApplyLine(int fd, const LineRequest& request);
bool ReadLine(int fd, TLineSettings& out);

// A line's settings as the device had them when the program opened it, all of termios2, so
// that a close leaves the device as it was found (a terminal that was cooked stays cooked).
struct SavedLine {
  alignas(8) unsigned char Bytes[64] = {};
  bool Valid = false;
};
SavedLine SaveLine(int fd);
void RestoreLine(int fd, const SavedLine& saved);
// The one way a line is taken, by the shared port and the line handle alike: locked for this
// process (flock) and exclusive (TIOCEXCL), its settings as found in found. From here until
// GiveBackLine every ending of the process that runs any code of ours gives the line back whole -
// settings as found, exclusive mode released: a signal that ends the program (any signal at an
// ending default, the real-time ones too, and SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGABRT,
// SIGFPE, SIGILL whoever handles them), which is then passed on to whoever had it before or to its
// default action (async-signal-safe: only ioctls); exit() from anywhere, a return from main,
// quick_exit and std::terminate. False with errno (EWOULDBLOCK, EBUSY: held elsewhere) and
// nothing kept when the line cannot be taken.
bool TakeLine(int fd, SavedLine& found);
// Settings as found, exclusive mode released, lock let go; the handlers forget the line first.
// The caller closes the descriptor after.
void GiveBackLine(int fd, const SavedLine& found);

// The session whose controlling terminal the device (by its number) is: its leader's process
// id, 0 when no process has it as its controlling terminal. program gets the leader's name.
int ControllingSessionOfDevice(unsigned long long device, std::string* program);
// Tells the installed refusal handler why COM com (at path) stays closed.
void ReportRefusal(const TOpenRefusal& refusal);

// Which COM number of this program holds a device open (by its device number): a second open
// of it is refused as busy, and that is this program's own line, not another program.
void HoldDevice(unsigned long long device, int com);
void ReleaseDevice(unsigned long long device, int com);
int DeviceHolder(unsigned long long device);
// Busy: fills refusal.HeldBy from the node the path leads to.
void NameHolder(TOpenRefusal& refusal);

// Opens what path leads to as a serial line, and only a terminal device: a node is judged
// before the open (opening a disk, a tape or a watchdog does something by itself), and the node
// judged is the node opened, whatever the name leads to meanwhile. expected: the device number
// the caller judged the name by (0: none); the name leading elsewhere by now opens nothing.
// Returns the descriptor, or -1 with errno (ENOTTY: no terminal device, nothing opened; ESTALE:
// the name moved on from expected, nothing opened). A session's terminal is judged before the
// open as well and never opened: -1 with errno EBUSY and *session (when asked) its session.
int OpenLine(const std::string& path, unsigned long long expected = 0, int* session = nullptr,
             std::string* program = nullptr);

}  // namespace serial::detail
