#include "platform/Files.h"
#include "platform/FilesBelow.h"
#include "platform/WorkingFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/Ansi.h"
#include "platform/Utf8.h"
#include "platform/DiskKind.h"

namespace files {
namespace {

// The two holes of the code page that open and close an escape; no text the program makes of a
// name holds them otherwise.
constexpr unsigned char kOpen = 0x81, kClose = 0x8D;
constexpr std::size_t kMaxEscape = 8;  // "-XX" or up to six hex digits, and the two marks

// A character a path in the program's text holds as itself. The marks and "\" (the program's
// text takes it for a separator) are written as escapes; every other character the code page has
// is plain and has no second spelling.
bool PlainInPath(char32_t cp) {
  // "?" is the code page's own letter: only what the code page turns into it is escaped.
  return cp != U'\\' && cp != kOpen && cp != kClose && (cp == 0 || cp == U'?' || CodePointToAnsi(cp) != '?');
}

// The length of the valid, shortest-form UTF-8 sequence at s[i] (no surrogates, nothing beyond
// U+10FFFF) and its code point; 0 when none starts there.
std::size_t Utf8At(std::string_view s, std::size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  const std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  char32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    v = (v << 6) | (d & 0x3F);
  }
  if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  cp = v;
  return len;
}

std::string Hex(char32_t v, int minDigits) {
  static const char digits[] = "0123456789ABCDEF";
  std::string h;
  for (; v != 0 || static_cast<int>(h.size()) < minDigits; v >>= 4) h.insert(h.begin(), digits[v & 0xF]);
  return h;
}

// One escape as the writer makes it, at text[i]: a character (isByte false) or a raw byte of an
// OS name that is no UTF-8 there. Its length, 0 when text[i] starts none - an escape for a
// character the code page has, for ASCII, in another spelling of its digits, or for a byte that
// would be UTF-8 is none, so no "/", NUL or second spelling of a letter comes in through one.
std::size_t EscapeAt(std::string_view text, std::size_t i, char32_t& value, bool& isByte) {
  if (static_cast<unsigned char>(text[i]) != kOpen) return 0;
  const std::size_t close = text.substr(i + 1, kMaxEscape).find(static_cast<char>(kClose));
  if (close == std::string_view::npos) return 0;
  std::string_view body = text.substr(i + 1, close);
  isByte = !body.empty() && body[0] == '-';
  if (isByte) body.remove_prefix(1);
  if (body.size() < 2 || body.size() > 6 || (isByte && body.size() != 2)) return 0;
  char32_t v = 0;
  for (char c : body) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return 0;
    v = v * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  }
  if (Hex(v, 2) != body) return 0;
  if (isByte ? v < 0x80 : (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || PlainInPath(v))) return 0;
  value = v;
  return close + 2;
}

// The positions of s a reader of UTF-8 finds no character at: the bytes the writer escapes.
std::vector<bool> BrokenBytes(std::string_view s) {
  std::vector<bool> broken(s.size(), false);
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8At(s, i, cp);
    if (n == 0) broken[i] = true;
    i += n == 0 ? 1 : n;
  }
  return broken;
}

// A name no OS call takes: longer than any path the kernel accepts (PATH_MAX), so that every name
// built on it - a folder's with a file's appended, a prefix before it - is refused as well. It
// holds no "/", NUL or ".", and FromOsPath reads it back unchanged.
std::string RefusedComponent() {
  std::string r;
  for (int k = 0; k < 2048; ++k) r += "\xC2\x81";
  return r;
}

// Each path component of out holding one of the positions (a bare mark's U+0081 or U+008D, two
// bytes) has its first such character replaced by the refused run: it names no file.
std::string Refuse(const std::string& out, const std::vector<std::size_t>& marks) {
  static const std::string refused = RefusedComponent();
  std::string result;
  std::size_t from = 0;
  bool done = false;  // this component already refused
  for (std::size_t at : marks) {
    const std::string between = out.substr(from, at - from);
    if (between.find('/') != std::string::npos) done = false;
    result += between;
    result += done ? out.substr(at, 2) : refused;
    done = true;
    from = at + 2;
  }
  return result + out.substr(from);
}

