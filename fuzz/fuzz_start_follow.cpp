// What a program start's words name and follow, what a file's first bytes make of it, and where
// a compiled program keeps the files its compile takes along. A random project is opened from a
// folder of its own (so that folder is where its starts run) and every program start of it is
// read as the rule reads it before it asks (StartedFiles):
//  - its record is lines the rule itself writes, each known, each path free of line breaks;
//  - the folder it runs in is always guarded (a makefile, a manifest, a module beside a script
//    lie there), as a tree or as the folder it works in;
//  - a start that can be followed guards the folder of every file its words name;
//  - every file its words name as code, and every file named that the system would start (by its
//    mode, or on a disk that keeps no modes by its first bytes), is checked by its bytes;
//  - the same words spelt otherwise (each word quoted, other blanks between) give the same record;
//  - the same start behind "nice", "nohup", "setsid" or "env" hides none of the code and trees the
//    plain start checks, is followed where the plain one is (its words being a script and plain
//    arguments), and can be followed only where the plain one can.
// A file of the project's folder that the input fills ("run.me", executable by its mode) is code
// on a disk that keeps modes, and on a disk that keeps none (a FAT stick) exactly when it begins
// with "#!" or an ELF header: only then is it no file the project may write as its own.
// Every file a component of the project takes into a compiled program has one place there: a
// "./sub/name" row's below the program's folder, any other by its name alone, "Data/" only for a
// file of a data folder; never outside the program's folder. Copied there, the compiled program -
// its own folder its project's and its settings home - finds it at that place by the same row.
//
// The input: a byte of flags (bit 0: the project's folder lies on a disk that keeps no modes;
// bits 1-3: the wrapper put before each start), a byte n, n bytes for "run.me", then the project.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "components/strings/SystemComponents.h"
#include "core/BT_Makro.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "core/TrustNames.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/PanelDocument.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/WorkingFolder.h"

namespace {

namespace td = trust::detail;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_start_follow: %s: %s\n", what, detail.c_str());
  std::abort();
}

bool Put(const std::string& path, const std::string& bytes);

// The wrappers a start may be put behind; 0 for none.
const char* const kWrappers[] = {nullptr, "nice", "nohup", "setsid", "env", "/usr/bin/nice", "/usr/bin/env", "/usr/bin/nohup"};

// The project's folder on each disk: its scripts, a module, a makefile, data, a sub-folder's tool.
// On the disk without modes every file shows the execute bit, as a FAT stick shows them.
std::string Folder(bool noModes) {
  static std::string folders[2];
  std::string& f = folders[noModes];
  if (!f.empty()) return f;
  // A FAT stick (no modes, no lasting numbers) and a local disk stood in for two folders.
  files::MakeDirs(fuzz::Dir() + "disks/" + (noModes ? "stick" : "local") + "/follow/sub/");
  char* real = ::realpath((fuzz::Dir() + "disks/" + (noModes ? "stick" : "local")).c_str(), nullptr);
  if (!real) Fail("no folder for the disk", fuzz::Dir());
  const std::string disk = real;
  std::free(real);
  disk::TDisk kind;
  kind.keepsNumbers = !noModes;
  kind.kind = noModes ? "vfat" : "ext4";
  kind.lasting = noModes ? "uuid:5A1E-0F0F" : "";
  kind.keepsModes = !noModes;
  disk::SetDiskForTests(disk, kind);
  f = disk + "/follow/";
  struct Seed {
    const char* name;
    const char* bytes;
    mode_t mode;
  };
  for (const Seed& s : {Seed{"tool.sh", "#!/bin/sh\n. ./lib.sh\n", 0755}, Seed{"lib.sh", "echo lib\n", 0644},
                        Seed{"logger.py", "import helper\n", 0644}, Seed{"helper.py", "x = 1\n", 0644},
                        Seed{"Makefile", "all:\n\ttrue\n", 0644}, Seed{"log.txt", "1;2;3\n", 0644},
                        Seed{"sub/x", "#!/bin/sh\necho x\n", 0755}}) {
    (void)Put(f + s.name, s.bytes);
    ::chmod((f + s.name).c_str(), noModes ? 0755 : s.mode);
  }
  return f;
}

// The fuzzer's own files are written plainly: an atomic write waits for the disk at every input.
bool Put(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::string Canon(const std::string& path) { return td::Flat(files::FromOsPath(td::Canonical(path))); }

// The record's lines by their tags.
struct Record {
  std::set<std::string> code, trees, all;
  std::string works;
  bool followed = true;
};

Record Read(const std::string& text, const std::string& start) {
  Record r;
  if (!text.empty() && text.back() != '\n') Fail("record without its last line break", start);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto tagged = [&](const char* tag) { return line.rfind(tag, 0) == 0 ? line.substr(std::strlen(tag)) : std::string("\x01"); };
    if (std::any_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\0'; })) Fail("control in a record line", start);
    r.all.insert(line);
    if (const std::string rest = tagged("runs "); rest != "\x01") {
      const std::size_t blank = rest.find(' ');
      if (blank == std::string::npos) Fail("runs line without a digest", start + " | " + line);
      const std::string digest = rest.substr(0, blank);
      const bool hex = digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
                         return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                       });
      if (!hex && digest != "-" && digest != "refused") Fail("runs line with another digest", start + " | " + line);
      if (digest != "-") r.code.insert(rest.substr(blank + 1));
    } else if (const std::string t = tagged("tree "); t != "\x01") {
      r.trees.insert(t);
    } else if (const std::string w = tagged("works in "); w != "\x01") {
      if (!r.works.empty()) Fail("two folders it works in", start);
      r.works = w;
    } else if (tagged("cannot follow ") != "\x01") {
      r.followed = false;
    } else if (tagged("others ") == "\x01" && tagged("over ") == "\x01") {
      Fail("unknown record line", start + " | " + line);
    }
  }
  return r;
}

