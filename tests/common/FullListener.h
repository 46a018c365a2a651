#pragma once
// A peer on 127.0.0.1 whose accept queue is full: a further connect gets no answer at all and
// waits out its whole time-out, as against a machine that is switched off.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/HangBound.h"

class TFullListener {
 public:
  TFullListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 0);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 2; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers_.push_back(c);
    }
    // The queue is full once the first filler is through (the other waits behind it).
    pollfd through[2] = {{fillers_[0], POLLOUT, 0}, {fillers_[1], POLLOUT, 0}};
    ::poll(through, 2, kHangBoundMs);
  }
  ~TFullListener() {
    for (int c : fillers_) ::close(c);
    ::close(fd_);
  }
  TFullListener(const TFullListener&) = delete;
  TFullListener& operator=(const TFullListener&) = delete;
  std::uint16_t Port() const { return port_; }
  // Makes room in the queue: the fillers give up (one of them still repeats its SYN) and the one
  // queued is taken, so a connect still waiting gets through at its next SYN (the system
  // repeats it after about 1 s, then 3 s).
  void Open() {
    for (int c : fillers_) ::close(c);
    fillers_.clear();
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) != 1) break;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) break;
      fillers_.push_back(c);
    }
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};
