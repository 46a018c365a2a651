#include "platform/devices/PortGrant.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/IniFile.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KEL_HAS_PORT_IO 1
#endif

namespace devices {
namespace {

// A list of port ranges; anything longer is no such list.
constexpr off_t kMaxPortsIni = 64 * 1024;

std::string Folder(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The last four hexadecimal digits; any other character counts as a 0 digit, as the range
// texts of the device records are read.
std::uint16_t Hex(const std::string& text) {
  unsigned sum = 0, weight = 1;
  int k = 0;
  for (auto it = text.rbegin(); it != text.rend() && k < 4; ++it, ++k, weight *= 16) {
    const char c = *it;
    unsigned d = 0;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    sum += d * weight;
  }
  return static_cast<std::uint16_t>(sum);
}

constexpr std::uint64_t Bit(int cap) { return std::uint64_t{1} << cap; }

class KernelOps : public TPrivilegeOps {
 public:
  int CapGet(TCapSets& sets) override {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &head, data) != 0) return errno;
    sets.Effective = data[0].effective | (std::uint64_t{data[1].effective} << 32);
    sets.Permitted = data[0].permitted | (std::uint64_t{data[1].permitted} << 32);
    sets.Inheritable = data[0].inheritable | (std::uint64_t{data[1].inheritable} << 32);
    return 0;
  }
  int CapSet(const TCapSets& sets) override {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    for (int i = 0; i < 2; ++i) {
      data[i].effective = static_cast<std::uint32_t>(sets.Effective >> (32 * i));
      data[i].permitted = static_cast<std::uint32_t>(sets.Permitted >> (32 * i));
      data[i].inheritable = static_cast<std::uint32_t>(sets.Inheritable >> (32 * i));
    }
    return ::syscall(SYS_capset, &head, data) == 0 ? 0 : errno;
  }
  int AmbientLower(int cap) override {
    return ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, static_cast<unsigned long>(cap), 0UL, 0UL) == 0 ? 0 : errno;
  }
  bool AmbientIsSet(int cap) override {
    return ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, static_cast<unsigned long>(cap), 0UL, 0UL) == 1;
  }
  int BoundingDrop(int cap) override {
    return ::prctl(PR_CAPBSET_DROP, static_cast<unsigned long>(cap), 0UL, 0UL, 0UL) == 0 ? 0 : errno;
  }
  bool BoundingHas(int cap) override {
    return ::prctl(PR_CAPBSET_READ, static_cast<unsigned long>(cap), 0UL, 0UL, 0UL) == 1;
  }
  int Ioperm(unsigned long from, unsigned long count, bool on) override {
#ifdef KEL_HAS_PORT_IO
    return ::ioperm(from, count, on ? 1 : 0) == 0 ? 0 : errno;
#else
    (void)from;
    (void)count;
    (void)on;
    return ENOSYS;
#endif
  }
  bool StartedPrivileged() override { return ::getauxval(AT_SECURE) != 0; }
  void UnsetEnv(const char* name) override { ::unsetenv(name); }
};

TStartGrant& Current() {
  static TStartGrant grant;
  return grant;
}

}  // namespace

