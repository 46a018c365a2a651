#pragma once
// Between the port and its termios2 file (which cannot include the C library's termios).
#include <atomic>

#include "platform/devices/SerialPort.h"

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

}  // namespace serial::detail
