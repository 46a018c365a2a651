#pragma once
// Opens of one node or file as the kernel counts them, by whatever name or layer; the close
// between two keeps them apart.
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

class KernelOpens {
 public:
  explicit KernelOpens(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~KernelOpens() {
    if (fd_ >= 0) ::close(fd_);
  }
  KernelOpens(const KernelOpens&) = delete;
  KernelOpens& operator=(const KernelOpens&) = delete;
  bool Watching() const { return fd_ >= 0; }
  int Count() {
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(fd_, events, sizeof events)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->mask & IN_OPEN) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};
