#include "hardware/FakeLineBackend.h"

#include <sys/ioctl.h>

TFakeLineBackend::TFakeLineBackend() { serial::SetLineBackend(this); }
TFakeLineBackend::~TFakeLineBackend() { serial::SetLineBackend(nullptr); }

TFakeLineBackend::Lines TFakeLineBackend::Of(int fd) const {
  std::lock_guard<std::mutex> lk(m_);
  auto it = lines_.find(fd);
  return it == lines_.end() ? Lines{} : it->second;
}

void TFakeLineBackend::SetInputs(int fd, int bits) {
  std::lock_guard<std::mutex> lk(m_);
  lines_[fd].Inputs = bits;
}

void TFakeLineBackend::AddBreak(int fd) {
  std::lock_guard<std::mutex> lk(m_);
  ++lines_[fd].Counters.Breaks;
}

void TFakeLineBackend::AddFrameError(int fd) {
  std::lock_guard<std::mutex> lk(m_);
  ++lines_[fd].Counters.Frame;
}

void TFakeLineBackend::SetRefuse(bool refuse) {
  std::lock_guard<std::mutex> lk(m_);
  refuse_ = refuse;
}

void TFakeLineBackend::Attach(TLineDevice* device) {
  std::lock_guard<std::mutex> lk(m_);
  device_ = device;
}

bool TFakeLineBackend::WriteBytes(int fd, const void* data, int count) {
  std::lock_guard<std::mutex> lk(m_);
  if (refuse_ || count < 0) return false;
  auto& l = lines_[fd];
  const auto* p = static_cast<const unsigned char*>(data);
  for (int i = 0; i < count; ++i) {
    l.Log.push_back("BYTE " + std::to_string(p[i]));
    if (device_) device_->Byte(p[i]);
  }
  return true;
}

bool TFakeLineBackend::SetModemLine(int fd, int line, bool on) {
  std::lock_guard<std::mutex> lk(m_);
  if (refuse_) return false;
  auto& l = lines_[fd];
  if (line == TIOCM_DTR) {
    l.Dtr = on;
    l.Log.push_back(std::string("DTR ") + (on ? "1" : "0"));
  } else if (line == TIOCM_RTS) {
    l.Rts = on;
    l.Log.push_back(std::string("RTS ") + (on ? "1" : "0"));
  } else {
    return false;
  }
  if (device_) device_->Lines(l.Dtr, l.Rts, l.Break);
  return true;
}

bool TFakeLineBackend::SetBreak(int fd, bool on) {
  std::lock_guard<std::mutex> lk(m_);
  if (refuse_) return false;
  auto& l = lines_[fd];
  l.Break = on;
  l.Log.push_back(std::string("BRK ") + (on ? "1" : "0"));
  if (device_) device_->Lines(l.Dtr, l.Rts, l.Break);
  return true;
}

int TFakeLineBackend::ModemStatus(int fd) {
  std::lock_guard<std::mutex> lk(m_);
  if (refuse_) return -1;
  const auto& l = lines_[fd];
  return l.Inputs | (device_ ? device_->Outputs() : 0) | (l.Dtr ? TIOCM_DTR : 0) | (l.Rts ? TIOCM_RTS : 0);
}

bool TFakeLineBackend::Counters(int fd, serial::TLineCounters& counters) {
  std::lock_guard<std::mutex> lk(m_);
  if (refuse_) return false;
  counters = lines_[fd].Counters;
  return true;
}

void TFakeLineBackend::Released(int fd) {
  std::lock_guard<std::mutex> lk(m_);
  lines_.erase(fd);
}