// The program's text as the OS names it. shown: for a reader, where a broken byte cannot be shown
// and "\" stays as it is. A byte escape is taken only where the writer would have made it: where
// its byte, among those around it, is no UTF-8 - otherwise its marks are bare ones. A bare mark
// (outside an escape, from a stored text or a forged escape) is refused: the disk's name for it
// would read back as its escape, a second spelling of one file, so its component names no file.
// argument: a text handed to a started program, where "\" is a letter like any other.
std::string Decode(std::string_view text, bool shown, bool* refused = nullptr, bool argument = false) {
  std::vector<bool> literal(text.size(), false);
  for (;;) {
    std::string out;
    std::vector<std::pair<std::size_t, std::size_t>> bytes;  // where in text, where in out
    std::vector<std::size_t> marks;                          // where in out
    for (std::size_t i = 0; i < text.size();) {
      char32_t v = 0;
      bool isByte = false;
      const std::size_t n = literal[i] ? 0 : EscapeAt(text, i, v, isByte);
      if (n == 0) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == kOpen || c == kClose) marks.push_back(out.size());
        AppendUtf8(out, c == '\\' && !shown && !argument ? U'/' : AnsiToCodePoint(c));
        ++i;
        continue;
      }
      if (isByte) {
        bytes.emplace_back(i, out.size());
        out += static_cast<char>(v);
      } else {
        AppendUtf8(out, v);
      }
      i += n;
    }
    const std::vector<bool> broken = BrokenBytes(out);
    bool again = false;
    for (const auto& [at, put] : bytes)
      if (!broken[put]) literal[at] = again = true;
    if (again) continue;
    if (shown) {
      std::string readable;
      std::size_t from = 0;
      for (const auto& b : bytes) {
        readable += out.substr(from, b.second - from) + "\xEF\xBF\xBD";
        from = b.second + 1;
      }
      return readable + out.substr(from);
    }
    if (refused) *refused = !marks.empty();
    return marks.empty() ? out : Refuse(out, marks);
  }
}

std::string Os(const std::string& ansi) { return OsPath(ansi); }
std::string FromOs(const std::string& utf8) { return FromOsPath(utf8); }

std::string ExePathOs() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

std::string EnsureDir(const std::string& dir) {
  MakeDirs(dir);
  return dir;
}
}  // namespace

std::string OsPath(const std::string& ansi) { return Decode(ansi, false); }

std::string FromOsPath(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t n = Utf8At(utf8, i, cp);
    if (n == 0) {
      out += static_cast<char>(kOpen) + std::string("-") + Hex(static_cast<unsigned char>(utf8[i]), 2) + static_cast<char>(kClose);
      ++i;
      continue;
    }
    out += PlainInPath(cp) ? std::string(1, CodePointToAnsi(cp)) : static_cast<char>(kOpen) + Hex(cp, 2) + static_cast<char>(kClose);
    i += n;
  }
  return out;
}

std::string Shown(const std::string& ansi) { return Decode(ansi, true); }

std::optional<std::string> ArgumentText(const std::string& ansi) {
  bool refused = false;
  std::string out = Decode(ansi, false, &refused, true);
  if (refused) return std::nullopt;
  return out;
}

bool NamesNoFile(const std::string& ansi) {
  bool refused = false;
  Decode(ansi, false, &refused);
  return refused;
}

bool HasEscape(const std::string& ansi) {
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    char32_t v = 0;
    bool isByte = false;
    if (EscapeAt(ansi, i, v, isByte) != 0) return true;
  }
  return false;
}

std::optional<std::string> Storable(const std::string& path, const std::string& projectFolder) {
  if (NamesNoFile(path)) return std::nullopt;
  if (!HasEscape(path)) return path;
  const std::string folder = WithSlash(NativeSeparators(projectFolder));
  if (folder.empty() || folder[0] != '/') return std::nullopt;
  // Below the project's folder the row keeps the crossing's escapes: "./rest" names the file from
  // that folder wherever it and the compiled program lie, so a folder named in letters the code
  // page lacks costs no one the name. Anywhere else the row would name the file only on this disk.
  const std::string native = NativeSeparators(path);
  std::string rest;
  if (native.rfind("./", 0) == 0)
    rest = native.substr(2);
  else if (native.size() > folder.size() && native.compare(0, folder.size(), folder) == 0)
    rest = native.substr(folder.size());
  else
    return std::nullopt;
  // Every part a name: an empty one, "." or ".." would name a file outside that folder.
  if (!NamesBelow(rest)) return std::nullopt;
  return "./" + rest;
}

std::string ProgramDir() {
  const std::string exe = ExePathOs();
  const std::size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : WithSlash(FromOs(exe.substr(0, slash + 1)));
}
std::string ExecutableName() { return FileNamePart(FromOs(ExePathOs())); }

