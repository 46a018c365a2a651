#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <tuple>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "core/TrustNames.h"
#include "platform/Ansi.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/Sha256.h"

// What a program start reaches: the code it runs (its program, an interpreter's script, every
// executable file its parameters name), read from its parameters as the started shell reads
// them, with their bytes' digests, so that changed code is another act; and the trees it starts,
// which are noted, never digested.

namespace trust {

using namespace detail;

namespace {

// A code file that cannot be checked (larger than the read limit, unreadable): its act is never
// taken from memory and asks at every run.
constexpr const char* kRefused = "refused";

// A file seen unchanged since its bytes were hashed: same inode, size and both times, the times
// older than the file system's clock tick was when it was read (a change within that tick would
// leave them as they were). The program's starts check their files before every start.
struct HashedFile {
  off_t size = 0;
  timespec mtime{}, ctime{};
  std::string hex;
};
std::map<std::pair<dev_t, ino_t>, HashedFile> gHashed;
constexpr std::size_t kMaxHashed = 4096;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The digest of a regular file's bytes; "-" for none there or no regular file; kRefused for one
// that cannot be read or holds more than `limit` bytes (never "-": that would stand for
// whatever it holds).
std::string ContentDigest(const std::string& utf8Path, std::uint64_t limit) {
  const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "-" : kRefused;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
    const bool regular = S_ISREG(st.st_mode);
    ::close(fd);
    return regular || st.st_mode == 0 ? kRefused : "-";
  }
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  // A disk that hands a file's number to another file (a FAT stick through FUSE) and keeps no
  // change time of its own (it shows the modification time, which anybody may set back): there
  // an unchanged number, size and times do not tell the same bytes, which are read every time.
  const bool remembered = disk::DiskOf(utf8Path).keepsNumbers;
  if (auto it = gHashed.find(key); remembered && it != gHashed.end() && it->second.size == st.st_size &&
                                   SameTime(it->second.mtime, st.st_mtim) && SameTime(it->second.ctime, st.st_ctim)) {
    ::close(fd);
    return it->second.hex;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  sha256::Hasher h;
  std::uint64_t total = 0;
  bool ok = true;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    total += static_cast<std::uint64_t>(n);
    if (total > limit) {
      ok = false;
      break;
    }
    h.Add(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return kRefused;
  std::string hex = h.Hex();
  if (remembered && now.tv_sec - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) > 2) {
    if (gHashed.size() >= kMaxHashed) gHashed.clear();
    gHashed[key] = {st.st_size, st.st_mtim, st.st_ctim, hex};
  }
  return hex;
}

// Root's and writable by nobody else, and for root himself one of the system's own trees: it
// changes with the system, not with what a project writes, so it is no tree a start starts (a
// system program's folder). Its owner and mode do not say so alone: a stick that root mounted
// through FUSE for every account shows each folder as root's and closed, and the kernel leaves
// the daemon to decide who writes - any project of the user's writes there, so the folder is
// his. Whether the account may write it is asked of the file system itself.
bool SystemFolder(const std::string& utf8) {
  struct stat st {};
  if (::stat(utf8.c_str(), &st) != 0 || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  // An answer that is no refusal (an I/O error) leaves it the user's: noted, it only asks more.
  if (::geteuid() != 0)
    return ::faccessat(AT_FDCWD, utf8.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
  for (const char* tree : {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/opt"})
    if (utf8 == tree || Below(utf8, tree)) return true;
  return false;
}

GroupMembers gGroupMembers = nullptr;

// How many entries the notes look through for folder links, all trees of a Yes together, how deep,
// and how many folders they note: a bound met makes the start one that cannot be checked.
constexpr WalkBounds kWalkBounds{200000, 64, 20000};
WalkBounds gWalkBounds = kWalkBounds;

constexpr const char* kTreeTag = "tree ";
// The folder a start runs in (its current folder).
constexpr const char* kWorkTag = "works in ";
// Beside a code file that cannot be checked: why, as "over <bound> <path>".
constexpr const char* kOverTag = "over ";
// A code file or tree another account can write.
constexpr const char* kOthersTag = "others ";
// The program or an argument that spells no text: the start is never carried out.
constexpr const char* kNotStartedTag = "not started ";

}  // namespace

namespace detail {

// A file the system would start as a program. Where every file shows the one mode its mount
// gives (a FAT stick: the log beside a script as executable as the script), the mode tells
// nothing; there a file is one when it begins as the kernel starts one ("#!" or an ELF header).
// One whose beginning cannot be read is taken for code: checked by its bytes, refused unread.
bool Runnable(const std::string& utf8Path, const struct stat& st) {
  if ((st.st_mode & 0111) == 0) return false;
  if (disk::DiskOf(utf8Path).keepsModes) return true;
  const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  char head[4] = {};
  ssize_t n = -1;
  while ((n = ::pread(fd, head, sizeof head, 0)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n < 0) return true;
  return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0);
}

std::string gStartFolder;

std::string StartFolder() { return gStartFolder.empty() ? files::CurrentDir() : files::WithSlash(gStartFolder); }

void SetGroupMembersForTests(GroupMembers lookup) { gGroupMembers = lookup; }
void SetWalkBoundsForTests(const WalkBounds* bounds) { gWalkBounds = bounds ? *bounds : kWalkBounds; }

// Whoever may write as the group: the names the group database lists as its members, and every
// account whose own group it is; nothing for a group the database does not know.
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

bool OthersMayWrite(const std::string& utf8Path) {
  struct stat st {};
  if (::stat(utf8Path.c_str(), &st) != 0) return false;
  // Owner and mode say nothing where the kernel leaves every account's writes to the file
  // system's program: whoever asks, it writes.
  if (disk::DiskOf(utf8Path).openToAll) return true;
  // Root may write anything anyway: root's files are no other account's.
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return true;
  if ((st.st_mode & S_IWOTH) && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))) return true;
  if (!(st.st_mode & S_IWGRP)) return false;
  const struct passwd* me = ::getpwuid(::geteuid());
  const std::string name = me && me->pw_name ? me->pw_name : "";
  const auto members = (gGroupMembers ? gGroupMembers : SystemGroupMembers)(st.st_gid);
  return !members || std::any_of(members->begin(), members->end(), [&](const std::string& m) { return m != name; });
}

std::vector<std::string> OnDisk(const std::string& ansiPath) {
  const std::string utf8 = files::OsPath(ansiPath);
  struct stat st {};
  if (::stat(utf8.c_str(), &st) == 0) return {utf8};
  if (ansiPath.empty() || ansiPath[0] != '/' || ansiPath.find('?') == std::string::npos) return {};
  // Each "?" stands for a letter the code page lacks: every entry whose name reads so is meant.
  constexpr std::size_t kMaxMeant = 64;
  std::vector<std::string> at{std::string()};
  std::istringstream parts(ansiPath);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty()) continue;
    std::vector<std::string> next;
    for (const std::string& p : at) {
      if (part.find('?') == std::string::npos) {
        if (::lstat((p + "/" + files::OsPath(part)).c_str(), &st) == 0) next.push_back(p + "/" + files::OsPath(part));
        continue;
      }
      DIR* dir = ::opendir(p.empty() ? "/" : p.c_str());
      if (!dir) continue;
      while (const dirent* e = ::readdir(dir))
        if (Utf8ToAnsi(e->d_name) == part && next.size() < kMaxMeant) next.push_back(p + "/" + e->d_name);
      ::closedir(dir);
    }
    at = std::move(next);
  }
  return at;
}

Trees TreesOf(const std::vector<TOutsideAction>& actions) {
  Trees out;
  // The trees of what the starts run and name, and the folders they run in: walked alike, each
  // kind noted under keys of its own (the folder a project's start runs in guards it against the
  // other projects, never against its own acts there).
  std::set<std::string> roots, workRoots;
  // Each line's name and the trees it stands for, so that a tree guarded by its own files alone
  // is not guarded whole by its name.
  std::vector<std::tuple<std::string, bool, std::vector<std::string>>> named;
  for (const auto& a : actions) {
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);) {
      const bool code = line.rfind(kTreeTag, 0) == 0;
      if (!code && line.rfind(kWorkTag, 0) != 0) continue;
      const std::string name = line.substr(std::char_traits<char>::length(code ? kTreeTag : kWorkTag));
      (code ? out.keys : out.workKeys).insert(FolderKey(files::OsPath(name)));
      std::vector<std::string> reals;
      for (const std::string& p : OnDisk(name))
        if (char* real = ::realpath(p.c_str(), nullptr)) {
          (code ? roots : workRoots).insert(real);
          reals.push_back(real);
          std::free(real);
        }
      named.emplace_back(files::OsPath(name), code, std::move(reals));
    }
  }
  auto covered = [](const std::set<std::string>& trees, const std::string& f) {
    return std::any_of(trees.begin(), trees.end(), [&](const std::string& t) { return f == t || Below(f, t); });
  };
  // Why the walk stopped, as WhyText reads it: what it met, the bound, and where.
  auto bound = [&](const char* what, std::size_t limit, const std::string& where) {
    if (out.bound.empty()) out.bound = std::string(what) + (limit ? " " + std::to_string(limit) : "") + " " + where;
  };
  // Every folder of a tree is noted by its device and inode, so that no other spelling of it (other
  // letter case, a second mount) escapes. A folder link in a tree lets what runs there read where it
  // leads: that folder is a tree as well, and its own links are followed the same way. Each tree is
  // walked once, not through its links (their folders are walked as trees of their own); a file
  // link leads to its file's folder. Names are the disk's bytes throughout. A bound met leaves part
  // unnoted: the caller says so. The bounds count both kinds together; a folder a start runs in
  // that lies in a tree of code is noted as that.
  std::size_t looked = 0;
  const Nodes everyones = EveryonesNodes();
  // A tree guarded by its own files alone: the folder's files (by its name and its node) and the
  // files its file links lead to ("Makefile -> ../shared/Makefile"). Its direct entries are looked
  // through within the walk's bound; a folder with more cannot be guarded even so.
  auto ownFiles = [&](const std::string& root, std::set<std::string>& keys, const std::string& why) {
    out.partly[root] = why;
    keys.insert(FilesKey(FolderKey(root)));
    if (const std::string node = NodeKey(root); !node.empty()) keys.insert(FilesKey(node));
    DIR* dir = ::opendir(root.c_str());
    if (!dir) return;
    const std::string base = root == "/" ? root : root + "/";
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (++looked > gWalkBounds.entries) {
        bound("entries", gWalkBounds.entries, root);
        break;
      }
      struct stat lst {}, st {};
      const std::string path = base + name;
      if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
      if (const std::string node = NodeKey(path); !node.empty()) keys.insert(node);
    }
    ::closedir(dir);
  };
  std::set<std::string> whole;
  auto walk = [&](std::set<std::string>& mine, std::set<std::string>& keys) {
    // Parents before their folders (a set's order): a tree below one walked whole is noted with
    // it; one below a tree guarded by its own files alone is walked as a tree of its own.
    std::vector<std::string> todo(mine.begin(), mine.end());
    std::vector<std::pair<std::string, std::size_t>> folders;
    TreeDisks disks;
    for (std::size_t i = 0; i < todo.size() && out.bound.empty(); ++i) {
      const std::string root = todo[i];
      if (covered(whole, root)) continue;
      struct stat rst {};
      if (::stat(root.c_str(), &rst) != 0 || !S_ISDIR(rst.st_mode)) continue;
      if (AmongNodes(rst, everyones)) {
        ownFiles(root, keys, std::string());
        continue;
      }
      // What this tree's walk adds, to be taken back when it meets a bound: then the tree is
      // guarded by its own files alone, not by whichever of its folders the walk met first.
      const std::set<std::string> keysBefore = keys, mineBefore = mine;
      const TreeDisks disksBefore = disks;
      const std::size_t todoBefore = todo.size(), lookedBefore = looked;
      std::string met;
      auto stop = [&](const char* what, std::size_t limit, const std::string& where) {
        if (met.empty()) met = std::string(what) + (limit ? " " + std::to_string(limit) : "") + " " + where;
      };
      // The folders met, keyed once the walk is through: a walk that meets a bound (a documents
      // folder of tens of thousands of folders, at every start) costs no key of any of them.
      std::vector<std::pair<std::string, dev_t>> found;
      folders.assign(1, {root, 0});
      while (!folders.empty() && met.empty()) {
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        DIR* dir = ::opendir(folder.c_str());
        // A folder of the user's he cannot read now: what runs may open it (chmod) and follow what
        // it holds, which is not looked through.
        if (struct stat fst {}; !dir && ::stat(folder.c_str(), &fst) == 0 && fst.st_uid == ::geteuid())
          stop("unreadable", 0, folder);
        if (!dir) continue;
        const std::string base = folder == "/" ? folder : folder + "/";
        while (const dirent* e = ::readdir(dir)) {
          const std::string name = e->d_name;
          if (name == "." || name == "..") continue;
          if (++looked > gWalkBounds.entries) {
            stop("entries", gWalkBounds.entries, folder);
            break;
          }
          struct stat lst {}, st {};
          const std::string path = base + name;
          if (::lstat(path.c_str(), &lst) != 0) continue;
          if (S_ISDIR(lst.st_mode)) {
            if (AmongNodes(lst, everyones)) continue;
            if (depth >= gWalkBounds.depth || out.keys.size() + out.workKeys.size() + found.size() + 1 >= gWalkBounds.folders) {
              if (depth >= gWalkBounds.depth) stop("depth", gWalkBounds.depth, path);
              else stop("folders", gWalkBounds.folders, folder);
              break;
            }
            found.emplace_back(path, lst.st_dev);
            folders.push_back({path, depth + 1});
            continue;
          }
          if (!S_ISLNK(lst.st_mode) || ::stat(path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
          char* real = ::realpath(path.c_str(), nullptr);
          std::string target = real ? real : "";
          std::free(real);
          // A file link ("Makefile -> ../shared/Makefile") has what runs here read the file it
          // leads to: that file's folder is a tree as well.
          if (S_ISREG(st.st_mode) && !target.empty()) {
            target = target.substr(0, std::max<std::size_t>(target.find_last_of('/'), 1));
            if (::stat(target.c_str(), &st) != 0) continue;
          }
          if (target.empty() || AmongNodes(st, everyones) || SystemFolder(target) || covered(whole, target) || roots.count(target) || mine.count(target))
            continue;
          // By the name the link gives as well: that folder deleted and made again (a checkout, an
          // archive unpacked anew) is where the link leads all the same.
          keys.insert(FolderKey(target));
          mine.insert(target);
          todo.push_back(target);
        }
        ::closedir(dir);
      }
      if (met.empty()) {
        keys.insert(NodeKey(root));
        disks.Add(root, rst.st_dev, keys);
        for (const auto& [path, dev] : found) {
          keys.insert(NodeKey(path, false));
          disks.Add(path, dev, keys);
        }
        whole.insert(root);
        continue;
      }
      // A tree deeper than the walk goes, or one with a folder of the user's he cannot read now,
      // may hide where its links lead (a link below the walk's depth, a folder opened by chmod as
      // the start runs): such a start cannot be checked. A tree merely too big is guarded by its
      // own files.
      if (met.rfind("depth", 0) == 0 || met.rfind("unreadable", 0) == 0) {
        out.bound = met;
        break;
      }
      keys = keysBefore;
      mine = mineBefore;
      disks = disksBefore;
      todo.resize(todoBefore);
      looked = lookedBefore;
      folders.clear();
      ownFiles(root, keys, met);
    }
  };
  walk(roots, out.keys);
  walk(workRoots, out.workKeys);
  for (const auto& [name, code, reals] : named)
    if (!reals.empty() && std::all_of(reals.begin(), reals.end(), [&](const std::string& r) { return out.partly.count(r) > 0; })) {
      auto& keys = code ? out.keys : out.workKeys;
      keys.erase(FolderKey(name));
      keys.insert(FilesKey(FolderKey(name)));
    }
  return out;
}

}  // namespace detail

