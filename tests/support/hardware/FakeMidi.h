#pragma once
// MIDI devices for tests: named outputs and inputs, every message sent kept per output device,
// messages put into an input from any thread. Installs itself for its lifetime. Like the ALSA
// back end it knows its device numbers only from a listing: an open before the first
// ListDevices finds no device.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/devices/Midi.h"

class TFakeMidiBackend : public midi::TMidiBackend {
 public:
  TFakeMidiBackend(std::vector<std::string> outs = {"Fake Synth", "Fake Out B"},
                   std::vector<std::string> ins = {"Fake Keyboard", "Fake In B"})
      : outs_(std::move(outs)), ins_(std::move(ins)) {
    midi::SetBackend(this);
  }
  ~TFakeMidiBackend() override { midi::SetBackend(nullptr); }

  void ListDevices(std::vector<std::string>& outputs, std::vector<std::string>& inputs) override {
    std::lock_guard<std::mutex> l(mu_);
    listed_ = true;
    outputs.insert(outputs.end(), outs_.begin(), outs_.end());
    inputs.insert(inputs.end(), ins_.begin(), ins_.end());
  }
  int OpenIn(int device, midi::InHandler handler) override {
    std::lock_guard<std::mutex> l(mu_);
    if (!listed_ || device < 0 || device >= static_cast<int>(ins_.size())) return 0;
    ++InOpens[device];
    const int h = ++last_;
    inputs_[h] = {device, std::move(handler)};
    return h;
  }
  void CloseIn(int handle) override {
    std::lock_guard<std::mutex> l(mu_);
    if (inputs_.erase(handle)) ++InCloses;
  }
  int OpenOut(int device) override {
    std::lock_guard<std::mutex> l(mu_);
    if (!listed_ || device < 0 || device >= static_cast<int>(outs_.size())) return 0;
    ++OutOpens[device];
    const int h = ++last_;
    outputs_[h] = device;
    return h;
  }
  void CloseOut(int handle) override {
    std::lock_guard<std::mutex> l(mu_);
    outputs_.erase(handle);
  }
  void SendShort(int handle, std::uint32_t message) override {
    std::lock_guard<std::mutex> l(mu_);
    auto it = outputs_.find(handle);
    if (it != outputs_.end()) Sent[it->second].push_back(message);
  }
  void Connect(int in, int out) override {
    std::lock_guard<std::mutex> l(mu_);
    Routes.push_back({in, out});
  }
  void Disconnect(int in, int out) override {
    std::lock_guard<std::mutex> l(mu_);
    std::erase(Routes, std::pair<int, int>{in, out});
  }
  // The device sends a message: every open input of it gets it.
  void Inject(int device, std::uint32_t message) {
    std::lock_guard<std::mutex> l(mu_);
    for (auto& [h, in] : inputs_)
      if (in.first == device) in.second(message);
  }
  int OpenInputs() {
    std::lock_guard<std::mutex> l(mu_);
    return static_cast<int>(inputs_.size());
  }

  std::map<int, int> InOpens, OutOpens;
  int InCloses = 0;
  std::map<int, std::vector<std::uint32_t>> Sent;  // by output device
  std::vector<std::pair<int, int>> Routes;

 private:
  std::mutex mu_;
  std::vector<std::string> outs_, ins_;
  std::map<int, std::pair<int, midi::InHandler>> inputs_;
  std::map<int, int> outputs_;
  int last_ = 0;
  bool listed_ = false;
};
