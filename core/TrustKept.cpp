#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

#include "core/Translator.h"
#include "core/TrustDetail.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Sha256.h"

// What an answer was given for: the digest of each file a start runs as code, kept beside the
// answer, so that the question asked again names what changed since.

namespace trust::detail {

namespace {

constexpr const char* kHeader = "kept 1";
// A record holds no more than what an act can run; an older record's folders and their entries
// are read within the bounds they were written with and left aside.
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

// An older record's entry names: any byte but "/" and NUL, control bytes and "%" as "%XX".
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
  return out;
}

std::optional<Kept> ReadKept(const std::string& text) {
  if (text.size() > kMaxKeptBytes) return std::nullopt;
  Kept k;
  std::size_t at = 0, lineNo = 0, entries = 0;
  // Each file, folder and entry once, as the writer writes them.
  std::set<std::string> runPaths, folderPaths, names;
  std::size_t folders = 0, inFolder = 0;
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
      if (blank == std::string::npos || folders > 0 || k.runs.size() >= kMaxKeptRuns) return std::nullopt;
      const std::string digest = line.substr(5, blank - 5), path = line.substr(blank + 1);
      if (!RunsDigest(digest) || !Printable(path) || !runPaths.insert(path).second) return std::nullopt;
      k.runs.push_back({path, digest});
    } else if (line.rfind("folder ", 0) == 0) {
      const std::string path = line.substr(7);
      if (!Printable(path) || folders >= kMaxKeptFolders || !folderPaths.insert(path).second) return std::nullopt;
      ++folders;
      inFolder = 0;
      names.clear();
    } else if (line.rfind("e ", 0) == 0) {
      if (folders == 0 || line.size() < 2 + 16 + 2 || line[18] != ' ') return std::nullopt;
      if (inFolder++ >= kMaxKeptEntries || ++entries > kMaxKeptRuns * kMaxKeptEntries) return std::nullopt;
      const std::string digest = line.substr(2, 16);
      std::string name;
      if (!Hex(digest, 16) || !Unescape(line.substr(19), name) || name.empty() || name.find('\0') != std::string::npos ||
          !names.insert(name).second)
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (lineNo < 2) return std::nullopt;
  return k;
}

Kept KeptOf(const std::string& actHash, const std::string& settings) {
  Kept k;
  k.act = actHash;
  std::istringstream in(settings);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("runs ", 0) == 0)
      if (const std::size_t blank = line.find(' ', 5); blank != std::string::npos)
        k.runs.push_back({line.substr(blank + 1), line.substr(5, blank - 5)});
  return k;
}

std::vector<std::string> ChangedSince(const Kept& before, const Kept& now) {
  std::vector<std::string> out;
  std::map<std::string, std::string> runs(before.runs.begin(), before.runs.end());
  for (const auto& [path, digest] : now.runs)
    if (auto it = runs.find(path); it == runs.end() || it->second != digest) out.push_back(path);
  return out;
}

// The act's identity whatever its files hold: the digests of its "runs" lines left out (the same
// component, settings and named files).
std::string Identity(const std::string& key) {
  std::string out;
  std::istringstream in(key);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("runs ", 0) == 0) {
      if (const std::size_t blank = line.find(' ', 5); blank != std::string::npos) line = "runs " + line.substr(blank + 1);
    }
    out += line + "\n";
  }
  return out;
}

std::string KeptFile(const std::string& key) {
  return files::SettingsDir() + "TrustKept/" + sha256::Hex("kept\n" + Canonical(gProjectFile) + "\n" + Identity(key));
}

std::optional<Kept> LoadKept(const std::string& key) {
  const std::string file = KeptFile(key);
  struct stat st {};
  if (::lstat(files::OsPath(file).c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMaxKeptBytes) return std::nullopt;
  const std::string text = ReadOwnFile(file);
  if (text.empty()) return std::nullopt;
  return ReadKept(text);
}

void StoreKept(const std::string& key, const Kept& kept) {
  const std::string file = KeptFile(key);
  files::MakeDirs(files::FolderPart(file));
  // Not kept: the next question cannot say what changed, and a change asks as before.
  files::WriteAllAtomic(file, KeptText(kept), files::Links::Refuse);
}

std::string EarlierNotesFile() { return files::SettingsDir() + "TrustNotes.ini"; }

std::optional<std::string> EarlierNotes() {
  // Opened as the current notes are read: never through a link, never a device or a pipe that
  // would hold the read. Only a file that is not there is "no notes".
  const int fd = ::open(files::OsPath(EarlierNotesFile()).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
  std::string text;
  const bool ok = ReadWholeNotes(fd, text);
  return ok ? std::optional<std::string>(text) : std::nullopt;
}

std::string NotesUnreadText() {
  if (ReadNotes()) return {};
  // Which file: the current notes, or the earlier version's that stand in for them.
  std::string file = NotesFile();
  if (struct stat st {}; ::lstat(files::OsPath(file).c_str(), &st) != 0 && errno == ENOENT && !EarlierNotes())
    file = EarlierNotesFile();
  std::string text = ByLanguage(
      "die Notizen zu den Ordnern, aus denen erlaubte Starts starten (%1), lassen sich nicht lesen; bis sie es "
      "wieder lassen, nimmt das Programm jeden Ordner f\xFCr einen solchen",
      "the notes of the folders allowed starts start from (%1) cannot be read; until they can, the program takes "
      "every folder for one of them",
      "les notes des dossiers d'o\xF9 partent les lancements autoris\xE9s (%1) ne peuvent pas \xEAtre lues ; tant "
      "qu'elles ne le peuvent pas, le programme prend chaque dossier pour l'un d'eux");
  text.replace(text.find("%1"), 2, Flat(file));
  return text;
}

}  // namespace trust::detail