namespace {

constexpr const char* kUnfollowable = "cannot follow ";

}  // namespace

namespace detail {

bool Uncheckable(const std::string& settings) {
  const std::string file = std::string("runs ") + kRefused + " ";
  std::istringstream in(settings);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(file, 0) == 0 || line.rfind(kOthersTag, 0) == 0 || line.rfind(kUnfollowable, 0) == 0) return true;
  return false;
}

}  // namespace detail

namespace {

// Why a start's names cannot be followed, as the question says it: the reason's code (see
// ReadNames) and the word that holds it.
std::string WhyText(const std::string& line) {
  const std::string rest = line.substr(std::char_traits<char>::length(kUnfollowable));
  const std::size_t blank = rest.find(' ');
  const std::string code = rest.substr(0, blank), word = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  std::string why;
  if (code == "glob") why = ByLanguage("ein Platzhalter in einem Namen", "a wildcard in a name", "un joker dans un nom");
  else if (code == "quote") why = ByLanguage("Anführungszeichen in einem Wort"_a, "quotes inside a word", "des guillemets dans un mot");
  else if (code == "backslash") why = ByLanguage("ein umgekehrter Schrägstrich"_a, "a backslash", "une barre oblique inverse");
  else if (code == "substitution") why = ByLanguage("eine Befehlsersetzung", "command substitution", "une substitution de commande");
  else if (code == "variable")
    why = ByLanguage("eine Variable, die sich nicht auflösen lässt"_a, "a variable it cannot expand", "une variable impossible à développer"_a);
  else if (code == "folder") why = ByLanguage("ein Wechsel des Ordners", "a change of folder", "un changement de dossier");
  else if (code == "environment")
    why = ByLanguage("gesetzte Umgebungsvariablen", "environment variables it sets", "des variables d'environnement qu'il définit"_a);
  else if (code == "byname") why = ByLanguage("Code, über seinen Namen gewählt"_a, "code chosen by name", "du code choisi par son nom");
  else if (code == "search")
    why = ByLanguage("ein Suchpfad mit relativen oder leeren Einträgen"_a, "a search path with relative or empty entries",
                     "un chemin de recherche avec des entrées relatives ou vides"_a);
  else if (code == "wrapper")
    why = ByLanguage("ein Programm, das ein anderes mit eigenen Angaben startet"_a, "a program that starts another with settings of its own",
                     "un programme qui en lance un autre avec ses propres réglages"_a);
  else if (code == "chain")
    why = ByLanguage("ein Programm, das über ein zweites startendes Programm gestartet wird"_a,
                     "a program started through a second program that starts others",
                     "un programme lancé par un second programme lanceur"_a);
  else if (code == "inline")
    why = ByLanguage("Code, der einem Interpreter im Befehl selbst mitgegeben wird"_a, "code given to an interpreter in the command itself",
                     "du code donné à un interpréteur dans la commande même"_a);
  else if (code == "unsure")
    why = ByLanguage("unklar, welches Wort der Befehlstext ist", "it is unclear which word is the command text",
                     "on ne sait pas quel mot est le texte de la commande");
  else if (code == "special")
    why = ByLanguage("eine Datei, die keine gewöhnliche Datei ist"_a, "a file that is not a regular file",
                     "un fichier qui n'est pas un fichier ordinaire");
  else if (code == "control")
    why = ByLanguage("ein Steuerzeichen in einem Namen", "a control character in a name", "un caractère de contrôle dans un nom"_a);
  else if (code == "letters")
    why = ByLanguage("ein Name mit Zeichen, die dieses Programm nicht schreiben kann", "a name with characters this program cannot write",
                     "un nom avec des caractères que ce programme ne peut pas écrire"_a);
  else if (code == "everyones")
    why = ByLanguage("es läuft in einem Ordner, der all Ihre Dateien enthält (der Home-Ordner, die Wurzel oder ein temporärer Ordner)"_a,
                     "it runs in a folder that holds all your files (the home folder, the root or a temporary folder)",
                     "il s'exécute dans un dossier qui contient tous vos fichiers (le dossier personnel, la racine ou un dossier temporaire)"_a);
  else if (code == "input")
    why = ByLanguage("Code, den ein Interpreter von seiner Eingabe liest", "code an interpreter reads from its input",
                     "du code qu'un interpréteur lit sur son entrée"_a);
  else if (code == "inputs")
    why = ByLanguage("der Befehl entsteht erst beim Lauf aus den Eingängen"_a, "the command comes from its inputs as it runs",
                     "la commande vient de ses entrées à l'exécution"_a);
  else why = ByLanguage("Namen, die erst beim Lauf entstehen", "names made as it runs", "des noms formés à l'exécution"_a);
  return word.empty() ? why : why + " \"" + Flat(word) + "\"";
}

// A count as the language writes it: "1,024", "1.024", "1 024".
std::string Count(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  const std::string mark = ByLanguage(".", ",", " ");
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
    out += digits[i];
  }
  return out;
}