TPortsIni ReadPortsIni(const std::string& path) {
  TPortsIni out;
  // Opened once and checked as opened: a check by name and a later open by name could see two
  // different files. A link is refused; so is a folder where others could swap the file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) return out;  // no file: nothing permitted
  const int openErrno = fd < 0 ? errno : 0;
  struct stat st {};
  struct stat dir {};
  const bool statOk = fd >= 0 && ::fstat(fd, &st) == 0;
  const bool fileOk = statOk && S_ISREG(st.st_mode) && st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH)) &&
                      st.st_size <= kMaxPortsIni;
  // A sticky folder lets nobody but root rename or remove root's file.
  const bool folderOk = ::stat(Folder(path).c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) && dir.st_uid == 0 &&
                        (!(dir.st_mode & (S_IWGRP | S_IWOTH)) || (dir.st_mode & S_ISVTX));
  std::string text;
  if (fileOk && folderOk) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  if (fd >= 0) ::close(fd);
  out.Owner = st.st_uid;
  out.Mode = st.st_mode;
  if (!fileOk || !folderOk) {
    if (openErrno == ELOOP) out.Status = TPortsIni::State::Link;
    else if (fd < 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPortsIni) out.Status = TPortsIni::State::Unreadable;
    else if (!fileOk) out.Status = TPortsIni::State::NotRoots;
    else out.Status = TPortsIni::State::FolderOpen;
    return out;
  }
  out.Status = TPortsIni::State::Ok;
  TMemIniFile ini;
  ini.SetText(text);
  for (const std::string& line : ini.ReadSectionValues("Ports")) {
    const std::string value = line.substr(line.find('=') + 1);
    const auto dash = value.find('-');
    if (dash == std::string::npos) continue;
    const std::string a = value.substr(0, dash), b = value.substr(dash + 1);
    if (a.empty() || b.empty() || a.size() > 5 || b.size() > 5) continue;
    const std::uint16_t first = Hex(a), last = Hex(b);
    if (last >= first) out.Ranges.emplace_back(first, last);
  }
  return out;
}

std::vector<TPortRange> GrantableRanges(const std::vector<TPortRange>& ranges) {
  std::vector<TPortRange> out;
  auto add = [&](std::uint32_t a, std::uint32_t b) {
    if (a <= b) out.emplace_back(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b));
  };
  for (const auto& [first, last] : ranges) {
    std::uint32_t a = std::max<std::uint32_t>(first, kLowestGrantablePort);
    const std::uint32_t b = last;
    if (a > b) continue;
    if (a < kPciConfigFirst && b >= kPciConfigFirst) add(a, kPciConfigFirst - 1);
    if (a <= kPciConfigLast && b >= kPciConfigFirst) {
      a = kPciConfigLast + 1;
      if (a > b) continue;
    }
    add(a, b);
  }
  return out;
}

TPrivilegeOps& KernelPrivilegeOps() {
  static KernelOps ops;
  return ops;
}

const std::vector<const char*>& CodePathVariables() {
  // Each names a folder or file of code (a plug-in, a library, a helper program, an engine) or
  // adds to the command line of one.
  static const std::vector<const char*> names = {
      "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QML2_IMPORT_PATH", "QML_IMPORT_PATH",
      "QTWEBENGINEPROCESS_PATH", "QTWEBENGINE_RESOURCES_PATH", "QTWEBENGINE_CHROMIUM_FLAGS", "LD_LIBRARY_PATH",
      "LD_PRELOAD", "LD_AUDIT", "GCONV_PATH", "GTK_PATH", "GIO_EXTRA_MODULES", "GST_PLUGIN_PATH",
      "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0", "LIBGL_DRIVERS_PATH",
      "__EGL_VENDOR_LIBRARY_DIRS", "__EGL_VENDOR_LIBRARY_FILENAMES", "VK_ICD_FILENAMES", "OPENSSL_CONF",
      "OPENSSL_MODULES", "OPENSSL_ENGINES"};
  return names;
}

