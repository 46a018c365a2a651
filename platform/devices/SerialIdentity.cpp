#include "platform/devices/SerialIdentity.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <mutex>

namespace serial {

namespace {
std::mutex rootMutex;
std::string& RootOverride() {
  static std::string root;
  return root;
}

// One short value of the tree: its first line, printable ASCII only and at most 64 characters,
// since a device chooses its own serial number and the text ends up in a note.
std::string ReadValue(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[129];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  std::string out;
  for (ssize_t i = 0; i < n && buf[i] != '\n' && out.size() < 64; ++i)
    if (buf[i] >= 0x20 && buf[i] < 0x7F) out += buf[i];
  return out;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}
}  // namespace

void SetDeviceTreeRoot(const std::string& root) {
  std::lock_guard<std::mutex> lk(rootMutex);
  RootOverride() = root;
}

std::string DeviceTreeRoot() {
  std::lock_guard<std::mutex> lk(rootMutex);
  return RootOverride().empty() ? std::string("/sys") : RootOverride();
}

TNodeIdentity IdentityOf(int fd, const std::string& node) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return {};
  return IdentityOfDevice(st.st_rdev, node);
}

TNodeIdentity IdentityOfDevice(dev_t device, const std::string& node) {
  TNodeIdentity id;
  struct stat st {};
  st.st_rdev = device;
  id.Known = true;
  id.Major = major(st.st_rdev);
  id.Minor = minor(st.st_rdev);
  id.Name = node.rfind("/dev/", 0) == 0 ? node.substr(5) : node;
  const std::string root = RealPath(DeviceTreeRoot());
  if (root.empty()) return id;
  // The tree names every character device by its number; a pseudo-terminal has no entry.
  std::string dir = RealPath(root + "/dev/char/" + std::to_string(id.Major) + ":" + std::to_string(id.Minor));
  if (dir.empty() || dir.rfind(root + "/", 0) != 0) return id;
  id.Name = dir.substr(dir.rfind('/') + 1);
  // Up from the tty to the USB device that carries it (idVendor beside idProduct); the folder
  // just below it is the interface ("1-1.3:1.0"). A handful of levels at most.
  std::string below;
  for (int up = 0; up < 8 && dir.size() > root.size(); ++up) {
    if (IsFile(dir + "/idVendor") && IsFile(dir + "/idProduct")) {
      id.Vendor = ReadValue(dir + "/idVendor");
      id.Product = ReadValue(dir + "/idProduct");
      id.Serial = ReadValue(dir + "/serial");
      id.UsbPort = dir.substr(dir.rfind('/') + 1);
      const auto colon = below.find(':');
      id.Interface = colon == std::string::npos ? std::string() : below.substr(colon + 1);
      if (id.Vendor.empty()) id.Vendor = "?";
      break;
    }
    below = dir.substr(dir.rfind('/') + 1);
    dir.resize(dir.rfind('/'));
  }
  return id;
}

bool SameDevice(const TNodeIdentity& first, const TNodeIdentity& now) {
  if (!first.Known || !now.Known) return first.Known == now.Known;
  if (first.Major != now.Major || first.Usb() != now.Usb()) return false;
  if (!first.Usb()) return first.Minor == now.Minor;
  if (first.Vendor != now.Vendor || first.Product != now.Product || first.Interface != now.Interface) return false;
  // A serial number follows the adapter into any port; without one, the port is all that tells
  // two alike adapters apart.
  if (!first.Serial.empty()) return first.Serial == now.Serial;
  return now.Serial.empty() && first.UsbPort == now.UsbPort;
}

}  // namespace serial
