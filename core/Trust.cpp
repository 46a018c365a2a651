#include "core/Trust.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "core/BT_Makro.h"
#include "core/ComponentTitle.h"
#include "core/Iobt.h"
#include "core/Limits.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Colon.h"
#include "core/FoundSettings.h"
#include "core/Translator.h"
#include "core/TrustDetail.h"
#include "core/TrustNames.h"
#include "platform/Ansi.h"
#include "platform/DeviceNotes.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/IniFile.h"
#include "platform/ProgramStart.h"
#include "platform/Sha256.h"
#include "platform/UiServices.h"
#include "platform/ShownNames.h"

// The answers the user gave and the question that asks for them; beside them the state and the
// helpers that the acts, what a start reaches and the project's own files share.

namespace trust {

using namespace detail;

namespace detail {

std::string gProjectFile;

// What every object's destructor reaches (ObjectGone): made once and never freed, so that an
// object freed at the process's end still finds it.
struct Held {
  // What the last run start allowed: each listed act by its object (and the object's place, see
  // ActionKey). Whatever an object does outside that is not here is refused, listed or not.
  std::set<std::pair<const TBauteil*, std::string>> allowedActs;
  // The objects the remembered allowances speak for: those the project file held when it was
  // opened or saved, and those the user allowed since. Another object at the same place (a
  // macro deleted and its new version inserted there) is not the one that was allowed.
  std::unordered_set<const TBauteil*> vouched;
};
Held& H() {
  static Held* held = new Held;
  return *held;
}
std::set<std::pair<const TBauteil*, std::string>>& gAllowedActs = H().allowedActs;

std::set<std::string> gRunFolders;
std::string gProgramTree;

std::string TrustFile() { return files::SettingsDir() + "Trust.ini"; }

// Where the object sits in the project: class and number of each macro on the way down from
// the main board, then its own. A saved and reopened project gives the same object the same
// place; a component inserted later (a macro from elsewhere whose inner program start carries
// the same label) has a place no earlier answer covered.
std::string Place(const TBauteil& obj) {
  auto step = [](const TBauteil& o, const TPlatine* board) {
    std::string s = o.ClassName();
    if (auto* io = dynamic_cast<const TIOBauteil*>(&o)) s += "#" + std::to_string(io->Number);
    else if (board) s += "@" + std::to_string(board->IndexOf(&o));
    return s;
  };
  // A macro's Board field names its inner board.
  const TPlatine* board = dynamic_cast<const TMakro*>(&obj) ? (obj.Board ? obj.Board->ParentBoard : nullptr) : obj.Board;
  std::string place = step(obj, board);
  for (int depth = 0; board && board->Makro && depth <= limits::kMaxMakroDepth; ++depth) {
    const TMakro* m = board->Makro;
    board = board->ParentBoard;
    place = step(*m, board) + "/" + place;
  }
  return place;
}

// An act is allowed for the object that acts, not for whichever object has the same settings.
std::string KeyAt(const TBauteil* owner, const std::string& settings) {
  return owner ? "at " + Place(*owner) + "\n" + settings : settings;
}

// A name as the system takes it: every call that opens a file ends the name at its first NUL,
// so a name read from a project file is listed, keyed and checked by that part alone.
std::string SystemName(const std::string& name) { return name.substr(0, name.find('\0')); }

std::string Canonical(const std::string& rawPath) {
  const std::string ansiPath = SystemName(rawPath);
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(files::OsPath(ansiPath), ec), ec);
  if (ec) return std::string();
  // A link in the last place that leads to no file yet names the file a write through it creates
  // (wherever that lies), not a file of the link's folder. A loop names nothing.
  for (int hops = 0; hops < 40; ++hops) {
    const std::string at = p.lexically_normal().string();
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code rec;
    const auto to = std::filesystem::read_symlink(at, rec);
    if (rec || to.empty()) return std::string();
    p = std::filesystem::weakly_canonical(to.is_absolute() ? to : std::filesystem::path(at).parent_path() / to, rec);
    if (rec) return std::string();
  }
  return std::string();
}

bool Below(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty()) return false;
  std::string f = folder;
  if (f.back() != '/') f += '/';
  return path.rfind(f, 0) == 0 && path.size() > f.size();
}

std::string Flat(std::string text) {
  // A line break inside a setting must not pass for a line of the list.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

}  // namespace detail

std::string Readable(const std::string& text) { return files::Readable(text); }

namespace detail {

// The project as the owner of the files it starts: its path, whatever its bytes.
std::string ProjectOwner(const std::string& projectFile) {
  return projectFile.empty() ? std::string() : sha256::Hex("owner\n" + Canonical(projectFile));
}

// A folder a program is started from, as the allowances note it (canonical, UTF-8).
std::string FolderKey(const std::string& folder) { return sha256::Hex("folder\n" + folder); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string (*gTestNotesFile)() = nullptr;

bool ReadWholeNotes(int fd, std::string& text) {
  text.clear();
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= files::kMaxReadSize;
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<std::size_t>(std::max<ssize_t>(n, 0)) > files::kMaxReadSize) ok = false;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}

namespace {

// The notes as the program keeps them below a home: the folders it makes there itself.
constexpr const char* kNotesFolders = ".local/state/kelvanto";

// The notes' folder as a base the account reaches by its own road (its home as the account
// database names it) and the folders below it that hold the notes: those are opened one by one,
// no link followed, each the account's own and writable by no other account.
std::pair<std::string, std::string> NotesFolders(const std::string& file) {
  std::string folder = files::FolderPart(file);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string own = std::string("/") + kNotesFolders;
  if (folder.size() > own.size() && folder.compare(folder.size() - own.size(), own.size(), own) == 0)
    return {folder.substr(0, folder.size() - own.size()), kNotesFolders};
  const std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos) return {".", folder};
  return {slash == 0 ? std::string("/") : folder.substr(0, slash), folder.substr(slash + 1)};
}

enum class FolderFit { Fits, CannotTake, Refused };

// Whether a folder takes a new entry (a read-only mount, a home the account may not write does not).
bool Takes(int folder) {
  return ::faccessat(folder, ".", W_OK, AT_EACCESS) == 0 || (errno != EROFS && errno != EACCES && errno != EPERM);
}

// Opens the notes' folder (made where missing when `make`), each step as the file is opened:
// a link on the way, another owner or a folder another account can write refuses it - such a
// folder could be emptied or its notes replaced behind the user. CannotTake: the base cannot
// hold the folder or the folder takes no file (a read-only home). `fdOut`: the folder, when it
// is there (-1 otherwise).
FolderFit OpenNotesFolder(const std::string& file, bool make, int* fdOut = nullptr) {
  if (fdOut) *fdOut = -1;
  const auto [base, rest] = NotesFolders(file);
  int fd = ::open(files::OsPath(base).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // A base not made yet (a test's folder): made where its nearest folder takes it.
    if (make) files::MakeDirs(base);
    fd = ::open(files::OsPath(base).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && !make) {
      std::string up = base;
      while (fd < 0 && up.size() > 1) {
        const std::size_t slash = up.find_last_of('/', up.size() - 2);
        up = slash == std::string::npos || slash == 0 ? std::string("/") : up.substr(0, slash);
        fd = ::open(files::OsPath(up).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      }
      const bool takes = fd >= 0 && Takes(fd);
      if (fd >= 0) ::close(fd);
      return takes ? FolderFit::Fits : FolderFit::CannotTake;
    }
  }
  if (fd < 0) return FolderFit::CannotTake;
  std::istringstream parts(files::OsPath(rest));
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty()) continue;
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      if (!make) {
        const bool takes = Takes(fd);
        ::close(fd);
        return takes ? FolderFit::Fits : FolderFit::CannotTake;
      }
      if (::mkdirat(fd, part.c_str(), 0700) != 0 && errno != EEXIST) {
        const int why = errno;
        ::close(fd);
        return why == EROFS || why == EACCES || why == EPERM || why == ENOSPC || why == EDQUOT ? FolderFit::CannotTake
                                                                                          : FolderFit::Refused;
      }
      next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    ::close(fd);
    // A link (never followed) or a folder that cannot be entered.
    if (next < 0) return FolderFit::Refused;
    fd = next;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || OthersMayWrite("/proc/self/fd/" + std::to_string(fd))) {
      ::close(fd);
      return FolderFit::Refused;
    }
  }
  const bool takes = Takes(fd);
  if (fdOut) *fdOut = fd;
  else ::close(fd);
  return takes ? FolderFit::Fits : FolderFit::CannotTake;
}

enum class NotesAt { Absent, Read, Refused };

// The notes' bytes through their checked folder: a link, a pipe or a folder in the file's place,
// a file past the read bound or a refused folder are notes that cannot be read, not "no notes".
NotesAt ReadNotesFile(const std::string& file, std::string& text) {
  text.clear();
  int folder = -1;
  if (OpenNotesFolder(file, false, &folder) == FolderFit::Refused) return NotesAt::Refused;
  if (folder < 0) return NotesAt::Absent;
  const std::string name = files::OsPath(file.substr(file.find_last_of('/') + 1));
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  const int why = errno;
  ::close(folder);
  if (fd < 0) return why == ENOENT ? NotesAt::Absent : NotesAt::Refused;
  const bool ok = ReadWholeNotes(fd, text);
  return ok ? NotesAt::Read : NotesAt::Refused;
}

