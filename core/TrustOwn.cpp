#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "core/Publics.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "platform/Ansi.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Sha256.h"

// Which files are the project's own: those it may read and write without asking, and those the
// program reads and writes on its own account beside it.

namespace trust {

using namespace detail;

namespace {

// Below the folder and the project's data: no hidden name on the way down (a login script, a
// repository's settings) and no executable file. The home folder and the root are nobody's own
// folder: a project saved there does not own them.
bool OwnFileIn(const std::string& path, const std::string& folder) {
  if (!Below(path, folder)) return false;
  const char* home = std::getenv("HOME");
  if (folder == "/" || (home && *home && folder == Canonical(files::FromOsPath(home)))) return false;
  const std::string rest = path.substr(folder.size() + (folder.back() == '/' ? 0 : 1));
  for (std::size_t at = 0; at < rest.size();) {
    if (rest[at] == '.') return false;
    const std::size_t slash = rest.find('/', at);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  // A file of more than one name (an archive keeps hard links) may be, under another name, a
  // file of a tree a start runs from: its path tells nothing of where the bytes land. Executable
  // is what the system would start: on a disk that keeps no modes every file shows the execute
  // bit, and there only a file that begins as a program is one.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (Runnable(path, st) || st.st_nlink > 1)) return false;
  return true;
}

// A settings file read again only when it changed: the checks below run before every byte a
// writer writes.
struct IniCache {
  std::string path;
  struct timespec mtime {};
  off_t size = -1;
  ino_t inode = 0;
  bool unreadable = false;  // there, but not read
  // For the notes: the earlier version's file as it stood, read in their stead while they are
  // not there (what stands there changes what is read).
  struct stat earlier {};
  TMemIniFile ini;
  std::map<std::string, std::string> started;  // the notes' entries (StartedNotes)
  std::map<std::string, std::vector<std::string>> names;  // their starts by owner (StartedNames)
  bool anyStarted = false;                       // one of them names a project
};

// The notes are read as they are written: a link in their place is refused (never followed), and
// notes refused so are notes that cannot be read.
TMemIniFile& Cached(IniCache& c, const std::string& path, bool noLink = false) {
  struct stat st {};
  const bool there = (noLink ? ::lstat : ::stat)(files::OsPath(path).c_str(), &st) == 0;
  if (!there) st = {};
  struct stat earlier {};
  if (noLink && !there && ::lstat(files::OsPath(EarlierNotesFile()).c_str(), &earlier) != 0) earlier = {};
  auto same = [](const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
  };
  if (c.path != path || c.size != (there ? st.st_size : -1) || c.inode != st.st_ino || c.mtime.tv_sec != st.st_mtim.tv_sec ||
      c.mtime.tv_nsec != st.st_mtim.tv_nsec || !same(c.earlier, earlier)) {
    c.earlier = earlier;
    c.path = path;
    c.size = there ? st.st_size : -1;
    c.inode = st.st_ino;
    c.mtime = st.st_mtim;
    std::optional<std::string> text;
    if (noLink) {
      // As every road reads them (an earlier version's carried over); a pipe or a folder in their
      // place reads as nothing: not as notes without a guard.
      text = ReadNotes();
    } else if (there) {
      if (const auto bytes = files::ReadAll(path)) text = std::string(bytes->begin(), bytes->end());
    }
    c.unreadable = (there || noLink) && !text;
    c.ini.SetText(text.value_or(std::string()));
    c.started = noLink ? StartedNotes(text.value_or(std::string())) : std::map<std::string, std::string>{};
    c.names = noLink ? StartedNames(text.value_or(std::string())) : std::map<std::string, std::vector<std::string>>{};
    c.anyStarted = std::any_of(c.started.begin(), c.started.end(), [](const auto& e) { return !e.second.empty(); });
  }
  return c.ini;
}

IniCache gNotesIni, gDevicesIni;

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

// Files no project owns, wherever they lie (canonical path): the program's settings (its
// allowances among them) and the per-user folder beside its data, the vendor folder whose
// libraries the program loads, project and macro files (what opens them runs what they hold),
// another project's values file, and what another project starts.
bool NobodysOwn(const std::string& p) {
  const std::string user = Canonical(files::UserDir());
  if (p == user || Below(p, user)) {
    const std::string data = Canonical(files::UserDir() + "Data");
    if (!Below(p, data)) return true;
  }
  const std::string settings = Canonical(files::SettingsDir());
  if (p == settings || Below(p, settings)) return true;
  const std::string vendor = Cached(gDevicesIni, files::SettingsDir() + "Devices.ini").ReadString("Vendor", "Folder", "");
  if (!vendor.empty()) {
    const std::string v = Canonical(vendor);
    if (!v.empty() && (p == v || Below(p, v))) return true;
  }
  const std::string name = p.substr(p.find_last_of('/') + 1);
  const std::string own = gProjectFile.empty() ? std::string() : Canonical(gProjectFile);
  if (EndsWithNoCase(name, ".mak")) return true;
  if (EndsWithNoCase(name, ".prj") && p != own) return true;
  if (EndsWithNoCase(name, "_default.set")) {
    // Its own values file: the project's name in capitals beside it (any case on disk).
    if (own.empty()) return true;
    std::string stem = own.substr(own.find_last_of('/') + 1);
    if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    const std::string ownSet = own.substr(0, own.find_last_of('/') + 1) + stem + "_default.set";
    if (Lower(p) != Lower(ownSet)) return true;
  }
  Cached(gNotesIni, NotesFile(), true);
  const auto noted = gNotesIni.started.find(sha256::Hex(p));
  std::istringstream starters(noted == gNotesIni.started.end() ? std::string() : noted->second);
  const std::string owner = ProjectOwner(gProjectFile);
  for (std::string starter; starters >> starter;)
    if (starter != owner) return true;
  return false;
}

}  // namespace

namespace detail {

// A file (canonical, UTF-8) in the tree of a program this project or another one starts: what
// lies there, at any depth, may be read by what runs, so no project writes there unasked.
namespace {
std::vector<std::string> EveryonesFolders() {
  std::vector<std::string> out{"/"};
  for (const char* named : std::initializer_list<const char*>{std::getenv("HOME"), std::getenv("TMPDIR"), "/tmp", "/var/tmp", "/dev/shm"})
    if (named && *named)
      if (std::string c = Canonical(files::FromOsPath(named)); !c.empty()) out.push_back(std::move(c));
  return out;
}
bool OneOf(const std::string& folder, const std::vector<std::string>& folders) {
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}
}  // namespace

bool EveryonesFolder(const std::string& folder) { return folder.empty() || OneOf(folder, EveryonesFolders()); }

Nodes EveryonesNodes() {
  Nodes out;
  for (const std::string& f : EveryonesFolders())
    if (struct stat st {}; ::stat(f.c_str(), &st) == 0) out.emplace_back(st.st_dev, st.st_ino);
  return out;
}

bool AmongNodes(const struct stat& st, const Nodes& nodes) {
  return std::find(nodes.begin(), nodes.end(), std::make_pair(st.st_dev, st.st_ino)) != nodes.end();
}

std::string WorkKey(const std::string& key) { return sha256::Hex("works in\n" + key); }
std::string FilesKey(const std::string& key) { return sha256::Hex("own files\n" + key); }

std::string NodeKey(const std::string& path, bool followLink, mode_t* mode) {
  struct statx sx {};
  if (::statx(AT_FDCWD, path.c_str(), followLink ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return {};
  if (mode) *mode = sx.stx_mode;
  std::string key = "node\n" + std::to_string(makedev(sx.stx_dev_major, sx.stx_dev_minor)) + ":" + std::to_string(sx.stx_ino);
  if (sx.stx_mask & STATX_BTIME) key += ":" + std::to_string(sx.stx_btime.tv_sec) + "." + std::to_string(sx.stx_btime.tv_nsec);
  return sha256::Hex(key);
}

namespace {
// A tree on a disk that does not tell its folders apart by number is noted by the disk: by what
// names it across a replug where something does, and where nothing does, as one of the disks
// without a name. Beside either, that such a disk holds a tree at all, so that a write onto a disk
// whose name cannot be found now is judged as well.
const std::string& AnyDiskKey() {
  static const std::string key = sha256::Hex("disk\nany");
  return key;
}
const std::string& UnnamedDiskKey() {
  static const std::string key = sha256::Hex("disk\nunnamed");
  return key;
}
std::string DiskKey(const std::string& lasting) { return sha256::Hex("disk\n" + lasting); }
// A tree on a disk that may show folders lying elsewhere (disk::MayShowOtherFolders): the folders
// its start runs from may be any of the user's, under names and numbers no note holds.
const std::string& ViewKey() {
  static const std::string key = sha256::Hex("disk\nview");
  return key;
}
// A tree on a disk without a name that shows its own folders only (a FAT image through FUSE).
// Beside the view's key, it tells these notes from an earlier version's, which say neither.
const std::string& OwnUnnamedKey() {
  static const std::string key = sha256::Hex("disk\nunnamed own");
  return key;
}
// An earlier version noted a tree on a disk without a name and did not say whether that disk may
// show other folders: it is taken for one that may.
bool UntoldUnnamedTree(const std::map<std::string, std::string>& notes) {
  auto owners = [&](const std::string& key) {
    std::set<std::string> out;
    if (const auto at = notes.find(key); at != notes.end()) {
      std::istringstream in(at->second);
      for (std::string o; in >> o;) out.insert(o);
    }
    return out;
  };
  const std::set<std::string> view = owners(ViewKey()), own = owners(OwnUnnamedKey());
  for (const std::string& o : owners(UnnamedDiskKey()))
    if (!view.count(o) && !own.count(o)) return true;
  return false;
}
}  // namespace

void TreeDisks::Add(const std::string& folder, dev_t dev, std::set<std::string>& keys) {
  if (!seen.insert(dev).second) return;
  const disk::TDisk d = disk::DiskOf(folder);
  if (d.keepsNumbers) return;
  keys.insert(AnyDiskKey());
  keys.insert(d.lasting.empty() ? UnnamedDiskKey() : DiskKey(d.lasting));
  if (disk::MayShowOtherFolders(d)) keys.insert(ViewKey());
  else if (d.lasting.empty()) keys.insert(OwnUnnamedKey());
}

bool InStartedFolder(const std::string& path) { return StartedPlace(path) != Started::No; }

std::string SameDiskText() {
  return ByLanguage("sie liegt auf demselben Stick oder derselben Freigabe wie ein Ordner, aus dem ein erlaubter Start "
                    "startet; auf dieser Art von Datenträger kann das Programm seine Ordner nicht nach Namen unterscheiden"_a,
                    "it lies on the same stick or share as a folder an allowed start runs from; on this kind of disk the "
                    "program cannot tell its folders apart by name",
                    "il se trouve sur la même clé ou le même partage qu'un dossier d'où part un lancement autorisé ; sur "
                    "ce type de disque, le programme ne peut pas distinguer ses dossiers par leur nom"_a);
}

std::string OnViewText() {
  return ByLanguage("sie liegt auf einem Datenträger, der einen Ordner, aus dem ein erlaubter Start startet, unter "
                    "anderem Namen zeigen kann; auf dieser Art von Datenträger kann das Programm seine Ordner nicht "
                    "unterscheiden"_a,
                    "it lies on a disk that may show a folder an allowed start runs from under another name; on this "
                    "kind of disk the program cannot tell its folders apart",
                    "il se trouve sur un disque qui peut montrer sous un autre nom un dossier d'où part un lancement "
                    "autorisé ; sur ce type de disque, le programme ne peut pas distinguer ses dossiers"_a);
}

std::string UnderViewText() {
  return ByLanguage("ein erlaubter Start startet von einem Datenträger aus, der diesen Ordner unter anderem Namen zeigen "
                    "kann; welche Ordner er zeigt, kann das Programm nicht erkennen"_a,
                    "an allowed start runs from a disk that may show this folder under another name; the program "
                    "cannot tell which folders that disk shows",
                    "un lancement autorisé part d'un disque qui peut montrer ce dossier sous un autre nom ; le "
                    "programme ne peut pas savoir quels dossiers ce disque montre"_a);
}

std::string PlaceText(Started place) {
  if (place == Started::OnSameDisk) return SameDiskText();
  if (place == Started::OnView) return OnViewText();
  if (place == Started::UnderView) return UnderViewText();
  if (place == Started::NotesUnread) return NotesUnreadText();
  return {};
}

namespace {
// StartedPlace; `owners` takes the projects whose note made the file's place a started one.
Started PlaceAndOwners(const std::string& path, std::set<std::string>* owners);
}  // namespace

Started StartedPlace(const std::string& path) { return PlaceAndOwners(path, nullptr); }

std::string NotedStartsHolding(const std::string& path) {
  std::set<std::string> owners;
  if (PlaceAndOwners(path, &owners) == Started::No) return {};
  const std::string self = ProjectOwner(gProjectFile);
  const std::string parent = path.substr(0, std::max<std::size_t>(path.find_last_of('/'), 1));
  std::vector<std::string> out;
  for (const std::string& o : owners) {
    if (o == self) continue;
    const auto at = gNotesIni.names.find(o);
    if (at == gNotesIni.names.end()) continue;
    // The start whose folder holds it by name; where none does (another spelling of the folder,
    // a link), every start of that project.
    std::vector<std::string> holding;
    for (const std::string& entry : at->second)
      for (const std::string& folder : FoldersOfEntry(entry)) {
        const std::string f = files::OsPath(folder);
        if (f == parent || f == path || Below(path, f)) {
          holding.push_back(StartOfEntry(entry));
          break;
        }
      }
    if (holding.empty())
      for (const std::string& entry : at->second) holding.push_back(StartOfEntry(entry));
    for (std::string& h : holding)
      if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(std::move(h));
  }
  std::string list;
  for (const std::string& h : out) list += (list.empty() ? "" : ", ") + h;
  return list;
}

namespace {
Started PlaceAndOwners(const std::string& path, std::set<std::string>* owners) {
  Cached(gNotesIni, NotesFile(), true);
  // Notes that cannot be read may guard any folder: none is taken for unguarded.
  if (gNotesIni.unreadable) return Started::NotesUnread;
  const auto& notes = gNotesIni.started;
  // A folder a start runs in guards it against the other projects only: its own project's acts
  // there are its own (its recordings, its data files).
  const std::string self = ProjectOwner(gProjectFile);
  auto noted = [&](const std::string& key) {
    if (const auto at = notes.find(key); gRunFolders.count(key) || (at != notes.end() && !at->second.empty())) {
      if (owners && at != notes.end()) {
        std::istringstream in(at->second);
        for (std::string o; in >> o;) owners->insert(o);
      }
      return true;
    }
    const auto work = notes.find(WorkKey(key));
    if (work == notes.end()) return false;
    bool other = false;
    std::istringstream in(work->second);
    for (std::string o; in >> o;)
      if (o != self) {
        other = true;
        if (owners) owners->insert(o);
      }
    return other;
  };
  // On a stick or share whose numbers change with the spelling and over time, no name and no
  // number of the folder the file lands in can be matched against the notes (a number that
  // matches may be another folder's): any write onto a disk that holds a noted tree is one into it.
  auto onSameDisk = [&](const std::string& landing) {
    if (landing.empty() || !noted(AnyDiskKey())) return false;
    const disk::TDisk d = disk::DiskOf(landing);
    return !d.keepsNumbers && (noted(UnnamedDiskKey()) || d.lasting.empty() || noted(DiskKey(d.lasting)));
  };
  // A view of other folders (bindfs, sshfs to this machine, a file manager's share of it) shows a
  // noted tree under its own names and numbers, none of them noted: while anything is noted, a
  // write onto such a disk may land in it. And a tree noted through such a view lies, as the
  // kernel knows it, in folders no note names: while one is, a write anywhere may land in it.
  auto viewed = [&](const std::string& landing, bool inTree) {
    if (inTree) return Started::InTree;
    if (!landing.empty() && (gNotesIni.anyStarted || !gRunFolders.empty()) && disk::MayShowOtherFolders(disk::DiskOf(landing)))
      return Started::OnView;
    return noted(ViewKey()) || UntoldUnnamedTree(notes) ? Started::UnderView : Started::No;
  };
  // A file a start runs, by any of its names.
  mode_t mode = 0;
  if (const std::string node = NodeKey(path, true, &mode); !node.empty() && S_ISREG(mode) && noted(node))
    return onSameDisk(path.substr(0, path.find_last_of('/'))) ? Started::OnSameDisk : Started::InTree;
  struct stat st {};
  // A folder guarded by its own files alone (the home folder a start runs in, a documents folder
  // too big to walk): a file directly in it, by the folder's name or node. Its subfolders are not
  // guarded by it - and the home folder, the root and a temporary folder are looked at here, so
  // that the project a start runs in there is guarded as far as it can be.
  if (const std::size_t slash = path.find_last_of('/'); slash != std::string::npos && !path.empty()) {
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string node = NodeKey(parent);
    if (noted(FilesKey(FolderKey(parent))) || (!node.empty() && noted(FilesKey(node))))
      return onSameDisk(parent) ? Started::OnSameDisk : Started::InTree;
  }
  // Every folder on the way up as the kernel knows it (another letter case, a second mount of it)
  // and by the name a start gave. A note an older answer left for the home folder, the root or a
  // temporary folder would make every project of the user a stranger in its own data folder.
  const Nodes everyones = EveryonesNodes();
  std::string folder = path, landing;
  bool inTree = false;
  while (!inTree && folder != "/") {
    const std::size_t slash = folder.find_last_of('/');
    if (folder.empty() || slash == std::string::npos) return viewed({}, false);
    folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    const bool there = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (there && landing.empty()) landing = folder;
    inTree = !(there ? AmongNodes(st, everyones) : EveryonesFolder(folder)) &&
             (noted(FolderKey(folder)) || (there && noted(NodeKey(folder))));
  }
  // A noted name met before any folder there: the file lands in the first one there above it.
  while (landing.empty() && folder != "/") {
    folder = folder.find_last_of('/') == 0 ? std::string("/") : folder.substr(0, folder.find_last_of('/'));
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) landing = folder;
  }
  if (onSameDisk(landing)) return Started::OnSameDisk;
  return viewed(landing, inTree);
}
}  // namespace

}  // namespace detail

bool PageFolderFit(const std::string& folder) {
  if (EveryonesFolder(folder)) return false;
  auto others = [](const struct stat& st) { return st.st_uid != ::geteuid() && st.st_uid != 0; };
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || others(st) || (st.st_mode & S_IWOTH) != 0) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  // A folder too full to look through is not taken for one without other accounts' files.
  constexpr std::size_t kMaxLooked = 4096;
  std::size_t looked = 0;
  bool fit = true;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat est {};
    if (++looked > kMaxLooked || (::lstat((folder + "/" + name).c_str(), &est) == 0 && others(est))) {
      fit = false;
      break;
    }
  }
  ::closedir(dir);
  return fit;
}

std::string ReadOwnFile(const std::string& path) {
  // O_NOFOLLOW: a link an archive put in the file's place names a file of the user's.
  const int fd = ::open(files::OsPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= files::kMaxReadSize) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || text.size() + static_cast<std::size_t>(n) > files::kMaxReadSize) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

bool WriteOwnFile(const std::string& path, const std::string& text) {
  return files::WriteAllAtomic(files::ResolveNoCase(path), text, files::Links::Refuse);
}

void ReadOwnIni(TMemIniFile& ini, const std::string& path) { ini.SetText(ReadOwnFile(files::ResolveNoCase(path))); }

bool InStartedTree(const std::string& path) { return InStartedFolder(Canonical(path)); }

bool OwnToWrite(const std::string& path) { return InsideOwnFolders(path) && !InStartedFolder(Canonical(path)); }

bool InsideOwnFolders(const std::string& path) {
  const std::string p = Canonical(path);
  if (p.empty() || NobodysOwn(p)) return false;
  // The program's folder as the data files are found in it: without a folder set, the folder of
  // the running program, never the working folder a relative "Data" would name.
  const std::string program = ProgramFolder.empty() ? files::ProgramDir() : ProgramFolder;
  const std::string data = Canonical(files::NativeSeparators(files::WithSlash(program)) + "Data");
  if (OwnFileIn(p, data)) return true;
  if (auto d = files::FindNoCase(program, "Data"); d && OwnFileIn(p, Canonical(*d))) return true;
  if (OwnFileIn(p, Canonical(files::UserDir() + "Data"))) return true;
  const std::string own = files::FolderPart(files::NativeSeparators(gProjectFile));
  if (!own.empty() && OwnFileIn(p, Canonical(own))) return true;
  return !ProjectFolder.empty() && OwnFileIn(p, Canonical(ProjectFolder));
}

}  // namespace trust
