#pragma once
// What the network interface tests share: a private settings folder, the raw TCP pools made
// and freed as the main window does, a fake clock, scripted message boxes, and test sockets on
// 127.0.0.1 (a listener on port 0 standing for a remote server).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/HangBound.h"
#include "platform/ScriptedUi.h"
#include "SerialFixture.h"
#include "core/RunSeams.h"
#include "hardware/net/NetPools.h"
#include "platform/Clock.h"
#include "platform/devices/NetSocket.h"

// Waits (real time) until pred holds; for what other threads and the kernel do. False only
// after the hang bound, or after ms where a test means to see that something does not come.
inline bool WaitFor(const std::function<bool()>& pred, int ms = kHangBoundMs) { return WaitUntil(pred, ms); }

// A plain listening socket on 127.0.0.1, port chosen by the system unless given (a server that
// comes back on its port).
class TestListener {
 public:
  explicit TestListener(std::uint16_t port = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~TestListener() {
    for (int c : conns_) ::close(c);
    ::close(fd_);
  }
  std::uint16_t Port() const { return port_; }
  // Whether a connection waits to be taken.
  bool Pending() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  // The next connection waiting (at most ms); -1 without one.
  int Accept(int ms = kHangBoundMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c >= 0) conns_.push_back(c);
    return c;
  }
  // Up to n bytes from c, waited for as long as they take (bounded against a hang); a test that
  // means to see that nothing comes gives the short time it allows.
  static std::string Read(int c, std::size_t n, int ms = kHangBoundMs) {
    std::string s;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (s.size() < n) {
      const int left =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      pollfd p{c, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, left) != 1) break;
      char buf[4096];
      const ssize_t k = ::recv(c, buf, std::min(sizeof buf, n - s.size()), 0);
      if (k <= 0) break;
      s.append(buf, static_cast<std::size_t>(k));
    }
    return s;
  }
  static void Write(int c, const std::string& s) { [[maybe_unused]] ssize_t k = ::send(c, s.data(), s.size(), MSG_NOSIGNAL); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> conns_;
};

class NetTest : public SerialTest {
 protected:
  void SetUp() override {
    SerialTest::SetUp();
    CreateRawNetPools();
  }
  void TearDown() override {
    ClearNetPools();
    FreeRawClientPool();
    FreeRawServerPool();
    SerialTest::TearDown();
  }
  ScopedFakeClock clock;
  ui::ScopedScriptedUi ui;
};