// The lock file beside the notes, while this process has used it: taken away when it quits.
std::string* gUsedNotesLock = nullptr;
void TakeAwayNotesLockAtExit() { TakeAwayNotesLock(); }

// The notes file's lock, taken whole: copies of the program note and read at once. A copy that
// quits takes the lock file away holding its lock (TakeAwayNotesLock): a copy that opened it
// before finds, once it holds the lock, that the name no longer leads to its file, and takes the
// lock anew under the name.
class NotesLock {
 public:
  explicit NotesLock(const std::string& file) {
    const std::string name = file + ".lock";
    // Below a compiled program's folder no link on the way to it is followed.
    if (!files::FollowsNoLink(name)) return;
    for (int round = 0; round < 16 && fd_ < 0; ++round) {
      fd_ = ::open(files::OsPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
      if (fd_ < 0) return;
      // Bounded: another copy stopped while it held the lock would hold every question after it.
      const int locked = files::LockWithin(fd_, 500) ? 0 : -1;
      struct stat open {}, now {};
      const bool same = locked == 0 && ::fstat(fd_, &open) == 0 && ::lstat(files::OsPath(name).c_str(), &now) == 0 &&
                        S_ISREG(now.st_mode) && now.st_dev == open.st_dev && now.st_ino == open.st_ino;
      if (!same) {
        ::close(fd_);
        fd_ = -1;
        if (locked != 0) return;
      }
    }
    if (fd_ < 0) return;
    if (!gUsedNotesLock) {
      gUsedNotesLock = new std::string(file + ".lock");
      std::atexit(TakeAwayNotesLockAtExit);
    } else {
      *gUsedNotesLock = file + ".lock";
    }
  }
  ~NotesLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  NotesLock(const NotesLock&) = delete;
  NotesLock& operator=(const NotesLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The account's home as the account database names it (HOME only where it names none).
std::string AccountHome() {
  const struct passwd* me = ::getpwuid(::geteuid());
  std::string home = me && me->pw_dir ? me->pw_dir : "";
  if (const char* h = std::getenv("HOME"); home.empty() && h) home = h;
  return home.empty() ? std::string() : files::FromOsPath(home);
}

}  // namespace

namespace {
std::string NotesFileAt(bool* inSettings) {
  if (inSettings) *inSettings = false;
  // Test builds alone set this (their start-up object): the program never reads the tests' variable.
  std::string wanted = gTestNotesFile ? gTestNotesFile() : std::string();
  // Every copy finds the account's notes whatever settings folder it uses: below the home folder
  // of the account it runs as.
  if (wanted.empty()) {
    const std::string home = AccountHome();
    if (home.empty()) return EarlierNotesFile();
    wanted = files::WithSlash(home) + kNotesFolders + "/TrustNotes.ini";
  } else {
    wanted = files::FromOsPath(wanted);
  }
  // The check runs before every write a project makes: a folder found fit once stays so.
  static std::mutex guard;
  static std::set<std::string> fits, said;
  const std::lock_guard<std::mutex> hold(guard);
  if (fits.count(wanted)) return wanted;
  // Looked at, not made: a tool that notes nothing leaves no trace in the home.
  int there = -1;
  switch (OpenNotesFolder(wanted, false, &there)) {
    case FolderFit::Fits:
      // Once there and fit, it stays the place; a folder still to be made is looked at again.
      if (there >= 0) {
        ::close(there);
        fits.insert(wanted);
      }
      return wanted;
    case FolderFit::Refused:
      return wanted;  // read as notes that cannot be read, and never written
    case FolderFit::CannotTake:
      if (there >= 0) ::close(there);
      break;
  }
  // A kiosk's or a lab's account whose home takes no file: the notes go where the program can
  // write, and the user is told so (here once, in every question that notes).
  if (said.insert(wanted).second)
    std::fprintf(stderr, "%s\n", files::Shown(NotesInSettingsText()).c_str());
  if (inSettings) *inSettings = true;
  return EarlierNotesFile();
}
}  // namespace

std::string NotesFile() { return NotesFileAt(nullptr); }

void TakeAwayNotesLock() {
  // Only what this process used, only the empty plain file of this account's the name leads to,
  // only while no other copy holds it (its lock had at once), and never through a link: in the
  // notes' folder opened as the notes are.
  if (!gUsedNotesLock || gUsedNotesLock->empty()) return;
  const std::string lock = std::exchange(*gUsedNotesLock, std::string());
  int folder = -1;
  if (OpenNotesFolder(lock, false, &folder) != FolderFit::Fits || folder < 0) {
    if (folder >= 0) ::close(folder);
    return;
  }
  const std::string name = files::OsPath(lock.substr(lock.find_last_of('/') + 1));
  const int fd = ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat open {}, now {};
  if (fd >= 0 && ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && open.st_size == 0 && open.st_uid == ::geteuid() &&
      open.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
      now.st_dev == open.st_dev && now.st_ino == open.st_ino)
    ::unlinkat(folder, name.c_str(), 0);
  if (fd >= 0) ::close(fd);
  ::close(folder);
}

bool NotesInSettingsFolder() {
  bool inSettings = false;
  NotesFileAt(&inSettings);
  return inSettings;
}

std::string NotesInSettingsText() {
  std::string text = ByLanguage(
      "Ihr Home-Ordner nimmt keine Dateien auf: Die Notizen zu den Ordnern erlaubter Starts liegen daher im "
      "Einstellungsordner des Programms (%1). Eine Kopie mit einem anderen Einstellungsordner kennt sie nicht.",
      "Your home folder takes no files: the notes of the folders allowed starts start from are therefore kept in the "
      "program's settings folder (%1). A copy with another settings folder does not know them.",
      "Votre dossier personnel n'accepte aucun fichier : les notes des dossiers d'o\xF9 partent les lancements "
      "autoris\xE9s sont donc gard\xE9""es dans le dossier des r\xE9glages du programme (%1). Une copie avec un autre "
      "dossier de r\xE9glages ne les conna\xEEt pas.");
  text.replace(text.find("%1"), 2, Flat(files::SettingsDir()));
  return text;
}

std::optional<std::string> ReadNotes() {
  const std::string file = NotesFile();
  std::string text;
  const NotesAt at = ReadNotesFile(file, text);
  if (at == NotesAt::Refused) return std::nullopt;
  if (at == NotesAt::Read) return text;
  // None yet: an earlier version's notes in the settings folder are carried over at this first
  // read, whichever road reads first - until then a sibling would write unasked into a tree the
  // user allowed.
  const std::string earlier = EarlierNotesFile();
  if (Canonical(earlier) == Canonical(file)) return std::string();
  // Earlier notes that cannot be read are not "no notes": they guard as unreadable notes do.
  const std::optional<std::string> old = EarlierNotes();
  if (!old || old->empty()) return old;
  if (OpenNotesFolder(file, true) == FolderFit::Fits) {
    NotesLock lock(file);
    if (lock.Held() && ReadNotesFile(file, text) == NotesAt::Absent) WriteOwnFile(file, *old);
  }
  // Whether or not they could be written there, they are what this read finds.
  return ReadNotesFile(file, text) == NotesAt::Read ? std::optional<std::string>(text) : old;
}

std::string NotesReachText() {
  return ByLanguage("Die Ordner, aus denen erlaubte Starts starten, sind f\xFCr Ihr Konto auf diesem Rechner notiert: Eine "
                    "Kopie des Programms unter einem anderen Konto oder auf einem anderen Rechner kennt sie nicht.",
                    "The folders allowed starts start from are noted for your account on this computer: a copy of the "
                    "program under another account or on another computer does not know them.",
                    "Les dossiers d'o\xF9 partent les lancements autoris\xE9s sont not\xE9s pour votre compte sur cet "
                    "ordinateur : une copie du programme sous un autre compte ou sur un autre ordinateur ne les conna\xEEt pas.") +
         (NotesInSettingsFolder() ? " " + NotesInSettingsText() : std::string());
}

// The files an allowed act runs and the trees it starts, with the folders their links lead to,
// are noted for the user, each with the projects whose starts start it: no project writes there
// unasked (InStartedFolder, NobodysOwn). A project's last Yes replaces what its earlier ones
// noted. Copies of the program note and read at once: the file is changed under a lock, read
// fresh inside it and replaced whole. False when what the acts start could not be noted: then
// no other project would be asked before writing there, so the caller keeps them idle.
bool NoteStarted(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  // A project with no file yet notes under an owner of this session's own: its notes are never
  // replaced, they only ask more.
  static const std::string unsaved = sha256::Hex("unsaved\n" + std::to_string(::getpid()) + ":" + std::to_string(std::time(nullptr)));
  const std::string owner = projectFile.empty() ? unsaved : ProjectOwner(projectFile);
  std::set<std::string> now;
  for (const auto& a : actions) {
    std::istringstream in(a.Settings);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("runs ", 0) == 0)
        if (const std::size_t at = line.find(' ', 5); at != std::string::npos) {
          now.insert(sha256::Hex(Canonical(line.substr(at + 1))));
          // By its bytes' place as well: a second name of the file (a hard link an archive kept)
          // is the same code wherever it lies.
          for (const std::string& p : OnDisk(line.substr(at + 1)))
            if (mode_t mode = 0; !NodeKey(p, true, &mode).empty() && S_ISREG(mode)) now.insert(NodeKey(p));
        }
  }
  const Trees trees = TreesOf(actions);
  now.insert(trees.keys.begin(), trees.keys.end());
  for (const std::string& k : trees.workKeys) now.insert(WorkKey(k));
  // Which starts the notes are for, by label and command with the folders each starts: another
  // project's write into one of them names the start it endangers.
  std::vector<std::string> named;
  for (const auto& a : actions)
    if (a.Owner && a.Settings.rfind("program\n", 0) == 0 && named.size() < kMaxNamedStarts)
      if (std::string entry = StartEntry(a); std::find(named.begin(), named.end(), entry) == named.end())
        named.push_back(std::move(entry));
  const std::string file = NotesFile();
  // Nothing to note and no notes to take this project's out of: the account's folder stays as it
  // was (a project saved by a tool or a test that starts nothing leaves no trace there).
  if (struct stat st {}; now.empty() && ::lstat(files::OsPath(file).c_str(), &st) != 0 && errno == ENOENT) return true;
  // Its folder as the file is read: never through a link, never one another account can write.
  if (OpenNotesFolder(file, true) != FolderFit::Fits) return now.empty();
  NotesLock lock(file);
  // Nothing to guard, nothing lost: stale notes of this project only ask more.
  if (!lock.Held()) return now.empty();
  // Notes that are there but cannot be read (grown past the read bound, left by a run under
  // another account) are not "no notes": written over, every other project's notes would be gone.
  // Notes an earlier version kept in the settings folder are carried over.
  std::string text;
  const NotesAt at = ReadNotesFile(file, text);
  if (at == NotesAt::Refused) return now.empty();
  if (at == NotesAt::Absent && Canonical(EarlierNotesFile()) != Canonical(file)) {
    const std::optional<std::string> old = EarlierNotes();
    if (!old) return now.empty();
    text = *old;
  }
  std::map<std::string, std::string> notes = StartedNotes(text);
  std::map<std::string, std::vector<std::string>> starts = StartedNames(text);
  bool changed = false;
  if (const auto was = starts.find(owner); (was == starts.end() ? std::vector<std::string>{} : was->second) != named) {
    changed = true;
    if (named.empty()) starts.erase(owner);
    else starts[owner] = named;
  }
  for (auto it = notes.begin(); it != notes.end();) {
    std::istringstream in(it->second);
    std::set<std::string> owners;
    for (std::string o; in >> o;) owners.insert(o);
    if (owners.count(owner) && !now.count(it->first)) {
      owners.erase(owner);
      std::string line;
      for (const auto& o : owners) line += (line.empty() ? "" : " ") + o;
      changed = true;
      if (line.empty()) {
        it = notes.erase(it);
        continue;
      }
      it->second = line;
    }
    ++it;
  }
  for (const std::string& key : now) {
    std::string& was = notes[key];
    if ((" " + was + " ").find(" " + owner + " ") != std::string::npos) continue;
    was = was.empty() ? owner : was + " " + owner;
    changed = true;
  }
  std::string out = "[Started]\n";
  for (const auto& [key, line] : notes) out += key + "=" + line + "\n";
  // An owner whose notes are all gone keeps no names.
  std::set<std::string> owners;
  for (const auto& [key, line] : notes) {
    std::istringstream in(line);
    for (std::string o; in >> o;) owners.insert(o);
  }
  std::string names;
  for (const auto& [who, entries] : starts)
    if (owners.count(who))
      for (std::size_t i = 0; i < entries.size(); ++i) names += who + "." + std::to_string(i) + "=" + entries[i] + "\n";
  if (!names.empty()) out += "[Starts]\n" + names;
  return !changed || WriteOwnFile(file, out) || now.empty();
}

namespace {
// Each key and value of one section of the notes, as the INI reader takes them: sections and keys
// ignoring case and blanks around; the key lowered, the value trimmed.
template <class Take>
void EachEntryOf(const std::string& text, const std::string& section, Take take) {
  auto trim = [](std::string t) {
    const std::size_t b = t.find_first_not_of(" \t\r"), e = t.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  };
  bool inside = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      inside = close != std::string::npos && Lower(trim(line.substr(1, close - 1))) == section;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (inside && eq != std::string::npos) take(Lower(trim(line.substr(0, eq))), trim(line.substr(eq + 1)));
  }
}
}  // namespace

