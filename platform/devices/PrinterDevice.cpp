/*
 * Finds the path for an LPT number in Devices.ini and sends bytes to such a path, one open, lock,
 * write and close per byte, so no descriptor or lock outlives a call. PrinterDeviceState looks at
 * the path without taking the lock, so a later write can still fail.
 */
#include "platform/devices/PrinterDevice.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"
#include "platform/IniFile.h"

std::string LptDevicePath(int number) {
  if (number < 1 || number > 3) return {};
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  return ini.ReadString("LPT", "LPT" + std::to_string(number), "");
}

int WritePrinterByte(const std::string& path, std::uint8_t byte) {
  if (path.empty()) return ENOENT;
  // Never made, never followed through a link, never waited on: a printer that is not ready
  // answers EAGAIN and the byte goes out at a later step.
  const int fd = ::open(files::OsPath(path).c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  int err = 0;
  struct stat st{};
  // Checking the open descriptor, not the path, ties the answer to the node written to. A lock
  // held elsewhere gives EWOULDBLOCK, which is EAGAIN on Linux.
  if (::fstat(fd, &st) != 0)
    err = errno;
  else if (!S_ISCHR(st.st_mode) && !S_ISREG(st.st_mode))
    err = EINVAL;
  else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    err = errno;
  if (err == 0) {
    ssize_t n;
    do n = ::write(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    // A write of 0 bytes sets no errno, so it is reported as EAGAIN.
    if (n < 0)
      err = errno;
    else if (n != 1)
      err = EAGAIN;
  }
  ::close(fd);
  return err;
}

int PrinterDeviceState(const std::string& path) {
  if (path.empty()) return ENOENT;
  struct stat st{};
  // lstat sees the link itself, matching the open's O_NOFOLLOW.
  if (::lstat(files::OsPath(path).c_str(), &st) != 0) return errno;
  if (S_ISLNK(st.st_mode)) return ELOOP;
  if (!S_ISCHR(st.st_mode) && !S_ISREG(st.st_mode)) return EINVAL;
  return ::access(files::OsPath(path).c_str(), W_OK) == 0 ? 0 : errno;
}