// A file or folder as the question names it: below the home folder from "~".
std::string ShownPlace(const std::string& ansiPath) {
  const std::string path = files::OsPath(ansiPath);
  const char* home = std::getenv("HOME");
  const std::string h = home && *home ? Canonical(files::FromOsPath(home)) : std::string();
  if (!h.empty() && h != "/" && path == h) return "~";
  if (!h.empty() && h != "/" && Below(path, h)) return files::FromOsPath("~/" + path.substr(h.size() + 1));
  return ansiPath;
}

// A bound met, said truly: "<code> [<bound>] <place>" - a code file over the read limit (its "over"
// line), or where the walk of a start's trees stopped (TreesOf).
std::string BoundText(const std::string& met) {
  std::istringstream in(met);
  std::string code, place;
  std::uint64_t bound = 0;
  in >> code;
  if (code != "unreadable") in >> bound;
  std::getline(in, place);
  if (!place.empty() && place[0] == ' ') place.erase(0, 1);
  std::string text;
  if (code == "bytes") {
    text = ByLanguage("%P enth\xE4lt mehr als %N MB", "%P holds more than %N MB", "%P contient plus de %N Mo");
    bound >>= 20;
  } else if (code == "entries")
    text = ByLanguage("mehr als %N Eintr\xE4ge zu durchsuchen (angehalten bei %P)", "more than %N entries to look through (stopped at %P)",
                      "plus de %N entr\xE9" "es \xE0 parcourir (arr\xEAt\xE9 \xE0 %P)");
  else if (code == "folders")
    text = ByLanguage("mehr als %N Ordner (angehalten bei %P)", "more than %N folders (stopped at %P)",
                      "plus de %N dossiers (arr\xEAt\xE9 \xE0 %P)");
  else if (code == "depth")
    text = ByLanguage("tiefer als %N Ebenen (bei %P)", "deeper than %N levels (at %P)", "plus profond que %N niveaux (\xE0 %P)");
  else
    text = ByLanguage("%P kann nicht gelesen werden", "%P cannot be read", "%P ne peut pas \xEAtre lu");
  if (const std::size_t at = text.find("%N"); at != std::string::npos) text.replace(at, 2, Count(bound));
  return text.replace(text.find("%P"), 2, ShownPlace(place));
}

// A start's line says which files it runs, as reached from where it runs ("/bin/sh tool.sh" names
// the tool.sh of the project's folder), and which code it names is not there.
void NameRuns(TOutsideAction& a) {
  std::string runs;
  std::vector<std::string> absent;
  std::istringstream in(a.Settings);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("runs ", 0) != 0) continue;
    const std::size_t blank = line.find(' ', 5);
    if (blank == std::string::npos) continue;
    const std::string digest = line.substr(5, blank - 5), path = line.substr(blank + 1);
    if (digest != "-") {
      if (a.What.find(path) == std::string::npos) runs += (runs.empty() ? "" : ", ") + path;
      continue;
    }
    // Only what is truly not there where it runs: a bare program name the search path lacks may
    // still be a document there.
    const std::string where = !path.empty() && path[0] == '/' ? path : StartFolder() + path;
    struct stat st {};
    if (::stat(files::OsPath(where).c_str(), &st) != 0 && errno == ENOENT)
      absent.push_back(Flat(files::FromOsPath(std::filesystem::path(files::OsPath(where)).lexically_normal().string())));
  }
  if (!runs.empty()) a.What += " (" + ByLanguage("f\xFChrt aus: ", "runs ", "ex\xE9" "cute ") + runs + ")";
  for (const std::string& path : absent) {
    std::string text = ByLanguage("%1 ist nicht da", "%1 is not there", "%1 n'est pas l\xE0");
    a.What += " (" + text.replace(text.find("%1"), 2, path) + ")";
  }
}

}  // namespace

