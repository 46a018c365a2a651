#include "core/Shipped.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"

namespace {
std::string g_ownFolder;

// The user-dirs file's value of one line, as the desktop's libraries take it: `XDG_<name>_DIR=`,
// then a value quoted or not, "$HOME" or "${HOME}" at its beginning standing for the home folder;
// inside double quotes a backslash keeps the next character. A value that is neither absolute
// nor below the home folder names nothing.
std::optional<std::string> UserDirValue(const std::string& line, const std::string& key, const std::string& home) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return std::nullopt;
  at = line.find_first_not_of(" \t", at + key.size());
  if (at == std::string::npos || line[at] != '=') return std::nullopt;
  std::string raw = line.substr(at + 1);
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.pop_back();
  std::string value;
  if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
    const char quote = raw[0];
    bool closed = false;
    for (std::size_t i = 1; i < raw.size(); ++i) {
      if (raw[i] == quote) {
        closed = i + 1 == raw.size();
        break;
      }
      if (quote == '"' && raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    if (!closed) return std::nullopt;
  } else {
    value = raw;
    if (value.find_first_of(" \t\"'\\") != std::string::npos) return std::nullopt;
  }
  // Single quotes keep "$HOME" as it is: a name the shell would not expand names nothing here either.
  const bool expands = raw.empty() || raw[0] != '\'';
  for (const char* h : {"${HOME}", "$HOME"}) {
    const std::string mark = h;
    if (expands && value.compare(0, mark.size(), mark) == 0 && (value.size() == mark.size() || value[mark.size()] == '/')) {
      if (home.empty()) return std::nullopt;
      value = home + value.substr(mark.size());
      break;
    }
  }
  if (value.empty() || value[0] != '/') return std::nullopt;
  return value;
}

std::string DocumentsFolder() {
  const std::string found = DesktopDocumentsFolder();
  if (!found.empty()) return files::WithSlash(found);
  const char* h = std::getenv("HOME");
  return h && *h ? files::WithSlash(h) : std::string();
}

}  // namespace

std::string DesktopDocumentsFolder() {
  const char* h = std::getenv("HOME");
  std::string home = h && *h ? h : "";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  auto fit = [&](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The home folder itself means "none" to the desktop's tools.
    struct stat st {};
    if (folder.empty() || folder == home || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    return files::FromOsPath(folder);
  };
  // The environment wins, as the desktop's own tools take it.
  if (const char* x = std::getenv("XDG_DOCUMENTS_DIR"); x && *x)
    if (std::string f = fit(x); !f.empty()) return f;
  const char* c = std::getenv("XDG_CONFIG_HOME");
  const std::string config = c && *c == '/' ? std::string(c) : home.empty() ? std::string() : home + "/.config";
  if (!config.empty()) {
    // A settings file of a few lines: one larger than the bound is no such file.
    constexpr std::uint64_t kMaxUserDirs = 64 * 1024;
    struct stat st {};
    // The environment and the file name folders as the OS does: its bytes, not the program's text.
    const std::string file = config + "/user-dirs.dirs";
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kMaxUserDirs)
      if (const auto bytes = files::ReadAll(files::FromOsPath(file)); bytes && bytes->size() <= kMaxUserDirs) {
        // The last line that sets it holds, as when the shell reads the file.
        std::optional<std::string> value;
        std::string text(bytes->begin(), bytes->end()), line;
        std::istringstream in(text);
        while (std::getline(in, line)) {
          const std::size_t first = line.find_first_not_of(" \t");
          if (first == std::string::npos || line[first] == '#') continue;
          if (auto v = UserDirValue(line, "XDG_DOCUMENTS_DIR", home)) value = v;
        }
        if (value) {
          // Set there: what the desktop names is the documents folder, or none (the home folder).
          const std::string f = fit(*value);
          if (!f.empty() || *value == home || *value == home + "/") return f;
        }
      }
  }
  return home.empty() ? std::string() : fit(home + "/Documents");
}

