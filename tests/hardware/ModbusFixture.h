#pragma once
// What the Modbus tests share: libmodbus as the slave, on a thread of its own, either on the
// master side of a pty pair whose slave side is the COM port (RTU) or listening on 127.0.0.1
// port 0 (TCP); frames as hex texts; a step loop that waits (real time, bounded) for what the
// slave thread and the kernel do. Every time-out of the masters runs on the fake clock.
#include <arpa/inet.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hardware/modbus/Modbus.h"

// "01 03 00 00" -> bytes.
inline std::string Hex(const std::string& text) {
  std::string out;
  unsigned v = 0;
  int digits = 0;
  for (char c : text + " ") {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, c), nullptr, 16));
      ++digits;
    } else if (digits) {
      out += static_cast<char>(v);
      v = 0;
      digits = 0;
    }
  }
  return out;
}
inline std::string HexOf(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  if (!s.empty()) s.pop_back();
  return s;
}
// An RTU answer: the bytes and their CRC.
inline std::string WithCrc(const std::string& bytes) {
  const std::uint16_t crc = modbus::Crc16(bytes, bytes.size());
  return bytes + static_cast<char>(crc & 0xFF) + static_cast<char>(crc >> 8);
}

// Repeats step until done holds, at most 3 s of real time (the peer answers on its own thread).
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (;;) {
    step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
}

// A libmodbus slave with 100 coils, inputs, holding and input registers; its map is read and
// changed under Lock().
class TModbusSlave {
 public:
  ~TModbusSlave() { Stop(); }
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mu_); }
  modbus_mapping_t* Map() { return map_; }
  int Served() const { return served_.load(); }

  // RTU on an open descriptor (the pty master): libmodbus reads and writes it, never closes it.
  void StartRtu(int fd, int unit) {
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    modbus_set_slave(ctx_, unit);
    modbus_set_socket(ctx_, fd);
    fd_ = fd;
    Begin();
    thread_ = std::thread([this] { Serve(fd_); });
  }
  // TCP on 127.0.0.1, port 0 (a free one) unless given; Port() tells which.
  void StartTcp(int unit, std::uint16_t port = 0) {
    ctx_ = modbus_new_tcp("127.0.0.1", port);
    modbus_set_slave(ctx_, unit);
    listen_ = modbus_tcp_listen(ctx_, 4);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    Begin();
    thread_ = std::thread([this] { Accept(); });
  }
  std::uint16_t Port() const { return port_; }

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (client_ >= 0) ::close(client_);
    if (listen_ >= 0) ::close(listen_);
    client_ = listen_ = -1;
    if (ctx_) modbus_free(ctx_);
    ctx_ = nullptr;
    if (map_) modbus_mapping_free(map_);
    map_ = nullptr;
  }

 private:
  void Begin() {
    map_ = modbus_mapping_new(100, 100, 100, 100);
    modbus_set_indication_timeout(ctx_, 0, 200000);
    stop_ = false;
    served_ = 0;
  }
  void Accept() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      const int s = ::accept(listen_, nullptr, nullptr);
      if (s < 0) continue;
      if (client_ >= 0) ::close(client_);
      client_ = s;
      modbus_set_socket(ctx_, s);
      Serve(s);
    }
  }
  void Serve(int fd) {
    std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      if (p.revents & (POLLHUP | POLLERR)) return;
      const int rc = modbus_receive(ctx_, query);
      if (rc > 0) {
        std::lock_guard<std::mutex> g(mu_);
        ++served_;  // before the answer leaves, so a test that has it sees the count
        modbus_reply(ctx_, query, rc, map_);
      } else if (rc < 0 && listen_ >= 0) {
        return;  // the client went
      }
    }
  }

  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  std::mutex mu_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  int fd_ = -1, listen_ = -1, client_ = -1;
  std::uint16_t port_ = 0;
};