// A name of the start as the started program finds it, when it is a regular file of the
// project's folder: its canonical path, else "".
std::string OwnFile(const std::string& name, const std::string& folder) {
  const std::string n = files::NativeSeparators(name);
  if (n.empty()) return {};
  const std::string where = n[0] == '/' ? n : folder + n;
  struct stat st {};
  if (::stat(files::OsPath(where).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const std::string real = td::Canonical(where);
  const std::string root = td::Canonical(folder);
  return td::Below(real, root) ? real : std::string();
}

// What the system starts, judged here on its own: by its mode where the disk keeps modes, else
// by its first bytes.
bool StartsAsProgram(const std::string& path, bool noModes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0111) == 0) return false;
  if (!noModes) return true;
  const auto bytes = files::ReadAll(path);
  if (!bytes) return true;
  const std::string head(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes->size(), 4)));
  return head.rfind("#!", 0) == 0 || head == std::string("\x7f" "ELF", 4);
}

bool PlainWord(const std::string& w) {
  return !w.empty() && w.find_first_of("\" \t\r\n") == std::string::npos;
}

void CheckStart(const std::string& program, const std::string& parameters, const std::string& folder, bool noModes,
                const char* wrapper) {
  const std::string start = program + " " + parameters;
  const Record r = Read(trust::StartedFiles(program, parameters), start);
  const std::string here = Canon(folder.substr(0, folder.size() - 1));
  if (r.works != here && !r.trees.count(here)) Fail("the folder it runs in is not guarded", start);
  for (const std::string& name : trust::StartNames(program, parameters)) {
    const std::string real = OwnFile(name, folder);
    if (real.empty()) continue;
    const std::string parent = Canon(real.substr(0, real.find_last_of('/')));
    if (r.followed && r.works != parent && !r.trees.count(parent)) Fail("a named file's folder is not guarded", start + " | " + name);
    if (StartsAsProgram(real, noModes) && !r.code.count(td::Flat(files::FromOsPath(real))))
      Fail("a file the system starts is not checked by its bytes", start + " | " + name);
  }
  const std::string bare = files::NativeSeparators(program);
  for (const std::string& name : trust::StartCode(program, parameters)) {
    if (name == bare && bare.find('/') == std::string::npos) continue;  // the search path's
    const std::string real = OwnFile(name, folder);
    if (!real.empty() && !r.code.count(td::Flat(files::FromOsPath(real))))
      Fail("code a start runs is not checked by its bytes", start + " | " + name);
  }

  // Each word quoted, tabs and double blanks between: the same words, the same record.
  const std::vector<std::string> words = sys::SplitArguments(parameters);
  if (std::none_of(words.begin(), words.end(), [](const std::string& w) { return w.find('"') != std::string::npos; })) {
    std::string quoted;
    for (const std::string& w : words) quoted += "\t\"" + w + "\"  ";
    if (trust::StartedFiles(program, quoted) != trust::StartedFiles(program, parameters))
      Fail("another spelling of the same words reads otherwise", start + " | " + quoted);
  }

  if (!wrapper || !PlainWord(program) || program.find('=') != std::string::npos || program[0] == '-' ||
      std::isdigit(static_cast<unsigned char>(program[0])))
    return;
  const std::string base = program.substr(program.find_last_of('/') + 1);
  for (const char* w : kWrappers)
    if (w && base == std::string(w).substr(std::string(w).find_last_of('/') + 1)) return;  // a chain of them
  const std::string wrapped = program + (parameters.empty() ? "" : " " + parameters);
  const std::string shown = std::string(wrapper) + " " + wrapped;
  const Record w = Read(trust::StartedFiles(wrapper, wrapped), shown);
  if (w.followed && !r.followed) Fail("followed behind a wrapper, not without", shown);
  for (const std::string& c : r.code)
    if (!w.code.count(c)) Fail("a wrapper hides code the start runs", shown + " | " + c);
  for (const std::string& t : r.trees)
    if (!w.trees.count(t) && w.works != t) Fail("a wrapper hides a tree the start guards", shown + " | " + t);
  // A script and plain arguments: what the plain start follows, the wrapped one follows too.
  const bool plainArguments = !words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& a) {
    return PlainWord(a) && a[0] != '-' && a[0] != '+' && a.find_first_of(";&|()<>`'$\\*?[~={}") == std::string::npos;
  });
  if (plainArguments && r.followed && !td::ScriptOf(program, parameters).empty() && !w.followed)
    Fail("a wrapper before a followed start makes it ask at every start", shown);
}

