#pragma once
// A program of another account on this machine: a forked child that becomes "nobody" (uid and
// gid 65534) before it makes its socket, listens on (TCP) or binds (UDP) 127.0.0.1 (or the
// address given: a wildcard, an address of the machine's own, of either family) at a free port,
// and counts the connections and bytes that reach it until the test asks. The kernel's socket
// table names the child's account as the socket's owner, as it would another user's
// server. Needs root: Ok() is false otherwise.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/HangBound.h"

class ForeignListener {
 public:
  static constexpr uid_t kNobody = 65534;
  struct Got {
    int Connections = 0;
    long Bytes = 0;
  };

  explicit ForeignListener(bool udp = false, std::uint32_t address = htonl(INADDR_LOOPBACK)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    std::memcpy(&at_, &a, sizeof a);
    Start(udp);
  }
  // On an IPv6 address; on the wildcard it takes IPv4 as well (dual-stack, the system's default).
  ForeignListener(bool udp, const in6_addr& address) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = address;
    std::memcpy(&at_, &a, sizeof a);
    Start(udp);
  }
  ~ForeignListener() { Finish(); }
  ForeignListener(const ForeignListener&) = delete;
  ForeignListener& operator=(const ForeignListener&) = delete;

  bool Ok() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }

  // Ends the child; what it got (the first call's answer, kept).
  Got Finish() {
    if (pid_ <= 0) return got_;
    ::close(release_[1]);
    pollfd p{up_[0], POLLIN, 0};
    if (::poll(&p, 1, kHangBoundMs) == 1 && ::read(up_[0], &got_, sizeof got_) != sizeof got_) got_ = Got{};
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(up_[0]);
    pid_ = -1;
    return got_;
  }

 private:
  void Start(bool udp) {
    if (::geteuid() != 0 || ::pipe(up_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) Child(udp);
    ::close(up_[1]);
    ::close(release_[0]);
    std::uint16_t port = 0;
    pollfd p{up_[0], POLLIN, 0};
    if (::poll(&p, 1, kHangBoundMs) == 1 && ::read(up_[0], &port, sizeof port) == sizeof port) port_ = port;
  }

  [[noreturn]] void Child(bool udp) {
    ::close(up_[0]);
    ::close(release_[1]);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const bool v6 = at_.ss_family == AF_INET6;
    const int fd = ::socket(at_.ss_family, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    sockaddr_storage a = at_;
    socklen_t len = v6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    const int no = 0;
    if (fd >= 0 && v6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || (!udp && ::listen(fd, 8) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ::_exit(4);
    const std::uint16_t port =
        ntohs(v6 ? reinterpret_cast<const sockaddr_in6&>(a).sin6_port : reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (::write(up_[1], &port, sizeof port) != sizeof port) ::_exit(5);
    Got got;
    std::vector<pollfd> fds{{release_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    bool asked = false;
    for (;;) {
      for (auto& f : fds) f.revents = 0;
      // Once the test asks, what is still on its way is taken until the sockets fall quiet.
      const int n = ::poll(fds.data(), fds.size(), asked ? 100 : 1000);
      if (n < 0 || (asked && n == 0)) break;
      if (fds[0].revents) {
        asked = true;
        fds[0].fd = -1;
      }
      if (fds[1].revents && !udp) {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c >= 0) {
          ++got.Connections;
          fds.push_back({c, POLLIN, 0});
        }
      }
      for (std::size_t i = fds.size(); i-- > (udp ? 1u : 2u);) {
        if (!fds[i].revents) continue;
        char buf[4096];
        const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.Bytes += n;
        if (n == 0 && !udp) {  // hung up: nothing more comes
          ::close(fds[i].fd);
          fds.erase(fds.begin() + static_cast<long>(i));
        }
      }
    }
    [[maybe_unused]] const ssize_t w = ::write(up_[1], &got, sizeof got);
    ::_exit(0);
  }

  sockaddr_storage at_{};
  pid_t pid_ = -1;
  int up_[2] = {-1, -1};       // the child's port, then what it got
  int release_[2] = {-1, -1};  // closed by the test: the child reports and ends
  std::uint16_t port_ = 0;
  Got got_;
};
