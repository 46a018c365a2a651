#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <set>
#include <sstream>

#include "core/TrustDetail.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Sha256.h"

// What an answer was given for, file by file: the digest of each file a start runs and of each
// entry of the folders it covers, kept beside the answer. The question asked again names what
// changed since; and a change the started programs of the project's runs made themselves is
// told from one made by anyone else.
//
// What it can tell: which entries changed, who owns them now, and whether their change time
// lies within the life of a program this project's runs started (as this process saw it, plus
// the file system's time tick). What it cannot tell: who wrote a file. A change the user's own
// editor or another of his programs makes to a covered folder while a started program runs
// counts as the started program's work; a change to a file the start runs or names never does,
// nor one by another account, nor one made while none of the project's started programs ran.

namespace trust::detail {

std::map<std::string, std::vector<std::string>>& SealedEntries() {
  static auto* entries = new std::map<std::string, std::vector<std::string>>;
  return *entries;
}

namespace {

constexpr const char* kHeader = "kept 1";
// A record holds no more than what an act can reach: folders and files a start names, each
// folder's entries within the folder digest's bound.
constexpr std::size_t kMaxKeptRuns = 256;
constexpr std::size_t kMaxKeptFolders = 256;
constexpr std::size_t kMaxKeptEntries = 1024;
constexpr std::size_t kMaxKeptLine = 8192;
constexpr std::size_t kMaxKeptBytes = 16u << 20;

bool Hex(const std::string& s, std::size_t n) {
  return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

// A file's digest as a start's "runs" line holds it.
bool RunsDigest(const std::string& s) { return s == "-" || s == "refused" || Hex(s, 64); }

bool Printable(const std::string& s) {
  return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// An entry's name may hold any byte but "/" and NUL; kept on one line, control bytes and "%"
// are written as "%XX".
std::string Escape(const std::string& name) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '%') {
      out += '%';
      out += kDigits[u >> 4];
      out += kDigits[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const std::string two = text.substr(i + 1, 2);
    if (!Hex(two, 2)) return false;
    out += static_cast<char>(std::stoi(two, nullptr, 16));
    i += 2;
  }
  return true;
}

}  // namespace

std::string KeptText(const Kept& k) {
  std::string out = std::string(kHeader) + "\nact " + k.act + "\n";
  for (const auto& [path, digest] : k.runs) out += "runs " + digest + " " + path + "\n";
  for (const auto& f : k.folders) {
    out += "folder " + f.path + "\n";
    for (const auto& [name, digest] : f.entries) out += "e " + digest + " " + Escape(name) + "\n";
  }
  return out;
}

std::optional<Kept> ReadKept(const std::string& text) {
  if (text.size() > kMaxKeptBytes) return std::nullopt;
  Kept k;
  std::size_t at = 0, lineNo = 0, entries = 0;
  // Each file, folder and entry once, as the writer writes them.
  std::set<std::string> runPaths, folderPaths, names;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // every line ends: a cut file is no record
    if (end - at > kMaxKeptLine) return std::nullopt;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (lineNo++ == 0) {
      if (line != kHeader) return std::nullopt;
      continue;
    }
    if (lineNo == 2) {
      if (line.rfind("act ", 0) != 0 || !Hex(line.substr(4), 64)) return std::nullopt;
      k.act = line.substr(4);
      continue;
    }
    if (line.rfind("runs ", 0) == 0) {
      const std::size_t blank = line.find(' ', 5);
      if (blank == std::string::npos || !k.folders.empty() || k.runs.size() >= kMaxKeptRuns) return std::nullopt;
      const std::string digest = line.substr(5, blank - 5), path = line.substr(blank + 1);
      if (!RunsDigest(digest) || !Printable(path) || !runPaths.insert(path).second) return std::nullopt;
      k.runs.push_back({path, digest});
    } else if (line.rfind("folder ", 0) == 0) {
      const std::string path = line.substr(7);
      if (!Printable(path) || k.folders.size() >= kMaxKeptFolders || !folderPaths.insert(path).second) return std::nullopt;
      k.folders.push_back({path, {}});
      names.clear();
    } else if (line.rfind("e ", 0) == 0) {
      if (k.folders.empty() || line.size() < 2 + 16 + 2 || line[18] != ' ') return std::nullopt;
      auto& list = k.folders.back().entries;
      if (list.size() >= kMaxKeptEntries || ++entries > kMaxKeptRuns * kMaxKeptEntries) return std::nullopt;
      const std::string digest = line.substr(2, 16);
      std::string name;
      if (!Hex(digest, 16) || !Unescape(line.substr(19), name) || name.empty() || name.find('\0') != std::string::npos ||
          !names.insert(name).second)
        return std::nullopt;
      list.push_back({name, digest});
    } else {
      return std::nullopt;
    }
  }
  if (lineNo < 2) return std::nullopt;
  return k;
}

Kept KeptOf(const std::string& actHash, const std::string& sealed) {
  Kept k;
  k.act = actHash;
  std::istringstream in(sealed);
  std::vector<std::string> head;
  for (std::string line; head.size() < 4 && std::getline(in, line);) head.push_back(line);
  if (head.size() == 4 && head[0] == "program")
    if (const std::string script = ScriptOf(head[2], head[3]); !script.empty()) k.code.insert(script);
  in.clear();
  in.seekg(0);
  for (std::string line; std::getline(in, line);) {
    const bool runs = line.rfind("runs ", 0) == 0, folder = line.rfind("folder ", 0) == 0;
    if (!runs && !folder) continue;
    const std::size_t from = runs ? 5 : 7, blank = line.find(' ', from);
    if (blank == std::string::npos) continue;
    const std::string digest = line.substr(from, blank - from), path = line.substr(blank + 1);
    if (runs) {
      // The program is the first file; a file anyone may start is code as well.
      struct stat st {};
      if (k.runs.empty() || (::stat(AnsiToUtf8(path).c_str(), &st) == 0 && (st.st_mode & 0111) != 0)) k.code.insert(path);
      k.runs.push_back({path, digest});
      continue;
    }
    KeptFolder f{path, {}};
    const auto& all = SealedEntries();
    if (auto it = all.find(path); it != all.end())
      for (const std::string& entry : it->second) {
        const std::size_t nul = entry.find('\0');
        f.entries.push_back({entry.substr(0, nul), sha256::Hex(entry).substr(0, 16)});
      }
    k.folders.push_back(std::move(f));
  }
  return k;
}

std::vector<std::string> ChangedSince(const Kept& before, const Kept& now) {
  std::set<std::string> out;
  std::map<std::string, std::string> runs(before.runs.begin(), before.runs.end());
  for (const auto& [path, digest] : now.runs)
    if (auto it = runs.find(path); it == runs.end() || it->second != digest) out.insert(path);
  for (const auto& f : now.folders) {
    const auto was = std::find_if(before.folders.begin(), before.folders.end(), [&](const KeptFolder& b) { return b.path == f.path; });
    if (was == before.folders.end()) continue;
    std::map<std::string, std::string> old(was->entries.begin(), was->entries.end());
    const std::string base = f.path == "/" ? f.path : f.path + "/";
    for (const auto& [name, digest] : f.entries) {
      auto it = old.find(name);
      if (it == old.end() || it->second != digest) out.insert(base + Flat(name));
      if (it != old.end()) old.erase(it);
    }
    for (const auto& [name, digest] : old) out.insert(base + Flat(name));
  }
  return {out.begin(), out.end()};
}

namespace {

// The file system stamps a change from a clock that lags the wall clock by up to its tick; a
// file system of whole seconds (its times' nanoseconds zero) by up to a second.
bool WithinLife(const timespec& t, const std::vector<sys::ChildLife>& lives) {
  timespec res{};
  if (::clock_gettime(CLOCK_REALTIME, &res) != 0) return false;
  const long long now = res.tv_sec * 1000000000LL + res.tv_nsec;
  long long tick = 10000000LL;
  if (::clock_getres(CLOCK_REALTIME_COARSE, &res) == 0) tick = std::max(tick, res.tv_sec * 1000000000LL + res.tv_nsec);
  const long long at = t.tv_sec * 1000000000LL + t.tv_nsec;
  const bool whole = t.tv_nsec == 0;
  for (const auto& life : lives) {
    long long from = life.Started.tv_sec * 1000000000LL + life.Started.tv_nsec - tick;
    if (whole) from = std::min(from, life.Started.tv_sec * 1000000000LL);
    const long long to = (life.Running ? now : life.Ended.tv_sec * 1000000000LL + life.Ended.tv_nsec) + tick;
    if (at >= from && at <= to) return true;
  }
  return false;
}

GroupMembers gGroupMembers = nullptr;

// No other account can write there: not writable by all, and writable by its group only when
// that group is the user's own and holds nobody else. Writing into a file leaves its owner as it
// was, so the owner alone does not say whose change it was.
bool OnlyUserWrites(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return true;  // a link is replaced, never written into: its folder says
  if (st.st_mode & S_IWOTH) return false;
  if (!(st.st_mode & S_IWGRP)) return true;
  const struct passwd* me = ::getpwuid(::geteuid());
  if (!me || me->pw_gid != st.st_gid) return false;
  const std::string name = me->pw_name ? me->pw_name : "";
  const auto members = (gGroupMembers ? gGroupMembers : SystemGroupMembers)(st.st_gid);
  if (!members) return false;
  for (const std::string& m : *members)
    if (m != name) return false;
  return true;
}

// The entry at path, or for one gone the nearest folder left on its way up to `root` (whose
// change time a removal moved): the user's own, nobody else's to write, changed within a life.
bool ChangedWithinLife(const std::string& root, std::string path, const std::vector<sys::ChildLife>& lives) {
  for (;;) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return st.st_uid == ::geteuid() && OnlyUserWrites(st) && WithinLife(st.st_ctim, lives);
    if (errno != ENOENT && errno != ENOTDIR) return false;
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path.size() <= root.size()) return false;
    path.erase(slash);
  }
}

}  // namespace

