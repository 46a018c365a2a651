// The path crossing: the program keeps a name in its own text (Windows-1252, with escapes for
// what the code page lacks) and hands the OS its bytes. The first byte picks what the rest is:
//   0  a name as the disk holds it (any bytes): taken into the program's text and handed back,
//      it is the same bytes; a file of that name (one folder level, no "/" or NUL) is written,
//      found under its own name when the folder is listed, read back through the text, removed.
//   1  the program's text as a project file, an INI value or a telegram brings it (forged
//      escapes among it): what reaches the OS holds no "/", NUL or ".." the text did not hold
//      (a "\" is a separator too), crossing it back and forth again changes nothing, and it is
//      the one spelling of the file it names - or, holding a mark outside an escape, names none.
// In both, what the user reads is UTF-8, and a name a stored format keeps (Storable) holds an
// escape only as a row below the project's folder, and names the same bytes on the disk,
// relative to the project's folder or whole. The
// text as a stored file row - as given, and below the project's folder ("./", ".\\") - names a
// file the designer finds (below the project's folder, or by its name in the data folder); the
// compile places its copy inside the compiled program's folder, where that program, its folder
// its project's and its settings home, finds it by the same row.
// With bit 2 of the first byte set, the rest is also the desktop's user-dirs.dirs: whatever it
// holds, the documents folder read from it is none, or a folder that is there, named whole.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <filesystem>