std::map<std::string, std::vector<std::string>> StartedNames(const std::string& text) {
  // A key is an owner (64 hex digits), a dot and the start's number. What does not read so is
  // left aside: the notes guard without names as well.
  std::map<std::string, std::map<unsigned, std::string>> numbered;
  EachEntryOf(text, "starts", [&](const std::string& key, const std::string& value) {
    const std::size_t dot = key.find('.');
    if (dot != 64 || key.find_first_not_of("0123456789abcdef") != dot) return;
    const std::string number = key.substr(dot + 1);
    if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos) return;
    const unsigned n = static_cast<unsigned>(std::stoul(number));
    auto& mine = numbered[key.substr(0, dot)];
    if (n >= kMaxNamedStarts || value.empty() || value.size() > kMaxStartEntry || mine.count(n)) return;
    mine.emplace(n, value);
  });
  std::map<std::string, std::vector<std::string>> out;
  for (auto& [who, entries] : numbered)
    for (auto& [n, entry] : entries) out[who].push_back(std::move(entry));
  return out;
}

std::map<std::string, std::string> StartedNotes(const std::string& text) {
  // The first entry of a key holds.
  std::map<std::string, std::string> out;
  EachEntryOf(text, "started", [&](const std::string& key, std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    out.emplace(key, value);
  });
  return out;
}

std::string NotesUnwrittenText() {
  std::string text = ByLanguage(
      "Die Notizen zu den Ordnern, aus denen Programme gestartet werden, lassen sich nicht schreiben (%1). Andere "
      "Projekte w\xFCrden dort dann ungefragt schreiben: Diese Bauteile bleiben bei diesem Lauf unt\xE4tig.",
      "The notes of the folders programs are started from cannot be written (%1). Other projects would then write "
      "there unasked: these components stay idle in this run.",
      "Les notes des dossiers d'o\xF9 des programmes sont lanc\xE9s ne peuvent pas \xEAtre \xE9""crites (%1). "
      "D'autres projets y \xE9""criraient alors sans demander : ces composants restent inactifs pendant cette "
      "ex\xE9""cution.");
  text.replace(text.find("%1"), 2, Flat(NotesFile()));
  if (const std::string unread = NotesUnreadText(); !unread.empty()) text += " (" + unread + ")";
  return text;
}

}  // namespace detail

namespace {

// A label is the project's own text: it is cut so that it cannot crowd out what will run.
constexpr std::size_t kLabelLength = 60;

// The project file as one key (a path may hold any character an INI key cannot): its path and
// its bytes, so that another project saved over the same file is another project.
std::string ProjectKey(const std::string& projectFile) {
  std::error_code ec;
  std::string p = files::NativeSeparators(projectFile);
  std::string content;
  if (!p.empty()) {
    const auto abs = std::filesystem::absolute(files::OsPath(p), ec);
    if (!ec) p = files::FromOsPath(abs.lexically_normal().string());
    if (auto bytes = files::ReadAll(projectFile)) content = sha256::Hex(bytes->data(), bytes->size());
  }
  return sha256::Hex("project\n" + p + "\n" + content);
}

std::string ActionKey(const TOutsideAction& a) { return KeyAt(a.Owner, a.Settings); }
std::string ActionHash(const TOutsideAction& a) { return sha256::Hex(ActionKey(a)); }
// What a Yes is remembered under: the act, and for an act whose trees are guarded by their own
// files alone, which trees those are - a tree that outgrew the walk since (guarded less than the
// question said) asks again and says so, as does one that is guarded whole now.
std::string AnswerHash(const TOutsideAction& a) {
  const std::string partly = PartlyOf(a);
  return partly.empty() ? ActionHash(a) : sha256::Hex(ActionKey(a) + "\npartly\n" + partly);
}

// Allowances this version of the rule gave (or spoke of) carry its mark; an earlier version's
// are read as before, and the question that asks again for them says once that the rule changed.
constexpr const char* kRuleVersion = "2";

std::set<std::string> RememberedUnder(const std::string& key);
std::set<std::string> Remembered(const std::string& projectFile) { return RememberedUnder(ProjectKey(projectFile)); }

void RememberUnder(const std::string& key, const std::set<std::string>& known) {
  std::string line;
  for (const auto& h : known) line += (line.empty() ? "" : " ") + h;
  try {
    TMemIniFile ini(TrustFile());
    ini.WriteString("Allowed", key, line);
    ini.WriteString("AllowedBy", key, kRuleVersion);
    ini.UpdateFile();
    // In a compiled program, its user's answer: the next compile into its folder keeps it.
    found::NoteOwnSetting(found::kTrustPlace);
  } catch (const EIniFileException&) {
    // Allowed for now; a settings folder that cannot be written only means asking again.
  }
}

std::set<std::string> RememberedUnder(const std::string& key) {
  TMemIniFile ini(TrustFile());
  std::istringstream in(ini.ReadString("Allowed", key, ""));
  std::set<std::string> out;
  for (std::string h; in >> h;) out.insert(h);
  return out;
}

// A compiled program's answer: the acts its maker allowed as the compile collected them. (An
// older version's "Moved" line beside it is left aside.)
std::set<std::string> CompiledAllowances() {
  std::istringstream in(TMemIniFile(TrustFile()).ReadString("Compiled", "Allowed", ""));
  std::set<std::string> out;
  for (std::string h; in >> h;) out.insert(h);
  return out;
}

}  // namespace