void Each(TPlatine& board, const std::function<void(TBauteil&)>& f, int depth = 0) {
  for (const auto& o : board.Objects()) {
    f(*o);
    if (auto* m = dynamic_cast<TMakro*>(o.get()); m && depth < 8)
      if (TPlatine* inner = m->InnerBoard()) Each(*inner, f, depth + 1);
  }
}

// The compile's place of a file a row names, and the compiled program's lookup of the same row
// from a copy made there.
void CheckPlace(const std::string& row) {
  const TProgramFile f = CompiledPlace(row);
  const std::string& source = f.Source;
  const std::string& place = f.Place;
  if (place.empty()) return;
  const std::string name = files::FileNamePart(source);
  const auto rest = BelowProjectRow(row);
  const bool below = rest && files::FileNamePart(*rest) != *rest;
  if (below) {
    if (place != *rest) Fail("a ./sub/name row placed elsewhere", row + " -> " + place);
  } else if (place != name && place != "Data/" + name) {
    Fail("a place other than by its name", row + " -> " + place);
  }
  for (std::size_t start = 0;;) {
    const std::size_t end = place.find('/', start);
    const std::string part = place.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..") Fail("a place outside the program's folder", row + " -> " + place);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!below && place != name) {
    if (!files::FileExists(source)) Fail("a missing file placed in the data folder", source);
    const std::string folder = files::FolderPart(source);
    if (td::Canonical(folder) != td::Canonical(DataFolder())) Fail("a file outside the data folder placed there", source);
  }
  if (!files::FileExists(source)) return;
  // The compiled program in a folder of its own, run by another account: it finds the copy.
  const std::string program = fuzz::Dir() + "program/";
  std::error_code ec;
  std::filesystem::remove_all(files::OsPath(program), ec);
  files::MakeDirs(program + "Data/");
  files::MakeDirs(files::FolderPart(program + place));
  const auto bytes = files::ReadAll(source);
  if (!bytes || !Put(program + place, std::string(bytes->begin(), bytes->end()))) return;
  const std::string keptHome = std::getenv("KELVANTO_HOME"), keptProgram = ProgramFolder, keptProject = ProjectFolder;
  ::setenv("KELVANTO_HOME", files::OsPath(program).c_str(), 1);
  ProgramFolder = ProjectFolder = program;
  const std::string found = FindDataFile(row);
  ::setenv("KELVANTO_HOME", keptHome.c_str(), 1);
  ProgramFolder = keptProgram;
  ProjectFolder = keptProject;
  std::filesystem::remove_all(files::OsPath(program), ec);
  if (td::Canonical(found) != td::Canonical(program + place))
    Fail("the compiled program does not find the copy its compile made", row + " -> " + place + ", found " + found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 2) return 0;
  const bool noModes = data[0] & 1;
  const char* wrapper = kWrappers[(data[0] >> 1) & 7];
  const std::size_t n = std::min<std::size_t>(data[1], size - 2);
  const std::string folder = Folder(noModes);
  const std::string runMe = folder + "run.me";
  (void)Put(runMe, std::string(reinterpret_cast<const char*>(data + 2), n));
  ::chmod(runMe.c_str(), 0755);
  // A file the data folder holds, as a recorder leaves it.
  (void)Put(DataFolder() + "Bytes.txt", "0;1\n");

  const std::string path = folder + "F.prj";
  (void)Put(path, std::string(reinterpret_cast<const char*>(data + 2 + n), size - 2 - n));
  TPanelDocument panel;
  TProject project(&panel);
  project.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  const bool opened = project.OpenProject(path);
  // Where its starts run and what its own folders are, whether or not the bytes made a project.
  (void)files::SetCurrentDir(folder);
  ProjectFolder = folder;
  td::gProjectFile = path;

  // The first bytes decide what is code only where the disk keeps no modes.
  struct stat st {};
  if (::stat(runMe.c_str(), &st) != 0) Fail("no file written", runMe);
  const bool program = StartsAsProgram(runMe, noModes);
  if (td::Runnable(runMe, st) != program) Fail(program ? "a program taken for data" : "data taken for a program", runMe);
  if (trust::InsideOwnFolders(runMe) == program) Fail(program ? "a program is the project's own" : "data is not the project's own", runMe);
  if (!trust::InsideOwnFolders(folder + "log.txt")) Fail("the project's data is not its own", folder + "log.txt");

  if (opened)
    Each(project.MainPlatine(), [&](TBauteil& o) {
      if (auto* e = dynamic_cast<TBTEXE*>(&o)) CheckStart(e->File, e->Parameters, folder, noModes, wrapper);
      for (const std::string& f : o.CompileFiles()) CheckPlace(f);
    });
  td::gProjectFile.clear();
  return 0;
}
