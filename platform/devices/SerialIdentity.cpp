#include "platform/devices/SerialIdentity.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace serial {

namespace {
std::mutex rootMutex;
std::string& RootOverride() {
  static std::string root;
  return root;
}

constexpr std::size_t kValueCut = 64;

std::mutex sharedMutex;
std::vector<std::string>& Shared() {
  static std::vector<std::string> keys;
  return keys;
}

// One short value of the tree, as printable ASCII of at most 64 characters, since a device
// chooses its own serial number and the text ends up in a note. Nothing is dropped: a byte
// outside printable ASCII (and the backslash) is written "\xHH", so that two serial numbers
// differing only there are not read alike; only the kernel's closing line break goes. A longer
// value is cut at 64 characters, and such a reading names no single adapter (SerialNamesOne).
std::string ReadValue(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[129];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n > 0 && buf[n - 1] == '\n') --n;
  std::string out;
  for (ssize_t i = 0; i < n && out.size() < kValueCut; ++i) {
    const unsigned char c = static_cast<unsigned char>(buf[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (out.size() > kValueCut) out.resize(kValueCut);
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

bool IsTerminalDevice(dev_t device) {
  // /dev/tty, /dev/console and /dev/tty0 stand for whichever terminal is current - /dev/tty for
  // the program's own, which no session check sees through, since the node's number is the
  // alias's - and /dev/ptmx makes a new pseudo-terminal at every open: none is an adapter.
  if ((major(device) == 5 && minor(device) <= 2) || (major(device) == 4 && minor(device) == 0)) return false;
  // The kernel's pseudo-terminal slaves (major 136 to 143) have no entry in the tree.
  if (major(device) >= 136 && major(device) <= 143) return true;
  const std::string root = RealPath(DeviceTreeRoot());
  struct stat st {};
  if (root.empty() || ::stat((root + "/dev/char").c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
  // Every tty's folder sits in a "tty" folder of what carries it, within the tree.
  const std::string dir = RealPath(root + "/dev/char/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)));
  if (dir.rfind(root + "/", 0) != 0) return false;
  const std::string parent = dir.substr(0, dir.rfind('/'));
  return parent.size() >= 4 && parent.compare(parent.size() - 4, 4, "/tty") == 0;
}

std::string SharedSerialKey(const TNodeIdentity& id) {
  return id.Vendor + ":" + id.Product + ":" + id.Interface + ":" + id.Serial;
}

void SetSharedSerials(std::vector<std::string> keys) {
  std::lock_guard<std::mutex> lk(sharedMutex);
  Shared() = std::move(keys);
}

bool SerialNamesOne(const TNodeIdentity& id) {
  if (id.Serial.empty() || id.Serial.size() >= kValueCut) return false;
  const std::string key = SharedSerialKey(id);
  std::lock_guard<std::mutex> lk(sharedMutex);
  return std::find(Shared().begin(), Shared().end(), key) == Shared().end();
}

bool SameDevice(const TNodeIdentity& first, const TNodeIdentity& now) {
  if (!first.Known || !now.Known) return first.Known == now.Known;
  if (first.Major != now.Major || first.Usb() != now.Usb()) return false;
  if (!first.Usb()) return first.Minor == now.Minor;
  if (first.Vendor != now.Vendor || first.Product != now.Product || first.Interface != now.Interface) return false;
  // A serial number follows the adapter into any port; without one, the port is all that tells
  // two alike adapters apart.
  if (!first.Serial.empty()) {
    if (first.Serial != now.Serial) return false;
    if (first.UsbPort == now.UsbPort) return true;
    if (!SerialNamesOne(first)) return false;
    // Cheap chips copy one serial number into every unit: with two of them present, the number
    // no longer names one adapter.
    int alike = 0;
    for (const auto& a : PresentAdapters())
      if (a.Vendor == first.Vendor && a.Product == first.Product && a.Interface == first.Interface &&
          a.Serial == first.Serial)
        ++alike;
    return alike < 2;
  }
  return now.Serial.empty() && first.UsbPort == now.UsbPort;
}

namespace {
// The node of a device number: the kernel's name in /dev, else a pseudo-terminal that stands for
// it (tests lay out a tree whose ttys are pseudo-terminals).
std::string NodeOfDevice(unsigned ma, unsigned mi, const std::string& name) {
  const auto is = [&](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == ma && minor(st.st_rdev) == mi;
  };
  if (!name.empty() && name.find('/') == std::string::npos && is("/dev/" + name)) return "/dev/" + name;
  DIR* d = ::opendir("/dev/pts");
  if (!d) return {};
  std::string found;
  int seen = 0;
  while (dirent* e = ::readdir(d)) {
    if (++seen > 4096) break;
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    if (is(std::string("/dev/pts/") + e->d_name)) {
      found = std::string("/dev/pts/") + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}
}  // namespace

std::vector<TNodeIdentity> PresentAdapters() {
  std::vector<TNodeIdentity> out;
  const std::string root = RealPath(DeviceTreeRoot());
  if (root.empty()) return out;
  const std::string dir = root + "/dev/char";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  int seen = 0;
  while (dirent* e = ::readdir(d)) {
    // A machine has a few hundred character devices; the tree is the kernel's, but a bound
    // keeps a strange one from holding the open.
    if (++seen > 8192 || out.size() >= 512) break;
    unsigned ma = 0, mi = 0;
    char tail = 0;
    if (std::sscanf(e->d_name, "%u:%u%c", &ma, &mi, &tail) != 2) continue;
    // Only ttys: their folder sits in a "tty" folder of the device that carries them.
    const std::string real = RealPath(dir + "/" + e->d_name);
    if (real.size() < 5 || real.rfind(root + "/", 0) != 0) continue;
    const std::string parent = real.substr(0, real.rfind('/'));
    if (parent.size() < 4 || parent.compare(parent.size() - 4, 4, "/tty") != 0) continue;
    TNodeIdentity id = IdentityOfDevice(makedev(ma, mi), "");
    // An adapter is there when its node is: nothing else can be opened.
    if (id.Usb() && !NodeOfDevice(ma, mi, id.Name).empty()) out.push_back(std::move(id));
  }
  ::closedir(d);
  return out;
}


TNodeIdentity FindAdapter(const TNodeIdentity& own, std::string* node) {
  if (node) node->clear();
  if (!own.Usb()) return {};
  std::vector<TNodeIdentity> alike;
  for (auto& a : PresentAdapters())
    if (a.Vendor == own.Vendor && a.Product == own.Product && a.Interface == own.Interface && a.Serial == own.Serial)
      alike.push_back(std::move(a));
  const TNodeIdentity* hit = nullptr;
  if (SerialNamesOne(own) && alike.size() == 1) {
    hit = &alike[0];
  } else {
    // No serial number, or one that several adapters carry: the port it was in is all that is left.
    for (const auto& a : alike)
      if (a.UsbPort == own.UsbPort) hit = &a;
  }
  if (!hit) return {};
  if (node) *node = NodeOfDevice(hit->Major, hit->Minor, hit->Name);
  return *hit;
}

std::string AdapterText(const TNodeIdentity& id, const std::string& at) {
  std::string out = id.Vendor + ":" + id.Product;
  if (!id.Serial.empty()) out += " S/N " + id.Serial;
  if (!id.UsbPort.empty())
    out += at + id.UsbPort + (id.Interface.empty() || id.Interface == "1.0" ? std::string() : ":" + id.Interface);
  return out;
}

}  // namespace serial
