// The device settings file (Settings/Devices.ini) as the serial port list reads it when one
// settings folder serves several machines: the COM map and the adapters each machine met, under
// "COM9" or "COM9@<machine>" with their ".Machine", ".Serial", ".UsbPort" and ".Twin" fields.
// The first byte picks the machine the program runs on (bits 0-1: the first, the second, one
// without an id), the number a change takes (bits 2-4: one of the numbers the file names) and
// what it is set to (bits 5-6: nothing, the adapter's name, a name that leads nowhere, another
// device's name); the rest is the file. A fake device tree holds one USB adapter on a
// pseudo-terminal. The seeds name it "/kel-adapter", a name without a device "/kel-gone" and
// a pseudo-terminal that is no adapter "/kel-other"; the target puts its own names in their place.
//
// Loaded, every number's kept adapter is this machine's own or none: another machine's entry
// is never read, and only this machine's mark makes one marked. Routed, a number is followed to
// another node only by a marked entry or the run's device, and then to the adapter's node; with
// the run's device it always reaches the adapter. Changed (one locked step), only the number's
// map line and this machine's lines of it change; the change's Cancel puts the file back as it
// was, and a second Cancel changes nothing.
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzCommon.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

namespace {

constexpr const char* kIdentity = "COM identity";

struct Machine {
  std::string file, digest;
};
Machine gMachines[3];
std::string gAdapterNode, gAdapterName, gOtherName, gGone;
serial::TNodeIdentity gAdapter;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "devices ini: %s %s\n", what, detail.c_str());
  std::abort();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string DevicesIni() { return files::SettingsDir() + "Devices.ini"; }

// A pseudo-terminal kept open for the process; its node's name.
std::string OpenPty() {
  int master = -1, slave = -1;
  char name[128] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) Fail("no pseudo-terminal");
  return name;
}