void SetGroupMembersForTests(GroupMembers lookup) { gGroupMembers = lookup; }

// Whoever may write as the group: the names the group database lists as its members, and every
// account whose own group it is (the list names only those who joined it as a further group);
// nothing for a group the database does not know.
std::optional<std::vector<std::string>> SystemGroupMembers(gid_t gid) {
  const struct group* g = ::getgrgid(gid);
  if (!g) return std::nullopt;
  std::vector<std::string> out;
  for (char** m = g->gr_mem; m && *m; ++m) out.emplace_back(*m);
  ::setpwent();
  for (const struct passwd* p = ::getpwent(); p; p = ::getpwent())
    if (p->pw_gid == gid && p->pw_name) out.emplace_back(p->pw_name);
  ::endpwent();
  return out;
}

// A file a start names as data (not code it runs) changed within a life: the started program's
// own output.
bool OwnData(const Kept& now, const std::string& path, const std::vector<sys::ChildLife>& lives) {
  if (now.code.count(path)) return false;
  const std::string utf8 = AnsiToUtf8(path);
  return ChangedWithinLife(utf8.substr(0, std::max<std::size_t>(utf8.find_last_of('/'), 1)), utf8, lives);
}

std::vector<std::string> ChangedByOthers(const Kept& before, const Kept& now, const std::vector<sys::ChildLife>& lives) {
  std::set<std::string> named;
  for (const auto& [path, digest] : now.runs) named.insert(path);
  std::vector<std::string> out;
  for (const std::string& path : ChangedSince(before, now)) {
    // Flat names (a control byte in them) cannot be looked up: they are named.
    const auto folder = std::find_if(now.folders.begin(), now.folders.end(), [&](const KeptFolder& f) { return Below(path, f.path); });
    const bool own = named.count(path) ? OwnData(now, path, lives)
                                       : folder != now.folders.end() &&
                                             ChangedWithinLife(AnsiToUtf8(folder->path), AnsiToUtf8(path), lives);
    if (!own) out.push_back(path);
  }
  return out;
}

