#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Ansi.h"

namespace files {
namespace {
std::string Os(const std::string& ansi) { return AnsiToUtf8(NativeSeparators(ansi)); }
std::string FromOs(const std::string& utf8) { return Utf8ToAnsi(utf8); }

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

std::string ProgramDir() { return FolderPart(FromOs(ExePathOs())); }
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

std::string SettingsDir() { return EnsureDir(UserDir() + "Settings/"); }

bool WritableDir(const std::string& folder) {
  return !folder.empty() && DirExists(folder) && ::access(Os(folder).c_str(), W_OK | X_OK) == 0;
}

std::string DataDir(const std::string& programFolder) {
  if (!programFolder.empty()) {
    if (auto d = FindNoCase(programFolder, "Data")) {
      if (WritableDir(*d)) return WithSlash(*d);
    } else if (WritableDir(programFolder)) {
      return WithSlash(NativeSeparators(programFolder)) + "Data/";
    }
  }
  return EnsureDir(UserDir() + "Data/");
}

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

bool MakeDirs(const std::string& path) {
  std::string p = Os(path);
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(Os(path).c_str()) == 0; }
bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(Os(from).c_str(), Os(to).c_str()) == 0;
}

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
  std::string dir = WithSlash(NativeSeparators(folder.empty() ? "./" : folder));
  if (FileExists(dir + name) || DirExists(dir + name)) return dir + name;
  DIR* d = ::opendir(Os(dir).c_str());
  if (!d) return std::nullopt;
  std::string want = AnsiToUtf8(name);
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, want.c_str()) == 0) {
      found = dir + FromOs(e->d_name);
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

bool WriteAllAtomic(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::string target = Os(path);
  std::string dir = FolderPart(target);
  std::string tmpl = (dir.empty() ? std::string("./") : dir) + ".kel-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      ::close(fd);
      ::unlink(buf.data());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  (void)::fchmod(fd, 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(buf.data(), target.c_str()) != 0) {
    ::unlink(buf.data());
    return false;
  }
  return true;
}

bool WriteAllAtomic(const std::string& path, const std::string& data) {
  return WriteAllAtomic(path, std::vector<std::uint8_t>(data.begin(), data.end()));
}

bool CopyFileNow(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path src(Os(from)), dst(Os(to));
  if (!fs::is_regular_file(src, ec)) return false;
  // Through a temporary name beside the target, so an interrupted copy never stands under the
  // real name.
  const fs::path tmp = dst.string() + ".part";
  fs::remove(tmp, ec);
  if (!fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::last_write_time(tmp, fs::file_time_type::clock::now(), ec);
  fs::rename(tmp, dst, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace files