void SetProjectFile(const std::string& path) {
  // Another project: what the last run allowed was not allowed for it, and its objects are not
  // those its allowances speak for.
  if (path != gProjectFile) {
    SayWhyAskedAgain(std::string());
    gAllowedActs.clear();
    H().vouched.clear();
    gRunFolders.clear();
    gRunStarts.clear();
  }
  gProjectFile = path;
}
const std::string& ProjectFile() { return gProjectFile; }

namespace {
// The components of the board and of its macros' boards, in the order the project's stream
// holds them: an object's place, whichever object stands there.
std::vector<const TBauteil*> Places(TPlatine& board) {
  std::vector<const TBauteil*> out;
  std::vector<TPlatine*> boards{&board};
  for (std::size_t i = 0; i < boards.size(); ++i)
    for (const auto& up : boards[i]->Objects()) {
      if (dynamic_cast<TIOBauteil*>(up.get())) out.push_back(up.get());
      if (auto* m = dynamic_cast<TMakro*>(up.get()))
        if (TPlatine* inner = m->InnerBoard()) boards.push_back(inner);
    }
  return out;
}

// IdleAtNextRun's objects and why; made once and never freed, as Held is (ObjectGone).
std::vector<std::pair<const TBauteil*, std::string>>& IdleNext() {
  static auto* idle = new std::vector<std::pair<const TBauteil*, std::string>>;
  return *idle;
}
std::string gAskedAgainWhy;
}  // namespace

void VouchFor(TPlatine& board) {
  for (const TBauteil* o : Places(board)) H().vouched.insert(o);
}

Standing StandingOf(TPlatine& board) {
  Standing s{gProjectFile, {}, gAskedAgainWhy};
  for (const TBauteil* o : Places(board)) s.vouched.push_back(H().vouched.count(o) > 0);
  return s;
}

void PutBack(TPlatine& board, const Standing& standing) {
  SetProjectFile(standing.projectFile);
  const std::vector<const TBauteil*> places = Places(board);
  // Other places than those it was taken of: nobody can say which object stands for which.
  if (places.size() != standing.vouched.size()) return;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (standing.vouched[i]) H().vouched.insert(places[i]);
  gAskedAgainWhy = standing.askedAgainWhy;
}

void IdleAtNextRun(const TBauteil* obj, const std::string& why) {
  if (obj) IdleNext().push_back({obj, why});
}

void ObjectGone(const TBauteil* obj) noexcept {
  Held& h = H();
  if (!h.vouched.empty()) h.vouched.erase(obj);
  if (auto& idle = IdleNext(); !idle.empty())
    std::erase_if(idle, [obj](const std::pair<const TBauteil*, std::string>& e) { return e.first == obj; });
  if (h.allowedActs.empty()) return;
  auto it = h.allowedActs.lower_bound({obj, std::string()});
  while (it != h.allowedActs.end() && it->first == obj) it = h.allowedActs.erase(it);
}

bool IsAllowed(const std::string& projectFile, const std::vector<TOutsideAction>& given) {
  if (given.empty()) return true;
  const std::vector<TOutsideAction>& actions = given;
  // Allowed for the run going on (a compiled program's carried answer among them).
  // Under its one key: an act without its object has none there.
  if (std::all_of(actions.begin(), actions.end(),
                  [](const TOutsideAction& a) { return a.Owner && gAllowedActs.count({a.Owner, ActionKey(a)}) > 0; }))
    return true;
  // Remembered: for the object that was allowed, and only what can be checked again.
  const auto known = Remembered(projectFile);
  return std::all_of(actions.begin(), actions.end(), [&](const TOutsideAction& a) {
    return known.count(AnswerHash(a)) > 0 && !Uncheckable(a) && (!a.Owner || H().vouched.count(a.Owner) > 0);
  });
}

void Remember(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  auto known = Remembered(projectFile);
  for (const auto& a : actions) {
    if (!Uncheckable(a)) known.insert(AnswerHash(a));
    if (a.Owner) H().vouched.insert(a.Owner);
  }
  RememberUnder(ProjectKey(projectFile), known);
}

std::string ProjectKeyOf(const std::string& projectFile) { return ProjectKey(projectFile); }

namespace {

// The files an act runs with their bytes and the trees it starts: a Save As carries an answer
// only to an act that reaches the same (a start naming a file beside the project reaches another
// one once the project lies in another folder).
bool SameReach(const std::string& was, const std::string& now) {
  auto reach = [](const std::string& settings) {
    std::set<std::string> out;
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("runs ", 0) == 0 || line.rfind("tree ", 0) == 0 || line.rfind("works in ", 0) == 0) out.insert(line);
    return out;
  };
  return reach(was) == reach(now);
}

}  // namespace

void CarryAllowances(const std::string& keyBefore, const std::string& savedFile, TPlatine& saved) {
  auto before = RememberedUnder(keyBefore);
  if (before.empty()) return;
  // An object that was not the one allowed does not take over what was allowed at its place.
  const std::vector<TOutsideAction> was = Collect(saved);
  for (const auto& a : was)
    if (a.Owner && !H().vouched.count(a.Owner)) before.erase(AnswerHash(a));
  auto known = Remembered(savedFile);
  known.insert(before.begin(), before.end());
  // What each act ran at the last Yes goes with its answer (so the next question names what
  // changed); it is kept by the project's path.
  std::vector<std::optional<Kept>> records;
  for (const TOutsideAction& a : was) records.push_back(a.Owner ? LoadKept(ActionKey(a)) : std::nullopt);
  const std::string projectBefore = gProjectFile, startBefore = gStartFolder;
  gProjectFile = savedFile;
  // The saved project runs in its file's folder: a start naming "tool.sh" reaches that folder's.
  if (const std::string folder = files::FolderPart(savedFile); !folder.empty()) gStartFolder = folder;
  const std::vector<TOutsideAction> now = Collect(saved);
  for (std::size_t i = 0; i < was.size() && i < now.size(); ++i) {
    if (Uncheckable(now[i]) || was[i].Owner != now[i].Owner) continue;
    const bool allowed = before.count(AnswerHash(was[i])) && SameReach(was[i].Settings, now[i].Settings);
    if (allowed) known.insert(AnswerHash(now[i]));
    if (!now[i].Owner) continue;
    if (allowed && now[i].Settings.find("\nruns ") != std::string::npos)
      StoreKept(ActionKey(now[i]), KeptOf(ActionHash(now[i]), now[i].Settings));
    else if (records[i] && before.count(records[i]->act))
      StoreKept(ActionKey(now[i]), *records[i]);
  }
  gProjectFile = projectBefore;
  gStartFolder = startBefore;
  RememberUnder(ProjectKey(savedFile), known);
}

std::string Label(const TBauteil& obj) {
  if (auto* io = dynamic_cast<const TIOBauteil*>(&obj)) return io->GetLabel();
  return obj.ClassName();
}

namespace {
// The question's text: its first line, every act in full (first on its line; the label follows,
// cut; the box scrolls a long list), then what each answer does.
std::string ListedQuestion(const std::string& intro, const std::vector<TOutsideAction>& actions, const std::string& closing) {
  std::string text = intro + "\r";
  for (const TOutsideAction& a : actions) {
    std::string line = a.What;
    if (a.Owner) {
      std::string label = Label(*a.Owner);
      if (label.size() > kLabelLength) label = label.substr(0, kLabelLength) + "...";
      line += "   [" + label + "]";
    }
    text += "\r- " + Flat(line);
  }
  return Readable(text + "\r\r" + closing);
}
}  // namespace

