// Writes into folders a project or an archive can bring along. Such a folder may hold links its
// maker planted ("sub -> ../../..", "Data/rec.txt -> ~/.bashrc"): a path string walked by the
// kernel would follow them out. Here the folder is opened once and every step below it is taken
// from the handle of the one above, never through a link.
#include "platform/FilesBelow.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <random>
#include <vector>

#include "platform/Files.h"

namespace files {
namespace {

// The parts of a relative path, "/" or "\" between them; none for an empty part, "." or ".."
// (each would name a place other than the one below the folder that it spells).
std::optional<std::vector<std::string>> PartsOf(const std::string& relative) {
  std::vector<std::string> parts;
  const std::string native = NativeSeparators(relative);
  if (native.empty() || native[0] == '/') return std::nullopt;
  for (std::size_t start = 0;;) {
    const std::size_t end = native.find('/', start);
    std::string part = native.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() && end == std::string::npos && !parts.empty()) break;  // a trailing "/"
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    // Judged again as the OS reads it: a NUL would end the name there ("..\0x" is ".."), and a
    // part must stay one name once it has crossed.
    std::string os = OsPath(part);
    if (os.empty() || os == "." || os == ".." || os.find_first_of(std::string("/\0", 2)) != std::string::npos)
      return std::nullopt;
    parts.push_back(std::move(os));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

bool NamesBelow(const std::string& relative) {
  return !relative.empty() && relative.back() != '/' && relative.back() != '\\' && PartsOf(relative).has_value();
}

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) {
      const int e = errno;
      ::close(fd_);
      errno = e;
    }
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// One folder below the handle, never through a link: ELOOP when a link stands there (the open
// with O_NOFOLLOW says ELOOP, or ENOTDIR where it leads to a file), made when missing and make
// is set.
int OpenFolderAt(int at, const std::string& name, bool make) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(at, name.c_str(), flags);
  if (fd < 0 && errno == ENOENT && make) {
    if (::mkdirat(at, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    fd = ::openat(at, name.c_str(), flags);
  }
  if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) {
    struct stat st {};
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
  }
  return fd;
}

// The handle of the folder holding the last part; the parts before it walked down from base.
struct Place {
  Fd folder;
  std::string name;  // the last part as the OS names it
};
bool Reach(const std::string& given, const std::string& relative, bool make, Place& out) {
  // A folder below a guarded one is walked down from the guarded one: a caller that names the
  // folder of its file (a values folder in a compiled program's own) never opens it by a path
  // that could lead out.
  std::string base = given, rest = relative;
  if (const auto g = GuardedPlace(WithSlash(NativeSeparators(given)) + NativeSeparators(relative))) {
    base = g->first;
    rest = g->second;
  }
  const auto parts = PartsOf(rest);
  if (!parts) {
    errno = EINVAL;
    return false;
  }
  // The folder itself is the one the caller means, wherever its own path leads.
  Fd at(::open(OsPath(base.empty() ? std::string(".") : base).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!at.ok()) return false;
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
    Fd next(OpenFolderAt(at.get(), (*parts)[i], make));
    if (!next.ok()) return false;
    at = std::move(next);
  }
  out.folder = std::move(at);
  out.name = parts->back();
  return true;
}

// The last part may be replaced: absent, or a regular file. A link there is refused (ELOOP),
// anything else that is no regular file too. Its mode when it is there.
bool Replaceable(const Place& p, mode_t& mode, bool& there) {
  struct stat st {};
  there = false;
  if (::fstatat(p.folder.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) {
    errno = ELOOP;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return false;
  }
  there = true;
  mode = st.st_mode & 07777;
  return true;
}

// What a disk that cannot hold a file's permission bits says to a mode change: a FAT stick (the
// kernel's driver refuses a mode it cannot represent, the FUSE one every change), a share.
bool DiskHoldsNoMode(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS || error == EACCES;
}

// Temporary files a killed write left in the folder; one younger than a minute may be another
// write still going on.
void RemoveStaleTempsAt(int folder) {
  // Its own descriptor for the listing, close-on-exec as every one the program holds.
  const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != 11 || name.rfind(".kel-", 0) != 0) continue;
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        now - st.st_mtime > 60)
      ::unlinkat(folder, name.c_str(), 0);
  }
  ::closedir(d);
}