bool OwnWork(const Kept& before, const Kept& now, const std::vector<sys::ChildLife>& lives, std::string& culprit) {
  culprit.clear();
  // A file the start runs as code is what the user allowed: a change there is never its work.
  // A data file it names may be what it writes.
  std::map<std::string, std::string> runs(before.runs.begin(), before.runs.end());
  std::set<std::string> named;
  for (const auto& [path, digest] : now.runs) {
    if (now.code.count(path)) named.insert(AnsiToUtf8(path));
    if (auto it = runs.find(path); it == runs.end() || (it->second != digest && !OwnData(now, path, lives))) {
      culprit = path;
      return false;
    }
  }
  if (now.runs.size() != before.runs.size() || now.folders.size() != before.folders.size()) return false;
  for (const auto& f : now.folders) {
    const auto was = std::find_if(before.folders.begin(), before.folders.end(), [&](const KeptFolder& b) { return b.path == f.path; });
    if (was == before.folders.end()) return false;
    std::map<std::string, std::string> old(was->entries.begin(), was->entries.end());
    std::set<std::string> changed;
    for (const auto& [name, digest] : f.entries) {
      auto it = old.find(name);
      if (it == old.end() || it->second != digest) changed.insert(name);
      if (it != old.end()) old.erase(it);
    }
    for (const auto& gone : old) changed.insert(gone.first);
    const std::string root = AnsiToUtf8(f.path);
    const std::string base = root == "/" ? root : root + "/";
    for (const std::string& name : changed) {
      const std::string path = base + name;
      if (named.count(Canonical(Utf8ToAnsi(path))) || !ChangedWithinLife(root, path, lives)) {
        culprit = Utf8ToAnsi(path);
        return false;
      }
    }
  }
  return true;
}