namespace {
// What a started program reads or runs by its own text (a script sourcing a library, an
// interpreter importing from its working folder) no check can know: a question listing a start
// says where the checks end.
std::string UncheckedWords(const std::vector<TOutsideAction>& actions, bool compiled) {
  if (std::none_of(actions.begin(), actions.end(), [](const TOutsideAction& a) { return a.Settings.rfind("program", 0) == 0; }))
    return {};
  // The compiled program asks nobody: a change keeps its start idle instead.
  if (compiled)
    return ByLanguage("Geprüft werden die Bytes der gestarteten Programme, der Skripte, die sie ausführen, und der "
                      "Dateien ihrer Parameter, die Code sind: Ändert sich dort etwas, bleibt der Start im compilierten "
                      "Programm untätig. Nicht geprüft wird, was ein gestartetes Programm von sich aus liest oder startet, "
                      "und was andere Programme schreiben: Mit Ja vertrauen Sie ihm wie einem Start im Terminal. "
                      "In einen neuen Ordner kopiert, schützt das compilierte Programm die Ordner seiner Starts erst ab "
                      "seinem ersten Lauf dort: Was ein anderes Projekt vorher in die Dateien schreibt, die ein Start "
                      "dort liest (etwa das Makefile, das make -s liest), wird beim ersten Lauf ungefragt ausgeführt."_a,
                      "Checked are the bytes of the started programs, of the scripts they run and of the files their "
                      "parameters name that are code: a change there keeps the start idle in the compiled program. Not "
                      "checked is what a started program reads or runs by itself, and what other programs write: Yes "
                      "trusts it as running it from a terminal would. Copied to a new folder, the compiled program "
                      "guards its starts' folders only from its first run there: what another project writes before "
                      "then into the files a start reads there (such as the Makefile make -s reads) runs unasked at "
                      "that first run.",
                      "Sont vérifiés les octets des programmes lancés, des scripts qu'ils exécutent et des fichiers de "
                      "code que nomment leurs paramètres : un changement là laisse le lancement inactif dans le programme "
                      "compilé. Ne sont pas vérifiés ce qu'un programme lancé lit ou exécute de lui-même, ni ce "
                      "qu'écrivent d'autres programmes : Oui lui fait confiance comme un lancement depuis un terminal. "
                      "Copié dans un nouveau dossier, le programme compilé ne protège les dossiers de ses lancements "
                      "qu'à partir de sa première exécution là : ce qu'un autre projet écrit avant dans les fichiers "
                      "qu'un lancement y lit (comme le Makefile que lit make -s) s'exécute sans question à cette "
                      "première exécution."_a) +
           " " + NotesReachText() + "\r\r";
  return ByLanguage("Gepr\xFC""ft werden die Bytes der gestarteten Programme, der Skripte, die sie ausf\xFC""hren, und der "
                    "Dateien ihrer Parameter, die Code sind: Eine \xC4nderung dort fragt erneut. Nicht gepr\xFC""ft wird, was "
                    "ein gestartetes Programm von sich aus liest oder startet, und was Ihre anderen Programme schreiben: Mit "
                    "Ja vertrauen Sie ihm wie einem Start im Terminal. Nicht gesch\xFCtzt ist, was ein gestartetes Programm "
                    "von sich aus au\xDF""erhalb des Ordners liest, in dem es l\xE4uft (pytests ../conftest.py, "
                    "../node_modules, wohin eine .git-Datei zeigt).",
                    "Checked are the bytes of the started programs, of the scripts they run and of the files their "
                    "parameters name that are code: a change there asks again. Not checked is what a started program "
                    "reads or runs by itself, and what your other programs write: Yes trusts it as running it from a "
                    "terminal would. Not guarded is what a started program reads by itself outside the folder it runs "
                    "in (pytest's ../conftest.py, ../node_modules, where a .git file points).",
                    "Sont v\xE9rifi\xE9s les octets des programmes lanc\xE9s, des scripts qu'ils ex\xE9""cutent et des "
                    "fichiers de code que nomment leurs param\xE8tres : un changement l\xE0 redemande. Ne sont pas "
                    "v\xE9rifi\xE9s ce qu'un programme lanc\xE9 lit ou ex\xE9""cute de lui-m\xEAme, ni ce qu'\xE9""crivent "
                    "vos autres programmes : Oui lui fait confiance comme un lancement depuis un terminal. N'est pas "
                    "prot\xE9g\xE9 ce qu'un programme lanc\xE9 lit de lui-m\xEAme hors du dossier o\xF9 il "
                    "s'ex\xE9""cute (le ../conftest.py de pytest, ../node_modules, l\xE0 o\xF9 pointe un fichier .git).") +
         " " + NotesReachText() + "\r\r";
}
}  // namespace

namespace {

// Why a question asks again, on its own lines after its first: what SayWhyAskedAgain left, and,
// once per project file, that an earlier version allowed what this one asks for again.
std::string AskedAgainLines() {
  std::string why = std::exchange(gAskedAgainWhy, std::string());
  if (gProjectFile.empty()) return why;
  const std::string key = ProjectKey(gProjectFile);
  try {
    TMemIniFile ini(TrustFile());
    if (ini.ReadString("Allowed", key, "").empty() || !ini.ReadString("AllowedBy", key, "").empty()) return why;
    ini.WriteString("AllowedBy", key, kRuleVersion);
    ini.UpdateFile();
    found::NoteOwnSetting(found::kTrustPlace);
  } catch (const EIniFileException&) {
    return why;
  }
  return why + (why.empty() ? "" : "\r") +
         ByLanguage("Erneut gefragt, weil diese Version Programmstarts genauer pr\xFC""ft als die, mit der Sie es "
                    "zugelassen haben (dieser Hinweis erscheint einmal).",
                    "Asked again because this version checks program starts more closely than the one you allowed "
                    "it with (said once).",
                    "Redemand\xE9 parce que cette version v\xE9rifie les lancements de programmes de plus pr\xE8s que "
                    "celle avec laquelle vous l'avez autoris\xE9 (dit une seule fois).");
}

}  // namespace

void SayWhyAskedAgain(const std::string& text) { gAskedAgainWhy = text; }

namespace {

// What an act that cannot be checked says in a compile's question and in its compiled program:
// that program asks nobody, so "asks at every start" is not what happens there.
void SayCompiledDoesIt(TOutsideAction& a, bool inTheProgram = false) {
  const std::string asks = Translate("kann nicht geprüft werden und fragt bei jedem Start"_a);
  const std::size_t at = a.What.rfind(asks);
  if (at == std::string::npos) return;
  a.What.replace(at, asks.size(),
                 inTheProgram
                     ? ByLanguage("kann nicht geprüft werden"_a, "cannot be checked", "ne peut être vérifié"_a)
                     : ByLanguage("kann nicht geprüft werden; das compilierte Programm tut es trotzdem bei jedem Start, "
                                  "ohne jemanden zu fragen"_a,
                                  "cannot be checked; the compiled program does it all the same at every start, asking "
                                  "nobody",
                                  "ne peut être vérifié ; le programme compilé le fait quand même à chaque démarrage, "
                                  "sans rien demander à personne"_a));
}

// The question; `compiled` for a compile's, whose Yes is carried by the program it makes.
std::string QuestionTextOf(const std::vector<TOutsideAction>& given, bool compiled) {
  // An act asked for again says what changed since the Yes it was allowed with; one that cannot
  // be checked asks at every start, and the closing words say so instead of "until ... change".
  std::vector<TOutsideAction> actions = given;
  bool everyStart = false;
  // A Yes remembered under an act's own hash was given while its trees were guarded whole: one
  // that outgrew the walk since loses the guard of its sub-folders, and says so.
  const std::set<std::string> known = gProjectFile.empty() ? std::set<std::string>{} : Remembered(gProjectFile);
  for (TOutsideAction& a : actions) {
    if (Uncheckable(a)) everyStart = true;
    if (!PartlyOf(a).empty() && known.count(ActionHash(a)))
      if (const std::string lost = NoLongerGuardedText(a); !lost.empty()) a.What += " (" + lost + ")";
    if (compiled) SayCompiledDoesIt(a);
    const std::string key = ActionKey(a);
    if (!a.Owner) continue;
    const auto kept = LoadKept(key);
    if (!kept || kept->act == sha256::Hex(key)) continue;
    const Kept now = KeptOf(sha256::Hex(key), a.Settings);
    const std::map<std::string, std::string> allowedRuns(kept->runs.begin(), kept->runs.end()), nowRuns(now.runs.begin(), now.runs.end());
    // A file the Yes was given for whose bytes changed, and a file the Yes was not given for (a
    // Save As into another folder reaches its tool.sh): each said as it is. What is not there is
    // said by the act's line already.
    std::vector<std::string> changed, other;
    for (const std::string& f : ChangedSince(*kept, now))
      if (const auto n = nowRuns.find(f); n == nowRuns.end() || n->second != "-")
        (allowedRuns.count(f) ? changed : other).push_back(f);
    auto named = [](const std::vector<std::string>& files) {
      constexpr std::size_t kNamed = 5;
      std::string list;
      for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) list += (i ? ", " : "") + ShownFile(files[i]);
      if (files.size() > kNamed) list += " " + Translate("und weitere:"_a) + " " + std::to_string(files.size() - kNamed);
      return list;
    };
    if (!changed.empty()) a.What += " (" + Translate("geändert, seit Sie es zugelassen haben:"_a) + " " + named(changed) + ")";
    if (!other.empty())
      a.What += " (" + Translate("eine andere Datei als die, die Sie zugelassen haben:"_a) + " " + named(other) + ")";
  }
  const std::string again = AskedAgainLines();
  const std::string intro =
      Translate("Dieses Projekt will außerhalb des Programms handeln, wenn es läuft:"_a) + (again.empty() ? "" : "\r" + again);
  if (compiled)
    return ListedQuestion(
        intro, actions,
        UncheckedWords(actions, true) +
            ByLanguage(everyStart ? "Mit Ja tut das compilierte Programm das bei jedem Start, wohin es auch kopiert wird, "
                                    "ohne jemanden zu fragen, auch was sich nicht prüfen lässt."_a
                                  : "Mit Ja tut das compilierte Programm das bei jedem Start, wohin es auch kopiert wird, "
                                    "ohne jemanden zu fragen."_a,
                       everyStart ? "Yes lets the compiled program do this at every start, wherever it is copied, asking "
                                    "nobody, also what cannot be checked."
                                  : "Yes lets the compiled program do this at every start, wherever it is copied, asking "
                                    "nobody.",
                       everyStart ? "Oui laisse le programme compilé faire cela à chaque démarrage, où qu'il soit copié, "
                                    "sans rien demander à personne, y compris ce qui ne peut être vérifié."_a
                                  : "Oui laisse le programme compilé faire cela à chaque démarrage, où qu'il soit copié, "
                                    "sans rien demander à personne."_a) +
            " " +
            ByLanguage("Mit Nein wird compiliert, aber diese Bauteile bleiben im compilierten Programm untätig, und die "
                       "aufgeführten Dateien werden nicht mitgenommen. Nur zulassen, wenn das Projekt aus "
                       "vertrauenswürdiger Quelle stammt."_a,
                       "No compiles with these components idle in the compiled program and the files listed left "
                       "behind. Allow it only when the project comes from a trusted source.",
                       "Non compile avec ces composants inactifs dans le programme compilé et sans les fichiers "
                       "indiqués. Ne l'autoriser que si le projet provient d'une source sûre."_a));
  return ListedQuestion(intro,
                        actions,
                        UncheckedWords(actions, false) +
                        Translate(everyStart ? "Mit Ja geschieht das bei diesem Start; gefragt wird bei jedem Start, "
                                               "weil sich nicht alles prüfen lässt."_a
                                             : "Mit Ja geschieht das bei jedem Start, bis sich diese Einstellungen ändern."_a) +
                            " " +
                            Translate("Mit Nein läuft das Projekt, aber diese Bauteile bleiben untätig. Nur zulassen, "
                                      "wenn das Projekt aus vertrauenswürdiger Quelle stammt."_a));
}

}  // namespace