namespace {

// The place a path reaches: links followed and "." and ".." taken out, as far as the path
// exists, the rest kept as written (a file about to be made); with a slash at the end. A save
// through a link to the program's folder, or through "..", writes there all the same.
// A link whose target does not exist yet is followed too: writing through it makes the file
// where it points, and the canonical form stops short of it.
std::string Reached(const std::string& path) {
  namespace fs = std::filesystem;
  auto canonical = [](const fs::path& p) {
    std::error_code ec;
    fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
  };
  fs::path r = canonical(fs::path(files::OsPath(path)));
  // As many links as the system itself follows in one path.
  for (int hops = 0; hops < 40; ++hops) {
    fs::path prefix;
    bool followed = false;
    for (auto it = r.begin(); it != r.end() && !followed; ++it) {
      prefix /= *it;
      std::error_code ec;
      const fs::file_status st = fs::symlink_status(prefix, ec);
      if (ec || !fs::exists(st)) break;
      if (!fs::is_symlink(st)) continue;
      const fs::path target = fs::read_symlink(prefix, ec);
      if (ec) break;
      fs::path next = target.is_absolute() ? target : prefix.parent_path() / target;
      for (auto rest = std::next(it); rest != r.end(); ++rest) next /= *rest;
      r = canonical(next);
      followed = true;
    }
    if (!followed) break;
  }
  return files::WithSlash(r.string());
}

bool Below(const std::string& reached, const std::string& folder) {
  const std::string f = Reached(folder);
  return reached.compare(0, f.size(), f) == 0;
}

// The per-user folder is the user's wherever it lies: a compiled program keeps its settings and
// data in its own folder, which the user's compile made.
bool InProgramFolder(const std::string& folder) {
  if (ProgramFolder.size() <= 1 || folder.empty()) return false;
  const std::string reached = Reached(folder);
  return Below(reached, ProgramFolder) && !Below(reached, files::UserDir());
}

// Whether a file with a second hard name is one of the program's files under another name: a
// write that appends in place would change the shipped one. The program's folder is looked
// through each time such a name comes (the user's own files seldom have one), so a link made
// while the program runs is seen too.
bool SecondNameOfShippedFile(const std::string& path) {
  struct stat target {};
  if (::stat(files::OsPath(path).c_str(), &target) != 0 || !S_ISREG(target.st_mode) ||
      target.st_nlink < 2)
    return false;
  std::error_code ec;
  const std::string root = Reached(ProgramFolder), user = Reached(files::UserDir());
  for (std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    if (files::WithSlash(it->path().string()) == user) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return true;
  }
  return false;
}
}  // namespace

bool IsShippedFile(const std::string& path) {
  if (ProgramFolder.size() <= 1 || path.empty()) return false;
  const std::string program = Reached(ProgramFolder), reached = Reached(path);
  if (reached.size() > program.size() && InProgramFolder(path)) return true;
  return SecondNameOfShippedFile(path);
}

bool IsShippedFolder(const std::string& folder) { return InProgramFolder(folder); }

void NoteOwnProjectFolder(const std::string& folder) {
  if (folder.empty() || !InProgramFolder(folder)) g_ownFolder = folder;
}

std::string ProjectSaveFolder() {
  for (const std::string* f : {&ProjectFolder, &g_ownFolder})
    if (!f->empty() && files::DirExists(*f) && !InProgramFolder(*f)) return *f;
  return DocumentsFolder();
}

std::string UserSaveFolder(const std::string& wanted) {
  if (!wanted.empty() && files::DirExists(wanted) && !InProgramFolder(wanted)) return wanted;
  return ProjectSaveFolder();
}

std::string ShippedTargetRefusal(const std::string& path) {
  if (!IsShippedFile(path) && !IsShippedFolder(path)) return {};
  static const std::string kept[3] = {
      "Die mit dem Programm gelieferten Dateien (Beispiele, Makros, Daten) bleiben, wie sie sind.\r"
      "Bitte wählen Sie einen eigenen Ordner."_a,
      "The files that came with the program (examples, macros, data) stay as they are.\r"
      "Please choose a folder of your own.",
      "Les fichiers livrés avec le programme (exemples, macros, données) restent tels quels.\r"
      "Veuillez choisir un dossier à vous."_a};
  return ByLanguage(kept);
}

std::optional<std::string> AskSaveFile(ui::FileDialogSetup setup) {
  setup.InitialDir = UserSaveFolder(setup.InitialDir);
  setup.Refuse = [own = std::move(setup.Refuse)](const std::string& chosen) {
    std::string text = ShippedTargetRefusal(chosen);
    if (text.empty() && own) text = own(chosen);
    return text;
  };
  auto path = ui::Ui().SaveFileDialog(setup);
  if (path && !MayWriteTarget(*path, setup.Title.empty() ? std::string("Kelvanto") : setup.Title)) return std::nullopt;
  return path;
}

bool MayWriteTarget(const std::string& path, const std::string& caption) {
  const std::string text = ShippedTargetRefusal(path);
  if (text.empty()) return true;
  // A component's print or write during a run is refused into the run's notes: a box would hold
  // the run until someone clicks it.
  if (!devnotes::Add(caption, text)) ui::Ui().MessageBox(caption, text, ui::Buttons::OK, ui::Icon::Information);
  return false;
}