std::string RealPath(const std::string& p) {
  char* real = ::realpath(p.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

void Link(const std::string& name, const std::string& to) {
  ::unlink(name.c_str());
  if (::symlink(to.c_str(), name.c_str()) != 0) Fail("no link", name);
}

// The adapter in the fake tree: its node's number leads to a tty folder below its USB device.
void PlugAdapter(const std::string& tree) {
  struct stat st {};
  if (::stat(gAdapterNode.c_str(), &st) != 0) Fail("no node", gAdapterNode);
  const std::string usb = tree + "/devices/pci0000:00/0000:00:14.0/usb1/1-1.3";
  const std::string tty = usb + "/1-1.3:1.0/ttyUSB0/tty/ttyUSB0";
  files::MakeDirs(tty + "/");
  files::MakeDirs(tree + "/dev/char/");
  (void)files::WriteAllAtomic(usb + "/idVendor", std::string("1a86\n"));
  (void)files::WriteAllAtomic(usb + "/idProduct", std::string("7523\n"));
  (void)files::WriteAllAtomic(usb + "/serial", std::string("A10K3\n"));
  Link(tree + "/dev/char/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)), tty);
  serial::SetDeviceTreeRoot(tree);
  gAdapter = serial::IdentityOfDevice(st.st_rdev, gAdapterNode);
  if (!gAdapter.Known || gAdapter.Vendor != "1a86" || gAdapter.UsbPort != "1-1.3") Fail("fake adapter not read");
}

// What a device tree could have given.
void CheckAdapter(const serial::TNodeIdentity& id) {
  if (!id.Known) return;
  if (id.Vendor.size() != 4 || id.Product.size() != 4 || id.Serial.size() > 64 || id.UsbPort.size() > 64 ||
      id.Interface.size() > 64 || id.Major > 9999 || (id.Serial.empty() && id.UsbPort.empty()))
    Fail("kept adapter of a shape no tree gives");
}

// Every value of the file, by section and key as the reader finds them (ignoring case). A line
// break cannot live in a value: a lone carriage return read inside one is written back as a
// blank, as every settings file writes it, and is compared so.
using Snapshot = std::map<std::pair<std::string, std::string>, std::string>;
Snapshot Read() {
  Snapshot out;
  TMemIniFile ini(DevicesIni());
  for (const std::string& s : ini.ReadSections())
    for (const std::string& k : ini.ReadSection(s)) {
      std::string v = ini.ReadString(s, k, "");
      std::replace(v.begin(), v.end(), '\r', ' ');
      out[{Lower(s), Lower(k)}] = v;
    }
  return out;
}

// The machine an entry names: its key's, else its ".Machine" field ("" for none), in any letter
// case, as a hand edit may leave it.
std::string EntryMachine(const Snapshot& file, const std::string& key) {
  const std::size_t at = key.find('@');
  if (at != std::string::npos) return Lower(key.substr(at + 1));
  const auto m = file.find({Lower(kIdentity), Lower(key) + ".machine"});
  return m == file.end() ? std::string() : Lower(m->second);
}

// The COM numbers the file names, in the map or among the kept adapters (a few).
std::vector<int> Numbers(const Snapshot& file) {
  std::set<int> out{9};
  for (const auto& [at, value] : file) {
    const std::string& k = at.second;
    if (k.size() < 4 || k.compare(0, 3, "com") != 0) continue;
    std::size_t i = 3;
    int n = 0;
    while (i < k.size() && i < 6 && std::isdigit(static_cast<unsigned char>(k[i]))) n = n * 10 + (k[i++] - '0');
    if (i > 3 && n >= 1 && n <= 255 && out.size() < 8) out.insert(n);
  }
  return {out.begin(), out.end()};
}

void Load(const Snapshot& file, const std::string& mine, const std::vector<int>& numbers) {
  const std::map<int, std::string> map = serial::ComMap();
  if (map.size() > 255) Fail("map too long");
  for (const auto& [n, path] : map)
    if (n < 1 || n > 255 || path.empty()) Fail("map entry out of range");
  for (int n : numbers) {
    const std::string plain = "COM" + std::to_string(n), key = serial::KeptAdapterKey(n);
    if (key != plain && (mine.empty() || key != plain + "@" + mine)) Fail("kept under another machine's key", key);
    const auto p = file.find({Lower(kIdentity), Lower(key)});
    const std::string path = p == file.end() ? std::string() : p->second;
    bool marked = false;
    const serial::TNodeIdentity id = serial::RememberedAdapter(n, path, &marked);
    CheckAdapter(id);
    const std::string machine = EntryMachine(file, key);
    if (id.Known && !machine.empty() && machine != mine) Fail("another machine's adapter read as this one's", key);
    if (marked && (mine.empty() || machine != mine)) Fail("marked without this machine's mark", key);
    if (id.Known && !mine.empty() && machine == mine && !marked) Fail("this machine's mark not seen", key);
  }
}

void Route(const std::map<int, std::string>& map) {
  std::size_t routed = 0;
  for (const auto& [n, path] : map) {
    if (++routed > 8) break;
    bool marked = false;
    const serial::TNodeIdentity kept = serial::RememberedAdapter(n, path, &marked);
    const serial::TAdapterRoute r = serial::RouteToAdapter(n, path, nullptr);
    if (r.Kept.Known != kept.Known || r.Marked != marked || r.Own.Known != kept.Known) Fail("route's kept adapter differs");
    if (r.Followed && (!r.Marked || r.Path != gAdapterNode)) Fail("followed without this machine's word", path);
    if (!r.Followed && r.Path != path) Fail("name changed unfollowed", path);
    if (r.Refused && r.Followed) Fail("refused and followed");
    if (r.FoundCom < 0 || r.FoundCom > 255 || (r.FoundCom != 0 && r.FoundCom == n)) Fail("found number out of range");
    // The run's device leads, wherever the name leads.
    const serial::TAdapterRoute run = serial::RouteToAdapter(n, path, &gAdapter);
    const bool named = RealPath(path) == gAdapterNode;
    if (named ? run.Followed || run.Path != path : !run.Followed || run.Path != gAdapterNode)
      Fail("run's device not reached", path);
  }
}

// A field line whose entry has no line of its own ("COM9.Machine" without "COM9"): a hand edit's
// leftover that names no adapter of any machine. A change that writes the entry takes it over,
// and its Cancel takes it away with the entry.
bool Orphan(const std::pair<std::string, std::string>& at, const Snapshot& before) {
  const std::string base = at.second.substr(0, at.second.find('.'));
  return at.first == Lower(kIdentity) && base != at.second && !before.count({at.first, base});
}

// Lines a change of number n may touch: its map line, and this machine's lines of its adapter.
bool MayChange(const std::pair<std::string, std::string>& at, const Snapshot& before, int n, const std::string& mine) {
  if (Orphan(at, before)) return true;
  const std::string plain = "com" + std::to_string(n);
  if (at.first == "com") return at.second == plain;
  if (at.first != Lower(kIdentity)) return false;
  const std::string base = at.second.substr(0, at.second.find('.'));
  if (base != plain && (mine.empty() || base != plain + "@" + mine)) return false;
  // No entry there before (its fields, if any, are leftovers): nobody's lines.
  if (!before.count({at.first, base})) return true;
  const std::string machine = EntryMachine(before, base);
  return machine.empty() || machine == mine;
}

void Change(const Snapshot& before, const std::string& mine, int n, const std::string& path) {
  serial::TComChange change;
  try {
    change = serial::SetComDevicePath(n, path);
  } catch (const EIniFileException&) {
    return;  // a key the file cannot hold: nothing changed
  }
  const Snapshot after = Read();
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& [k, v] : before) keys.insert(k);
  for (const auto& [k, v] : after) keys.insert(k);
  for (const auto& k : keys) {
    const auto b = before.find(k), a = after.find(k);
    const bool same = (b == before.end()) == (a == after.end()) && (b == before.end() || b->second == a->second);
    if (!same && !MayChange(k, before, n, mine)) Fail("a line not the number's own changed", k.first + "/" + k.second);
  }
  const std::map<int, std::string> map = serial::ComMap();
  const auto now = map.find(n);
  if (path.empty() ? now != map.end() : now == map.end() || now->second != path) Fail("map does not hold the choice", "COM" + std::to_string(n) + " " + path + " / " + (now == map.end() ? "(none)" : now->second));
  if (change.After.Map != path || change.After.Mapped == path.empty()) Fail("change's after differs");
  try {
    if (!serial::RestoreComNumber(change.Before, change.After)) Fail("cancel refused unchanged");
    const Snapshot back = Read();
    std::string diff;
    for (const auto& [k, v] : before)
      if ((!back.count(k) || back.at(k) != v) && !Orphan(k, before))
        diff += " " + k.second + "=" + v + " -> " + (back.count(k) ? back.at(k) : "(none)");
    for (const auto& [k, v] : back)
      if (!before.count(k)) diff += " " + k.second + " new: " + v;
    if (!diff.empty()) Fail("cancel left the file changed:", diff);
    if (!(change.Before == change.After) && serial::RestoreComNumber(change.Before, change.After)) Fail("cancelled twice");
  } catch (const EIniFileException&) {
    // A line the file held that no settings file can write back (a key read with a lone carriage
    // return in it): the Cancel says so, and leaves the file whole as the change left it.
    if (Read() != after) Fail("a refused cancel left the file half changed");
  }
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  const std::string dir = fuzz::Dir();
  gAdapterNode = OpenPty();
  PlugAdapter(dir + "tree");
  files::MakeDirs(dir + "by-id/");
  gAdapterName = dir + "by-id/usb-kel_adapter_A10K3-if00-port0";
  Link(gAdapterName, gAdapterNode);
  gOtherName = dir + "by-id/kel-other";
  Link(gOtherName, OpenPty());
  gGone = dir + "by-id/kel-gone";
  // Two machines by their ids, and one without: each machine's mark as its program writes it.
  const char* ids[] = {"0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", ""};
  for (int i = 0; i < 3; ++i) {
    gMachines[i].file = dir + "machine-id-" + std::to_string(i);
    (void)files::WriteAllAtomic(gMachines[i].file, std::string(ids[i]) + (*ids[i] ? "\n" : ""));
    serial::SetMachineIdFile(gMachines[i].file);
    files::RemoveFile(DevicesIni());
    serial::RememberAdapter(1, gAdapterName, gAdapter);
    gMachines[i].digest = TIniFile(DevicesIni()).ReadString(kIdentity, "COM1.Machine", "");
    if ((gMachines[i].digest.size() == 16) != (*ids[i] != 0)) Fail("machine's mark not written");
  }
  files::RemoveFile(DevicesIni());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Machine& machine = gMachines[(data[0] & 3) % 3];
  serial::SetMachineIdFile(machine.file);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Replace(text, "/kel-adapter", gAdapterName);
  Replace(text, "/kel-gone", gGone);
  Replace(text, "/kel-other", gOtherName);
  if (!files::WriteAllAtomic(DevicesIni(), text)) return 0;
  const Snapshot file = Read();
  const std::vector<int> numbers = Numbers(file);
  Load(file, machine.digest, numbers);
  Route(serial::ComMap());
  const std::string paths[] = {"", gAdapterName, gGone, gOtherName};
  Change(file, machine.digest, numbers[(data[0] >> 2) % numbers.size()], paths[(data[0] >> 5) % 4]);
  files::RemoveFile(DevicesIni());
  return 0;
}