std::string QuestionText(const std::vector<TOutsideAction>& actions) { return QuestionTextOf(actions, false); }

bool AllowUserAct(const std::string& scope, const std::vector<TOutsideAction>& actions, const std::string& caption,
                  const std::string& intro, const std::string& closing) {
  if (actions.empty()) return true;
  const std::string key = sha256::Hex("user act\n" + scope);
  auto known = RememberedUnder(key);
  if (std::all_of(actions.begin(), actions.end(), [&](const TOutsideAction& a) { return known.count(ActionHash(a)) > 0; }))
    return true;
  if (ui::Ui().MessageBox(caption, ListedQuestion(intro, actions, closing), ui::Buttons::YesNo, ui::Icon::Warning) != ui::idYes)
    return false;
  for (const auto& a : actions) known.insert(ActionHash(a));
  RememberUnder(key, known);
  return true;
}

namespace {

// The question, and the noting of what a Yes starts; unnoted says that it could not be noted.
bool AllowActs(const std::string& projectFile, const std::vector<TOutsideAction>& actions,
               const std::function<void(const std::string&)>& unnoted, bool compiled = false) {
  const std::string caption = ByLanguage("Projekt vertrauen?", "Trust this project?", "Faire confiance au projet ?");
  auto noted = [&] {
    if (NoteStarted(projectFile, actions)) return true;
    unnoted(NotesUnwrittenText());
    return false;
  };
  if (IsAllowed(projectFile, actions)) return noted();
  if (ui::Ui().MessageBox(caption, QuestionTextOf(actions, compiled), ui::Buttons::YesNo, ui::Icon::Warning) != ui::idYes)
    return false;
  // A Yes whose trees could not be noted is not kept: until it is, another project may write
  // there unasked, and the next start asks again.
  if (!noted()) return false;
  Remember(projectFile, actions);
  // What each act runs as the user allowed it, so that a question asked again names what changed.
  for (const auto& a : actions)
    if (a.Owner && !Uncheckable(a) && a.Settings.find("\nruns ") != std::string::npos)
      StoreKept(ActionKey(a), KeptOf(ActionHash(a), a.Settings));
  return true;
}

}  // namespace

namespace {
// Said under the question's own caption, before the run or the compile starts.
void SayUnnoted(const std::string& text) {
  ui::Ui().MessageBox(ByLanguage("Projekt vertrauen?", "Trust this project?", "Faire confiance au projet ?"), Readable(text),
                      ui::Buttons::OK, ui::Icon::Warning);
}
}  // namespace

bool Allow(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  return AllowActs(projectFile, actions, SayUnnoted);
}

bool AllowCompile(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  return AllowActs(projectFile, actions, SayUnnoted, true);
}

namespace {

// The acts a compiled program kept idle at its last run start: the component's name and what
// it would have done. Said on the terminal at once and in the run's notes (NoteKeptIdle).
std::vector<std::pair<std::string, std::string>> gKeptIdle;

// A compiled program's own folder as the rule compares folders: canonical, no closing slash.
std::string ProgramTreeOf(const std::string& projectFile) {
  const std::string file = Canonical(projectFile);
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : file.substr(0, slash);
}

void SayOnTerminal(const std::string& line) {
  std::fprintf(stderr, "kelvanto: %s\n", files::Shown(Readable(Flat(line))).c_str());
  std::fflush(stderr);
}

// ---- what a compiled program says when it keeps a start idle --------------------------------------
// The compile notes, for each act of the program, whether its maker allowed it and, if so, the
// files and folders it reached then (as the program sees them from its folder): the program
// names what differs instead of guessing.

// An act's own lines (its component's settings), without what it reaches: the same act at the
// same place, whatever its files hold now.
std::string OwnLines(const std::string& settings) {
  std::string out;
  std::istringstream in(settings);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("runs ", 0) != 0 && line.rfind("folder ", 0) != 0 && line.rfind("started folder ", 0) != 0 &&
        line.rfind("cannot follow ", 0) != 0 && line.rfind("over ", 0) != 0 && line.rfind("tree ", 0) != 0 &&
        line.rfind("works in ", 0) != 0 && line.rfind("others ", 0) != 0)
      out += line + "\n";
  return out;
}

// A compiled program is copied, moved with the folder that holds it, renamed or run from a stick:
// what it carries is named by its place in its own folder (tree, canonical), never by that
// folder's path, so its maker's answer follows it. Every name at or below the folder in an act's
// lines (a line's own or after a blank) reads as the token and the rest of the name; the code
// bytes each "runs" line holds are compared as before.
constexpr const char* kProgramToken = "<program>";

std::string InProgram(const std::string& text, const std::string& tree) {
  const std::string t = Flat(files::FromOsPath(tree));
  if (t.empty() || t == "/") return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = 0; (at = text.find(t, at)) != std::string::npos;) {
    const std::size_t end = at + t.size();
    const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n';
    const bool ends = end == text.size() || text[end] == '/' || text[end] == '\n';
    if (starts && ends) {
      out += text.substr(from, at - from) + kProgramToken;
      from = end;
    }
    at = end;
  }
  return out + text.substr(from);
}

// A name as InProgram wrote it, at the folder the program runs in now.
std::string AtProgram(const std::string& name, const std::string& tree) {
  const std::string token = kProgramToken;
  if (name.compare(0, token.size(), token) != 0 || tree.empty()) return name;
  return Flat(files::FromOsPath(tree == "/" ? std::string() : tree)) + name.substr(token.size());
}

// The "others" lines of an act that say no more than how a disk shows every file: a stick, or a
// FUSE disk, mounted for every account gives each file the one owner and mode of the mount, so the
// same bytes handed on there read as anyone's. Such a line is no part of what the maker allowed:
// the bytes the act runs are compared at every start all the same. A line about a disk that
// keeps each file's owner and mode is evidence and stays; with `all` every such line goes.
std::string WithoutOwnerView(const std::string& settings, bool all = false) {
  std::string out;
  for (std::size_t at = 0; at < settings.size();) {
    const std::size_t end = std::min(settings.find('\n', at), settings.size() - 1) + 1;
    bool view = settings.compare(at, 7, "others ") == 0;
    if (view && !all) {
      std::string path = settings.substr(at + 7, end - at - 7);
      if (!path.empty() && path.back() == '\n') path.pop_back();
      const disk::TDisk d = disk::DiskOf(files::OsPath(path));
      view = !d.keepsModes || d.openToAll;
    }
    if (!view) out += settings.substr(at, end - at);
    at = end;
  }
  return out;
}

// The first file or folder another account can change on a disk that keeps owners and modes.
std::string OthersNamed(const std::string& settings) {
  std::istringstream in(WithoutOwnerView(settings));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("others ", 0) == 0) return line.substr(7);
  return {};
}

// The hash a compiled program carries an act under: the act at its place in the project, what it
// names in the program's folder by its place there, however its disk shows other accounts.
std::string CarriedHash(const TOutsideAction& a, const std::string& tree, bool allOthers = false) {
  return sha256::Hex(KeyAt(a.Owner, InProgram(WithoutOwnerView(a.Settings, allOthers), tree)));
}
// As the last version carried it: with every line of the disk's view.
std::string CarriedWithOwnerView(const TOutsideAction& a, const std::string& tree) {
  return sha256::Hex(KeyAt(a.Owner, InProgram(a.Settings, tree)));
}

std::string ReachKey(const TOutsideAction& a, const std::string& tree) {
  return sha256::Hex("reach\n" + KeyAt(a.Owner, InProgram(OwnLines(a.Settings), tree)));
}

// Its "runs" lines: path -> digest.
std::map<std::string, std::string> Reached(const std::string& settings) {
  std::map<std::string, std::string> out;
  const std::string prefix = "runs ";
  std::istringstream in(settings);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::size_t blank = line.find(' ', prefix.size());
    if (blank != std::string::npos) out[line.substr(blank + 1)] = line.substr(prefix.size(), blank - prefix.size());
  }
  return out;
}

// "yes" or "no", then one item a tab: tag 'r', digest, path (Flat: no tab inside; in the
// program's folder by its place there). The last version wrote folders too (tag 'f'); they are
// read and ignored.
std::string ReachText(const char* answer, const std::string& settings, const std::string& tree) {
  std::string out = answer;
  for (const auto& [path, digest] : Reached(settings)) out += "\tr " + digest + " " + InProgram(path, tree);
  return out;
}

