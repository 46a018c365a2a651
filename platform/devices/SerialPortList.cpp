#include "platform/devices/SerialPortList.h"
#include "platform/BoundSeams.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <mutex>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/IniFile.h"
#include "platform/devices/NetSocket.h"

namespace serial {

namespace {

constexpr std::size_t kMaxPorts = 512;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    out.push_back(std::move(n));
    if (out.size() >= 4096) break;
  }
  ::closedir(d);
  return out;
}

// "ttyUSB10" after "ttyUSB9": the trailing number compares as a number.
bool NaturalLess(const std::string& a, const std::string& b) {
  auto split = [](const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    long n = i < s.size() && s.size() - i < 9 ? std::stol(s.substr(i)) : -1;
    return std::make_pair(s.substr(0, i), n);
  };
  auto x = split(a), y = split(b);
  return x != y ? x < y : a < b;
}

std::string ReadLine(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return {};
  char line[129] = {};
  const bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  std::string s = got ? line : "";
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

bool IsCharDevice(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

struct UsbInfo {
  std::string Text;      // product and serial number, then the USB port ("USB 1-1.3")
  std::string Key;       // vendor, product and serial number: what a by-id name is made of
  bool Serial = false;   // it has a serial number
};

// The USB device above a tty in sysfs: its product, serial number and port, "" when not on USB.
UsbInfo UsbDescription(const std::string& sysRoot, const std::string& node) {
  std::string dir = RealPath(sysRoot + "/class/tty/" + node + "/device");
  for (int up = 0; up < 6 && dir.size() > 1; ++up) {
    struct stat st {};
    if (::stat((dir + "/idVendor").c_str(), &st) == 0) {
      std::string product = ReadLine(dir + "/product"), maker = ReadLine(dir + "/manufacturer"),
                  serialNo = ReadLine(dir + "/serial");
      UsbInfo u;
      u.Text = maker.empty() ? product : product.empty() ? maker : maker + " " + product;
      if (!serialNo.empty()) u.Text += (u.Text.empty() ? "" : ", ") + std::string("S/N ") + serialNo;
      // Two alike adapters differ in where they are plugged only: the list says it.
      u.Text += (u.Text.empty() ? "" : ", ") + std::string("USB ") + dir.substr(dir.rfind('/') + 1);
      u.Key = ReadLine(dir + "/idVendor") + ":" + ReadLine(dir + "/idProduct") + ":" + serialNo;
      u.Serial = !serialNo.empty();
      return u;
    }
    dir.resize(dir.rfind('/'));
  }
  return {};
}

// The node's name as a link names it (udev links to "../../ttyUSB0").
std::string LinkedBase(const std::string& link, const std::string& node) {
  std::string base = node.substr(node.rfind('/') + 1);
  char target[PATH_MAX];
  const ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
  if (len > 0) {
    const std::string t(target, static_cast<std::size_t>(len));
    base = t.substr(t.rfind('/') + 1);
  }
  return base;
}

// A ttyS node is a port only when a UART answers behind it; the kernel makes 4 or 32 of them
// whether or not the machine has any.
bool HasUart(const std::string& sysRoot, const std::string& node) {
  const std::string type = ReadLine(sysRoot + "/class/tty/" + node + "/type");
  return !type.empty() && type != "0";
}

bool CanOpen(const std::string& path) { return ::access(path.c_str(), R_OK | W_OK) == 0; }

struct PtyLink {
  std::string Link, Node;  // UTF-8: the link, and the pseudo-terminal it leads to
};

// Symbolic links to pseudo-terminals of devRoot, sorted by name. A link through /proc
// (/dev/stdin, /dev/fd/0) is the looking process's own terminal, not a bridge: left out.
std::vector<PtyLink> PtyLinks(const std::string& devRoot, const std::map<int, std::string>& map) {
  std::vector<std::string> dirs{devRoot, "/tmp"};
  for (const auto& [n, p] : map) {
    const std::string u = files::OsPath(p);
    const std::size_t slash = u.rfind('/');
    if (slash != std::string::npos && slash > 0) dirs.push_back(u.substr(0, slash));
  }
  std::sort(dirs.begin(), dirs.end());
  dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
  const std::string ptsDir = RealPath(devRoot + "/pts");
  std::vector<PtyLink> out;
  if (ptsDir.empty()) return out;
  for (const auto& dir : dirs) {
    auto names = Names(dir);
    std::sort(names.begin(), names.end(), NaturalLess);
    for (const auto& n : names) {
      const std::string link = dir + "/" + n;
      struct stat st {};
      if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
      char target[PATH_MAX];
      const ssize_t len = ::readlink(link.c_str(), target, sizeof target - 1);
      if (len <= 0 || std::string(target, static_cast<std::size_t>(len)).find("/proc") != std::string::npos) continue;
      const std::string node = RealPath(link);
      if (node.rfind(ptsDir + "/", 0) != 0 || node.size() == ptsDir.size() + 1 ||
          !std::all_of(node.begin() + static_cast<long>(ptsDir.size() + 1), node.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
          !IsCharDevice(node))
        continue;
      if (std::any_of(out.begin(), out.end(), [&](const PtyLink& l) { return l.Link == link; })) continue;
      out.push_back({link, node});
      if (out.size() >= kMaxPorts) return out;
    }
  }
  return out;
}

}  // namespace

std::vector<TPortEntry> ListSerialPorts(const std::string& devRoot, const std::string& sysRoot, PseudoTerminals which) {
  std::vector<TPortEntry> out;
  std::vector<std::string> covered;  // nodes a by-id or by-path name already stands for
  const auto entry = [&](const std::string& path, const std::string& node, const std::string& base, const UsbInfo& usb) {
    covered.push_back(node);
    out.push_back({files::FromOsPath(path),
                   files::FromOsPath(path) + " (" + files::FromOsPath(base) + (usb.Text.empty() ? "" : ", " + Utf8ToAnsi(usb.Text)) + ")",
                   files::FromOsPath(node), CanOpen(path)});
  };
  // A by-id name is made of vendor, product and serial number: adapters without a serial number,
  // or chips that all carry one copied number, share it, and it leads to whichever came up last.
  // Such an adapter is offered by the name of the USB port it is in (by-path), which stays.
  std::vector<std::pair<std::string, UsbInfo>> byIdNodes;
  const std::string byId = devRoot + "/serial/by-id";
  auto ids = Names(byId);
  std::sort(ids.begin(), ids.end());
  std::map<std::string, int> keys;  // how many adapters present carry each by-id key
  for (const auto& n : ids) {
    const std::string node = RealPath(byId + "/" + n);
    if (node.empty() || !IsCharDevice(node)) continue;
    byIdNodes.push_back({n, UsbDescription(sysRoot, LinkedBase(byId + "/" + n, node))});
  }
  const std::string byPath = devRoot + "/serial/by-path";
  auto paths = Names(byPath);
  std::sort(paths.begin(), paths.end());
  std::vector<std::pair<std::string, UsbInfo>> byPathNodes;
  for (const auto& n : paths) {
    const std::string node = RealPath(byPath + "/" + n);
    if (node.empty() || !IsCharDevice(node)) continue;
    byPathNodes.push_back({n, UsbDescription(sysRoot, LinkedBase(byPath + "/" + n, node))});
    if (!byPathNodes.back().second.Key.empty()) ++keys[byPathNodes.back().second.Key];
  }
  for (const auto& [n, usb] : byPathNodes) {
    if (usb.Key.empty() || (usb.Serial && keys[usb.Key] < 2)) continue;
    const std::string path = byPath + "/" + n;
    const std::string node = RealPath(path);
    if (std::find(covered.begin(), covered.end(), node) != covered.end()) continue;
    entry(path, node, LinkedBase(path, node), usb);
    if (out.size() >= kMaxPorts) return out;
  }
  for (const auto& [n, usb] : byIdNodes) {
    const std::string path = byId + "/" + n;
    const std::string node = RealPath(path);
    if (std::find(covered.begin(), covered.end(), node) != covered.end()) continue;
    entry(path, node, LinkedBase(path, node), usb);
    if (out.size() >= kMaxPorts) return out;
  }
  auto nodes = Names(devRoot);
  std::sort(nodes.begin(), nodes.end(), NaturalLess);
  for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
    for (const auto& n : nodes) {
      if (n.rfind(prefix, 0) != 0 || n.size() == std::char_traits<char>::length(prefix)) continue;
      if (!std::all_of(n.begin() + static_cast<long>(std::char_traits<char>::length(prefix)), n.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        continue;
      const std::string path = devRoot + "/" + n;
      if (!IsCharDevice(path)) continue;
      const std::string real = RealPath(path);
      if (std::find(covered.begin(), covered.end(), real) != covered.end()) continue;
      if (std::string(prefix) == "ttyS" && !HasUart(sysRoot, n)) continue;
      const std::string usb = UsbDescription(sysRoot, n).Text;
      out.push_back({files::FromOsPath(path), files::FromOsPath(path) + (usb.empty() ? "" : " (" + Utf8ToAnsi(usb) + ")"),
                     files::FromOsPath(real), CanOpen(path)});
      if (out.size() >= kMaxPorts) return out;
    }
  }
  std::vector<std::string> chosen;
  const auto map = ComMap();
  for (const auto& [n, p] : map) {
    // A bridge's link (socat's link=/tmp/ttyV0) names the terminal behind it.
    chosen.push_back(p);
    if (const std::string real = RealPath(files::OsPath(p)); !real.empty()) chosen.push_back(files::FromOsPath(real));
  }
  const auto isChosen = [&](const std::string& ansi) {
    return which == PseudoTerminals::All || std::find(chosen.begin(), chosen.end(), ansi) != chosen.end();
  };
  // A bridge's pseudo-terminal gets a new number at each start, and its old number goes to the
  // next terminal window; the link the bridge keeps (socat's link=) is the name to offer and to
  // store. Links are looked for beside the program's devices, in /tmp and in the folders of the
  // links the map already names.
  std::vector<PtyLink> links = PtyLinks(devRoot, map);
  for (const auto& l : links) {
    if (!isChosen(files::FromOsPath(l.Link)) && !isChosen(files::FromOsPath(l.Node))) continue;
    out.push_back({files::FromOsPath(l.Link), files::FromOsPath(l.Link) + " (" + files::FromOsPath(l.Node.substr(l.Node.rfind("pts/"))) + ")",
                   files::FromOsPath(l.Node), CanOpen(l.Link), true});
    if (out.size() >= kMaxPorts) return out;
  }
  auto pts = Names(devRoot + "/pts");
  std::sort(pts.begin(), pts.end(), NaturalLess);
  for (const auto& n : pts) {
    if (n.empty() || !std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const std::string path = devRoot + "/pts/" + n;
    if (!IsCharDevice(path)) continue;
    // A terminal with a link is offered by its link only.
    const std::string real = RealPath(path);
    if (std::any_of(links.begin(), links.end(), [&](const PtyLink& l) { return l.Node == real; })) continue;
    const std::string shown = files::FromOsPath(path);
    if (!isChosen(shown)) continue;
    out.push_back({shown, shown, shown, CanOpen(path), true});
    if (out.size() >= kMaxPorts) return out;
  }
  return out;
}

std::map<int, std::string> ComMap() {
  std::map<int, std::string> out;
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  for (const auto& key : ini.ReadSection("COM")) {
    // "COM" in any case, then the number: the file may be edited by hand, and a key such as
    // "CXY9" is no COM 9.
    if (key.size() < 4 || key.size() > 6 || std::toupper(static_cast<unsigned char>(key[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(key[1])) != 'O' || std::toupper(static_cast<unsigned char>(key[2])) != 'M')
      continue;
    int n = 0;
    bool ok = true;
    for (std::size_t i = 3; i < key.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(key[i]))) ok = false;
      else n = n * 10 + (key[i] - '0');
    }
    // "COM09" is no second key of COM 9: the map is written as "COM9", and a second spelling
    // read beside it would let a hand edit outvote the port the user chose.
    if (!ok || key[3] == '0' || n < 1 || n > 255) continue;
    std::string path = ini.ReadString("COM", key, "");
    if (!path.empty()) out[n] = path;
  }
  return out;
}

namespace {
constexpr const char* kIdentitySection = "COM identity";
constexpr const char* kFields[] = {".Major", ".Device", ".Interface", ".Serial", ".UsbPort", ".Machine", ".Twin"};

std::string DevicesIni() { return files::SettingsDir() + "Devices.ini"; }

bool HexId(const std::string& s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
// A field of the device tree as IdentityOfDevice keeps it: printable ASCII, at most 64 characters.
bool TreeField(const std::string& s) {
  return s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::mutex machineMutex;
std::string& MachineIdFile() {
  static std::string file;
  return file;
}

// The mark of a machine without an id (neither /etc/machine-id nor /var/lib/dbus/machine-id):
// no digest is ever this, so a machine with an id counts such an entry as another's; and since
// every machine without an id shares it, the machine without one takes its own entries no
// further than the COM line's name leads.
constexpr const char* kNoMachineId = "none";

// The machine an entry was met on, as a digest of its machine id (the id itself is nobody's
// business in a file that travels): a settings folder on a network share, or a compiled program
// on a stick, is used on machines none of which has the others' adapters. Unread: the id is
// there but could not be read this time; nothing is then taken for this machine's, and nothing
// written for it, until a later read succeeds.
struct TMachine {
  enum class State { Known, NoId, Unread } What = State::Unread;
  std::string Mark;  // the digest, kNoMachineId, "" while unread
};

// One read of the id file, up to 128 characters and the line's end.
enum class IdRead { Got, Absent, Failed };
IdRead ReadMachineId(const std::string& file, std::string& id) {
  const int fd = ::open(files::OsPath(file).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? IdRead::Absent : IdRead::Failed;
  char buf[130];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n < 0) return IdRead::Failed;
  id.assign(buf, static_cast<std::size_t>(n));
  if (const std::size_t nl = id.find('\n'); nl != std::string::npos) id.resize(nl);
  // An empty file is an id not yet given, as at a first boot; one that runs on is no id.
  return id.empty() || id.size() > 128 ? IdRead::Absent : IdRead::Got;
}

// Only a successful read is kept for the process: one that failed is tried again at the next
// need, so a moment of failure never makes this machine's own entries another's for good.
TMachine ThisMachine() {
  std::lock_guard<std::mutex> lk(machineMutex);
  static std::string digestOf, digest;
  const std::string& chosen = MachineIdFile();
  if (!digest.empty() && digestOf == chosen) return {TMachine::State::Known, digest};
  const std::vector<std::string> files =
      chosen.empty() ? std::vector<std::string>{"/etc/machine-id", "/var/lib/dbus/machine-id"} : std::vector<std::string>{chosen};
  for (const std::string& file : files) {
    std::string id;
    const IdRead r = ReadMachineId(file, id);
    // The second file is often a copy of the first: a failed first one is not passed over for it,
    // whose id may be another.
    if (r == IdRead::Failed) return {};
    if (r == IdRead::Absent) continue;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : "kelvanto-com-identity:" + id) h = (h ^ c) * 0x100000001b3ULL;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    digest = out;
    digestOf = chosen;
    return {TMachine::State::Known, digest};
  }
  return {TMachine::State::NoId, kNoMachineId};
}

// An entry's key: "COM9", as every version wrote it, or "COM9@<machine>", the entry one machine
// keeps beside another machine's "COM9" (<machine> a digest, or the mark of a machine without an
// id). Number 0 for any other key (a field such as
// "COM9.Major" included).
struct TKeptKey {
  int Number = 0;
  std::string Machine;  // the key's machine, "" for a plain key
};
TKeptKey ParseKeptKey(const std::string& key) {
  TKeptKey k;
  const std::size_t at = key.find('@');
  const std::string base = key.substr(0, at);
  // "com9" of a hand edit is the key the settings file matches as "COM9".
  if (base.size() < 4 || base.size() > 6 || strncasecmp(base.c_str(), "COM", 3) != 0) return {};
  int n = 0;
  for (std::size_t i = 3; i < base.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(base[i]))) return {};
    n = n * 10 + (base[i] - '0');
  }
  if (n < 1 || n > 255) return {};
  if (at != std::string::npos) {
    k.Machine = key.substr(at + 1);
    // The settings file matches keys in any letter case, so the mark is read so too.
    std::transform(k.Machine.begin(), k.Machine.end(), k.Machine.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (k.Machine != kNoMachineId && (k.Machine.size() != 16 || !std::all_of(k.Machine.begin(), k.Machine.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        })))
      return {};
  }
  k.Number = n;
  return k;
}

// Whose entry the key holds: this machine's (marked: with its mark; a plain key without one, a
// hand edit or an older version's, is taken for this machine's too, and so is one a machine
// without an id marked as such on a machine without an id), or another machine's. While the
// machine id cannot be read, none is this machine's.
enum class Whose { Other, Unmarked, Mine };
Whose WhoseEntry(const TMachine& m, const TCustomIniFile& ini, const std::string& key) {
  const TKeptKey k = ParseKeptKey(key);
  if (k.Number == 0 || m.What == TMachine::State::Unread) return Whose::Other;
  std::string machine = !k.Machine.empty() ? k.Machine : ini.ReadString(kIdentitySection, key + ".Machine", "");
  if (machine.empty()) return Whose::Unmarked;
  // A digest edited into capitals is the same mark, as the key's mark is read.
  std::transform(machine.begin(), machine.end(), machine.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (machine != m.Mark) return Whose::Other;
  return m.What == TMachine::State::Known ? Whose::Mine : Whose::Unmarked;
}

// The key of this machine's entry for the number, "" when it keeps none: its own key first, else
// the plain one unless that is another machine's.
std::string OwnKey(const TMachine& m, const TCustomIniFile& ini, int number) {
  if (m.What == TMachine::State::Unread) return {};
  const std::string plain = "COM" + std::to_string(number);
  if (ini.ValueExists(kIdentitySection, plain + "@" + m.Mark)) return plain + "@" + m.Mark;
  if (ini.ValueExists(kIdentitySection, plain) && WhoseEntry(m, ini, plain) != Whose::Other) return plain;
  return {};
}

// Where this machine writes the number's entry: where it keeps one, else the plain key while no
// other machine holds it, else a key of its own beside the other's. "" while the machine id
// cannot be read: what is this machine's is not known, so nothing is written.
std::string KeyToWrite(const TMachine& m, const TCustomIniFile& ini, int number) {
  if (m.What == TMachine::State::Unread) return {};
  if (std::string own = OwnKey(m, ini, number); !own.empty()) return own;
  const std::string plain = "COM" + std::to_string(number);
  if (!ini.ValueExists(kIdentitySection, plain) || WhoseEntry(m, ini, plain) != Whose::Other) return plain;
  return plain + "@" + m.Mark;
}

// One kept adapter of this machine, its fields as a device tree gives them; nothing for an entry
// met on another machine or edited into values no device tree gives. An entry without the
// machine's mark (a hand edit, or as an older version wrote it) is taken for this machine's,
// but marked says it is not this program's word: it never leads an open beyond the name.
TNodeIdentity EntryFields(const TCustomIniFile& ini, const std::string& key);
TNodeIdentity KeptEntry(const TMachine& m, const TCustomIniFile& ini, const std::string& key, bool* marked = nullptr) {
  if (marked) *marked = false;
  const Whose whose = WhoseEntry(m, ini, key);
  if (whose == Whose::Other) return {};
  if (marked) *marked = whose == Whose::Mine;
  return EntryFields(ini, key);
}

// The adapter an entry holds, whoever's it is.
TNodeIdentity EntryFields(const TCustomIniFile& ini, const std::string& key) {
  const std::string device = ini.ReadString(kIdentitySection, key + ".Device", "");
  TNodeIdentity id;
  id.Vendor = device.substr(0, device.find(':'));
  id.Product = device.find(':') == std::string::npos ? std::string() : device.substr(device.find(':') + 1);
  id.Interface = ini.ReadString(kIdentitySection, key + ".Interface", "");
  id.Serial = ini.ReadString(kIdentitySection, key + ".Serial", "");
  id.UsbPort = ini.ReadString(kIdentitySection, key + ".UsbPort", "");
  // The kind of node (ttyUSB, ttyACM): an adapter is that kind again wherever it comes back.
  const std::string kind = ini.ReadString(kIdentitySection, key + ".Major", "");
  if (kind.empty() || kind.size() > 4 ||
      !std::all_of(kind.begin(), kind.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return {};
  id.Major = static_cast<unsigned>(std::stoul(kind));
  if (!HexId(id.Vendor) || !HexId(id.Product) || !TreeField(id.Interface) || !TreeField(id.Serial) ||
      !TreeField(id.UsbPort) || (id.Serial.empty() && id.UsbPort.empty()))
    return {};
  id.Known = true;
  return id;
}

// This machine's entries, one key per number (its own key before a plain one of its own).
std::vector<std::string> OwnKeys(const TMachine& m, const TCustomIniFile& ini) {
  std::vector<std::string> out;
  std::set<int> seen;
  for (const std::string& key : ini.ReadSection(kIdentitySection)) {
    const TKeptKey k = ParseKeptKey(key);
    if (k.Number == 0 || seen.count(k.Number)) continue;
    const std::string own = OwnKey(m, ini, k.Number);
    if (own.empty()) continue;
    seen.insert(k.Number);
    out.push_back(own);
  }
  return out;
}

// The serial numbers this machine's kept adapters were met with beside a twin: two adapters
// present at once with one serial number (cloned chips), so that number alone names neither of
// them. One adapter met by two COM numbers in two ports at other times is one adapter still.
void NoteSharedSerials(const TMachine& m, const TCustomIniFile& ini) {
  std::set<std::string> shared;
  for (const std::string& key : OwnKeys(m, ini)) {
    const TNodeIdentity id = KeptEntry(m, ini, key);
    if (id.Known && !id.Serial.empty() && ini.ReadString(kIdentitySection, key + ".Twin", "") == "1")
      shared.insert(SharedSerialKey(id));
  }
  SetSharedSerials(std::vector<std::string>(shared.begin(), shared.end()));
}

// Every change of the map and the kept adapters is one step under one lock between the
// processes that share the settings folder (two copies of the designer, a compiled program, the
// same home on two machines): the file read fresh, changed, and written whole through a
// temporary file and a rename. A reader always meets a whole file. A copy that quits takes the
// lock file away only while it holds the lock itself, and every change checks, once it holds the
// lock, that the name still leads to the file it locked; so no two copies ever hold locks on two
// files of one name.
// The lock is taken only on a plain file of this account's, opened without following a link (one
// put there would have the lock taken, or a file made, wherever it points) and without waiting
// for a FIFO's other end; a lock that cannot be had so changes nothing and says why.
// A lock another copy keeps beyond the bound was waited for once: the changes that follow
// within a while (the other numbers of the same start) wait only a moment.
std::mutex heldLockMutex;
std::chrono::steady_clock::time_point heldLockGaveUp{};
int HeldLockWait() {
  std::lock_guard<std::mutex> lk(heldLockMutex);
  const auto since = std::chrono::steady_clock::now() - heldLockGaveUp;
  return heldLockGaveUp != std::chrono::steady_clock::time_point{} && since < std::chrono::seconds(10)
             ? kSettingsLockRetryMs
             : kSettingsLockWaitMs;
}
void HeldLockWaitedOut() {
  std::lock_guard<std::mutex> lk(heldLockMutex);
  heldLockGaveUp = std::chrono::steady_clock::now();
}
void HeldLockGone() {
  std::lock_guard<std::mutex> lk(heldLockMutex);
  heldLockGaveUp = {};
}

// Loads the settings file into ini from one read of it; false (error in *error) when it is there
// and that read fails: another account's file, a read error on a share, a file over the size a
// settings file may have, something that is no plain file. Only a file that is not there reads
// as empty.
bool ReadWhole(TMemIniFile& ini, int* error) {
  const std::string name = ini.FileName();
  errno = 0;
  if (const auto data = files::ReadAll(name)) {
    ini.SetText(std::string(data->begin(), data->end()));
    return true;
  }
  *error = errno;
  struct stat st {};
  if (::lstat(files::OsPath(name).c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      ini.SetText({});
      return true;
    }
    *error = errno;
  } else if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > files::kMaxReadSize) {
    *error = EFBIG;
  }
  return false;
}

// A name a line of the file cannot hold (a line break in it) would be kept as another name:
// refused before anything is read or written.
void RefuseUnkeptName(const std::string& name) {
  if (name.find_first_of("\r\n") == std::string::npos) return;
  TSettingsLockRefusal refusal;
  refusal.What = TSettingsLockRefusal::Why::Name;
  refusal.LockFile = DevicesIni() + ".lock";
  refusal.Name = name;
  throw ESettingsLocked(refusal);
}

// True while the name leads to the very file open as fd.
bool NameLeadsTo(const std::string& osName, int fd) {
  struct stat open {}, now {};
  return ::fstat(fd, &open) == 0 && ::lstat(osName.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
         now.st_dev == open.st_dev && now.st_ino == open.st_ino;
}

// The settings' lock for one change: the descriptor that holds it, or -1 with the refusal said.
// A copy that quits takes the lock file away while it holds the lock (RemoveDevicesIniLock): one
// that opened the file before and waited finds, once it holds the lock, that the name leads to
// it no more, and takes the lock anew under that name - a lock on a file nobody else can reach
// guards nothing.
int TakeDevicesIniLock(TSettingsLockRefusal& refusal) {
  // A compiled program's settings folder, which an archive may ship as a link: the lock file is
  // made nowhere a link on the way leads - the settings folder is to be checked, not the file.
  if (!files::FollowsNoLink(refusal.LockFile)) {
    refusal.Error = ELOOP;
    refusal.What = TSettingsLockRefusal::Why::Open;
    return -1;
  }
  const std::string name = files::OsPath(refusal.LockFile);
  for (int round = 0; round < 8; ++round) {
    const int lock = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (lock < 0) {
      refusal.Error = errno;
      // Taken away between the name's look-up and its open (a folder that is not there says so
      // at the last round).
      if (refusal.Error == ENOENT && round < 7) continue;
      refusal.What = refusal.Error == ELOOP ? TSettingsLockRefusal::Why::NotAFile : TSettingsLockRefusal::Why::Open;
      return -1;
    }
    if (::fstat(lock, &st) != 0) {
      refusal.Error = errno;
      refusal.What = TSettingsLockRefusal::Why::Open;
    } else if (!S_ISREG(st.st_mode)) {
      refusal.What = TSettingsLockRefusal::Why::NotAFile;
    } else if (st.st_uid != ::geteuid()) {
      refusal.What = TSettingsLockRefusal::Why::NotOwn;
    } else {
      int error = 0;
      const auto take = [&] {
        int r;
        while ((r = ::flock(lock, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        error = r == 0 ? 0 : errno;
        return r == 0;
      };
      // Another copy holds the lock for one quick change; one that keeps it (hung, stopped) costs
      // a start or a dialog's OK no more than the bound, with the window answering meanwhile.
      if (take() || (error == EWOULDBLOCK && net::WaitPumped(HeldLockWait(), take))) {
        HeldLockGone();
        if (!NameLeadsTo(name, lock)) {
          ::close(lock);
          continue;
        }
        refusal.What = TSettingsLockRefusal::Why::None;
        return lock;
      }
      refusal.Error = error;
      refusal.What = error == EWOULDBLOCK ? TSettingsLockRefusal::Why::Held : TSettingsLockRefusal::Why::Lock;
      if (error == EWOULDBLOCK) HeldLockWaitedOut();
    }
    ::close(lock);
    return -1;
  }
  // Taken away under this copy again and again: no lock to be had.
  refusal.Error = EAGAIN;
  refusal.What = TSettingsLockRefusal::Why::Lock;
  return -1;
}

std::function<void()>& DevicesWrittenHook() {
  static std::function<void()> hook;
  return hook;
}

// removeWhenEmpty: set by the change when the file was not there before what it takes back; a
// change that leaves it empty then removes it rather than leaving an empty file behind.
template <class Change>
void ChangeDevicesIni(Change&& change, const bool* removeWhenEmpty = nullptr) {
  const std::string file = DevicesIni();
  TSettingsLockRefusal refusal;
  refusal.LockFile = file + ".lock";
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);  // the lock goes with the descriptor
    }
  } unlock{TakeDevicesIniLock(refusal)};
  TMemIniFile ini(file);
  // The file as it is now, read once more under the lock: one that is there and cannot be read
  // whole is no empty file, and the change is refused before anything is made of it.
  int readError = 0;
  if (!ReadWhole(ini, &readError)) {
    refusal.What = TSettingsLockRefusal::Why::Read;
    refusal.Error = readError;
    throw ESettingsLocked(refusal);
  }
  const std::string before = ini.GetText();
  change(ini);
  if (ini.GetText() == before) return;
  // Without the lock only a change that would write is refused: a settings folder the account
  // cannot write (a kiosk's) keeps what it holds, and an open that meets the adapter it kept
  // says nothing at every run.
  if (refusal.What != TSettingsLockRefusal::Why::None) throw ESettingsLocked(refusal);
  if (removeWhenEmpty && *removeWhenEmpty && ini.GetText().empty()) {
    if (files::RemoveFile(file) || !files::FileExists(file)) {
      if (DevicesWrittenHook()) DevicesWrittenHook()();
      return;
    }
    refusal.What = TSettingsLockRefusal::Why::Write;
    refusal.Error = errno;
    throw ESettingsLocked(refusal);
  }
  try {
    ini.UpdateFile();
  } catch (const EIniFileException&) {
    // A full disk, a folder gone read-only: the file keeps what it held.
    refusal.What = TSettingsLockRefusal::Why::Write;
    refusal.Error = errno;
    throw ESettingsLocked(refusal);
  }
  if (DevicesWrittenHook()) DevicesWrittenHook()();
}

// The lines this machine keeps for the number, in file order: what a change of the number may
// touch. Another machine's entry is never among them.
std::vector<std::pair<std::string, std::string>> OwnLines(const TMachine& m, const TCustomIniFile& ini, int number) {
  std::vector<std::pair<std::string, std::string>> out;
  if (m.What == TMachine::State::Unread) return out;
  const std::string plain = "COM" + std::to_string(number);
  for (const std::string& key : ini.ReadSection(kIdentitySection)) {
    const std::string base = key.substr(0, key.find('.'));
    // Keys are the file's in any letter case, as the settings file matches them ("com9@…" of a hand
    // edit is the key a change writes as "COM9@…"): a Cancel must put back what it stands for.
    if (strcasecmp(base.c_str(), plain.c_str()) != 0 && strcasecmp(base.c_str(), (plain + "@" + m.Mark).c_str()) != 0) continue;
    if (WhoseEntry(m, ini, base) == Whose::Other) continue;
    // A key a hand edit left with a stray line break could not be put back by a Cancel: it is no
    // line of the entry, and stays where it stands.
    if (!TCustomIniFile::CanWriteKey(key)) continue;
    out.emplace_back(key, ini.ReadString(kIdentitySection, key, ""));
  }
  return out;
}

void DeleteOwnEntry(const TMachine& m, TCustomIniFile& ini, int number) {
  for (const auto& [key, value] : OwnLines(m, ini, number)) ini.DeleteKey(kIdentitySection, key);
}

TComNumberSettings NumberSettings(const TMachine& m, const TMemIniFile& ini, int number) {
  TComNumberSettings s;
  s.Number = number;
  const std::string key = "COM" + std::to_string(number);
  s.Mapped = ini.ValueExists("COM", key);
  s.Map = ini.ReadString("COM", key, "");
  s.Kept = OwnLines(m, ini, number);
  s.File = ini.GetText();
  return s;
}

// RememberAdapter's change, on a file already read under the lock.
void Remember(const TMachine& m, TCustomIniFile& ini, int number, const std::string& path, const TNodeIdentity& id) {
  if (path.empty() || !id.Known || !HexId(id.Vendor) || !HexId(id.Product)) {
    DeleteOwnEntry(m, ini, number);
    return;
  }
  const std::string key = KeyToWrite(m, ini, number);
  if (key.empty()) return;
  const std::string oldKey = OwnKey(m, ini, number);
  const TNodeIdentity was = oldKey.empty() ? TNodeIdentity{} : KeptEntry(m, ini, oldKey);
  const bool twin = !oldKey.empty() && ini.ReadString(kIdentitySection, oldKey + ".Twin", "") == "1";
  DeleteOwnEntry(m, ini, number);
  ini.WriteString(kIdentitySection, key, path);
  ini.WriteString(kIdentitySection, key + ".Major", std::to_string(id.Major));
  ini.WriteString(kIdentitySection, key + ".Device", id.Vendor + ":" + id.Product);
  ini.WriteString(kIdentitySection, key + ".Interface", id.Interface);
  ini.WriteString(kIdentitySection, key + ".Serial", id.Serial);
  ini.WriteString(kIdentitySection, key + ".UsbPort", id.UsbPort);
  ini.WriteString(kIdentitySection, key + ".Machine", m.Mark);
  // Met beside a twin: another present adapter carries its serial number. Kept while the
  // number keeps this adapter, since the twin may be unplugged at the next run.
  int alike = 0;
  if (!id.Serial.empty())
    for (const auto& a : PresentAdapters())
      if (a.Vendor == id.Vendor && a.Product == id.Product && a.Interface == id.Interface && a.Serial == id.Serial) ++alike;
  if (alike >= 2 || (twin && was.Serial == id.Serial && was.Vendor == id.Vendor && was.Product == id.Product))
    ini.WriteString(kIdentitySection, key + ".Twin", "1");
}
}  // namespace

void SetMachineIdFile(const std::string& file) {
  std::lock_guard<std::mutex> lk(machineMutex);
  MachineIdFile() = file;
}

namespace {
std::atomic<unsigned long long> gPortChoices[256];
void CountPortChoice(int number) {
  if (number >= 1 && number <= 255) gPortChoices[number].fetch_add(1);
}
}  // namespace

unsigned long long PortChoiceCount(int number) {
  return number >= 1 && number <= 255 ? gPortChoices[number].load() : 0;
}

TComChange SetComDevicePath(int number, const std::string& path) {
  TComChange change;
  if (number < 1 || number > 255) return change;
  RefuseUnkeptName(path);
  // Judged by the node the path leads to, without opening it.
  TNodeIdentity there;
  struct stat st {};
  if (!path.empty() && ::stat(files::OsPath(path).c_str(), &st) == 0 && S_ISCHR(st.st_mode))
    there = IdentityOfDevice(st.st_rdev, RealPath(files::OsPath(path)));
  ChangeDevicesIni([&](TMemIniFile& ini) {
    const TMachine m = ThisMachine();
    change.Before = NumberSettings(m, ini, number);
    change.Before.FileThere = files::FileExists(ini.FileName());
    const std::string key = "COM" + std::to_string(number);
    if (path.empty())
      ini.DeleteKey("COM", key);
    else
      ini.WriteString("COM", key, path);
    Remember(m, ini, number, path, there);
    change.After = NumberSettings(m, ini, number);
    change.After.FileThere = change.Before.FileThere || change.After.File != change.Before.File;
  });
  if (!(change.Before == change.After)) CountPortChoice(number);
  return change;
}

bool RestoreComNumber(const TComNumberSettings& before, const TComNumberSettings& after) {
  if (before.Number != after.Number || before.Number < 1 || before.Number > 255) return false;
  bool restored = false;
  bool removeWhenEmpty = false;
  ChangeDevicesIni([&](TMemIniFile& ini) {
    const TMachine m = ThisMachine();
    // Whose the lines are is not known while the machine id cannot be read: none is put back.
    if (m.What == TMachine::State::Unread && !before.Kept.empty()) return;
    if (!(NumberSettings(m, ini, before.Number) == after)) return;  // changed since by another copy
    // Nothing changed since but this: the file as it stood. Lines the change wrote anew in the
    // writer's form (a hand edit's blanks, quotes, a second spelling of a key, its place in the
    // section) come back as they were, and a file that was not there is not left behind.
    if (ini.GetText() == after.File && files::FileExists(ini.FileName()) == after.FileThere) {
      ini.SetText(before.File);
      removeWhenEmpty = !before.FileThere;
      restored = true;
      return;
    }
    const std::string key = "COM" + std::to_string(before.Number);
    if (before.Mapped)
      ini.WriteString("COM", key, before.Map);
    else
      ini.DeleteKey("COM", key);
    DeleteOwnEntry(m, ini, before.Number);
    for (const auto& [k, v] : before.Kept) ini.WriteString(kIdentitySection, k, v);
    restored = true;
  }, &removeWhenEmpty);
  if (restored) CountPortChoice(before.Number);
  return restored;
}

TNodeIdentity RememberedAdapter(int number, const std::string& path, bool* marked) {
  if (marked) *marked = false;
  if (number < 1 || number > 255 || path.empty()) return {};
  try {
    const TMachine m = ThisMachine();
    TIniFile ini(DevicesIni());
    NoteSharedSerials(m, ini);
    const std::string key = OwnKey(m, ini, number);
    if (key.empty()) return {};
    bool mine = false;
    const TNodeIdentity kept = KeptEntry(m, ini, key, &mine);
    // An entry this program wrote here stays the number's adapter whatever path the shared map
    // names now: another machine's change of the map names a device there, not here, and a name
    // that leads here to another device is refused and said, never taken for the number's. One
    // without the mark (a hand edit, an older version's) is no such word: it counts for its own
    // path only.
    if (!mine && ini.ReadString(kIdentitySection, key, "") != path) return {};
    if (marked) *marked = mine;
    return kept;
  } catch (const std::exception&) {
    return {};
  }
}

std::string KeptAdapterKey(int number) {
  const std::string plain = "COM" + std::to_string(number);
  try {
    const std::string own = OwnKey(ThisMachine(), TIniFile(DevicesIni()), number);
    return own.empty() ? plain : own;
  } catch (const std::exception&) {
    return plain;
  }
}

namespace {
// The device id is the kept adapter: as SameDevice judges, without asking what is present (a
// serial number that names no single adapter needs the port as well).
bool IsKeptAdapter(const TNodeIdentity& kept, const TNodeIdentity& id) {
  if (!kept.Known || !id.Usb() || kept.Major != id.Major || kept.Vendor != id.Vendor || kept.Product != id.Product ||
      kept.Interface != id.Interface || kept.Serial != id.Serial)
    return false;
  return (!kept.Serial.empty() && SerialNamesOne(kept)) || kept.UsbPort == id.UsbPort;
}
}  // namespace

int KeptAdapterOwner(const TNodeIdentity& id, int except) {
  if (!id.Usb()) return 0;
  try {
    const TMachine m = ThisMachine();
    TIniFile ini(DevicesIni());
    NoteSharedSerials(m, ini);
    for (const std::string& key : OwnKeys(m, ini)) {
      const int n = ParseKeptKey(key).Number;
      if (n == except) continue;
      if (IsKeptAdapter(KeptEntry(m, ini, key), id)) return n;
    }
  } catch (const std::exception&) {
  }
  return 0;
}

void CopyKeptAdapters(const std::string& fromFile, const std::string& toFile) {
  try {
    TIniFile from(fromFile);
    TMemIniFile to(toFile);
    const std::string before = to.GetText();
    if (to.SectionExists(kIdentitySection)) to.EraseSection(kIdentitySection);
    // Under the plain key: the program's own file starts with this machine's entries only.
    const TMachine m = ThisMachine();
    for (const std::string& key : OwnKeys(m, from)) {
      bool marked = false;
      if (!KeptEntry(m, from, key, &marked).Known || !marked) continue;
      const std::string plain = key.substr(0, key.find('@'));
      // An entry whose text holds a line break (a hand edit) would read otherwise once written
      // as lines of its own: it is not carried, and the program meets its adapter at first start.
      std::vector<std::pair<std::string, std::string>> lines{{plain, from.ReadString(kIdentitySection, key, "")}};
      for (const char* k : kFields)
        if (from.ValueExists(kIdentitySection, key + k))
          lines.push_back({plain + k, from.ReadString(kIdentitySection, key + k, "")});
      if (std::any_of(lines.begin(), lines.end(),
                      [](const auto& l) { return l.second.find_first_of("\r\n") != std::string::npos; }))
        continue;
      for (const auto& [name, value] : lines) to.WriteString(kIdentitySection, name, value);
    }
    if (to.GetText() != before) to.UpdateFile();
  } catch (const std::exception&) {
    // A compiled program without them keeps what its first start meets, as before.
  }
}

void RememberAdapter(int number, const std::string& path, const TNodeIdentity& id) {
  if (number < 1 || number > 255) return;
  try {
    ChangeDevicesIni([&](TCustomIniFile& ini) { Remember(ThisMachine(), ini, number, path, id); });
  } catch (const ESettingsLocked& e) {
    // Nothing kept (the lock, a full disk); the run start that met the adapter says why.
    TSettingsLockRefusal r = e.Refusal();
    r.Com = number;
    ReportSettingsLocked(r);
  } catch (const std::exception&) {
    // A settings file that cannot even be read: the number simply has no adapter kept.
  }
}

// The program quits: the lock file would stay in the settings folder (and travel with a compiled
// program's folder) for nothing. Taken away only when it is the empty plain file of this
// account's that the name leads to, and only while this process holds its lock: a copy in the
// middle of a change keeps it; a copy that opened it meanwhile finds the name gone once it has the
// lock, and takes it anew.
void RemoveDevicesIniLock() {
  // Never the lock file of a folder a link on the way leads to (another settings folder's).
  if (!files::FollowsNoLink(DevicesIni() + ".lock")) return;
  const std::string name = files::OsPath(DevicesIni() + ".lock");
  const int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size == 0 &&
      NameLeadsTo(name, fd))
    ::unlink(name.c_str());
  ::close(fd);
}

void SetDevicesWrittenHook(std::function<void()> hook) { DevicesWrittenHook() = std::move(hook); }

void WriteDeviceSetting(const std::string& section, const std::string& key, const std::string& value) {
  RefuseUnkeptName(value);
  ChangeDevicesIni([&](TCustomIniFile& ini) { ini.WriteString(section, key, value); });
}

namespace {
// While the machine id cannot be read no entry of the number is known to be this machine's, nor
// known not to be: every adapter kept for the number, by any machine, in file order.
std::vector<TNodeIdentity> EntriesWhileUnread(int number) {
  std::vector<TNodeIdentity> out;
  try {
    if (ThisMachine().What != TMachine::State::Unread) return out;
    TIniFile ini(DevicesIni());
    for (const std::string& key : ini.ReadSection(kIdentitySection)) {
      if (ParseKeptKey(key).Number != number) continue;
      const TNodeIdentity id = EntryFields(ini, key);
      if (id.Known && id.Usb()) out.push_back(id);
    }
  } catch (const std::exception&) {
  }
  return out;
}
}  // namespace

TAdapterRoute RouteToAdapter(int number, const std::string& path, const TNodeIdentity* run) {
  TAdapterRoute r;
  r.Path = path;
  r.Kept = RememberedAdapter(number, path, &r.Marked);
  r.Remembered = r.Kept.Known;
  r.Own = r.Kept;
  // Only what this program met may lead an open to another node: the run's device, or an
  // adapter kept with this machine's mark.
  bool mayFollow = r.Marked;
  if (run && run->Known) {
    r.Own = *run;
    mayFollow = true;
  }
  // As the open takes it: the map's path, as the disk names it.
  const std::string name = files::OsPath(path);
  struct stat st {};
  const bool there = ::stat(name.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  // Whose the kept entries are cannot be told while the machine id cannot be read, which is no
  // word that what the name leads to is the number's: one of the adapters kept for the number
  // is taken under its name, never followed; another device there is refused.
  if (!r.Own.Known) {
    const std::vector<TNodeIdentity> kept = EntriesWhileUnread(number);
    if (!kept.empty()) {
      const TNodeIdentity found = there ? IdentityOfDevice(st.st_rdev, RealPath(name)) : TNodeIdentity{};
      const auto same = std::find_if(kept.begin(), kept.end(), [&](const TNodeIdentity& k) { return SameDevice(k, found); });
      r.Own = same != kept.end() ? *same : kept.front();
    }
  }
  if (!r.Own.Known || !r.Own.Usb()) return r;
  if (there) {
    r.Found = IdentityOfDevice(st.st_rdev, RealPath(name));
    if (SameDevice(r.Own, r.Found)) {
      r.OwnNow = r.Found;
      r.Found = {};
      return r;
    }
  }
  std::string node;
  r.OwnNow = FindAdapter(r.Own, &node);
  if (mayFollow && r.OwnNow.Known && !node.empty()) {
    r.Path = files::FromOsPath(node);  // the program's text, as the map's path is
    r.Followed = true;
    r.Found = {};
    return r;
  }
  // Nothing behind the name: the open says so (missing), as for any device that is unplugged.
  if (there) {
    r.Refused = true;
    r.FoundCom = KeptAdapterOwner(r.Found, number);
  }
  return r;
}

void KeepWhatWasMet(int number, const std::string& path, const TAdapterRoute& route, const TNodeIdentity& id) {
  if (!id.Usb()) return;
  const TNodeIdentity& k = route.Kept;
  if (route.Remembered && route.Marked && k.Major == id.Major && k.Vendor == id.Vendor && k.Product == id.Product &&
      k.Interface == id.Interface && k.Serial == id.Serial && k.UsbPort == id.UsbPort)
    return;
  RememberAdapter(number, path, id);
}

namespace {
std::mutex followedMutex;
AdapterFollowedHandler& FollowedHandler() {
  static AdapterFollowedHandler h;
  return h;
}
}  // namespace

void SetAdapterFollowedHandler(AdapterFollowedHandler handler) {
  std::lock_guard<std::mutex> lk(followedMutex);
  FollowedHandler() = std::move(handler);
}
bool AdapterFollowedHandlerBound() {
  std::lock_guard<std::mutex> lk(followedMutex);
  return static_cast<bool>(FollowedHandler());
}

void ReportAdapterFollowed(int number, const std::string& path, const TNodeIdentity& now) {
  AdapterFollowedHandler h;
  {
    std::lock_guard<std::mutex> lk(followedMutex);
    h = FollowedHandler();
  }
  if (h) h(number, path, now);
}

namespace {
std::mutex lockTextMutex;
SettingsLockTextMaker& LockTextMaker() {
  static SettingsLockTextMaker m;
  return m;
}
SettingsLockedHandler& LockedHandler() {
  static SettingsLockedHandler h;
  return h;
}
std::string LockText(const TSettingsLockRefusal& r) {
  SettingsLockTextMaker maker;
  {
    std::lock_guard<std::mutex> lk(lockTextMutex);
    maker = LockTextMaker();
  }
  if (maker) return maker(r);
  return r.LockFile + ": the settings' lock cannot be taken - nothing changed";
}
}  // namespace

ESettingsLocked::ESettingsLocked(const TSettingsLockRefusal& r) : EIniFileException(LockText(r)), refusal_(r) {}

void SetSettingsLockTextMaker(SettingsLockTextMaker maker) {
  std::lock_guard<std::mutex> lk(lockTextMutex);
  LockTextMaker() = std::move(maker);
}
bool SettingsLockTextMakerBound() {
  std::lock_guard<std::mutex> lk(lockTextMutex);
  return static_cast<bool>(LockTextMaker());
}

void SetSettingsLockedHandler(SettingsLockedHandler handler) {
  std::lock_guard<std::mutex> lk(lockTextMutex);
  LockedHandler() = std::move(handler);
}
bool SettingsLockedHandlerBound() {
  std::lock_guard<std::mutex> lk(lockTextMutex);
  return static_cast<bool>(LockedHandler());
}

void ReportSettingsLocked(const TSettingsLockRefusal& r) {
  SettingsLockedHandler h;
  {
    std::lock_guard<std::mutex> lk(lockTextMutex);
    h = LockedHandler();
  }
  if (h) h(r);
}

}  // namespace serial