// The act's identity whatever its files hold: the digests of its "runs" and "folder" lines
// left out (the same component, settings and named files and folders).
std::string Identity(const std::string& key) {
  std::string out;
  std::istringstream in(key);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("runs ", 0) == 0) {
      if (const std::size_t blank = line.find(' ', 5); blank != std::string::npos) line = "runs " + line.substr(blank + 1);
    } else if (line.rfind("folder ", 0) == 0) {
      if (const std::size_t blank = line.find(' ', 7); blank != std::string::npos) line = "started folder " + line.substr(blank + 1);
    }
    out += line + "\n";
  }
  return out;
}

std::string KeptFile(const std::string& key) {
  return files::SettingsDir() + "TrustKept/" + sha256::Hex("kept\n" + Canonical(gProjectFile) + "\n" + Identity(key));
}

namespace {
// The records as this process last took them, and those a run changed that are still to be
// written: a start at every clock period must not wait for the disk each time.
std::map<std::string, Kept>& Taken() {
  static auto* taken = new std::map<std::string, Kept>;
  return *taken;
}
std::set<std::string>& Unwritten() {
  static auto* unwritten = new std::set<std::string>;
  return *unwritten;
}
// Records of acts that cannot be checked: they serve the run they were allowed for and are
// never written, as their answer is never remembered.
std::set<std::string>& RunOnly() {
  static auto* runOnly = new std::set<std::string>;
  return *runOnly;
}
}  // namespace

void ForgetKept() {
  FlushKept();
  Taken().clear();
}

void FlushKept() {
  for (const std::string& file : Unwritten())
    if (auto it = Taken().find(file); it != Taken().end()) {
      files::MakeDirs(files::FolderPart(file));
      files::WriteAllAtomic(file, KeptText(it->second), files::Links::Refuse);
    }
  Unwritten().clear();
  for (const std::string& file : RunOnly()) Taken().erase(file);
  RunOnly().clear();
}

std::optional<Kept> LoadKept(const std::string& key) {
  const std::string file = KeptFile(key);
  if (auto it = Taken().find(file); it != Taken().end()) return it->second;
  struct stat st {};
  if (::lstat(AnsiToUtf8(file).c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMaxKeptBytes) return std::nullopt;
  const std::string text = ReadOwnFile(file);
  if (text.empty()) return std::nullopt;
  return ReadKept(text);
}

void StoreKept(const std::string& key, const Kept& kept, bool later) {
  const std::string file = KeptFile(key);
  Taken()[file] = kept;
  RunOnly().erase(file);
  if (later) {
    Unwritten().insert(file);
    return;
  }
  Unwritten().erase(file);
  files::MakeDirs(files::FolderPart(file));
  // Not kept: the next question cannot say what changed, and a change asks as before.
  files::WriteAllAtomic(file, KeptText(kept), files::Links::Refuse);
}

void KeepForRun(const std::string& key, const Kept& kept) {
  const std::string file = KeptFile(key);
  Taken()[file] = kept;
  Unwritten().erase(file);
  RunOnly().insert(file);
}

}  // namespace trust::detail