std::string UserDir() {
  if (const char* h = std::getenv("KELVANTO_HOME"); h && *h) return EnsureDir(WithSlash(FromOs(h)));
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return EnsureDir(WithSlash(FromOs(x)) + "kelvanto/");
  const char* home = std::getenv("HOME");
  return EnsureDir(WithSlash(FromOs(home ? home : "/tmp")) + ".config/kelvanto/");
}

std::string SharedDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return WithSlash(FromOs(x));
  if (const char* h = std::getenv("HOME"); h && *h) return WithSlash(FromOs(h)) + ".local/share/";
  return {};
}

std::string CurrentDir() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "./";
  return WithSlash(FromOs(buf));
}

bool SetCurrentDir(const std::string& folder) {
  return !folder.empty() && ::chdir(Os(folder).c_str()) == 0;
}

void AnchorEnvironmentFolders() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return;
  const std::string start = buf;
  for (const char* name : {"KELVANTO_HOME", "KELVANTO_TEST_NOTES", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR", "KELVANTO_SYSCONFDIR"}) {
    const char* v = std::getenv(name);
    if (!v || !*v || v[0] == '/') continue;
    const std::string anchored = start + "/" + v;
    ::setenv(name, anchored.c_str(), 1);
  }
}

std::string SettingsDir() { return EnsureDir(UserDir() + "Settings/"); }

bool WritableDir(const std::string& folder) {
  return !folder.empty() && DirExists(folder) && ::access(Os(folder).c_str(), W_OK | X_OK) == 0;
}

std::string DataDir() { return EnsureDir(UserDir() + "Data/"); }

std::string TempDir() {
  static std::string dir = [] {
    const char* t = std::getenv("TMPDIR");
    std::string tmpl = std::string(t && *t ? t : "/tmp") + "/kelvanto-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return std::string();
    return FromOs(buf.data()) + "/";
  }();
  return dir;
}

