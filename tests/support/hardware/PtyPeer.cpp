#include "hardware/PtyPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPortList.h"

namespace {
using Clock = std::chrono::steady_clock;
bool Expired(Clock::time_point deadline) { return Clock::now() >= deadline; }
}  // namespace

TPtyPeer::TPtyPeer() {
  char name[128] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  path_ = name;
  // Raw from the start, so nothing the test sends is echoed before the port sets the line.
  termios t{};
  tcgetattr(slave_, &t);
  cfmakeraw(&t);
  tcsetattr(slave_, TCSANOW, &t);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

TPtyPeer::~TPtyPeer() {
  StopEcho();
  stop_ = true;
  JoinFlood();
  close(master_);
  close(slave_);
}

void MapComNumber(int n, const std::string& path) {
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  const std::string key = serial::KeptAdapterKey(n);
  // KeptAdapterKey names the plain key also when none is this machine's: it goes only when it is
  // this machine's entry (one that counts for its own path).
  if (ini.ValueExists("COM identity", key) &&
      (key.find('@') != std::string::npos || serial::RememberedAdapter(n, ini.ReadString("COM identity", key, "")).Known)) {
    for (const std::string& k : ini.ReadSection("COM identity"))
      if (k.size() >= key.size() && strncasecmp(k.c_str(), key.c_str(), key.size()) == 0 && (k.size() == key.size() || k[key.size()] == '.'))
        ini.DeleteKey("COM identity", k);
  }
  ini.WriteString("COM", "COM" + std::to_string(n), path);
}

void ForgetKeptAdapters() {
  TIniFile ini(files::SettingsDir() + "Devices.ini");
  if (ini.SectionExists("COM identity")) ini.EraseSection("COM identity");
}

void TPtyPeer::MapCom(int n) const { MapComNumber(n, path_); }

int TPtyPeer::SlaveQueued() const {
  int n = 0;
  ioctl(slave_, FIONREAD, &n);
  return n;
}

void TPtyPeer::Send(const std::string& bytes) {
  const int before = SlaveQueued();
  const auto deadline = Clock::now() + std::chrono::milliseconds(kHangBoundMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (Expired(deadline)) throw std::runtime_error("the line did not take the bytes");
    pollfd p{master_, POLLOUT, 0};
    poll(&p, 1, 10);
  }
  // The pty hands written bytes over a moment later; wait until the slave side holds them.
  while (SlaveQueued() < before + static_cast<int>(bytes.size())) {
    if (Expired(deadline)) throw std::runtime_error("the bytes did not arrive");
    poll(nullptr, 0, 1);
  }
}

std::string TPtyPeer::Receive(std::size_t n, int timeoutMs) {
  std::string out;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  while (out.size() < n) {
    ssize_t r = read(master_, buf, std::min(sizeof buf, n - out.size()));
    if (r > 0) {
      out.append(buf, static_cast<std::size_t>(r));
      continue;
    }
    if (Expired(deadline)) break;
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 10);
  }
  return out;
}

std::string TPtyPeer::ReceiveUntil(const std::string& end, int timeoutMs) {
  std::string out;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  while (!Expired(deadline)) {
    ssize_t r = read(master_, buf, sizeof buf);
    if (r > 0) {
      out.append(buf, static_cast<std::size_t>(r));
      auto at = out.find(end);
      if (at != std::string::npos) return out.substr(0, at + end.size());
      continue;
    }
    pollfd p{master_, POLLIN, 0};
    poll(&p, 1, 10);
  }
  return {};
}

void TPtyPeer::StartEcho() {
  if (echo_.joinable()) return;
  stop_ = false;
  echo_ = std::thread([this] {
    char buf[4096];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t r = read(master_, buf, sizeof buf);
      std::size_t done = 0;
      while (r > 0 && done < static_cast<std::size_t>(r) && !stop_) {
        ssize_t w = write(master_, buf + done, static_cast<std::size_t>(r) - done);
        if (w > 0) done += static_cast<std::size_t>(w);
        else poll(nullptr, 0, 1);
      }
    }
  });
}

void TPtyPeer::StopEcho() {
  if (!echo_.joinable()) return;
  stop_ = true;
  echo_.join();
  stop_ = false;
}

void TPtyPeer::StartFlood(std::string bytes, std::size_t total) {
  JoinFlood();
  flooded_ = 0;
  flood_ = std::thread([this, bytes = std::move(bytes), total] {
    std::size_t pos = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kHangBoundMs);
    while (flooded_ < total && !stop_ && !Expired(deadline)) {
      std::size_t chunk = std::min(bytes.size() - pos, total - flooded_.load());
      ssize_t w = write(master_, bytes.data() + pos, chunk);
      if (w > 0) {
        flooded_ += static_cast<std::size_t>(w);
        pos = (pos + static_cast<std::size_t>(w)) % bytes.size();
        continue;
      }
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 10);
    }
  });
}

void TPtyPeer::JoinFlood() {
  if (flood_.joinable()) flood_.join();
}

void TPtyPeer::StopFlood() {
  if (!flood_.joinable()) return;
  stop_ = true;
  flood_.join();
  stop_ = false;
}
