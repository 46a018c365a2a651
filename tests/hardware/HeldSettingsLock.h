#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Files.h"

// Another process that holds the settings' lock and keeps it, as a hung or stopped copy of the
// program would, until it is released or this object goes.
class THeldSettingsLock {
 public:
  THeldSettingsLock() {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const std::string lock = files::OsPath(files::SettingsDir() + "Devices.ini.lock");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "r", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    // Only the holder keeps the writing end: a holder that could not take the lock ends the read.
    ::close(ready[1]);
    char c = 0;
    held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  THeldSettingsLock(const THeldSettingsLock&) = delete;
  THeldSettingsLock& operator=(const THeldSettingsLock&) = delete;
  ~THeldSettingsLock() { Release(); }

  bool Held() const { return held_; }
  void Release() {
    held_ = false;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};