#include "core/Publics.h"
#include "core/Shipped.h"
#include "fuzz/common/FuzzCommon.h"
#include "platform/Files.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "path names: %s [%s]\n", what, detail.c_str());
  std::abort();
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::size_t CountOf(const std::string& s, char c) {
  std::size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

// The components of a path that are "..", by position.
std::vector<std::size_t> Ups(const std::string& path) {
  std::vector<std::size_t> out;
  std::size_t index = 0;
  for (std::size_t start = 0;; ++index) {
    const std::size_t end = path.find('/', start);
    if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0 &&
        (end == std::string::npos ? path.size() - start : end - start) == 2)
      out.push_back(index);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

const std::string& ProjectFolder() {
  static const std::string folder = fuzz::Dir() + "project/";
  return folder;
}

void CheckShownAndStored(const std::string& text) {
  if (!ValidUtf8(files::Shown(text))) Fail("shown is no UTF-8", text);
  for (const std::string& path : {text, ProjectFolder() + text}) {
    const auto stored = files::Storable(path, ProjectFolder());
    if (!stored) continue;
    if (files::HasEscape(*stored) && (stored->rfind("./", 0) != 0 || !BelowProjectRow(*stored)))
      Fail("stored with an escape outside a row below the project's folder", *stored);
    // A name kept as it came names what it named; one made relative names it from the project's
    // folder, the current one, as a relative name does.
    const auto reached = [](const std::string& p) {
      std::string n = files::NativeSeparators(p);
      if (n.rfind("./", 0) == 0) n = n.substr(2);
      return n.empty() || n[0] != '/' ? ProjectFolder() + n : n;
    };
    if (*stored != path && files::OsPath(reached(*stored)) != files::OsPath(reached(path))) Fail("stored names another file", path);
  }
}

std::string Canonical(const std::string& path) {
  std::error_code ec;
  const auto c = std::filesystem::weakly_canonical(files::OsPath(path), ec);
  return ec ? std::string() : c.string();
}

void Empty(const std::string& folder) {
  std::error_code ec;
  std::filesystem::remove_all(files::OsPath(folder), ec);
}

// Designer and compiled program in one process: the folders as each sets them, put back after.
struct Folders {
  Folders(const std::string& program, const std::string& project, const std::string& home)
      : keptProgram(::ProgramFolder), keptProject(::ProjectFolder), keptHome(std::getenv("KELVANTO_HOME")) {
    ::ProgramFolder = program;
    ::ProjectFolder = project;
    ::setenv("KELVANTO_HOME", files::OsPath(home).c_str(), 1);
  }
  ~Folders() {
    ::ProgramFolder = keptProgram;
    ::ProjectFolder = keptProject;
    ::setenv("KELVANTO_HOME", keptHome.c_str(), 1);
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;
  std::string keptProgram, keptProject, keptHome;
};

void CompiledRoundTrip(const std::string& text, bool inData) {
  if (text.empty() || text.size() > 200 || text.find('\0') != std::string::npos || files::NamesNoFile(text)) return;
  const std::string base = fuzz::Dir() + "compiled/";
  const std::string project = base + "project/", designer = base + "designer/", home = base + "home/";
  const std::string program = base + "program/";
  for (const std::string& row : {text, "./" + text, ".\\" + text}) {
    Empty(base);
    files::MakeDirs(project);
    files::MakeDirs(designer);
    TProgramFile f;
    std::string bytes = "bytes of " + row;
    {
      Folders as(designer, project, home);
      // The file where the designer finds it: below the project's folder as the row names it,
      // or by its name in the project's folder or the data folder.
      const auto rest = BelowProjectRow(row);
      const std::string name = files::FileNamePart(rest ? *rest : row);
      if (name.empty() || name == "." || name == "..") continue;
      const std::string at = rest && !inData ? project + *rest : (inData ? DataFolder() : project) + name;
      files::MakeDirs(files::FolderPart(at));
      if (!files::WriteAllAtomic(at, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) continue;
      f = CompiledPlace(row);
      if (Canonical(f.Source) != Canonical(at)) {
        // Found elsewhere: a row with a folder that is there as given (absolute, or above).
        const auto got = files::ReadAll(f.Source);
        if (!got) Fail("the designer finds no file", row + " -> " + f.Source);
        bytes.assign(got->begin(), got->end());
      }
    }
    if (f.Place.empty()) Fail("no place for a file that is there", row);
    for (std::size_t start = 0;;) {
      const std::size_t end = f.Place.find('/', start);
      const std::string part = f.Place.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (part.empty() || part == "." || part == "..") Fail("a place outside the program's folder", row + " -> " + f.Place);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (Ups(files::OsPath(f.Place)) != std::vector<std::size_t>{}) Fail("a \"..\" reaches the OS in a place", f.Place);
    // The compile's copy, made as the compile makes it; the program moved elsewhere (another
    // folder, the designer's files out of reach).
    files::MakeDirs(files::FolderPart(program + f.Place));
    if (!files::WriteAllAtomic(program + f.Place, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) continue;
    Empty(project);
    Empty(home);
    Folders as(program, program, program);
    const std::string found = FindDataFile(row);
    if (Canonical(found) != Canonical(program + f.Place))
      Fail("the compiled program does not find its copy", row + " -> " + f.Place + ", found " + found);
  }
  Empty(base);
}

void FromTheDisk(const std::string& name) {
  const std::string text = files::FromOsPath(name);
  if (files::OsPath(text) != name) Fail("crossing back changed the name", name);
  CheckShownAndStored(text);
  if (name.empty() || name.size() > 200 || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return;
  const std::string folder = fuzz::Dir() + "disk/";
  files::MakeDirs(folder);
  const std::vector<std::uint8_t> bytes(name.begin(), name.end());
  if (!files::WriteAllAtomic(folder + text, bytes)) return;  // a name the disk refuses (too long for it)
  DIR* d = ::opendir(files::OsPath(folder).c_str());
  if (!d) Fail("folder gone", folder);
  bool found = false;
  std::size_t entries = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    ++entries;
    found = found || (n == name && files::FromOsPath(n) == text);
  }
  ::closedir(d);
  if (!found || entries != 1) Fail("written under another name", name);
  const auto back = files::ReadAll(folder + text);
  if (!back || *back != bytes) Fail("read back other bytes", name);
  if (!files::RemoveFile(folder + text)) Fail("not removed", name);
}

void FromAStoredText(const std::string& text) {
  const std::string os = files::OsPath(text);
  const std::string plain = files::NativeSeparators(text);
  if (CountOf(os, '\0') != CountOf(text, '\0')) Fail("a NUL came in", text);
  if (CountOf(os, '/') != CountOf(plain, '/')) Fail("a separator came in", text);
  if (Ups(os) != Ups(plain)) Fail("a \"..\" came in", text);
  if (files::OsPath(files::FromOsPath(os)) != os) Fail("not stable", text);
  // One spelling of each file: a text that names one is what the OS's name reads back as; one
  // that cannot be (a mark outside an escape) names none - no OS call takes its name.
  if (files::NamesNoFile(text)) {
    if (os.size() < 4096) Fail("a text that names no file reaches the OS", text);
  } else if (files::FromOsPath(os) != plain) {
    Fail("two texts name one file", text);
  }
  CheckShownAndStored(text);
}

// The desktop's folder names as a file of the user's brings them: read in a config folder of
// the target's own, with no variable to take before the file.
void AsUserDirs(const std::string& bytes) {
  // Its own folder, taken away when the run ends.
  static char made[] = "/tmp/kel_fuzz_userdirs_XXXXXX";
  static const std::string config = [] {
    if (!::mkdtemp(made)) return std::string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return std::string(made);
  }();
  if (config.empty()) return;
  std::FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  const std::string found = DesktopDocumentsFolder();
  if (!found.empty() && (found[0] != '/' || !files::DirExists(found))) Fail("documents folder", found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1 || size > 4096) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    FromAStoredText(rest);
  else
    FromTheDisk(rest);
  CompiledRoundTrip(data[0] & 1 ? rest : files::FromOsPath(rest), (data[0] & 2) != 0);
  if (data[0] & 4) AsUserDirs(rest);
  return 0;
}
