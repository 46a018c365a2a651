#pragma once
// An EZ-USB back end for tests: plugged devices by id, the controller's memory (64 KB) that
// vendor writes fill and vendor reads return, and a log of every call ("open 0", "write 7F92 01",
// "download 0000 64" for a write of more than one byte, "read 0200 16", "close 0"). Installed
// while it lives.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/devices/EzUsb.h"

class FakeEzUsb : public ezusb::TEzUsbBackend {
 public:
  FakeEzUsb() { ezusb::SetBackendForTests(this); }
  ~FakeEzUsb() override { ezusb::SetBackendForTests(nullptr); }
  std::string Unavailable() override { return Why; }
  int Open(int n, const ezusb::TIds& ids) override {
    Log.push_back("open " + std::to_string(n));
    int seen = 0;
    for (std::size_t d = 0; d < Plugged.size(); ++d) {
      bool match = false;
      for (const auto& id : ids) match = match || id == Plugged[d];
      if (match && seen++ == n) return static_cast<int>(d);
    }
    return -1;
  }
  void Close(int h) override { Log.push_back("close " + std::to_string(h)); }
  bool Write(int h, std::uint16_t address, const std::uint8_t* data, std::size_t n) override {
    if (h < 0) return false;
    char buf[40];
    if (n == 1)
      std::snprintf(buf, sizeof buf, "write %04X %02X", address, data[0]);
    else
      std::snprintf(buf, sizeof buf, "download %04X %zu%s", address, n, Memory[0x7F92] == 1 ? "" : " (CPU running)");
    Log.push_back(buf);
    for (std::size_t i = 0; i < n && address + i < Memory.size(); ++i) Memory[address + i] = data[i];
    return true;
  }
  bool Read(int h, std::uint16_t address, std::uint8_t* data, std::size_t n) override {
    if (h < 0) return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "read %04X %zu", address, n);
    Log.push_back(buf);
    for (std::size_t i = 0; i < n; ++i) data[i] = address + i < Memory.size() ? Memory[address + i] : 0;
    return true;
  }
  // The log entries starting with prefix.
  std::vector<std::string> Calls(const std::string& prefix = "") const {
    std::vector<std::string> out;
    for (const auto& l : Log)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }

  std::string Why;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> Plugged;
  std::array<std::uint8_t, 0x10000> Memory{};
  std::vector<std::string> Log;
};
