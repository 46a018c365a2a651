#pragma once
// A COM device opened by one interface for its control lines alone: no line settings are
// made, no event thread watches it, nothing is read. DTR, RTS, break and the modem status go
// through the line back end (ioctls on a real port, the fake in tests). Opened exclusively,
// as the shared port objects are, so a COM in use elsewhere stays closed here.
#include <cstdint>
#include <map>
#include <string>

#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialLineDetail.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"
#include "platform/devices/SerialRefusal.h"

namespace serial {

class TLineHandle {
 public:
  TLineHandle() = default;
  ~TLineHandle() { Close(); }
  TLineHandle(const TLineHandle&) = delete;
  TLineHandle& operator=(const TLineHandle&) = delete;

  // Opens COM n where its adapter is (serial::RouteToAdapter, the route of the shared port
  // object: the kept adapter followed to its node, another device under the name refused
  // untouched and reported) and keeps what it met for the next run; false (and closed) for 0,
  // an unmapped number, a device that is no terminal, a session's terminal (reported as
  // refused) or one that is busy (reported when this program's own line holds it).
  // Close gives the device its own line settings back. Within a run (serial::CurrentRun) the
  // handle holds each COM number to the device of the run's first open of that number under the
  // map's path it had then, as the shared port does: a later open of the number whose name leads
  // to another device follows that device or is refused (LastRefusal: OtherDevice) untouched.
  // What one number met is never another number's: a number changed within the run (a
  // component's options) opens by that number's own route, and a path the user mapped anew
  // (Hardware...) is his word, not the run's.
  bool Open(int n);
  const TOpenRefusal& LastRefusal() const { return lastRefusal_; }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The descriptor says the device went away (an adapter unplugged, a bridge ended): hung up or
  // in error. False when closed.
  bool HungUp() const;
  // Open on a port the user has chosen away from since (the number's port chosen anew,
  // PortChoiceCount): the run takes the line again where the map says now. False when closed.
  bool ChosenAnew() const { return fd_ >= 0 && PortChoiceCount(com_) != choice_; }
  // The device the open reached (its node and, for a USB adapter, who it is); unknown when
  // closed.
  const TNodeIdentity& Identity() const { return reached_; }
  // The node the open reached, its name followed through every link ("/dev/pts/3"); "" while
  // closed.
  const std::string& Node() const { return node_; }
  // A pseudo-terminal number this handle gave up after a loss (TShunnedNodes, as the shared port
  // keeps them): Close of a hung-up line shuns its number, and Open refuses it - quietly, before
  // anything opens it - until the name leads to another device (a bridge that made its link
  // anew). Within the run that shunned it nothing forgets it.
  bool Shunned(const std::string& name) const { return shunned_.Refuses(name); }
  void ForgetShunned() { shunned_.Forget(); }

  // False when closed or refused.
  bool SetDtr(bool on);
  bool SetRts(bool on);
  bool SetBreak(bool on);
  // TIOCM_* bits; -1 when closed or the lines cannot be read.
  int ModemStatus();
  bool Cts() { return Bit(0x020); }
  bool Dsr() { return Bit(0x100); }
  bool Ring() { return Bit(0x080); }
  bool Dcd() { return Bit(0x040); }
  // One byte out on the data line (a clock pulse of modules that count start bits).
  bool WriteByte(std::uint8_t b);
  // Raw line, no flow control: baud, data bits, parity 'N', one stop bit. False when refused.
  bool SetLine(int baud, int dataBits);

 private:
  bool Bit(int mask) {
    const int st = ModemStatus();
    return st >= 0 && (st & mask) != 0;
  }
  int fd_ = -1;
  detail::SavedLine found_;  // the line as the device had it before this open
  struct THeld {
    std::string Path;   // the map's path of the number at that open
    TNodeIdentity Id;   // the device it reached
    unsigned long long Choice = 0;  // PortChoiceCount of the number then
  };
  std::map<int, THeld> held_;  // per COM number: the device of the run's first open of it
  unsigned long long keptRun_ = 0;
  TOpenRefusal lastRefusal_;
  TNodeIdentity reached_;          // the device of the open
  std::string node_;               // the node of the open
  TShunnedNodes shunned_;
  int com_ = 0;                    // the number of the open
  unsigned long long choice_ = 0;  // PortChoiceCount of the number at the open
  unsigned long long device_ = 0;  // the device number it holds
};

}  // namespace serial
