#include "components/analog/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Publics.h"
#include "platform/Files.h"

namespace fileaccess {

namespace {
// Opens without blocking (a pipe without a reader would stop the run) and keeps only regular
// files. A link in the last place is never followed: one planted in the data folder must not
// send the run's bytes into another file.
int OpenRegular(const std::string& path, int flags) {
  int fd = ::open(files::OsPath(path).c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

// Before the program folder is known (a tool, a test) the executable's folder stands in: an
// empty folder would put the data beside whatever the current folder is.
std::string DataFolder() { return ::DataFolder(); }

std::string MadeDataFolder() {
  std::string d = DataFolder();
  if (files::DirExists(d) || files::MakeDirs(d)) return d;
  ReportWriteFailure(d);
  return {};
}

// One write at the end where the disk appends as asked. On a disk that writes on at the end of a
// file only through the open that made it (a FAT stick through FUSE) every writer of the file
// (another copy of the program, another project) takes the same lock for its step, and the file
// stays open from one append to the next until the run stops.
bool Append(const std::string& path, const void* data, std::size_t n) { return files::AppendShared(path, data, n); }

bool CreateEmpty(const std::string& path) { return files::EmptyShared(path); }

std::optional<std::uint64_t> Size(const std::string& path) {
  int fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::vector<std::uint8_t>> ReadAt(const std::string& path, std::uint64_t pos, std::size_t n) {
  int fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> out(n);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(pos + got));
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

}  // namespace fileaccess
