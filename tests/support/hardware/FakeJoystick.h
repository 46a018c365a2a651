#pragma once
// Controllers for the joystick tests: states set by hand, or js_event records read from a pipe
// the test writes into. Installs itself for its lifetime.
#include <map>
#include <memory>

#include "platform/devices/Joystick.h"

class TFakeJoyBackend : public joy::TJoyBackend {
 public:
  TFakeJoyBackend() { joy::SetBackend(this); }
  ~TFakeJoyBackend() override { joy::SetBackend(nullptr); }
  int NumDevs() override {
    int n = 0;
    for (auto& [id, c] : controllers_) n = std::max(n, id + 1);
    return n;
  }
  bool Query(int id, joy::TJoyState& s) override {
    ++Queries;
    auto it = controllers_.find(id);
    if (it == controllers_.end() || it->second.Fails) return false;
    if (it->second.Fd >= 0 && !joy::DrainJsEvents(it->second.Fd, *it->second.Reader)) return false;
    s = it->second.Fd >= 0 ? it->second.Reader->State() : it->second.State;
    return true;
  }
  joy::TJoyState& Plug(int id) { return controllers_[id].State; }
  // The controller's events come from the read end of a non-blocking pipe.
  void PlugPipe(int id, int fd) {
    auto& c = controllers_[id];
    c.Fd = fd;
    c.Reader = std::make_unique<joy::TJsReader>();
  }
  void SetFailing(int id, bool fails) { controllers_[id].Fails = fails; }
  int Queries = 0;

 private:
  struct Controller {
    joy::TJoyState State;
    bool Fails = false;
    int Fd = -1;
    std::unique_ptr<joy::TJsReader> Reader;
  };
  std::map<int, Controller> controllers_;
};