std::string NativeSeparators(const std::string& path) {
  std::string r = path;
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

std::string FileNamePart(const std::string& path) {
  auto p = path.find_last_of("\\/");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string FolderPart(const std::string& path) {
  auto p = path.find_last_of("\\/");
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
  return folder + "/";
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(Os(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(Os(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// A write by path below a guarded folder takes the walk that follows no link; its refusal is
// noted for the one who guards.
bool Noted(const std::string& path, bool ok) {
  if (!ok && errno == ELOOP) {
    const int e = errno;
    NoteRefusedBelow(path);
    errno = e;
  }
  return ok;
}
}  // namespace

bool MakeDirs(const std::string& path) {
  if (const auto g = GuardedPlace(path)) return Noted(path, MakeFoldersBelow(g->first, g->second));
  std::string p = Os(path);
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

bool RemoveFile(const std::string& path) {
  if (const auto g = GuardedPlace(path)) return Noted(path, RemoveBelow(g->first, g->second));
  return ::unlink(Os(path).c_str()) == 0;
}
bool RenameFile(const std::string& from, const std::string& to) {
  if (const auto g = GuardedPlace(to))
    if (const auto f = GuardedPlace(from); f && f->first == g->first) return Noted(to, RenameBelow(g->first, f->second, g->second));
  return ::rename(Os(from).c_str(), Os(to).c_str()) == 0;
}

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
  std::string dir = WithSlash(NativeSeparators(folder.empty() ? "./" : folder));
  if (FileExists(dir + name) || DirExists(dir + name)) return dir + name;
  DIR* d = ::opendir(Os(dir).c_str());
  if (!d) return std::nullopt;
  std::string want = Os(name);
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, want.c_str()) == 0) {
      found = FromOs(WithSlash(Os(dir)) + e->d_name);
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string ResolveNoCase(const std::string& path) {
  std::string p = NativeSeparators(path);
  if (FileExists(p) || DirExists(p)) return p;
  std::string cur = p.size() && p[0] == '/' ? "/" : "";
  size_t i = cur.size();
  while (i < p.size()) {
    size_t j = p.find('/', i);
    std::string part = p.substr(i, j == std::string::npos ? std::string::npos : j - i);
    i = j == std::string::npos ? p.size() : j + 1;
    if (part.empty()) continue;
    auto f = FindNoCase(cur.empty() ? "./" : cur, part);
    if (!f) return p;
    cur = *f;
    if (i < p.size() || j != std::string::npos) cur += "/";
  }
  return cur.rfind("./", 0) == 0 && p.rfind("./", 0) != 0 ? cur.substr(2) : cur;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. The type is checked on the open
  // descriptor, so what is read is what was checked.
  int fd = ::open(Os(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<std::uint64_t>(st.st_size) > kMaxReadSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // A file that grows while it is read is still bounded.
    if (n < 0 || data.size() + static_cast<size_t>(n) > kMaxReadSize) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  return data;
}

namespace {

// The mode a new file gets from open(..., 0666): the process's umask read without changing it.
mode_t NewFileMode() {
  mode_t mask = 022;
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

// The file a link names, followed to the end (at most 40 links, as the system does).
std::optional<std::string> FollowLinks(const std::string& target) {
  std::string cur = target;
  for (int i = 0; i < 40; ++i) {
    struct stat st {};
    if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return cur;
    char buf[4096];
    const ssize_t n = ::readlink(cur.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return std::nullopt;
    std::string next(buf, static_cast<size_t>(n));
    cur = next[0] == '/' ? next : FolderPart(cur) + next;
  }
  return std::nullopt;
}

// Temporary files left by a save that was killed half-way; one younger than a minute may be
// another save still going on.
void RemoveStaleTemps(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  const std::time_t now = std::time(nullptr);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() != 11 || name.rfind(".kel-", 0) != 0) continue;
    const std::string full = (dir.empty() ? std::string("./") : dir) + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && now - st.st_mtime > 60)
      ::unlink(full.c_str());
  }
  ::closedir(d);
}

void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAllAtomic(const std::string& path, const std::vector<std::uint8_t>& data, Links links) {
  if (const auto g = GuardedPlace(path)) return Noted(path, WriteBelow(g->first, g->second, data));
  std::string target = Os(path);
  struct stat lst {};
  if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (links == Links::Refuse) {
      errno = ELOOP;
      return false;
    }
    // The link stays; the file it names is replaced, in its own folder.
    auto real = FollowLinks(target);
    if (!real) return false;
    target = *real;
  }
  // Only a regular file is replaced: renaming over a device, a pipe or a folder (named directly
  // or through a link) would put a file in its place.
  struct stat cur {};
  if (::stat(target.c_str(), &cur) == 0 && !S_ISREG(cur.st_mode)) {
    errno = S_ISDIR(cur.st_mode) ? EISDIR : EEXIST;
    return false;
  }
  std::string dir = FolderPart(target);
  RemoveStaleTemps(dir);
  std::string tmpl = (dir.empty() ? std::string("./") : dir) + ".kel-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      // The caller tells the user why from errno: the clean-up keeps the write's.
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(buf.data());
      errno = error;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The file keeps its mode (a private file stays private); a new one gets what open would give.
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : NewFileMode();
  (void)::fchmod(fd, mode);
  // The descriptor is closed whatever fsync says; the first failure is the one the user hears.
  // A disk without the call (a share or a stick through FUSE) has nothing to flush that the close
  // does not.
  int error = ::fsync(fd) == 0 ? 0 : errno;
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) error = 0;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(buf.data(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(buf.data());
    errno = error;
    return false;
  }
  SyncFolder(dir);
  return true;
}

bool WriteAllAtomic(const std::string& path, const std::string& data, Links links) {
  return WriteAllAtomic(path, std::vector<std::uint8_t>(data.begin(), data.end()), links);
}

bool CopyFileNow(const std::string& from, const std::string& to) {
  if (const auto g = GuardedPlace(to)) return Noted(to, CopyBelow(g->first, g->second, from));
  // Into the target's own folder by its handle: the same copy, its folder the caller's.
  const std::string native = NativeSeparators(to);
  const std::string folder = FolderPart(native);
  return CopyBelow(folder.empty() ? "./" : folder, FileNamePart(native), from);
}

bool WriteOn(int fd, const std::uint8_t*& p, std::size_t& n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

namespace {

// Every change of an appended file on a disk that cannot append as asked takes this lock for all
// of its step: the file made anew, the append through the open kept, the whole rewrite and the
// emptying; two copies of the program (or two projects) writing one recording then never lose each
// other's bytes. It is taken only on a plain file of this account's, opened without following a
// link and without waiting for a FIFO's other end; a lock that cannot be had so writes nothing.
// A copy takes the lock file away when its run stops, holding the lock: a copy that opened it
// before finds, once it holds it, that the name no longer leads to it, and takes the lock anew
// under that name.
bool OursBeside(const std::string& target, const struct stat& st);

std::string LockName(const std::string& target) { return target + ".lock"; }

// The recordings whose lock files this process used: taken away when the run stops.
std::set<std::string>& UsedLocks() {
  static std::set<std::string> used;
  return used;
}


// True while the name leads to the very file open as fd.
bool NameLeadsTo(const std::string& name, const struct stat& open) {
  struct stat now {};
  return ::lstat(name.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == open.st_dev && now.st_ino == open.st_ino;
}

class AppendLock {
 public:
  explicit AppendLock(const std::string& target) {
    const std::string name = LockName(target);
    int error = 0;
    for (int round = 0; round < 16 && fd_ < 0 && error == 0; ++round) {
      fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
      if (fd_ < 0) {
        // A FUSE disk looks the name up before it opens it: a copy whose run stopped can take the
        // lock file away in between, and the open that would have made it says it is not there.
        if (errno == ENOENT && round < 15) continue;
        error = errno;
        break;
      }
      struct stat st {};
      if (::fstat(fd_, &st) != 0) error = errno;
      else if (!S_ISREG(st.st_mode)) error = EEXIST;
      else if (!OursBeside(target, st)) error = EACCES;
      else if (!LockWithin(fd_, 500)) error = errno;
      else if (!NameLeadsTo(name, st)) {
        // Taken away (or replaced) by a copy whose run stopped while this one waited.
        ::close(fd_);
        fd_ = -1;
        continue;
      }
      if (error != 0) {
        ::close(fd_);
        fd_ = -1;
      }
    }
    if (fd_ < 0 && error == 0) error = EAGAIN;
    if (fd_ >= 0) UsedLocks().insert(target);
    errno = error;
  }
  ~AppendLock() {
    const int error = errno;
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    errno = error;
  }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes away the lock file of a recording this process used, when its run stops: the lock files
// would travel with every copy of the folder. Only the empty plain file of this account's that the
// name leads to, and only while this process holds its lock - never one another copy holds for its
// step beyond a short wait, never what a link planted there names.
void RemoveLockFile(const std::string& target) {
  const std::string name = LockName(target);
  const int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 && OursBeside(target, st) && LockWithin(fd, 100) &&
      NameLeadsTo(name, st))
    ::unlink(name.c_str());
  ::close(fd);
}

// A file made anew by this process, its creating open kept: where the disk lets only that open
// write on at the end, the next samples go through it. `end` is the size it left the file with:
// another writer that changed the file since makes it stale.
struct TKept {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t end = 0;
  pid_t pid = 0;
  std::uint64_t used = 0;
};
constexpr std::size_t kMaxKept = 16;

// One process-wide order for the kept files and the lock files: a thread never waits on the
// flock another thread of this process holds for the same file.
std::mutex gAppends;
std::uint64_t gUses = 0;
std::map<std::string, TKept>& Kept() {
  static std::map<std::string, TKept> kept;
  return kept;
}
std::string& RefusingFolder() {
  static std::string folder;
  return folder;
}

void DropKept(const std::string& target) {
  const auto it = Kept().find(target);
  if (it == Kept().end()) return;
  // A copy forked from the process that kept it leaves that process's file alone.
  if (it->second.pid == ::getpid()) ::close(it->second.fd);
  Kept().erase(it);
}


bool RefusedForTests(const std::string& target) {
  const std::string& folder = RefusingFolder();
  return !folder.empty() && target.rfind(WithSlash(folder), 0) == 0;
}

std::string FolderOf(const std::string& target) {
  std::string dir = FolderPart(target);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "." : dir;
}

// What a FUSE server does with a write on at the end of a file opened again is asked of a file of
// our own beside the recording - one byte written by the open that made it, one more through an
// open of its own, read back - never of the recording: fusefat refuses that second byte below one
// cluster (EPERM), but past a whole cluster it puts new bytes over old ones and says it wrote them.
// Its deeds tell it, whatever name it mounted under; every server that appends as asked (an NTFS
// drive through ntfs-3g, a share, sshfs, a bindfs view) then gets the plain append, which needs no
// room for a second copy of the file.
enum class Asked { Appends, Refuses, Unknown };
Asked AskDisk(const std::string& dir) {
  // The name of a killed save's temporary file: a probe a kill left goes with them.
  std::string name = dir + "/.kel-XXXXXX";
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  if (made < 0) return Asked::Unknown;
  Asked out = Asked::Unknown;
  const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>("ab");
  std::size_t n = 1;
  const bool first = WriteOn(made, p, n);
  ::close(made);
  const int fd = first ? ::open(name.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (fd >= 0) {
    n = 1;
    struct stat st {};
    char back[3] = {};
    if (WriteOn(fd, p, n))
      out = ::fstat(fd, &st) == 0 && st.st_size == 2 && ::pread(fd, back, sizeof back, 0) == 2 && back[0] == 'a' && back[1] == 'b'
                ? Asked::Appends
                : Asked::Refuses;
    else if (DiskLacksCall(errno))
      out = Asked::Refuses;
    ::close(fd);
  }
  ::unlink(name.c_str());
  return out;
}

// What each folder's disk answered this run; asked again at the next (a stick may be replugged or
// another disk mounted in its place).
struct TAsked {
  dev_t dev = 0;
  bool appends = false;
};
std::map<std::string, TAsked>& AskedFolders() {
  static std::map<std::string, TAsked> asked;
  return asked;
}
constexpr unsigned long kFuseMagic = 0x65735546ul;

// True where one write at the end is the append: every disk the kernel serves (one that still
// refuses the call on the recording takes the road below then), and a FUSE server that appended as
// asked. Where the disk cannot be asked, no plain append is tried.
bool AppendsAsAsked(const std::string& target) {
  if (RefusedForTests(target)) return false;
  const std::string dir = FolderOf(target);
  struct statfs fs {};
  if (::statfs(dir.c_str(), &fs) != 0) return false;
  if ((static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) != kFuseMagic) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return false;
  auto& asked = AskedFolders();
  if (const auto it = asked.find(dir); it != asked.end() && it->second.dev == st.st_dev) return it->second.appends;
  const Asked answer = AskDisk(dir);
  if (answer == Asked::Unknown) return false;
  if (asked.size() >= 64) asked.clear();
  asked[dir] = TAsked{st.st_dev, answer == Asked::Appends};
  return answer == Asked::Appends;
}

// Whether the folder's disk has room for `need` more bytes; a disk that tells nothing of its room
// is given the benefit of the doubt.
bool RoomFor(const std::string& target, std::uint64_t need) {
  struct statfs fs {};
  if (::statfs(FolderOf(target).c_str(), &fs) != 0 || fs.f_blocks == 0) return true;
  // The counts are in fragments where the disk names their size.
  const std::uint64_t unit = fs.f_frsize ? static_cast<std::uint64_t>(fs.f_frsize) : static_cast<std::uint64_t>(fs.f_bsize);
  return static_cast<std::uint64_t>(::geteuid() == 0 ? fs.f_bfree : fs.f_bavail) * unit >= need;
}

// A file another account owns beside a recording is not this account's lock or bytes - except on
// a disk every account writes as the one that mounted it (a stick mounted by root for everybody),
// where every file shows the mounting account and the owner says nothing.
bool OursBeside(const std::string& target, const struct stat& st) {
  return st.st_uid == ::geteuid() || disk::DiskOf(FolderOf(target)).openToAll;
}

// Where the file's bytes wait while it is made anew: one name per file, so that the next change
// finds what a killed one left.
std::string RenewingName(const std::string& target) { return target + ".kel-renew"; }

// Puts back what a killed renewal left. The bytes set aside are the whole file; a new file shorter
// than they are is part of a copy, one as long or longer was copied whole and they only waited to go.
bool RecoverRenewal(const std::string& target) {
  const std::string aside = RenewingName(target);
  struct stat a {};
  if (::lstat(aside.c_str(), &a) != 0) return errno == ENOENT;
  if (!S_ISREG(a.st_mode)) {
    errno = EEXIST;
    return false;
  }
  // Another account's file under that name never takes the recording's place.
  if (!OursBeside(target, a)) {
    errno = EACCES;
    return false;
  }
  struct stat t {};
  if (::lstat(target.c_str(), &t) != 0) return errno == ENOENT && ::rename(aside.c_str(), target.c_str()) == 0;
  if (!S_ISREG(t.st_mode)) {
    errno = S_ISLNK(t.st_mode) ? ELOOP : EEXIST;
    return false;
  }
  if (t.st_size < a.st_size) return ::rename(aside.c_str(), target.c_str()) == 0;
  return ::unlink(aside.c_str()) == 0;
}

bool CopyInto(int out, const std::string& from) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (in < 0) return false;
  struct stat st {};
  int error = ::fstat(in, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EEXIST;
  std::uint8_t buf[65536];
  while (error == 0) {
    const ssize_t got = ::read(in, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    const std::uint8_t* p = buf;
    std::size_t n = static_cast<std::size_t>(got);
    if (!WriteOn(out, p, n)) error = errno;
  }
  ::close(in);
  errno = error;
  return error == 0;
}

void Keep(const std::string& target, int fd, const struct stat& st) {
  DropKept(target);
  if (Kept().size() >= kMaxKept) {
    auto oldest = Kept().begin();
    for (auto it = Kept().begin(); it != Kept().end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    DropKept(oldest->first);
  }
  Kept()[target] = TKept{fd, st.st_dev, st.st_ino, st.st_size, ::getpid(), ++gUses};
}

// Makes the file anew under its name - what it held copied in unless it is emptied - and keeps
// that creating open, the one a FAT stick through FUSE lets write on at the end. The old file is
// set aside first, so a failed copy puts it back and a killed one is put back by the next change.
// A file larger than any read bound is copied too: it streams.
bool Renew(const std::string& target, const std::uint8_t* p, std::size_t n, bool keepBytes) {
  if (!RecoverRenewal(target)) return false;
  const std::string aside = RenewingName(target);
  struct stat old {};
  const bool had = ::lstat(target.c_str(), &old) == 0;
  if (!had && errno != ENOENT) return false;
  if (had && !S_ISREG(old.st_mode)) {
    errno = S_ISLNK(old.st_mode) ? ELOOP : EEXIST;
    return false;
  }
  // Until the old bytes go the disk holds them twice: where it has no room for that, nothing is
  // copied and the record fails at once, not after a copy at every record.
  if (had && keepBytes && !RoomFor(target, static_cast<std::uint64_t>(old.st_size) + n)) {
    errno = ENOSPC;
    return false;
  }
  if (had && ::rename(target.c_str(), aside.c_str()) != 0) return false;
  const auto putBack = [&](int fd, int error) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(target.c_str());
    }
    if (had) ::rename(aside.c_str(), target.c_str());
    errno = error;
    return false;
  };
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return putBack(-1, errno);
  // The file keeps its mode (a private recording stays private).
  if (had) (void)::fchmod(fd, old.st_mode & 07777);
  if (had && keepBytes && !CopyInto(fd, aside)) return putBack(fd, errno);
  // The copy is on the disk before the bytes it came from go. A disk without the call has nothing
  // to flush that the writes did not.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return putBack(fd, errno);
  // Bytes set aside that cannot go are put back over the copy by the next change: an emptying
  // that leaves them would be undone then, a copy as long as they are is kept.
  if (had && ::unlink(aside.c_str()) != 0 && !keepBytes) return putBack(fd, errno);
  struct stat now {};
  if (!WriteOn(fd, p, n) || ::fstat(fd, &now) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  Keep(target, fd, now);
  return true;
}

// The whole road, the lock held: the file's bytes and the new ones into a temporary file, renamed
// over it. Bounded by what may be read, and the file is written whole at every call: only for a
// disk that can neither write on at the end nor make a file anew under its name.
bool AppendWholeHeld(const std::string& path, const void* data, std::size_t n) {
  std::vector<std::uint8_t> bytes;
  const int fd = ::open(Os(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 && errno != ENOENT) return false;
  if (fd >= 0) {
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) error = EEXIST;
    else if (static_cast<std::uint64_t>(st.st_size) + n > kMaxReadSize) error = EFBIG;
    char buf[65536];
    while (error == 0) {
      const ssize_t got = ::read(fd, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = errno;
      if (got <= 0) break;
      if (bytes.size() + static_cast<std::size_t>(got) + n > kMaxReadSize) error = EFBIG;
      else bytes.insert(bytes.end(), buf, buf + got);
    }
    ::close(fd);
    if (error != 0) {
      errno = error;
      return false;
    }
  }
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + n);
  return WriteAllAtomic(path, bytes, Links::Refuse);
}

}  // namespace

bool DiskLacksCall(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

bool AppendWhole(const std::string& path, const void* data, std::size_t n) {
  const std::string target = Os(path);
  std::lock_guard<std::mutex> hold(gAppends);
  AppendLock lock(target);
  if (!lock.Held()) return false;
  DropKept(target);
  return RecoverRenewal(target) && AppendWholeHeld(path, data, n);
}

namespace {
// One append at the end through an open of its own. Lacking: the disk refuses the call (what was
// not written is left in p and n); Failed: errno says why.
enum class Plain { Done, Lacking, Failed };
Plain PlainAppend(const std::string& target, const std::uint8_t*& p, std::size_t& n) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return Plain::Failed;
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
  } else if (!S_ISREG(st.st_mode)) {
    errno = EEXIST;
  } else if (RefusedForTests(target)) {
    errno = EPERM;
  } else {
    ok = WriteOn(fd, p, n);
  }
  const int error = errno;
  ::close(fd);
  if (ok) return Plain::Done;
  errno = error;
  return S_ISREG(st.st_mode) && DiskLacksCall(error) ? Plain::Lacking : Plain::Failed;
}

// The file emptied where it is (made when missing); a name that leads to no plain file is refused.
bool Truncated(const std::string& target) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return ok;
}

// A disk that writes on at a file's end as asked, and no renewal of the file under way: one append
// there is one write at the end, which the kernel does whole for every writer at once. No lock is
// taken and no lock file made (a folder of recordings stays as the user keeps it, a recording
// another account shares is written as before). False leaves what was not written in p and n.
bool PlainRoad(const std::string& target) {
  struct stat aside {};
  return Kept().find(target) == Kept().end() && AppendsAsAsked(target) && ::lstat(RenewingName(target).c_str(), &aside) != 0 &&
         errno == ENOENT;
}
}  // namespace

bool LockWithin(int fd, int tries) {
  int r = -1;
  for (int i = 0; i < tries; ++i) {
    if ((r = ::flock(fd, LOCK_EX | LOCK_NB)) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
    ::usleep(10000);
  }
  return r == 0;
}

bool AppendShared(const std::string& path, const void* data, std::size_t n) {
  // A recording in a compiled program's folder goes nowhere a link planted there leads, and
  // neither does its lock file beside it.
  if (!FollowsNoLink(path)) return false;
  const std::string target = Os(path);
  std::lock_guard<std::mutex> hold(gAppends);
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (PlainRoad(target)) {
    // Only a disk that lacks the call takes the road below, under the lock.
    if (const Plain r = PlainAppend(target, p, n); r != Plain::Lacking) return r == Plain::Done;
  }
  AppendLock lock(target);
  if (!lock.Held()) return false;
  if (const auto it = Kept().find(target); it != Kept().end()) {
    TKept& k = it->second;
    struct stat now {}, mine {};
    // It serves while the name leads to the file it made and no other writer changed that since.
    if (k.pid == ::getpid() && ::lstat(target.c_str(), &now) == 0 && ::fstat(k.fd, &mine) == 0 && S_ISREG(now.st_mode) &&
        now.st_dev == mine.st_dev && now.st_ino == mine.st_ino && now.st_size == k.end) {
      const std::size_t all = n;
      if (!WriteOn(k.fd, p, n)) {
        const int error = errno;
        DropKept(target);
        errno = error;
        return false;
      }
      k.end += static_cast<off_t>(all);
      k.used = ++gUses;
      return true;
    }
    DropKept(target);
  }
  if (!RecoverRenewal(target)) return false;
  if (AppendsAsAsked(target)) {
    // A disk that refuses to write on at the end of a file opened again (a FAT stick, a share
    // through FUSE) takes the rest through a file made anew; the caller hears the cause of what failed.
    if (const Plain r = PlainAppend(target, p, n); r != Plain::Lacking) return r == Plain::Done;
  }
  if (Renew(target, p, n, true)) return true;
  const int error = errno;
  if (!DiskLacksCall(error)) return false;
  return AppendWholeHeld(path, p, n);
}

bool EmptyShared(const std::string& path) {
  if (!FollowsNoLink(path)) return false;
  const std::string target = Os(path);
  std::lock_guard<std::mutex> hold(gAppends);
  if (PlainRoad(target)) {
    return Truncated(target);
  }
  AppendLock lock(target);
  if (!lock.Held()) return false;
  DropKept(target);
  if (!RecoverRenewal(target)) return false;
  if (!AppendsAsAsked(target)) return Renew(target, nullptr, 0, false);
  return Truncated(target);
}

void CloseKeptAppends() {
  std::lock_guard<std::mutex> hold(gAppends);
  while (!Kept().empty()) DropKept(Kept().begin()->first);
  // The lock files would travel with every copy of the folder: what this process used goes.
  for (const std::string& target : UsedLocks()) RemoveLockFile(target);
  UsedLocks().clear();
  AskedFolders().clear();
}

void RefuseAppendsForTests(const std::string& folder) {
  std::lock_guard<std::mutex> hold(gAppends);
  RefusingFolder() = folder;
}

}  // namespace files