std::string Filled(std::string text, const std::string& one, const std::string& two = std::string()) {
  // Both places found in the text before either name goes in: a name may hold anything.
  const std::size_t at1 = text.find("%1"), at2 = text.find("%2");
  if (at2 != std::string::npos && (at1 == std::string::npos || at2 > at1)) text.replace(at2, 2, Flat(two));
  if (at1 != std::string::npos) text.replace(at1, 2, Flat(one));
  if (at2 != std::string::npos && at1 != std::string::npos && at2 < at1) text.replace(at2, 2, Flat(two));
  return text;
}

// The compiled program's one reader of what its maker allowed: "" when the act acts (its hash is
// among the carried ones), else why it stays idle, naming the first file or folder that differs
// from what the compile noted for the act and where the program runs.
std::string CompiledVerdict(const TOutsideAction& a, const std::set<std::string>& carried, const TMemIniFile& ini) {
  // A program compiled by the last version carries the act by its paths where it was compiled.
  if (carried.count(CarriedHash(a, gProgramTree)) || carried.count(CarriedWithOwnerView(a, gProgramTree)) ||
      carried.count(ActionHash(a)))
    return std::string();
  std::string entry = ini.ReadString("CompiledReach", ReachKey(a, gProgramTree), "");
  if (entry.empty()) entry = ini.ReadString("CompiledReach", ReachKey(a, std::string()), "");
  // Nothing noted for it (an act the compile never saw here), or an act its question never
  // listed: nobody was asked, so no answer is blamed.
  if (entry.empty() || entry.rfind("unasked", 0) == 0)
    return ByLanguage("bleibt untätig: beim Compilieren wurde nicht danach gefragt, denn damals tat es das nicht; "
                      "erlauben kann es nur, wer das Programm erstellt hat"_a,
                      "stays idle: the compile did not ask for it, as it did not do this then; only whoever made "
                      "this program can allow it",
                      "reste inactif : la compilation ne l'a pas demandé, car il ne le faisait pas alors ; seul "
                      "l'auteur de ce programme peut l'autoriser"_a);
  if (entry.rfind("yes", 0) != 0)
    return ByLanguage("bleibt untätig: beim Compilieren nicht erlaubt"_a, "stays idle: not allowed when it was compiled",
                      "reste inactif : non autorisé à la compilation"_a);
  std::map<std::string, std::string> runs;
  std::istringstream in(entry);
  std::string item;
  std::getline(in, item, '\t');
  while (std::getline(in, item, '\t')) {
    const std::size_t blank = item.find(' ', 2);
    if (item.size() < 4 || item[0] != 'r' || item[1] != ' ' || blank == std::string::npos) continue;
    runs[AtProgram(item.substr(blank + 1), gProgramTree)] = item.substr(2, blank - 2);
  }
  std::string where = StartFolder();
  if (where.size() > 1 && where.back() == '/') where.pop_back();
  const auto runsNow = Reached(a.Settings);
  for (const auto& [path, digest] : runs) {
    const auto now = runsNow.find(path);
    if ((now == runsNow.end() || now->second == "-") && !files::FileExists(path))
      return Filled(ByLanguage("bleibt untätig: %1 fehlt (es läuft in %2)"_a, "stays idle: %1 is missing (it runs in %2)",
                               "reste inactif : %1 est introuvable (il s'exécute dans %2)"_a),
                    path, where);
    // Still there, but not what it starts from here (the program's folder moved).
    if (now == runsNow.end() || now->second == "-")
      return Filled(ByLanguage("bleibt untätig: es läuft in %2 und erreicht nicht mehr %1 wie beim Compilieren"_a,
                               "stays idle: it runs in %2 and no longer reaches %1 as when it was compiled",
                               "reste inactif : il s'exécute dans %2 et n'atteint plus %1 comme à la compilation"_a),
                    path, where);
    if (now->second != digest)
      return Filled(ByLanguage("bleibt untätig: %1 hat sich geändert, seit es compiliert wurde"_a,
                               "stays idle: %1 has changed since it was compiled",
                               "reste inactif : %1 a changé depuis la compilation"_a),
                    path);
  }
  for (const auto& [path, digest] : runsNow)
    if (!runs.count(path))
      return Filled(ByLanguage("bleibt untätig: %1 gab es beim Compilieren nicht (es läuft in %2)"_a,
                               "stays idle: %1 was not there when it was compiled (it runs in %2)",
                               "reste inactif : %1 n'existait pas à la compilation (il s'exécute dans %2)"_a),
                    path, where);
  // The same bytes, and the act its maker allowed but for one thing: another account can change
  // what it runs where it lies now.
  if (const std::string others = OthersNamed(a.Settings); !others.empty() && carried.count(CarriedHash(a, gProgramTree, true)))
    return Filled(ByLanguage("bleibt untätig: ein anderes Konto kann %1 ändern (es läuft in %2)"_a,
                             "stays idle: another account can change %1 (it runs in %2)",
                             "reste inactif : un autre compte peut modifier %1 (il s'exécute dans %2)"_a),
                  others, where);
  return ByLanguage("bleibt untätig: was es startet, ist nicht mehr das beim Compilieren erlaubte"_a,
                    "stays idle: what it starts is no longer what was allowed when it was compiled",
                    "reste inactif : ce qu'il lance n'est plus ce qui était autorisé à la compilation"_a);
}

}  // namespace

std::string detail::ReachKeyOf(const TOutsideAction& a) { return ReachKey(a, gProgramTree); }

bool ApplyBeforeRun(TPlatine& top, const std::string& projectFile, bool compiled, const std::vector<TOutsideAction>& extra) {
  SetProjectFile(projectFile);
  gProgramTree = compiled ? ProgramTreeOf(projectFile) : std::string();
  gKeptIdle.clear();
  std::vector<TOutsideAction> actions;
  std::vector<TBauteil*> all;
  Gather(top, actions, all);
  for (TOutsideAction a : extra) {
    Describe(a);
    actions.push_back(std::move(a));
  }
  // What the user left idle before this start is not asked for; the run's notes say it, act by act.
  const auto idleNext = std::exchange(IdleNext(), {});
  auto whyIdle = [&idleNext](const TBauteil* o) -> const std::string* {
    for (const auto& [obj, why] : idleNext)
      if (obj == o) return &why;
    return nullptr;
  };
  std::vector<std::pair<std::string, std::string>> leftIdle;
  for (auto it = actions.begin(); it != actions.end();) {
    if (const std::string* why = it->Owner ? whyIdle(it->Owner) : nullptr) {
      leftIdle.push_back({Label(*it->Owner), *why + ColonSep() + it->What});
      it = actions.erase(it);
    } else {
      ++it;
    }
  }
  gAllowedActs.clear();
  for (TBauteil* o : all) o->OutsideIdle = whyIdle(o) != nullptr;
  if (compiled) {
    // The maker's answer travels with the program; nothing else is asked or allowed.
    for (TOutsideAction& a : actions) SayCompiledDoesIt(a, true);
    const auto carried = CompiledAllowances();
    const TMemIniFile compiledIni(TrustFile());
    std::vector<std::string> verdicts;
    bool every = true;
    for (const auto& a : actions) {
      verdicts.push_back(CompiledVerdict(a, carried, compiledIni));
      if (!verdicts.back().empty()) every = false;
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const auto& a = actions[i];
      if (!a.Owner) continue;
      if (verdicts[i].empty()) gAllowedActs.insert({a.Owner, ActionKey(a)});
      else a.Owner->OutsideIdle = true;
    }
    // An owner with one act refused is idle for all of them.
    for (const auto& a : actions)
      if (a.Owner && a.Owner->OutsideIdle) gAllowedActs.erase({a.Owner, ActionKey(a)});
    // Its maker's Yes goes with it: what its starts start is noted for the user at each run.
    std::vector<TOutsideAction> acting;
    for (const auto& a : actions)
      if (a.Owner && !a.Owner->OutsideIdle) acting.push_back(a);
    if (!acting.empty() && !NoteStarted(projectFile, acting)) {
      const std::string why = NotesUnwrittenText();
      for (auto& a : acting) {
        a.Owner->OutsideIdle = true;
        gAllowedActs.erase({a.Owner, ActionKey(a)});
      }
      SayOnTerminal(why);
      gKeptIdle.push_back({std::string(), why});
      every = false;
    }
    // Nobody is asked here, so nothing is kept idle without a word: each act is said on the
    // terminal as it was seen, and an idle one goes into the run's notes as well.
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const auto& a = actions[i];
      const std::string who = a.Owner ? Label(*a.Owner) : std::string();
      if (a.Owner && !a.Owner->OutsideIdle) {
        SayOnTerminal(ByLanguage("wie beim Compilieren erlaubt"_a, "as allowed when it was compiled",
                                 "comme autorisé à la compilation"_a) +
                      " [" + who + "]" + ColonSep() + a.What);
        continue;
      }
      const std::string why =
          !verdicts[i].empty()
              ? verdicts[i]
              : ByLanguage("bleibt untätig, weil ein anderes Vorhaben dieses Bauteils nicht erlaubt ist"_a,
                           "stays idle because another act of this component is not allowed",
                           "reste inactif, car une autre action de ce composant n'est pas autorisée"_a);
      SayOnTerminal(why + (who.empty() ? "" : " [" + who + "]") + ColonSep() + a.What);
      gKeptIdle.push_back({who, why + ColonSep() + a.What});
    }
    gKeptIdle.insert(gKeptIdle.end(), leftIdle.begin(), leftIdle.end());
    return every;
  }
  // A run's start says it among the run's notes: a box would hold the run until someone clicks.
  const bool allowed = AllowActs(projectFile, actions, [](const std::string& text) {
    SayOnTerminal(text);
    gKeptIdle.push_back({std::string(), text});
  });
  // A No keeps each act idle, and the run's notes name each one: nothing stays idle unsaid.
  const bool answeredNo = !allowed && gKeptIdle.empty();
  for (const auto& a : actions) {
    if (!a.Owner) continue;
    if (allowed) gAllowedActs.insert({a.Owner, ActionKey(a)});
    else a.Owner->OutsideIdle = true;
    if (answeredNo)
      gKeptIdle.push_back({Label(*a.Owner), ByLanguage("bleibt untätig: vor dem Lauf nicht erlaubt"_a, "stays idle: not allowed before the run",
                                                       "reste inactif : non autorisé avant l'exécution"_a) +
                                                ColonSep() + a.What});
  }
  gKeptIdle.insert(gKeptIdle.end(), leftIdle.begin(), leftIdle.end());
  return allowed;
}