// A new file of the folder under a name nobody could plant in advance (".kel-" and six letters,
// as mkstemp makes them); its name in name.
int OpenTemp(int folder, std::string& name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mutex m;
  static std::mt19937_64 rng{std::random_device{}()};
  for (int tries = 0; tries < 100; ++tries) {
    name = ".kel-";
    {
      std::lock_guard<std::mutex> lock(m);
      for (int i = 0; i < 6; ++i) name += letters[rng() % (sizeof letters - 1)];
    }
    // 0666: a new file gets what open would give it, less the umask.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The bytes `fill` writes into a temporary file of the place's folder, given mode (none: as a new
// file gets it), renamed over the last part in that same folder.
template <class Fill>
bool ReplaceAt(Place& p, std::optional<mode_t> mode, Fill&& fill) {
  RemoveStaleTempsAt(p.folder.get());
  std::string temp;
  Fd out(OpenTemp(p.folder.get(), temp));
  if (!out.ok()) return false;
  int error = fill(out.get()) ? 0 : (errno != 0 ? errno : EIO);
  // A disk that cannot hold the bits has the file as it gives every file: the copy stands.
  if (error == 0 && mode && ::fchmod(out.get(), *mode) != 0 && !DiskHoldsNoMode(errno)) error = errno;
  // A disk without the call (a share or a stick through FUSE) has nothing to flush that the
  // close does not.
  if (error == 0 && ::fsync(out.get()) != 0 && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) error = errno;
  if (::close(out.release()) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(p.folder.get(), temp.c_str(), p.folder.get(), p.name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(p.folder.get(), temp.c_str(), 0);
    errno = error;
    return false;
  }
  (void)::fsync(p.folder.get());
  return true;
}

// The folders whose writes go below them (GuardedFolder), innermost last.
std::mutex gGuardLock;
std::vector<std::string>& Guarded() {
  static std::vector<std::string> g;
  return g;
}
std::vector<std::string>& Refusals() {
  static std::vector<std::string> r;
  return r;
}

}  // namespace

bool MakeFoldersBelow(const std::string& base, const std::string& relative) {
  Place p;
  if (!Reach(base, relative, true, p)) return false;
  return Fd(OpenFolderAt(p.folder.get(), p.name, true)).ok();
}

bool WriteBelow(const std::string& base, const std::string& relative, const std::vector<std::uint8_t>& data) {
  Place p;
  mode_t mode = 0;
  bool there = false;
  if (!Reach(base, relative, false, p) || !Replaceable(p, mode, there)) return false;
  // A file keeps its mode (a private one stays private); a new one gets what open would give.
  return ReplaceAt(p, there ? std::optional<mode_t>(mode) : std::nullopt, [&](int fd) {
    const std::uint8_t* at = data.data();
    std::size_t left = data.size();
    return WriteOn(fd, at, left);
  });
}

bool CopyBelow(const std::string& base, const std::string& relative, const std::string& source) {
  Fd in(::open(OsPath(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat st {};
  if (!in.ok()) return false;
  if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  Place p;
  mode_t old = 0;
  bool there = false;
  if (!Reach(base, relative, false, p) || !Replaceable(p, old, there)) return false;
  // The permission bits go with it, so a program stays runnable; the date is now.
  return ReplaceAt(p, std::optional<mode_t>(st.st_mode & 0777), [&](int out) {
    std::vector<std::uint8_t> buf(65536);
    for (;;) {
      const ssize_t n = ::read(in.get(), buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      const std::uint8_t* at = buf.data();
      std::size_t left = static_cast<std::size_t>(n);
      if (!WriteOn(out, at, left)) return false;
    }
  });
}

std::optional<std::vector<std::uint8_t>> ReadBelow(const std::string& base, const std::string& relative) {
  Place p;
  if (!Reach(base, relative, false, p)) return std::nullopt;
  Fd fd(::openat(p.folder.get(), p.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<std::uint64_t>(st.st_size) > kMaxReadSize)
    return std::nullopt;
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || data.size() + static_cast<std::size_t>(n) > kMaxReadSize) return std::nullopt;
    if (n == 0) return data;
    data.insert(data.end(), buf, buf + n);
  }
}

bool RemoveBelow(const std::string& base, const std::string& relative) {
  Place p;
  if (!Reach(base, relative, false, p)) return false;
  // A link in the file's place is taken away itself; the file it names stays.
  return ::unlinkat(p.folder.get(), p.name.c_str(), 0) == 0;
}

bool RenameBelow(const std::string& base, const std::string& from, const std::string& to) {
  Place a, b;
  mode_t mode = 0;
  bool there = false;
  if (!Reach(base, from, false, a) || !Reach(base, to, false, b) || !Replaceable(b, mode, there)) return false;
  // Only a regular file moves: a link moved under the new name would have the next write of it
  // refused, its read lead elsewhere.
  struct stat st {};
  if (::fstatat(a.folder.get(), a.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
    return false;
  }
  return ::renameat(a.folder.get(), a.name.c_str(), b.folder.get(), b.name.c_str()) == 0;
}

std::optional<std::pair<std::string, std::string>> GuardedPlace(const std::string& path) {
  std::lock_guard<std::mutex> lock(gGuardLock);
  const std::string native = NativeSeparators(path);
  for (auto it = Guarded().rbegin(); it != Guarded().rend(); ++it)
    if (native.size() > it->size() && native.compare(0, it->size(), *it) == 0) return std::make_pair(*it, native.substr(it->size()));
  return std::nullopt;
}

void NoteRefusedBelow(const std::string& path) {
  std::lock_guard<std::mutex> lock(gGuardLock);
  if (Refusals().size() < 10000) Refusals().push_back(path);
}

bool LinkOnTheWay(const std::string& path) {
  const auto g = GuardedPlace(path);
  if (!g) return false;
  Place p;
  if (Reach(g->first, g->second, false, p)) {
    struct stat st {};
    return ::fstatat(p.folder.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
  }
  return errno == ELOOP;
}

bool FollowsNoLink(const std::string& path) {
  if (!LinkOnTheWay(path)) return true;
  NoteRefusedBelow(path);
  errno = ELOOP;
  return false;
}

std::vector<std::string> TakeRefusedBelow() {
  std::lock_guard<std::mutex> lock(gGuardLock);
  std::vector<std::string> out;
  out.swap(Refusals());
  return out;
}

GuardedFolder::GuardedFolder(const std::string& folder) : folder_(WithSlash(NativeSeparators(folder))) {
  std::lock_guard<std::mutex> lock(gGuardLock);
  Guarded().push_back(folder_);
}

GuardedFolder::~GuardedFolder() {
  std::lock_guard<std::mutex> lock(gGuardLock);
  auto& g = Guarded();
  for (auto it = g.rbegin(); it != g.rend(); ++it)
    if (*it == folder_) {
      g.erase(std::next(it).base());
      break;
    }
}

}  // namespace files