namespace detail {

namespace {

constexpr const char* kPartlyTag = "partly\t";

// What the walk met, apart from the trees guarded by their own files alone.
std::string MetBound(const std::string& met) {
  std::string out;
  std::istringstream in(met);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.rfind(kPartlyTag, 0) != 0) out += (out.empty() ? "" : "\n") + line;
  return out;
}

// What the act's line says of a tree guarded by its own files alone, in a user's words: which files
// are not guarded (those in its sub-folders, as a script's library, a module or an included
// makefile lie there) and why, then the few that are.
std::string PartlyText(const std::string& tree, const std::string& why) {
  std::string text = ByLanguage(
      "Dateien in den Unterordnern von %F sind nicht gesch\xFCtzt, etwa ein lib/, das ein Skript liest, ein "
      "importiertes Modul, eine eingebundene .mk-Datei, weil %W; gesch\xFCtzt sind dort nur die Dateien direkt darin "
      "und die, die der Befehl nennt",
      "files in the sub-folders of %F are not guarded, such as a lib/ a script reads, an imported module, an included "
      ".mk file, because %W; guarded there are only the files directly in it and those the command names",
      "les fichiers des sous-dossiers de %F ne sont pas prot\xE9g\xE9s, comme un lib/ que lit un script, un module "
      "import\xE9, un fichier .mk inclus, parce que %W ; n'y sont prot\xE9g\xE9s que les fichiers qui s'y trouvent "
      "directement et ceux que nomme la commande");
  const std::string because =
      why.empty() ? ByLanguage("er all Ihre Dateien enth\xE4lt", "it holds all your files", "il contient tous vos fichiers")
                  : ByLanguage("er zu gro\xDF ist, um ihn zu durchsuchen: ", "it is too big to look through: ",
                               "il est trop grand pour \xEAtre parcouru : ") +
                        BoundText(why);
  const std::string shown = ShownPlace(tree);
  for (std::size_t at; (at = text.find("%F")) != std::string::npos;) text.replace(at, 2, shown);
  return text.replace(text.find("%W"), 2, because);
}

}  // namespace

bool Uncheckable(const TOutsideAction& a) { return !MetBound(a.Met).empty() || Uncheckable(a.Settings); }

std::string NotStartedText(const std::string& settings) {
  std::istringstream in(settings);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kNotStartedTag, 0) == 0) {
      std::string text = ByLanguage(
          "wird nicht gestartet: \"%1\" enth\xE4lt ein Zeichen 0x81 oder 0x8D, das kein Zeichen schreibt; welches Programm "
          "oder welche Datei gemeint ist, l\xE4sst sich nicht sagen",
          "will not start: \"%1\" holds a character 0x81 or 0x8D that spells no character; which program or file it means "
          "cannot be told",
          "ne sera pas lanc\xE9 : \xAB %1 \xBB contient un caract\xE8re 0x81 ou 0x8D qui n'\xE9" "crit aucun caract\xE8re ; "
          "on ne peut pas dire quel programme ou quel fichier il d\xE9signe");
      return text.replace(text.find("%1"), 2, line.substr(std::char_traits<char>::length(kNotStartedTag)));
    }
  return {};
}

std::vector<RunStart> gRunStarts;

std::string StartsHolding(const std::string& path) {
  std::string out;
  const std::string parent = path.substr(0, std::max<std::size_t>(path.find_last_of('/'), 1));
  std::set<std::string> named;
  for (const RunStart& r : gRunStarts)
    if ((r.ownFilesOnly ? parent == r.folder : (path == r.folder || Below(path, r.folder))) && named.insert(r.start).second)
      out += (out.empty() ? "" : ", ") + Flat(r.start);
  return out;
}

std::string StartEntry(const TOutsideAction& a) {
  std::vector<std::string> lines;
  std::istringstream in(a.Settings);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::string command = lines.size() > 3 ? lines[2] + (lines[3].empty() ? "" : " " + lines[3]) : std::string();
  // Flat: no tab or line break of a label or command splits the entry.
  std::string entry = Flat("[" + (a.Owner ? Label(*a.Owner) : std::string()) + "] " + command);
  constexpr std::size_t kShownStart = 1024;
  if (entry.size() > kShownStart) entry = entry.substr(0, kShownStart) + "...";
  for (const std::string& line : lines) {
    const bool code = line.rfind(kTreeTag, 0) == 0;
    if (!code && line.rfind(kWorkTag, 0) != 0) continue;
    const std::string folder = Flat(line.substr(std::char_traits<char>::length(code ? kTreeTag : kWorkTag)));
    if (entry.size() + 1 + folder.size() > kMaxStartEntry) break;
    entry += "\t" + folder;
  }
  return entry;
}

std::string StartOfEntry(const std::string& entry) { return entry.substr(0, entry.find('\t')); }

std::vector<std::string> FoldersOfEntry(const std::string& entry) {
  std::vector<std::string> out;
  for (std::size_t at = entry.find('\t'); at != std::string::npos;) {
    const std::size_t next = entry.find('\t', at + 1);
    if (std::string f = entry.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1); !f.empty())
      out.push_back(std::move(f));
    at = next;
  }
  return out;
}

std::string NoLongerGuardedText(const TOutsideAction& a) {
  std::string trees;
  std::istringstream in(a.Met);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kPartlyTag, 0) == 0) {
      const std::string rest = line.substr(std::char_traits<char>::length(kPartlyTag));
      trees += (trees.empty() ? "" : ", ") + ShownPlace(rest.substr(0, rest.find('\t')));
    }
  if (trees.empty()) return {};
  std::string text = ByLanguage("bis jetzt waren auch die Unterordner von %F gesch\xFCtzt; nach Ja sind sie es nicht mehr",
                                "until now the sub-folders of %F were guarded as well; after Yes they are not",
                                "jusqu'ici, les sous-dossiers de %F \xE9taient prot\xE9g\xE9s aussi ; apr\xE8s Oui, ils "
                                "ne le sont plus");
  return text.replace(text.find("%F"), 2, trees);
}

std::string PartlyOf(const TOutsideAction& a) {
  std::string out;
  std::istringstream in(a.Met);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(kPartlyTag, 0) == 0) out += line.substr(0, line.find('\t', std::char_traits<char>::length(kPartlyTag))) + "\n";
  return out;
}

void Describe(TOutsideAction& a) {
  if (const std::string never = NotStartedText(a.Settings); !never.empty()) a.What += " (" + never + ")";
  std::istringstream partly(a.Met);
  for (std::string line; std::getline(partly, line);) {
    if (line.rfind(kPartlyTag, 0) != 0) continue;
    const std::string rest = line.substr(std::char_traits<char>::length(kPartlyTag));
    const std::size_t tab = rest.find('\t');
    a.What += " (" + PartlyText(rest.substr(0, tab), tab == std::string::npos ? std::string() : rest.substr(tab + 1)) + ")";
  }
  if (!Uncheckable(a)) return;
  const std::string met = MetBound(a.Met);
  std::string why = met.empty() ? std::string() : BoundText(met);
  std::istringstream in(a.Settings);
  for (std::string line; why.empty() && std::getline(in, line);) {
    if (line.rfind(kOverTag, 0) == 0) why = BoundText(line.substr(std::char_traits<char>::length(kOverTag)));
    else if (line.rfind(kUnfollowable, 0) == 0) why = WhyText(line);
    else if (line.rfind(kOthersTag, 0) == 0)
      why = ByLanguage("ein anderes Konto kann \xE4ndern: ", "another account can change ", "un autre compte peut modifier ") +
            ShownPlace(line.substr(std::char_traits<char>::length(kOthersTag)));
  }
  a.What += " (" + Translate("kann nicht geprüft werden und fragt bei jedem Start"_a) + (why.empty() ? "" : ByLanguage(": ", ": ", " : ") + why) + ")";
}