void NoteKeptIdle() {
  for (const auto& [who, text] : gKeptIdle) devnotes::Add(Readable(who), Readable(text));
}

namespace {
bool WriteCarried(const std::string& trustFile, const std::set<std::string>& hashes) {
  std::string line;
  for (const auto& h : hashes) line += (line.empty() ? "" : " ") + h;
  try {
    TMemIniFile ini(trustFile);
    ini.EraseSection("Compiled");
    ini.WriteString("Compiled", "Allowed", line);
    ini.UpdateFile();
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}
}  // namespace

bool WriteCompiledAllowances(const std::string& trustFile, const std::vector<TOutsideAction>& allowed) {
  std::set<std::string> hashes;
  for (const auto& a : allowed) hashes.insert(ActionHash(a));
  return WriteCarried(trustFile, hashes);
}

namespace {

// An act's lines as the carried answer compares them: the files it runs with their bytes'
// digests, the trees it starts and every other line in order.
struct ActLines {
  std::vector<std::string> rest;
  std::set<std::string> runs;
  std::set<std::string> folders;
};

ActLines LinesOf(const std::string& settings) {
  ActLines out;
  // The program's disk may show other accounts otherwise than the maker's, by its mount alone.
  std::istringstream in(WithoutOwnerView(settings));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("runs ", 0) == 0) out.runs.insert(line);
    else if (line.rfind("tree ", 0) == 0) out.folders.insert(files::OsPath(line.substr(5)));
    else if (line.rfind("works in ", 0) == 0) out.folders.insert(files::OsPath(line.substr(9)));
    else out.rest.push_back(line);
  }
  return out;
}

// The compiled program's act is the one its maker allowed: the same lines, the same files with
// the same bytes, and no folder beyond his act's and the program's own.
bool SameAsAllowed(const ActLines& maker, const ActLines& compiled, const std::string& tree) {
  if (maker.rest != compiled.rest || maker.runs != compiled.runs) return false;
  return std::all_of(compiled.folders.begin(), compiled.folders.end(), [&](const std::string& f) {
    return f == tree || Below(f, tree) || maker.folders.count(f) > 0;
  });
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

namespace {

// The acts as the compiled program in folder lists them: its project its "comp.mod", its folder
// its own and its settings home (its data folder there), the user's notes the designer's. The
// files the compile takes along for its starts lie in trees of its starts, there already or not.
std::vector<TOutsideAction> ProgramRoad(TPlatine& board, const std::string& folder, const std::map<std::string, std::string>& started,
                                        std::string& tree) {
  struct Env {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Env> env;
  auto set = [&](const char* name, const std::string& value) {
    const char* v = std::getenv(name);
    env.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  };
  const std::string projectBefore = gProjectFile, treeBefore = gProgramTree, startBefore = gStartFolder, programBefore = ProgramFolder;
  const std::string projectFolderBefore = ProjectFolder;
  const auto runFoldersBefore = gRunFolders;
  set("KELVANTO_HOME", files::OsPath(folder));
  ProgramFolder = folder;
  // Its project's folder is its own, as its "comp.mod" opened there makes it: where its readers
  // look first.
  ProjectFolder = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  gProjectFile = folder + "comp.mod";
  gProgramTree = ProgramTreeOf(gProjectFile);
  gStartFolder = folder;
  std::set<std::string> trees;
  for (const auto& [from, to] : started) {
    const std::string c = Canonical(to);
    if (const std::size_t slash = c.find_last_of('/'); slash != std::string::npos && slash > 0) trees.insert(c.substr(0, slash));
  }
  std::vector<TOutsideAction> there;
  std::vector<TBauteil*> all;
  Gather(board, there, all, trees);
  tree = gProgramTree;
  gProjectFile = projectBefore;
  gProgramTree = treeBefore;
  gStartFolder = startBefore;
  gRunFolders = runFoldersBefore;
  ProgramFolder = programBefore;
  ProjectFolder = projectFolderBefore;
  for (auto e = env.rbegin(); e != env.rend(); ++e) {
    if (e->value) ::setenv(e->name, e->value->c_str(), 1);
    else ::unsetenv(e->name);
  }
  return there;
}

bool Runs(const TOutsideAction& a) { return !Reached(a.Settings).empty(); }

}  // namespace

std::vector<TOutsideAction> CompileActs(TPlatine& board, const std::string& programFolder,
                                        const std::map<std::string, std::string>& started) {
  const std::vector<TOutsideAction> maker = Collect(board);
  std::string tree;
  std::vector<TOutsideAction> out;
  std::set<const TBauteil*> startsDone;
  for (TOutsideAction& a : ProgramRoad(board, files::WithSlash(programFolder), started, tree)) {
    if (!Runs(a)) {
      out.push_back(std::move(a));
    } else if (startsDone.insert(a.Owner).second) {
      // A relative name runs a file of the maker's folder: its line says which (Collect).
      for (const TOutsideAction& m : maker)
        if (m.Owner == a.Owner && Runs(m)) out.push_back(m);
    }
  }
  return out;
}

bool WriteCompiledAllowances(const std::string& trustFile, TPlatine& board, const std::string& programFolder,
                             const std::vector<TOutsideAction>& allowed, const std::map<std::string, std::string>& copies,
                             const std::map<std::string, std::string>& started, const std::vector<TOutsideAction>* asked) {
  if (!asked) asked = &allowed;
  const std::string folder = files::WithSlash(programFolder);
  std::string tree;
  const std::vector<TOutsideAction> there = ProgramRoad(board, folder, started, tree);

  // A file a start names relative to the project, taken along, is the same file in the
  // program's folder: the maker's act reads so (only a whole "runs" path is replaced).
  std::map<std::string, std::string> startedAnsi;
  for (const auto& [from, to] : started) startedAnsi[Flat(files::FromOsPath(Canonical(from)))] = Flat(files::FromOsPath(Canonical(to)));
  auto asCompiled = [&](const std::string& settings) {
    if (startedAnsi.empty()) return settings;
    std::string out;
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("runs ", 0) == 0)
        if (const std::size_t blank = line.find(' ', 5); blank != std::string::npos)
          if (const auto to = startedAnsi.find(line.substr(blank + 1)); to != startedAnsi.end())
            line = line.substr(0, blank + 1) + to->second;
      out += line + "\n";
    }
    if (!settings.empty() && settings.back() != '\n' && !out.empty()) out.pop_back();
    return out;
  };

  std::vector<TOutsideAction> carried;
  std::map<std::string, std::string> reach;
  for (const TOutsideAction& a : there) {
    const ActLines lines = LinesOf(a.Settings);
    const TOutsideAction* maker = nullptr;
    for (const TOutsideAction& m : allowed)
      if (m.Owner == a.Owner && OwnLines(m.Settings) == OwnLines(a.Settings)) maker = &m;
    const bool wasAsked = std::any_of(asked->begin(), asked->end(), [&](const TOutsideAction& m) {
      return m.Owner == a.Owner && OwnLines(m.Settings) == OwnLines(a.Settings);
    });
    const bool allowedSo = std::any_of(allowed.begin(), allowed.end(), [&](const TOutsideAction& m) {
      return m.Owner == a.Owner && SameAsAllowed(LinesOf(asCompiled(m.Settings)), lines, tree);
    });
    // What the program will name when it keeps the act idle: what it reached here, or, for an
    // act its maker allowed that differs here already, what his act reached.
    if (a.Owner)
      reach[ReachKey(a, tree)] = ReachText(maker ? "yes" : wasAsked ? "no" : "unasked",
                                           allowedSo || !maker ? a.Settings : asCompiled(maker->Settings), tree);
    if (!allowedSo) continue;
    carried.push_back(a);
    // The program finds the files it took along where the compile put them: an act naming one
    // is allowed under that name too.
    TOutsideAction moved = a;
    for (const auto& [f, there] : copies) moved.Settings = Replaced(moved.Settings, f, there);
    if (moved.Settings != a.Settings) carried.push_back(moved);
  }
  std::set<std::string> hashes;
  for (const auto& a : carried) hashes.insert(CarriedHash(a, tree));
  if (!WriteCarried(trustFile, hashes)) return false;
  try {
    TMemIniFile ini(trustFile);
    ini.EraseSection("CompiledReach");
    for (const auto& [key, text] : reach) ini.WriteString("CompiledReach", key, text);
    ini.UpdateFile();
    return true;
  } catch (const EIniFileException&) {
    return false;
  }
}

}  // namespace trust
