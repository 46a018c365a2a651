/*
 * Turns a maker's Windows library name into a loaded Linux library from one configured folder, and
 * reads makers' data files from that folder. Load answers from the cache when it can; otherwise it
 * runs Probe, opens the file, checks it again and maps it, then records either the library or the
 * refusal under the lower-case name. All results sit in one Cache without a lock, so callers must
 * stay on one thread. Pointers from Load and Loaded belong to that cache and end with Unload or
 * ForgetAll.
 */
#include "platform/devices/VendorLibrary.h"
#include "platform/devices/VendorRefusal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/SharedLibrary.h"

namespace vendor {

namespace {

// The makers' Windows names and the Linux files installed for them (matched without case).
const std::pair<const char*, const char*> kNames[] = {
    {"ftd2xx.dll", "libftd2xx.so"},
    {"qb704dll.dll", "libqb704.so"},
    {"uline9dll.dll", "libuline9.so"},
    {"k8055d.dll", "libk8055d.so"},
    {"k8061.dll", "libk8061.so"},
    {"mpusbapi.dll", "libmpusbapi.so"},
    {"k8d.dll", "libk8d.so"},
    {"phidget20.dll", "libphidget20.so"},
    {"iowkit.dll", "libiowkit.so"},
    {"b32e.drv", "libb32e.so"},
    {"ftlib.dll", "libftlib.so"},
    {"uio88.dll", "libuio88.so"},
    {"qlib32.dll", "libqlib32.so"},
    {"wasco.dll", "libwasco.so"},
};

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower on a negative char, such as a UTF-8 byte, is
  // undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Cache {
  std::map<std::string, std::unique_ptr<TLibrary>> byName;  // lower-case Windows name
  std::map<std::string, TRefusal> refusals;                  // lower-case Windows name
  // Compared as spelled, so "A.dll" and "a.dll" are two entries here but share one in the maps
  // above.
  std::vector<std::string> requests;                         // every name asked for (tests)
  unsigned generation = 0;
};
Cache& Libraries() {
  static Cache c;
  return c;
}

// Only root and the user may change what the folder or file holds.
bool SafeOwnerAndMode(const struct stat& st) {
  if (st.st_uid != 0 && st.st_uid != ::geteuid()) return false;
  // Mode 0755 passes; 0775 fails on the group bit, whoever the group is.
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void Log(const std::string& line) { std::fprintf(stderr, "vendor library: %s\n", line.c_str()); }

}  // namespace

std::string LinuxFileName(const std::string& windowsName) {
  const std::string low = Lower(windowsName);
  for (const auto& [win, linux] : kNames)
    if (low == win) return linux;
  // Works on the lowered name, so "Foo.OCX" gives "foo" and in the end "libfoo.so". A bare ".dll"
  // is not longer than four characters and keeps its text.
  std::string stem = low;
  // Libraries end in ".dll", device controls in ".ocx".
  if (stem.size() > 4 && (stem.compare(stem.size() - 4, 4, ".dll") == 0 || stem.compare(stem.size() - 4, 4, ".ocx") == 0))
    stem.resize(stem.size() - 4);
  // A name is a file name, never a path.
  for (char& c : stem)
    if (c == '/' || c == '\\') c = '_';
  return "lib" + stem + ".so";
}

namespace {
// Kept outside Cache, so ForgetAll does not reset it.
unsigned gLookups = 0;
}

unsigned Lookups() { return gLookups; }

std::string Folder() {
  ++gLookups;
  // Read afresh at every call, so a changed setting counts at the next lookup without a restart.
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  std::string f = files::NativeSeparators(ini.ReadString("Vendor", "Folder", ""));
  // Callers append a file name directly. An empty setting stays empty; a "/" added to it would
  // turn "not set" into the root folder.
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

void* TLibrary::Entry(const char* name) const { return shlib::Entry(handle_, name); }

std::string TLibrary::FirstMissing(const std::vector<const char*>& names) const {
  for (const char* n : names)
    if (!Entry(n)) return n;
  return {};
}

const TLibrary* Loaded(const std::string& windowsName) {
  auto& c = Libraries();
  auto it = c.byName.find(Lower(windowsName));
  return it == c.byName.end() ? nullptr : it->second.get();
}

Refusal CheckFolder(const std::string& folder) {
  // Must come first: the next test reads the first character.
  if (folder.empty()) return Refusal::NoFolder;
  if (folder[0] != '/') return Refusal::RelativeFolder;
  struct stat st {};
  // stat follows links, so a link to a folder is judged by its target's owner and mode.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Refusal::NoSuchFolder;
  if (!SafeOwnerAndMode(st)) return Refusal::FolderWritable;
  return Refusal::None;
}

TRefusal Probe(const std::string& windowsName) {
  TRefusal r;
  r.File = LinuxFileName(windowsName);
  r.Folder = Folder();
  const std::string folder = files::OsPath(r.Folder);
  // Returns a copy of r with File and Folder already filled in, so even an early refusal tells
  // what was looked for and where.
  auto why = [&](Refusal w) {
    r.Why = w;
    return r;
  };
  // A relative folder would mean the working directory.
  if (Refusal f = CheckFolder(folder); f != Refusal::None) return why(f);
  struct stat st {};
  const std::string path = folder + r.File;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return why(Refusal::NoFile);
  if (!SafeOwnerAndMode(st)) return why(Refusal::FileWritable);
  return r;
}

TRefusal LastRefusal(const std::string& windowsName) {
  auto& c = Libraries();
  auto it = c.refusals.find(Lower(windowsName));
  return it == c.refusals.end() ? TRefusal{} : it->second;
}

const TLibrary* Load(const std::string& windowsName, std::string* why) {
  auto& asked = Libraries().requests;
  // Noted before the cache is asked, so a name counts as requested even when its library is loaded
  // already or is refused below.
  if (std::find(asked.begin(), asked.end(), windowsName) == asked.end()) asked.push_back(windowsName);
  if (const TLibrary* l = Loaded(windowsName)) return l;
  // Indexed by the numeric value of Refusal, so the order must follow that enum: NoFile is 5 and
  // picks "no such library file". A new enum value needs its text at the same place.
  static const char* kReasons[] = {"",
                                   "no vendor folder set ([Vendor] Folder in Devices.ini)",
                                   "the vendor folder is not an absolute path",
                                   "no such folder",
                                   "the folder may be written by others",
                                   "no such library file",
                                   "the file may be written by others",
                                   "cannot be loaded"};
  auto& refusals = Libraries().refusals;
  auto refuse = [&](TRefusal r) -> const TLibrary* {
    if (why) *why = kReasons[static_cast<int>(r.Why)] + (r.Detail.empty() ? "" : ": " + r.Detail);
    // Comes after the message is built, since the move empties r.Detail.
    refusals[Lower(windowsName)] = std::move(r);
    return nullptr;
  };
  TRefusal r = Probe(windowsName);
  if (r.Why != Refusal::None) return refuse(std::move(r));
  const std::string path = files::OsPath(r.Folder) + r.File;
  struct stat st {};
  shlib::TOpenFile f;
  if (!f.Open(path)) {
    r.Why = Refusal::NoFile;
    return refuse(std::move(r));
  }
  // Checked again on the opened file: the name may have been replaced since the probe.
  if (::fstat(f.Fd(), &st) != 0 || !SafeOwnerAndMode(st)) {
    r.Why = Refusal::FileWritable;
    return refuse(std::move(r));
  }
  // Takes the opened file rather than the path, so the file just checked is the one handed on.
  void* h = shlib::Load(f);
  if (!h) {
    r.Why = Refusal::LoadFailed;
    r.Detail = shlib::LastError();
    return refuse(std::move(r));
  }
  // An earlier failure is wiped, so LastRefusal reports None from here on.
  refusals.erase(Lower(windowsName));
  auto lib = std::make_unique<TLibrary>();
  lib->handle_ = h;
  lib->path_ = path;
  Log(windowsName + ": loaded " + path);
  // Taken before the move below, which leaves lib empty.
  const TLibrary* out = lib.get();
  Libraries().byName[Lower(windowsName)] = std::move(lib);
  return out;
}

void Unload(const std::string& windowsName) {
  auto& c = Libraries();
  auto it = c.byName.find(Lower(windowsName));
  if (it == c.byName.end()) return;
  Log(windowsName + ": unloaded " + it->second->path_);
  // TLibrary has no destructor that unmaps, so this call must precede the erase. With keepMapped_
  // set the handle is simply dropped and the code stays in memory.
  if (!it->second->keepMapped_) shlib::Unload(it->second->handle_);
  c.byName.erase(it);
}

std::string LibraryFile(const std::string& windowsName) {
  const std::string folder = files::OsPath(Folder());
  if (folder.empty() || folder[0] != '/') return {};
  const std::string path = folder + LinuxFileName(windowsName);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return files::FromOsPath(path);
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& fileName, std::size_t maxBytes, std::string* why) {
  const std::string folder = files::OsPath(Folder());
  if (folder.empty() || folder[0] != '/') return std::nullopt;
  const std::string path = folder + files::OsPath(fileName);
  auto refuse = [&](const std::string& reason) -> std::optional<std::vector<std::uint8_t>> {
    Log(files::FromOsPath(path) + ": " + reason);
    if (why) *why = files::FromOsPath(path) + ": " + reason;
    return std::nullopt;
  };
  struct stat st {};
  // lstat sees the link itself, so a link, even a dangling one, counts as present and is refused
  // aloud at the open instead of passing silently as absent.
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !SafeOwnerAndMode(st))
    return refuse("the folder may be written by others");
  // O_NONBLOCK: a FIFO put in the file's place must not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return refuse("cannot read");
  std::vector<std::uint8_t> bytes;
  std::string reason;
  // Asked of the descriptor, so these answers concern the file that is read, whatever the name
  // leads to by now.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) reason = "cannot read";
  else if (!SafeOwnerAndMode(st)) reason = "the file may be written by others";
  else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) reason = "too large";
  // Skipped when a check above set a reason. With maxBytes 20000, a first read of 16384 bytes
  // fits; a second of 5000 would make 21384, so it is not appended and the loop ends.
  while (reason.empty()) {
    std::uint8_t buf[16384];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) reason = "cannot read";
    if (n <= 0) break;
    // The file may grow after the size was taken.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) reason = "too large";
    else bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  if (!reason.empty()) return refuse(reason);
  return bytes;
}

void KeepMapped(const std::string& windowsName) {
  auto& c = Libraries();
  auto it = c.byName.find(Lower(windowsName));
  // The flag lives in the loaded entry: a name not loaded is ignored, and a later fresh Load
  // starts with it unset.
  if (it != c.byName.end()) it->second->keepMapped_ = true;
}

void ForgetAll() {
  auto& c = Libraries();
  for (auto& [name, lib] : c.byName)
    if (!lib->keepMapped_) shlib::Unload(lib->handle_);
  c.byName.clear();
  c.refusals.clear();
  c.requests.clear();
  // Only ever moves forward, and Unload does not touch it: a family that frees a single library
  // gets no sign from here.
  ++c.generation;
}

unsigned Generation() { return Libraries().generation; }

std::vector<std::string> Requests() { return Libraries().requests; }

}  // namespace vendor
