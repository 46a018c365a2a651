#pragma once
// Modem lines and break for tests: pseudo-terminals have none, so the port's line back end is
// replaced by this record of what was driven and what the "device" shows on its input lines.
// Installs itself for its lifetime. Safe to call from the ports' event threads.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/devices/SerialPort.h"

// A device on the lines of every descriptor: it sees each change of DTR, RTS and break and each
// byte written, and shows its output lines. Called with the back end's lock held, so it must
// not call back into the back end.
class TLineDevice {
 public:
  virtual ~TLineDevice() = default;
  virtual void Lines(bool dtr, bool rts, bool brk) {}
  virtual void Byte(unsigned char b) {}
  // TIOCM_CTS, TIOCM_DSR, TIOCM_RNG, TIOCM_CAR as the device drives them.
  virtual int Outputs() const { return 0; }
};

class TFakeLineBackend : public serial::TLineBackend {
 public:
  struct Lines {
    bool Dtr = false, Rts = false, Break = false;
    int Inputs = 0;  // TIOCM_CTS, TIOCM_DSR, TIOCM_RNG, TIOCM_CAR as the device shows them
    serial::TLineCounters Counters;
    std::vector<std::string> Log;  // "DTR 1", "RTS 0", "BRK 1", "BYTE 0" in the order driven
  };

  TFakeLineBackend();
  ~TFakeLineBackend() override;

  Lines Of(int fd) const;
  void SetInputs(int fd, int bits);
  void AddBreak(int fd);
  void AddFrameError(int fd);
  // Every later call fails, as a device without modem lines answers.
  void SetRefuse(bool refuse);
  // The device on every line from now on (nullptr: none); the caller keeps it.
  void Attach(TLineDevice* device);

  bool SetModemLine(int fd, int line, bool on) override;
  bool SetBreak(int fd, bool on) override;
  int ModemStatus(int fd) override;
  bool Counters(int fd, serial::TLineCounters& counters) override;
  void Released(int fd) override;
  bool WriteBytes(int fd, const void* data, int count) override;

 private:
  mutable std::mutex m_;
  std::map<int, Lines> lines_;
  bool refuse_ = false;
  TLineDevice* device_ = nullptr;
};