// Every act of the board, its macros' boards included. A writer's act depends on where this
// project starts programs, so a second walk follows when those trees changed.
void Gather(TPlatine& top, std::vector<TOutsideAction>& actions, std::vector<TBauteil*>& all, const std::set<std::string>& moreTrees) {
  CollectInto(top, actions, all);
  Trees trees = TreesOf(actions);
  // The compiled program's folders its copied start files land in: trees of its starts, there
  // already or not, known by name until they exist.
  for (const std::string& t : moreTrees) {
    trees.keys.insert(FolderKey(t));
    if (const std::string node = NodeKey(t); !node.empty()) trees.keys.insert(node);
    if (struct stat st {}; ::stat(t.c_str(), &st) == 0) TreeDisks().Add(t, st.st_dev, trees.keys);
  }
  // Which start starts which folder, for the lines of the writes into them.
  gRunStarts.clear();
  for (const auto& a : actions) {
    if (!a.Owner || a.Settings.rfind("program\n", 0) != 0) continue;
    std::vector<std::string> lines;
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string start = StartOfEntry(StartEntry(a));
    for (const std::string& line : lines) {
      const bool code = line.rfind(kTreeTag, 0) == 0;
      if (!code && line.rfind(kWorkTag, 0) != 0) continue;
      for (const std::string& p : OnDisk(line.substr(std::char_traits<char>::length(code ? kTreeTag : kWorkTag))))
        if (char* real = ::realpath(p.c_str(), nullptr)) {
          gRunStarts.push_back({real, start, trees.partly.count(real) > 0});
          std::free(real);
        }
    }
  }
  if (trees.keys != gRunFolders) {
    gRunFolders = trees.keys;
    actions.clear();
    all.clear();
    CollectInto(top, actions, all);
  }
  // Trees the walk could not note whole: what a start may read there is not guarded, so each start
  // with trees asks at every run and says where the walk stopped. What the walk met is beside the
  // act, never in it: the check before each start keys the act as its component lists it.
  auto startsTrees = [](const TOutsideAction& a) {
    return a.Settings.rfind(kTreeTag, 0) == 0 || a.Settings.find(std::string("\n") + kTreeTag) != std::string::npos ||
           a.Settings.find(std::string("\n") + kWorkTag) != std::string::npos;
  };
  if (!trees.bound.empty())
    for (auto& a : actions)
      if (startsTrees(a)) a.Met = Flat(files::FromOsPath(trees.bound));
  // A tree guarded by its own files alone is said by each start whose lines name it; one a
  // folder link led to, by every start with trees.
  std::set<std::string> said;
  for (auto& a : actions) {
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);) {
      const bool code = line.rfind(kTreeTag, 0) == 0;
      if (!code && line.rfind(kWorkTag, 0) != 0) continue;
      for (const std::string& p : OnDisk(line.substr(std::char_traits<char>::length(code ? kTreeTag : kWorkTag))))
        if (char* real = ::realpath(p.c_str(), nullptr)) {
          const std::string r = real;
          std::free(real);
          const auto at = trees.partly.find(r);
          if (at == trees.partly.end() || a.Met.find(kPartlyTag + Flat(files::FromOsPath(r)) + "\t") != std::string::npos) continue;
          said.insert(r);
          a.Met += (a.Met.empty() ? "" : "\n") + (kPartlyTag + Flat(files::FromOsPath(r)) + "\t" + Flat(files::FromOsPath(at->second)));
        }
    }
  }
  for (const auto& [r, why] : trees.partly)
    if (!said.count(r))
      for (auto& a : actions)
        if (startsTrees(a))
          a.Met += (a.Met.empty() ? "" : "\n") + (kPartlyTag + Flat(files::FromOsPath(r)) + "\t" + Flat(files::FromOsPath(why)));
  for (auto& a : actions) {
    NameRuns(a);
    Describe(a);
  }
}

}  // namespace detail

