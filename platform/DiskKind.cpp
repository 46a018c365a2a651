#include "platform/DiskKind.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>

namespace disk {

namespace {

// statfs magics of file systems that give a folder one number for all its names and keep it
// while the folder exists, across remounts: local Linux disks, memory file systems, NFS and the
// layers stacked on such a disk. Anything not named here is taken for one that does not.
constexpr unsigned long kKeeping[] = {
    0xEF53,      // ext2, ext3, ext4
    0x9123683E,  // btrfs
    0x58465342,  // xfs
    0xF2F52010,  // f2fs
    0x3153464a,  // jfs
    0x52654973,  // reiserfs
    0x2fc12fc1,  // zfs
    0xca451a4e,  // bcachefs
    0x3434,      // nilfs
    0x01021994,  // tmpfs (and devtmpfs)
    0x858458f6,  // ramfs
    0x794c7630,  // overlayfs
    0xf15f,      // ecryptfs, over one of the above
    0x6969,      // nfs
    0x00c36400,  // ceph
};
constexpr unsigned long kSmb[] = {0xFF534D42, 0xFE534D42, 0x517B};
constexpr unsigned long kFuse = 0x65735546;

bool HasOption(const std::string& options, const std::string& option) {
  std::istringstream in(options);
  for (std::string o; std::getline(in, o, ',');)
    if (o == option) return true;
  return false;
}

// The mount table escapes a blank, tab, newline and backslash in a path as three octal digits.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The mount table of this process: a file the kernel makes as it is read, so its size says
// nothing; read to a bound (a machine with tens of thousands of mounts is past what is looked at,
// and a disk not found there has no lasting name). Every write onto such a disk asks for it, so it
// is read again only when the kernel says it changed (the table's descriptor polls as urgent
// after a mount or an unmount).
std::string MountTable() {
  constexpr std::size_t kMaxTable = 16u << 20;
  static std::mutex lock;
  static int fd = -1;
  static std::string text;
  std::lock_guard<std::mutex> hold(lock);
  if (fd < 0) {
    fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
  } else {
    pollfd p{fd, POLLPRI, 0};
    if (::poll(&p, 1, 0) == 0) return text;
  }
  text.clear();
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    fd = -1;
    return {};
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Half a table names disks wrongly: none is read, and the next call opens it afresh.
      ::close(fd);
      fd = -1;
      text.clear();
      return {};
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxTable) {
      text.clear();
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text;
}

// The file system's UUID of a block device, by the links the device manager keeps for it: what a
// stick is called whichever device node and mount point it gets when put back.
std::string UuidOf(const std::string& device) {
  char* real = ::realpath(device.c_str(), nullptr);
  if (!real) return {};
  const std::string node = real;
  std::free(real);
  const std::string folder = "/dev/disk/by-uuid/";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  std::size_t looked = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (++looked > 4096) break;
    if (char* target = ::realpath((folder + name).c_str(), nullptr)) {
      const bool same = node == target;
      std::free(target);
      if (same) {
        found = name;
        break;
      }
    }
  }
  ::closedir(dir);
  return found;
}

std::mutex gStandInsLock;
std::map<std::string, TDisk>& StandIns() {
  static std::map<std::string, TDisk> standIns;
  return standIns;
}

bool AtOrBelow(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return path.size() > base.size() && path.compare(0, base.size(), base) == 0;
}

// The kernel writes a device number as "%u:%u": another spelling (a leading zero, a second colon, a
// number past 32 bits that would wrap onto a small one) would stand for another device.
bool DeviceNumber(const std::string& text, unsigned& out) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos ||
      (text.size() > 1 && text[0] == '0'))
    return false;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<unsigned>::max()) return false;
  out = static_cast<unsigned>(value);
  return true;
}

}  // namespace