TStartGrant GrantPortsAndDropCapability(TPrivilegeOps& ops, const std::string& iniPath) {
  TStartGrant out;
  if (ops.StartedPrivileged()) {
    // Whoever starts the program chooses its environment; a privileged start must not let him
    // choose the code it loads.
    for (const char* name : CodePathVariables())
      if (std::getenv(name)) {
        ops.UnsetEnv(name);
        out.Ignored.emplace_back(name);
      }
  }
  TCapSets sets;
  if (ops.CapGet(sets) != 0) return out;  // no capabilities to speak of: nothing held, nothing to drop
  const std::uint64_t raw = Bit(kCapSysRawIo);
  out.HadCapability = (sets.Permitted & raw) != 0;
  if (out.HadCapability && !iniPath.empty()) {
    // A file capability given as +p only: effective for the grants, and for nothing after.
    if (!(sets.Effective & raw)) {
      TCapSets raised = sets;
      raised.Effective |= raw;
      if (const int e = ops.CapSet(raised)) out.GrantError = e;
    }
    const TPortsIni ini = ReadPortsIni(iniPath);
    if (!out.GrantError && ini.Status == TPortsIni::State::Ok)
      for (const auto& [first, last] : GrantableRanges(ini.Ranges)) {
        const int e = ops.Ioperm(first, static_cast<unsigned long>(last) - first + 1, true);
        if (e == 0) out.Held.emplace_back(first, last);
        else if (!out.GrantError) out.GrantError = e;
        // Without the call in this kernel no later range fares better.
        if (e == ENOSYS) break;
      }
  }
  // Dropped whether or not the grants worked, and whether or not it was permitted (an inherited
  // ambient or inheritable bit goes as well). The bounding set first: dropping from it needs
  // CAP_SETPCAP, which the capset below may take away.
  if (ops.BoundingHas(kCapSysRawIo)) ops.BoundingDrop(kCapSysRawIo);
  ops.AmbientLower(kCapSysRawIo);
  TCapSets now;
  if (ops.CapGet(now) == 0 && ((now.Effective | now.Permitted | now.Inheritable) & raw)) {
    now.Effective &= ~raw;
    now.Permitted &= ~raw;
    now.Inheritable &= ~raw;
    ops.CapSet(now);
  }
  TCapSets after;
  out.Dropped = ops.CapGet(after) == 0 && !((after.Effective | after.Permitted | after.Inheritable) & raw) &&
                !ops.AmbientIsSet(kCapSysRawIo);
  out.BoundingDropped = !ops.BoundingHas(kCapSysRawIo);
  return out;
}

std::string SystemSettingsFolder() {
  // secure_getenv answers nothing for a privileged start.
  if (const char* dir = ::secure_getenv("KELVANTO_SYSCONFDIR"); dir && *dir) {
    std::string d = dir;
    if (d.back() != '/') d += '/';
    return d;
  }
  return "/etc/kelvanto/";
}

std::string PortsIniPath() { return SystemSettingsFolder() + "ports.ini"; }

bool SecureStart(bool grantPorts) {
  // No ranges to grant: an empty path names no file, so only the capability is given up.
  Current() = GrantPortsAndDropCapability(KernelPrivilegeOps(), grantPorts ? PortsIniPath() : std::string());
  const TStartGrant& g = Current();
  for (const std::string& name : g.Ignored)
    std::fprintf(stderr, "kelvanto: started privileged: %s ignored\n", name.c_str());
  // Said only when there is something to say: a start with the capability and no ranges (root
  // without a ports.ini) stays quiet, so that --version and --help print nothing else.
  if (g.HadCapability && (!g.Held.empty() || g.GrantError)) {
    std::string held;
    for (const auto& [a, b] : g.Held) {
      char r[16];
      std::snprintf(r, sizeof r, "%s%04X-%04X", held.empty() ? "" : ",", a, b);
      held += r;
    }
    std::fprintf(stderr, "kelvanto: port access granted at start: %s%s%s; CAP_SYS_RAWIO dropped\n",
                 held.empty() ? "none" : held.c_str(), g.GrantError ? " (ioperm: " : "",
                 g.GrantError ? (std::string(std::strerror(g.GrantError)) + ")").c_str() : "");
  }
  return g.Dropped;
}

const TStartGrant& StartGrant() { return Current(); }
void SetStartGrantForTests(const TStartGrant& grant) { Current() = grant; }

int ProbePortIo() {
#ifdef KEL_HAS_PORT_IO
  // A port below kLowestGrantablePort: withdrawing it never takes back a grant of the start.
  return ::ioperm(0x80, 1, 0) == 0 ? 0 : (errno == EPERM ? 0 : errno);
#else
  return ENOSYS;
#endif
}

}  // namespace devices