namespace {

// The names a piece of text holds, as a shell reads them (the text of "-c \". ./tool.sh\""; a
// word of an interpreter's code, "sys.path.insert(0,'lib')", is read the same way): whatever
// separates or quotes there ends a name, and punctuation around a name too.
std::vector<std::string> Words(const std::string& text) {
  static const std::string kBreaks(" \t\r\n;&|()<>`'\"$={}:,", 21);
  std::vector<std::string> out;
  std::string cur;
  for (const char c : text) {
    if (kBreaks.find(c) == std::string::npos) {
      cur += c;
      continue;
    }
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The names a start's parameters hold after what the program can follow exactly as the started
// program will - "~", "$VAR" and "${VAR}" with the environment it gets - and, when something
// there cannot be followed, why (a code WhyText knows and the word): a name made by a wildcard,
// by quotes or a backslash gluing parts of a word, by a command's output or a variable the
// child does not get; a change of folder, variables set on the way, code chosen by name. Each
// parameter may be a shell's text (after "-c") or an interpreter's code: every one is read so.
struct Reading {
  std::vector<std::string> names;
  // Bare command names (and the files "." reads by a bare name): found where the search path leads.
  std::vector<std::string> searched;
  // Names of code in a command text: what "." reads, an interpreter's script.
  std::vector<std::string> code;
  std::string why;
  // An interpreter a wrapper or "env" starts as its own word, its script still to come among the
  // words that follow (ReadNames takes it from there).
  std::string reader;
  void Fail(const char* code, const std::string& word) {
    if (why.empty()) why = std::string(code) + " " + word;
  }
};

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool PlainName(const std::string& n) {
  return !n.empty() && !std::isdigit(static_cast<unsigned char>(n[0])) && std::all_of(n.begin(), n.end(), NameChar);
}
std::string BaseName(const std::string& word) { return word.substr(word.find_last_of('/') + 1); }

// A whole parameter that is a web address ("https://host/page?x=1") is no name and no code.
bool WebAddress(const std::string& text) {
  for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
    if (text.rfind(scheme, 0) == 0) return text.find_first_of(" \t\r\n;&|()<>`'\"$\\") == std::string::npos;
  return false;
}

// Options by which these programs pick code by its name or in a folder they change to.
bool ByName(const std::string& command, const std::string& option) {
  if (option.size() < 2 || option[0] != '-') return false;
  const bool letters = option[1] != '-';
  auto has = [&](const char* flags) { return letters && option.substr(1).find_first_of(flags) != std::string::npos; };
  auto longOption = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (option.rfind(n, 0) == 0) return true;
    return false;
  };
  if (command.rfind("python", 0) == 0 || command.rfind("pypy", 0) == 0) return has("m") && option.find('c') == std::string::npos;
  if (command == "make" || command == "gmake" || command == "bmake") return has("CI") || longOption({"--directory", "--include-dir"});
  if (command.rfind("perl", 0) == 0) return has("MmI");
  if (command.rfind("ruby", 0) == 0) return has("rIC");
  if (command == "node" || command == "nodejs") return has("r") || longOption({"--require", "--import", "--loader"});
  if (command == "git" || command == "tar") return has("C") || longOption({"--directory"});
  if (command.rfind("java", 0) == 0) return option == "-cp" || longOption({"-classpath", "--class-path", "--module"});
  return false;
}

// Names a shell sets itself, whatever the environment holds.
bool ShellOwnVariable(const std::string& n) {
  for (const char* own : {"RANDOM", "SRANDOM", "SECONDS", "LINENO", "PPID", "BASHPID", "OLDPWD", "EPOCHSECONDS",
                          "EPOCHREALTIME", "REPLY", "OPTARG", "OPTIND", "IFS", "SHLVL"})
    if (n == own) return true;
  return n.rfind("BASH", 0) == 0;
}

// Words a shell runs itself, never looked up in the search path.
bool ShellBuiltin(const std::string& w) {
  for (const char* b : {".", "source", ":", "[", "[[", "!", "{", "}", "cd", "echo", "printf", "test", "true", "false", "exit",
                        "return", "set", "unset", "export", "read", "shift", "eval", "exec", "command", "builtin", "type", "wait",
                        "trap", "umask", "ulimit", "let", "local", "declare", "typeset", "readonly", "pushd", "popd", "alias",
                        "unalias", "if", "then", "else", "elif", "fi", "do", "done", "while", "until", "for", "case", "esac",
                        "in", "function", "time", "break", "continue", "getopts", "hash", "shopt", "select"})
    if (w == b) return true;
  return false;
}

// Programs that read code: given no script, they read it from their input ("curl ... | sh"),
// which the program never sees.
bool Interpreter(const std::string& c) {
  for (const char* exact : {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash", "csh", "tcsh", "fish", "node", "nodejs", "deno",
                            "bun", "Rscript", "julia", "pwsh", "irb", "guile"})
    if (c == exact) return true;
  for (const char* prefix : {"python", "pypy", "perl", "ruby", "php", "lua", "tclsh", "wish"})
    if (c.rfind(prefix, 0) == 0) return true;
  return false;
}

// Defined with the shells' options below.
bool ShellName(const std::string& c);

// Programs that start the command that follows them: the first word after them is that command
// only where they take no option and no value first ("nice sh tool.sh"); a value ("timeout 5",
// "nice -n 5", "taskset 0x3") leaves unsure which word it is. Some never start their first word.
bool Wrapper(const std::string& c) {
  for (const char* w : {"sudo", "doas", "nohup", "nice", "ionice", "time", "timeout", "exec", "command", "builtin", "stdbuf",
                        "setsid", "chrt", "taskset", "flock", "watch", "unbuffer", "firejail", "systemd-run", "runuser", "su"})
    if (c == w) return true;
  return false;
}
bool OptionOrValue(const std::string& word) {
  return !word.empty() && (word[0] == '-' || std::isdigit(static_cast<unsigned char>(word[0])));
}
bool WrapperArgument(const std::string& command, const std::string& word) {
  if (command == "flock" || command == "watch" || command == "su" || command == "runuser" || command == "systemd-run") return true;
  return OptionOrValue(word);
}

// An interpreter's option that hands it code in the command itself ("python3 -c 'import tool'",
// "node -e", "perl -e", "php -r"): that code may load any file beside it by name, which no
// reading of the words can follow.
bool InlineCode(const std::string& command, const std::string& option) {
  if (ShellName(command) || option.size() < 2 || option[0] != '-') return false;
  if (option[1] == '-') {
    for (const char* o : {"--eval", "--print", "--command", "--code", "--expression"})
      if (option.rfind(o, 0) == 0) return true;
    return false;
  }
  const std::string letters = option.substr(1);
  if (command.rfind("python", 0) == 0 || command.rfind("pypy", 0) == 0) return letters.find('c') != std::string::npos;
  if (command.rfind("php", 0) == 0) return letters.find('r') != std::string::npos;
  if (command == "node" || command == "nodejs" || command == "deno" || command == "bun")
    return letters.find_first_of("ep") != std::string::npos;
  return letters.find_first_of("ceE") != std::string::npos;
}

// One parameter: its shell words, expanded, each noted as a name and read for what it does.
// `command` is the program the words belong to; `atCommand`: the first word is a command.
// `argv`: the parameter is one word of the program's own (what "env" or a wrapper starts): an
// interpreter it names last takes its script from the words that follow, not from its input.
void ReadParameter(const std::string& text, std::string& command, bool atCommand, Reading& r, bool argv = false) {
  // bash sources a bare name from the folder it runs in when the search path has no such file.
  const bool bash = command == "bash";
  r.names.push_back(text);
  if (WebAddress(text)) return;
  if (text.find_first_of("*?[") != std::string::npos) r.Fail("glob", text);
  if (text.find('\\') != std::string::npos) r.Fail("backslash", text);
  if (text.find('`') != std::string::npos || text.find("$(") != std::string::npos || text.find("<(") != std::string::npos ||
      text.find(">(") != std::string::npos)
    r.Fail("substitution", text);
  // A shell's braces make several names of one word ("t{o,}ol.sh", "lib{1..3}.sh").
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const std::size_t close = text.find('}', at);
    if (close == std::string::npos) break;
    const std::string inner = text.substr(at + 1, close - at - 1);
    if ((at == 0 || text[at - 1] != '$') && (inner.find(',') != std::string::npos || inner.find("..") != std::string::npos))
      r.Fail("glob", text);
  }
  static const std::string kSeparators(" \t\r\n;&|()<>", 11);
  static const std::string kBreaks(";&|()<>`'\"={}:, \t\r\n", 20);
  struct Word {
    std::string text;
    bool command;
  };
  std::vector<Word> words;
  std::string cur;
  bool any = false, nextIsCommand = atCommand;
  auto end = [&] {
    if (any) words.push_back({cur, nextIsCommand});
    if (any) nextIsCommand = false;
    cur.clear();
    any = false;
  };
  auto gluedAt = [&](std::size_t i) { return i < text.size() && kBreaks.find(text[i]) == std::string::npos && text[i] != '$'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (kSeparators.find(c) != std::string::npos) {
      end();
      if (c != ' ' && c != '\t' && c != '<' && c != '>') nextIsCommand = true;
      continue;
    }
    if (c == '\'' || c == '"') {
      // Quotes around a whole name are read away; quotes gluing parts into one are not followed.
      const std::size_t close = text.find(c, i + 1);
      if (close == std::string::npos || (!cur.empty() && kBreaks.find(cur.back()) == std::string::npos) || gluedAt(close + 1)) {
        r.Fail("quote", text);
        if (close == std::string::npos) break;
      }
      cur += ' ' + text.substr(i + 1, close - i - 1) + ' ';
      any = true;
      i = close;
      continue;
    }
    if (c == '$' && i + 1 < text.size()) {
      std::string name;
      std::size_t last = i;
      if (text[i + 1] == '{') {
        const std::size_t close = text.find('}', i + 2);
        name = close == std::string::npos ? std::string() : text.substr(i + 2, close - i - 2);
        last = close == std::string::npos ? text.size() - 1 : close;
        if (!PlainName(name)) {
          r.Fail("variable", text);
          name.clear();
        }
      } else if (NameChar(text[i + 1]) && !std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        std::size_t j = i + 1;
        while (j < text.size() && NameChar(text[j])) ++j;
        name = text.substr(i + 1, j - i - 1);
        last = j - 1;
      } else if (std::string("0123456789@*#?$!-").find(text[i + 1]) != std::string::npos) {
        r.Fail("variable", text);
        last = i + 1;
      } else {
        cur += c;
        any = true;
        continue;
      }
      i = last;
      any = true;
      if (name.empty()) continue;
      std::string value;
      bool fromEnvironment = false;
      if (name == "PWD") {
        value = StartFolder();
        if (value.size() > 1 && value.back() == '/') value.pop_back();
      } else if (ShellOwnVariable(name) || !sys::ChildVariable(name, value)) {
        r.Fail("variable", text);
        continue;
      } else {
        fromEnvironment = true;
      }
      // The value is split and its wildcards expanded where the shell reads it unquoted.
      if (value.find_first_of("*?[") != std::string::npos) r.Fail("glob", text);
      if (value.find_first_of("\\'\"`") != std::string::npos) r.Fail("quote", text);
      // The environment's bytes are the name the shell opens: into the program's text through the
      // path crossing, which gives them back exactly when the name is followed.
      cur += fromEnvironment ? files::FromOsPath(value) : value;
      continue;
    }
    if (c == '~' && (cur.empty() || kBreaks.find(cur.back()) != std::string::npos)) {
      const char next = i + 1 < text.size() ? text[i + 1] : ' ';
      std::string home;
      if ((next == '/' || kBreaks.find(next) != std::string::npos) && sys::ChildVariable("HOME", home) && !home.empty()) {
        cur += files::FromOsPath(home);
        any = true;
        continue;
      }
      r.Fail("variable", text);
    }
    cur += c;
    any = true;
  }
  end();
  bool carry = false, afterEnv = command == "env" && atCommand;
  // An interpreter whose script is still to come; none came by the next command: it reads its input.
  std::string reader;
  bool sourced = false;  // the word after "." or "source"
  for (const Word& w : words) {
    if (sourced && !w.command) {
      const std::string file = Words(w.text).empty() ? w.text : Words(w.text).front();
      if (file.find('/') != std::string::npos) r.code.push_back(file);
      else {
        r.searched.push_back(file);
        if (bash) r.code.push_back(file);
      }
    }
    sourced = false;
    for (const std::string& n : Words(w.text)) r.names.push_back(n);
    r.names.push_back(w.text);
    const std::string word = Words(w.text).empty() ? w.text : Words(w.text).front();
    if (w.text.find("chdir") != std::string::npos) r.Fail("folder", w.text);
    if (w.command && !reader.empty()) r.Fail("input", reader);
    if (!(w.command || carry)) {
      if (ByName(command, w.text)) r.Fail("byname", w.text);
      if (!reader.empty()) {
        // "-" is the input by name; a shell's "-s" reads its input whatever follows.
        const bool shell = !command.empty() && command.back() == 'h';
        if (word == "-" || (shell && w.text.size() > 1 && w.text[0] == '-' && w.text[1] != '-' && w.text.find('s') != std::string::npos))
          r.Fail("input", reader);
        else if (!w.text.empty() && w.text[0] != '-') {
          r.code.push_back(word);
          reader.clear();
        }
      }
      continue;
    }
    reader.clear();
    // A wrapper's option or value in the command's place: which word it starts is unsure, and the
    // first word after its options and values is taken for the command as well.
    if (carry && Wrapper(command) && WrapperArgument(command, word)) {
      r.Fail("wrapper", w.text);
      if (OptionOrValue(word)) continue;
    }
    carry = false;
    // "env" runs the command that follows as it is, unless it sets variables or takes options.
    if (afterEnv && !word.empty() && word[0] == '-') r.Fail("environment", w.text);
    afterEnv = false;
    if (const std::size_t eq = w.text.find('='); eq != std::string::npos && PlainName(w.text.substr(0, eq))) {
      r.Fail("environment", w.text);
      carry = true;  // what follows the assignments is the command
      continue;
    }
    command = BaseName(word);
    if (Interpreter(command)) reader = w.text;
    // A command named by its path is code the start runs, whatever its mode says: the walk
    // checks its bytes, and a project without a folder asks about it as about a script.
    if (word.find('/') == std::string::npos) {
      if (!ShellBuiltin(word)) r.searched.push_back(word);
    } else {
      r.code.push_back(word);
    }
    sourced = command == "." || command == "source";
    if (command == "cd" || command == "pushd" || command == "popd") r.Fail("folder", w.text);
    if (command == "export" || command == "declare" || command == "typeset" || command == "local" || command == "readonly")
      r.Fail("environment", w.text);
    if (command == "env") afterEnv = carry = true;
    if (command == "eval" || command == "xargs" || command == "alias") r.Fail("names", w.text);
    if (Wrapper(command)) carry = true;
    for (const char* prefix : {"then", "do", "else", "elif", "if", "while", "until", "!", "{"})
      if (command == prefix) carry = true;
  }
  if (!reader.empty()) {
    if (argv) r.reader = reader;
    else r.Fail("input", reader);
  }
}

bool ShellName(const std::string& c) {
  for (const char* shell : {"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash", "yash", "posh"})
    if (c == shell) return true;
  return false;
}

// A shell's long options that take no value.
bool ShellFlag(const std::string& option) {
  for (const char* flag : {"--norc", "--noprofile", "--posix", "--login", "--verbose", "--noediting", "--restricted",
                           "--debugger", "--dump-strings", "--dump-po-strings", "--pretty-print"})
    if (option == flag) return true;
  return false;
}

Reading ReadNames(const std::string& program, const std::string& parameters) {
  Reading r;
  std::string command = BaseName(program);
  bool shell = ShellName(command);
  // What "env" starts is its first word that is no assignment, what a wrapper starts its first word.
  bool atCommand = command == "env" || Wrapper(command), textToCome = false, optionsEnded = false;
  // An interpreter that "env" or a wrapper starts ("nice sh tool.sh", "env python3 logger.py")
  // gets the words after it as its own: its options, then its script, which ScriptWord names and
  // the walk checks. It reads its input only where none comes, "-" names it or a shell's "-s" asks
  // for it; a shell's "-c" hands it its text in the next word.
  std::string reader;
  for (const std::string& arg : sys::SplitArguments(parameters)) {
    // The program gets the escapes as their letters: an escaped "\\" is a backslash to a shell.
    if (const auto handed = files::ArgumentText(arg); handed && handed->find('\\') != std::string::npos)
      r.Fail("backslash", arg);
    if (!reader.empty()) {
      if (InlineCode(command, arg)) r.Fail("inline", arg);
      std::string words = command;
      ReadParameter(arg, words, false, r);
      const bool shortOption = arg.size() >= 2 && arg[0] == '-' && arg[1] != '-';
      if (arg == "-" || arg.empty() || (shortOption && ShellName(command) && arg.find('s') != std::string::npos)) {
        r.Fail("input", reader);
        reader.clear();
      } else if (shortOption && ShellName(command) && arg.find('c') != std::string::npos) {
        reader.clear();
        textToCome = true;
        shell = true;
        optionsEnded = false;
      } else if (arg[0] != '-') {
        reader.clear();
      }
      continue;
    }
    if (atCommand && Wrapper(command) && WrapperArgument(command, arg)) {
      r.Fail("wrapper", arg);
      if (OptionOrValue(arg)) {
        r.names.push_back(arg);
        continue;
      }
    }
    if (InlineCode(command, arg)) r.Fail("inline", arg);
    // A shell takes its text after "-c" as its first word that is no option ("-c -x TEXT",
    // "-c -- TEXT"); an option that takes a value ("-o errexit") leaves unsure which word it is.
    if (textToCome && shell && !optionsEnded && arg.size() >= 2 && (arg[0] == '-' || arg[0] == '+')) {
      if (arg == "--" || arg == "-") optionsEnded = true;
      else if (arg[1] == '-' ? !ShellFlag(arg) : arg.find_first_of("oO") != std::string::npos) r.Fail("unsure", arg);
      ReadParameter(arg, command, false, r);
      continue;
    }
    // What a second wrapper or env starts ("nice env sh tool.sh") gets its words a step further
    // away than this reading follows: that start cannot be followed, rather than be taken for
    // one whose script was checked.
    if (atCommand && !textToCome && (command == "env" || Wrapper(command))) {
      const std::string next = BaseName(files::NativeSeparators(arg));
      if (next == "env" || Wrapper(next)) r.Fail("chain", arg);
    }
    const bool ownWord = atCommand && !textToCome;
    ReadParameter(arg, command, atCommand || textToCome, r, ownWord);
    reader = std::exchange(r.reader, std::string());
    atCommand = false;
    if (!reader.empty()) continue;
    // The text after "-c" (a shell's "-ec" and "-ce" too) is read from its first word as a command.
    textToCome = arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' &&
                 (shell ? arg.find('c') != std::string::npos : arg.back() == 'c');
    if (textToCome) {
      command = BaseName(program);
      optionsEnded = false;
    }
  }
  if (!reader.empty()) r.Fail("input", reader);
  return r;
}

// The word a known interpreter or shell takes for its script file, as written ("" for none, or
// code given inline - "-c", "-e" - or by a module's name): its first word that is no option. A
// word after an option may be that option's value ("-o errexit", "-W ignore"): the script is the
// first of the words it may take whose file is there where it runs, else the last of them.
std::string ScriptWord(const std::string& program, const std::string& parameters) {
  std::string command = BaseName(files::NativeSeparators(program));
  const std::vector<std::string> args = sys::SplitArguments(parameters);
  std::size_t i = 0;
  // "env" runs the command that follows as it is (with options or variables the start is not
  // checked at all).
  if ((command == "env" || Wrapper(command)) && i < args.size()) command = BaseName(files::NativeSeparators(args[i++]));
  if (!Interpreter(command) && !ShellName(command)) return std::string();
  std::string last;
  bool afterOption = false;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() >= 2 && (arg[0] == '-' || (arg[0] == '+' && ShellName(command)))) {
      if (arg[0] == '-' && arg[1] != '-' && arg.find_first_of(ShellName(command) ? "c" : "cem") != std::string::npos) break;
      afterOption = true;
      continue;
    }
    const std::string native = files::NativeSeparators(arg);
    if (native.empty()) break;
    last = native;
    // A relative name is the script's where the interpreter runs, as every name of a start is.
    struct stat st {};
    if (::stat(files::OsPath(native[0] == '/' ? native : StartFolder() + native).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return native;
    if (!afterOption) break;
    afterOption = false;
  }
  return last;
}

}  // namespace

