#pragma once
// The serial line of the serial device targets: a raw pty whose slave is COM 1 in Devices.ini,
// made once per process (fuzz::TheLine()), so the devices read the input through their own port.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/Files.h"
#include "platform/IniFile.h"

namespace fuzz {

struct PtyLine {
  int master = -1, slave = -1;
  PtyLine() {
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) __builtin_trap();
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    TIniFile ini(files::SettingsDir() + "Devices.ini");
    ini.WriteString("COM", "COM1", name);
  }
  int Queued() const {
    int n = 0;
    ioctl(slave, FIONREAD, &n);
    return n;
  }
  // Writes what the line takes now (a pty holds about 4 KB) and waits until it has arrived.
  void Send(const std::uint8_t* data, std::size_t n) {
    const int before = Queued();
    ssize_t w = n ? write(master, data, n) : 0;
    if (w <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (Queued() < before + w && std::chrono::steady_clock::now() < deadline) poll(nullptr, 0, 1);
  }
  // What the device sent is not looked at; it must not fill the pty.
  void Drain() const {
    char buf[4096];
    while (read(master, buf, sizeof buf) > 0) {
    }
  }
};

inline PtyLine& TheLine() {
  static PtyLine line;
  return line;
}

}  // namespace fuzz
