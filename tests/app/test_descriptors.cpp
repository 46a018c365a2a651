// Descriptors stay home: every file and socket the program opens is close-on-exec, so a program
// it starts holds none of them. Two walls are tested: each descriptor as the program's helpers
// open it (caught at the call itself, so a new open without the flag fails here whichever
// helper it is in), and what a started program really holds while a recording, a download and
// a connection are open.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/HangBound.h"
#include "LocalFtp.h"
#include "components/analog/Sampler.h"
#include "core/Iobt.h"
#include "platform/FtpClient.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/devices/NetSocket.h"

namespace {

// While set, every descriptor made through the calls below is checked the moment it is made.
std::atomic<bool> gWatch{false};
std::mutex gMutex;
std::vector<std::string> gInheritable;

// The sanitizers' own probes (a pipe to test whether memory is readable, closed at once) are
// not the program's.
bool FromSanitizer(void* caller) {
  Dl_info info{};
  if (!::dladdr(caller, &info) || !info.dli_fname) return false;
  const std::string lib = info.dli_fname;
  return lib.find("libasan") != std::string::npos || lib.find("libubsan") != std::string::npos;
}

void Check(int fd, const char* call, const char* what, void* caller) {
  if (fd < 0 || !gWatch.load() || FromSanitizer(caller)) return;
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0 && (flags & FD_CLOEXEC)) return;
  std::lock_guard<std::mutex> lock(gMutex);
  gInheritable.push_back(std::string(call) + " " + (what ? what : ""));
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The program's own calls (and those of the libraries it uses) reach these first: the test
// program's definitions stand before the C library's.
extern "C" {

int open(const char* path, int flags, ...) {
  static auto real = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  const int fd = real(path, flags, mode);
  Check(fd, "open", path, __builtin_return_address(0));
  return fd;
}

int open64(const char* path, int flags, ...) {
  static auto real = Next<int (*)(const char*, int, ...)>("open64");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  const int fd = real(path, flags, mode);
  Check(fd, "open64", path, __builtin_return_address(0));
  return fd;
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  const int fd = real(dir, path, flags, mode);
  Check(fd, "openat", path, __builtin_return_address(0));
  return fd;
}

FILE* fopen(const char* path, const char* mode) {
  static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
  FILE* f = real(path, mode);
  if (f) Check(::fileno(f), "fopen", path, __builtin_return_address(0));
  return f;
}

FILE* fopen64(const char* path, const char* mode) {
  static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
  FILE* f = real(path, mode);
  if (f) Check(::fileno(f), "fopen64", path, __builtin_return_address(0));
  return f;
}

int socket(int domain, int type, int protocol) noexcept {
  static auto real = Next<int (*)(int, int, int)>("socket");
  const int fd = real(domain, type, protocol);
  Check(fd, "socket", nullptr, __builtin_return_address(0));
  return fd;
}

int accept(int fd, sockaddr* addr, socklen_t* len) {
  static auto real = Next<int (*)(int, sockaddr*, socklen_t*)>("accept");
  const int c = real(fd, addr, len);
  Check(c, "accept", nullptr, __builtin_return_address(0));
  return c;
}

int accept4(int fd, sockaddr* addr, socklen_t* len, int flags) {
  static auto real = Next<int (*)(int, sockaddr*, socklen_t*, int)>("accept4");
  const int c = real(fd, addr, len, flags);
  Check(c, "accept4", nullptr, __builtin_return_address(0));
  return c;
}

int pipe(int fds[2]) noexcept {
  static auto real = Next<int (*)(int*)>("pipe");
  const int r = real(fds);
  if (r == 0) {
    Check(fds[0], "pipe", nullptr, __builtin_return_address(0));
    Check(fds[1], "pipe", nullptr, __builtin_return_address(0));
  }
  return r;
}

int pipe2(int fds[2], int flags) noexcept {
  static auto real = Next<int (*)(int*, int)>("pipe2");
  const int r = real(fds, flags);
  if (r == 0) {
    Check(fds[0], "pipe2", nullptr, __builtin_return_address(0));
    Check(fds[1], "pipe2", nullptr, __builtin_return_address(0));
  }
  return r;
}

int dup(int fd) noexcept {
  static auto real = Next<int (*)(int)>("dup");
  const int d = real(fd);
  Check(d, "dup", nullptr, __builtin_return_address(0));
  return d;
}

int mkstemp(char* name) {
  static auto real = Next<int (*)(char*)>("mkstemp");
  const int fd = real(name);
  Check(fd, "mkstemp", name, __builtin_return_address(0));
  return fd;
}

int mkostemp(char* name, int flags) {
  static auto real = Next<int (*)(char*, int)>("mkostemp");
  const int fd = real(name, flags);
  Check(fd, "mkostemp", name, __builtin_return_address(0));
  return fd;
}

}  // extern "C"

namespace {

struct Watch {
  Watch() {
    {
      std::lock_guard<std::mutex> lock(gMutex);
      gInheritable.clear();
    }
    gWatch = true;
  }
  ~Watch() { gWatch = false; }
  std::vector<std::string> Found() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gInheritable;
  }
};

// The interposed calls see what they should: a bare open and a plain fopen are caught.
TEST(Descriptors, TheWatchCatchesAnInheritableDescriptor) {
  Watch w;
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::FILE* f = std::fopen("/dev/null", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(w.Found(), (std::vector<std::string>{"open /dev/null", "fopen /dev/null"}));
}

// A recording, a download, a connection and the file helpers: each descriptor they make is
// close-on-exec from its first moment; a program started in the middle of the download holds
// none of them.
TEST(Descriptors, AProgramStartedMeanwhileHoldsNoFileOrSocketOfTheProgram) {
  const std::string root = files::TempDir() + "fdftp/";
  files::MakeDirs(root);
  std::string payload;
  for (int i = 0; i < 400000; ++i) payload += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(files::WriteAllAtomic(root + "big.bin", payload));
  LocalFtp ftp(root);
  ASSERT_GT(ftp.Port(), 0);
  const std::string dir = files::TempDir() + "fdchild/";
  files::MakeDirs(dir);
  const std::string target = dir + "download.bin", listing = dir + "fds.txt";
  files::RemoveFile(target);
  files::RemoveFile(listing);

  net::FtpServer s;
  s.Host = "127.0.0.1";
  s.Port = ftp.Port();
  s.User = "anonymous";
  // Made before the watch: the TLS library reads its settings file once as it starts, and that
  // file is closed again before anything runs.
  net::FtpClient c(s);

  Watch w;
  // The file helpers: read, atomic write (its temporary file and the umask it reads), copy.
  ASSERT_TRUE(files::WriteAllAtomic(dir + "a.txt", std::string("a")));
  ASSERT_TRUE(files::ReadAll(dir + "a.txt"));
  ASSERT_TRUE(files::CopyFileNow(dir + "a.txt", dir + "b.txt"));
  // A recording under way.
  TBTSampler sampler;
  TBauteilPin hi;
  hi.Val = 5;
  sampler.Input(1).Source = &hi;
  sampler.Input(0).Source = &hi;
  sampler.Calculate();
  const std::string recording = sampler.ScratchFile();
  ASSERT_FALSE(recording.empty());
  // A connection of the raw TCP client (to the FTP server: any listener does).
  net::TTcpClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", static_cast<std::uint16_t>(ftp.Port()), 5000));
  struct stat sock {};
  ASSERT_EQ(::fstat(client.Handle(), &sock), 0);
  // A download, and a program started while it runs.
  bool started = false;
  ASSERT_TRUE(c.Download("big.bin", target, [&](std::uint64_t) {
    if (!started)
      started = sys::SpawnDetached({"/bin/sh", "-c", "ls -l /proc/$$/fd >\"$0.part\" && mv \"$0.part\" \"$0\"", listing}, dir);
    return true;
  }));
  ASSERT_TRUE(started);
  std::string held;
  WaitUntil([&] { return files::FileExists(listing); });
  if (auto b = files::ReadAll(listing)) held.assign(b->begin(), b->end());
  EXPECT_EQ(w.Found(), std::vector<std::string>{});
  ASSERT_FALSE(held.empty());
  const std::string real = [&] {
    std::error_code ec;
    return std::filesystem::canonical(recording, ec).string();
  }();
  for (const std::string& name : {real, std::filesystem::canonical(target).string(),
                                  "socket:[" + std::to_string(sock.st_ino) + "]", std::string("socket:")})
    EXPECT_EQ(held.find(name), std::string::npos) << name << " in\n" << held;
  sampler.Input(0).Source = nullptr;
  sampler.Input(1).Source = nullptr;
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(root);
}

}  // namespace