bool ParseMountLine(const std::string& line, TMount& out) {
  // Fields are parted by a blank alone: the kernel writes a blank, tab, newline and backslash of a
  // field as octal digits, and any other byte (a vertical tab or a carriage return in the name of
  // a folder a user mounted something on) is the field's own - parted there, the rest of the name
  // would stand for the kind, the device and the options of the disk.
  std::vector<std::string> fields;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t blank = std::min(line.find(' ', at), line.size());
    if (blank > at) fields.push_back(line.substr(at, blank - at));
    at = blank + 1;
  }
  // id, parent, major:minor, root, mount point, options, optional fields..., "-", kind, source,
  // super options.
  if (fields.size() < 10) return false;
  std::size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  if (dash + 2 >= fields.size()) return false;
  const std::string& dev = fields[2];
  const std::size_t colon = dev.find(':');
  if (colon == std::string::npos || !DeviceNumber(dev.substr(0, colon), out.major) ||
      !DeviceNumber(dev.substr(colon + 1), out.minor))
    return false;
  out.root = Unescaped(fields[3]);
  out.mountPoint = Unescaped(fields[4]);
  out.kind = Unescaped(fields[dash + 1]);
  out.source = Unescaped(fields[dash + 2]);
  out.superOptions = dash + 3 < fields.size() ? fields[dash + 3] : std::string();
  return true;
}

bool KeepsNumbers(unsigned long magic, const TMount* mount) {
  for (const unsigned long k : kKeeping)
    if (magic == k) return true;
  for (const unsigned long k : kSmb)
    if (magic == k) return mount && HasOption(mount->superOptions, "serverino");
  return false;
}

bool KeepsModes(const std::string& kind, const std::string& superOptions) {
  if (kind == "vfat" || kind == "msdos") return HasOption(superOptions, "showexec");
  // fuseblk: NTFS (ntfs-3g) and exFAT through FUSE.
  return kind != "exfat" && kind != "fuse.fusefat" && kind != "fuse.exfat" && kind != "fuseblk" && kind != "fuse.ntfs-3g";
}

bool MayShowOtherFolders(const TDisk& disk) {
  if (disk.keepsNumbers) return false;
  // The kernel's file systems of a block device, and what the kernel hands a block device to
  // (fuseblk) or FUSE's servers of a FAT, exFAT or NTFS image call themselves: each shows the
  // folders its device or image holds and no others.
  static const char* const kOwn[] = {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "iso9660", "udf", "hfs", "hfsplus",
                                     "fuseblk", "fuse.fusefat", "fuse.exfat", "fuse.ntfs-3g"};
  return std::find(std::begin(kOwn), std::end(kOwn), disk.kind) == std::end(kOwn);
}

bool OpenToAll(const std::string& kind, const std::string& superOptions) {
  const bool fuse = kind == "fuse" || kind == "fuseblk" || kind.rfind("fuse.", 0) == 0;
  return fuse && HasOption(superOptions, "allow_other") && !HasOption(superOptions, "default_permissions");
}

TDisk DiskInTable(const std::string& table, unsigned long magic, unsigned major, unsigned minor) {
  TDisk out;
  if (KeepsNumbers(magic, nullptr)) {
    out.keepsNumbers = true;
    return out;
  }
  std::istringstream lines(table);
  TMount found;
  bool there = false;
  for (std::string line; std::getline(lines, line);) {
    TMount m;
    if (!ParseMountLine(line, m) || m.major != major || m.minor != minor) continue;
    found = m;
    there = true;
  }
  // A FUSE mount the table does not show may be open to every account: taken for one.
  if (!there) {
    out.openToAll = magic == kFuse;
    return out;
  }
  out.kind = found.kind;
  out.keepsNumbers = KeepsNumbers(magic, &found);
  out.keepsModes = KeepsModes(found.kind, found.superOptions);
  out.openToAll = OpenToAll(found.kind, found.superOptions);
  if (!out.keepsNumbers && found.source.rfind("/dev/", 0) == 0)
    if (const std::string uuid = UuidOf(found.source); !uuid.empty()) out.lasting = "uuid:" + uuid;
  return out;
}

TDisk DiskOf(const std::string& path) {
  {
    std::lock_guard<std::mutex> hold(gStandInsLock);
    for (auto it = StandIns().rbegin(); it != StandIns().rend(); ++it)
      if (AtOrBelow(path, it->first)) return it->second;
  }
  struct statfs fs {};
  struct stat st {};
  if (::statfs(path.c_str(), &fs) != 0 || ::stat(path.c_str(), &st) != 0) return {};
  const auto magic = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
  // The mount table is read only where the magic does not decide alone: every write checks.
  return DiskInTable(KeepsNumbers(magic, nullptr) ? std::string() : MountTable(), magic, major(st.st_dev), minor(st.st_dev));
}

void SetDiskForTests(const std::string& folder, const TDisk& disk) {
  std::lock_guard<std::mutex> hold(gStandInsLock);
  if (folder.empty()) StandIns().clear();
  else StandIns()[folder] = disk;
}

}  // namespace disk