std::vector<std::string> StartCode(const std::string& program, const std::string& parameters) {
  std::vector<std::string> out;
  auto add = [&](const std::string& n) {
    if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  // A bare program name is the search path's, unless nothing there has it (a document).
  const std::string prog = files::NativeSeparators(program);
  if (!prog.empty() && (prog.find('/') != std::string::npos || sys::FindProgram(files::OsPath(prog)).empty())) add(prog);
  add(ScriptWord(program, parameters));
  for (const std::string& c : ReadNames(program, parameters).code) add(c);
  return out;
}

std::vector<std::string> StartNames(const std::string& program, const std::string& parameters) {
  std::vector<std::string> out;
  if (!program.empty()) out.push_back(program);
  for (const std::string& n : ReadNames(program, parameters).names)
    if (n != "." && n != ".." && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out;
}

namespace detail {

std::string ScriptOf(const std::string& program, const std::string& parameters) {
  const std::string word = ScriptWord(program, parameters);
  if (word.empty()) return std::string();
  const std::string w = word[0] == '/' ? word : StartFolder() + word;
  struct stat st {};
  if (::stat(files::OsPath(w).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  return Flat(files::FromOsPath(Canonical(w)));
}

}  // namespace detail

namespace {
// The program or the first argument that spells no text, "" when each does.
std::string SpellsNothing(const std::string& program, const std::string& parameters) {
  if (files::NamesNoFile(program)) return program;
  for (const std::string& arg : sys::SplitArguments(parameters))
    if (!files::ArgumentText(arg)) return arg;
  return {};
}
}  // namespace

std::string NotStartedReason(const std::string& program, const std::string& parameters) {
  const std::string word = SpellsNothing(program, parameters);
  return word.empty() ? std::string() : NotStartedText(kNotStartedTag + Flat(word));
}

std::string StartedFiles(const std::string& program, const std::string& parameters) {
  // The program gets its name and each argument in one reading (sys::CommandFor): a mark outside
  // an escape spells nothing, so the start is never carried out - said, and nothing followed
  // under a name it is not.
  if (const std::string word = SpellsNothing(program, parameters); !word.empty()) return kNotStartedTag + Flat(word) + "\n";
  std::string runs;
  std::vector<std::string> folders;
  std::set<std::string> seen;
  // A start guards the trees of what it runs and names, and the folder it runs in (below). The home folder, the root
  // and the temporary folders hold everything of the user's: no start starts them whole (a
  // program's own file there is checked by its bytes); a system folder changes with the system,
  // not with what a project writes. The data folder holds every project's data: a data file or
  // folder named there guards nothing more; code run from there guards it as any code's folder.
  std::string data = DataFolder();
  if (data.size() > 1 && data.back() == '/') data.pop_back();
  data = Canonical(data);
  auto addFolder = [&](const std::string& utf8, bool ofCode) {
    if (!utf8.empty() && !EveryonesFolder(utf8) && !SystemFolder(utf8) && (ofCode || utf8 != data) &&
        std::find(folders.begin(), folders.end(), utf8) == folders.end())
      folders.push_back(utf8);
  };
  // The script a known interpreter is started with is code whatever its mode.
  const std::string script = ScriptOf(program, parameters);
  std::vector<std::string> code;
  // A name the started program may read: the regular file it reaches where the program would
  // look (an absolute name, else its current folder or the project's folder), and that file's
  // folder as named and as reached through links; a folder it names, that folder. A file that is
  // code (the program, a script, an executable file) is checked by its bytes; a data file (a
  // log, a table) is not: what it holds is the started program's business.
  // Code read from a device, a pipe or the kernel's tables ("/dev/tcp/host/port", "/dev/stdin")
  // has no bytes to check; only the empty device reads as nothing.
  std::string why;
  auto special = [&](const std::string& name) {
    if (why.empty()) why = "special " + name;
  };
  auto take = [&](const std::string& name, bool folderToo, bool isCode) {
    const std::string native = files::NativeSeparators(name);
    if (native.empty() || native == "/dev/null") return false;
    for (const char* tree : {"/dev", "/proc"})
      if (native == tree || Below(native, tree)) {
        special(native);
        return false;
      }
    std::vector<std::string> where;
    if (native[0] == '/') {
      where.push_back(native);
    } else {
      // Where the started program runs and finds it: the program's current folder, the
      // project's once it was opened (never the project's folder besides: a file there that
      // the program does not run would be checked in place of the one it runs).
      where.push_back(StartFolder() + native);
    }
    bool found = false;
    for (const std::string& w : where) {
      struct stat st {};
      const std::string u = files::OsPath(w);
      if (::stat(u.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        if (folderToo) addFolder(Canonical(w), false);
        continue;
      }
      if (!S_ISREG(st.st_mode)) {
        if (Canonical(w) != "/dev/null") special(name);
        continue;
      }
      found = true;
      const std::string real = Canonical(w);
      if (real.empty() || !seen.insert(real).second) continue;
      const bool runsIt = isCode || Flat(files::FromOsPath(real)) == script || Runnable(u, st);
      addFolder(real.substr(0, std::max<std::size_t>(real.find_last_of('/'), 1)), runsIt);
      std::error_code ec;
      const auto named = std::filesystem::absolute(u, ec).lexically_normal();
      if (!ec) addFolder(Canonical(files::FromOsPath(named.parent_path().string())), runsIt);
      if (!runsIt) continue;
      code.push_back(real);
      const std::string digest = ContentDigest(real, files::kMaxReadSize);
      runs += "runs " + digest + " " + Flat(files::FromOsPath(real)) + "\n";
      if (digest == kRefused)
        runs += std::string(kOverTag) +
                (static_cast<std::uint64_t>(st.st_size) > files::kMaxReadSize ? "bytes " + std::to_string(files::kMaxReadSize)
                                                                              : std::string("unreadable")) +
                " " + Flat(files::FromOsPath(real)) + "\n";
    }
    return found;
  };
  // The program first, a bare name as the search path finds it.
  std::string prog = files::NativeSeparators(program);
  if (!prog.empty() && prog.find('/') == std::string::npos) prog = files::FromOsPath(sys::FindProgram(files::OsPath(prog)));
  if (prog.empty() || !take(prog, false, true)) runs = "runs - " + Flat(program) + "\n";
  const Reading reading = ReadNames(program, parameters);
  if (!reading.why.empty()) why = reading.why;
  // A command the started shell (or "env") finds by the search path it gets: the file found is
  // covered like a named one. A relative or empty entry is looked up in whatever folder the
  // shell is in as it runs, so such a lookup cannot be followed.
  if (!reading.searched.empty()) {
    std::string path;
    std::vector<std::string> dirs;
    const bool set = sys::ChildVariable("PATH", path);
    for (std::size_t at = 0; set;) {
      const std::size_t colon = path.find(':', at);
      dirs.push_back(path.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
    for (const std::string& name : reading.searched) {
      if (!set || std::any_of(dirs.begin(), dirs.end(), [](const std::string& d) { return d.empty() || d[0] != '/'; })) {
        if (why.empty()) why = "search " + name;
        break;
      }
      // Every match, not just the first: which one the shell takes depends on their modes.
      for (const std::string& d : dirs) take(files::WithSlash(d) + name, false, true);
    }
  }
  for (const std::string& n : reading.code) take(n, false, true);
  // Code it names that is not there where it runs has a line of its own: the question says so
  // (a start that fails at every trigger is no secret), and the act is another once it is there.
  std::set<std::string> absent;
  auto missing = [&](const std::string& name) {
    const std::string native = files::NativeSeparators(name);
    if (native.empty()) return;
    struct stat st {};
    const std::string w = native[0] == '/' ? native : StartFolder() + native;
    if (::stat(files::OsPath(w).c_str(), &st) == 0 || errno != ENOENT) return;
    const std::string shown = Flat(files::FromOsPath(std::filesystem::path(files::OsPath(w)).lexically_normal().string()));
    if (absent.insert(shown).second) runs += "runs - " + shown + "\n";
  };
  for (const std::string& n : StartCode(program, parameters))
    if (n != files::NativeSeparators(program)) missing(n);
  // "." and ".." name the working folder and the one above only as words of their own.
  for (const std::string& n : std::set<std::string>(reading.names.begin(), reading.names.end()))
    take(n, n != "." && n != "..", false);
  // A start that runs or names a file or folder in the project's tree may read the project's
  // other files as well (a script sourcing "../lib.sh"): the project's folder is started then.
  // One that only runs there (a web page opened from it, a system program) leaves it alone.
  if (const std::string projectFolder = files::FolderPart(files::NativeSeparators(gProjectFile)); !projectFolder.empty())
    if (const std::string own = Canonical(projectFolder);
        !own.empty() && std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return f == own || Below(f, own); }))
      addFolder(own, true);
  // The folder it runs in is read by what it starts, whatever the words say (a makefile, a
  // package's manifest, a module beside a script, a repository's settings): a tree like those
  // above, guarded against every other project (the project's own acts there stay its own). One
  // that holds everything of the user's (the home folder, the root, a temporary folder's root) is
  // guarded by its own files alone (TreesOf), and the question says what is not. A system folder
  // changes with the system. A folder whose name cannot be had cannot be guarded at all.
  std::string work = StartFolder();
  if (work.size() > 1 && work.back() == '/') work.pop_back();
  work = Canonical(work);
  if (work.empty()) {
    if (why.empty()) why = "everyones " + StartFolder();
  } else if ((!EveryonesFolder(work) && SystemFolder(work)) || std::find(folders.begin(), folders.end(), work) != folders.end()) {
    work.clear();
  }
  // The notes and the kept records are lines: a name holding a line break or a tab could not be
  // written as it is, and a name written otherwise would guard another folder than the one that
  // runs. Such a start cannot be checked.
  if (why.empty()) {
    auto control = [](const std::string& name) {
      return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    };
    std::vector<std::string> works = work.empty() ? std::vector<std::string>{} : std::vector<std::string>{work};
    for (const auto* list : {&code, &folders, &works})
      for (const std::string& name : *list)
        if (why.empty() && control(name)) why = "control " + name;
  }
  std::string out = runs;
  if (!why.empty()) out += kUnfollowable + Flat(why) + "\n";
  for (const std::string& f : folders) out += kTreeTag + Flat(files::FromOsPath(f)) + "\n";
  if (!work.empty()) out += kWorkTag + Flat(files::FromOsPath(work)) + "\n";
  // Code or a tree another account can change is not the user's alone to allow.
  for (const std::string& f : code)
    if (OthersMayWrite(f)) out += kOthersTag + Flat(files::FromOsPath(f)) + "\n";
  for (const std::string& f : folders)
    if (OthersMayWrite(f)) out += kOthersTag + Flat(files::FromOsPath(f)) + "\n";
  if (!work.empty() && OthersMayWrite(work)) out += kOthersTag + Flat(files::FromOsPath(work)) + "\n";
  return out;
}

}  // namespace trust
