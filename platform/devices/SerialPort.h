#pragma once
// The one object through which the program talks to a COM port: opening it by its number,
// line settings, reads that never block, writes with a bounded wait, modem lines and break,
// and one event thread per open port that watches the line and queues its events to the GUI
// thread.
//
// A COM number means nothing on this system by itself: "Devices.ini" in the settings folder
// maps it to a device in section [COM] ("COM1=/dev/ttyUSB0"). An unmapped number stays closed,
// as a port whose device cannot be opened. Ports open exclusively (flock and TIOCEXCL), so a
// second open of a busy device fails. A terminal that a session runs on (a terminal window, a
// login) is never opened, and a closed line gets back the settings it had before the open.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/SerialRefusal.h"

namespace serial {

// Line settings as the records store them: enumeration indices.
enum TBaudRate : std::uint8_t {
  br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600,
  br115200, br128000, br256000
};
constexpr int kBaudRateCount = 15;
// Bits per second of a TBaudRate index (9600 for an index out of range).
int BaudRateNumber(int index);

enum TParity : std::uint8_t { paNone, paOdd, paEven, paMark, paSpace };
enum TStopBits : std::uint8_t { sb1, sb1_5, sb2 };
enum TDataBits : std::uint8_t { db4, db5, db6, db7, db8 };
enum TFlowControl : std::uint8_t { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };
// Option set bits.
enum : std::uint8_t { coParityCheck = 1, coDsrSensitivity = 2, coIgnoreXOff = 4, coErrorChar = 8, coNullStrip = 16 };

// Line event bits (the platform's values, kept for the event mask).
enum : std::uint32_t {
  EV_RXCHAR = 0x01, EV_RXFLAG = 0x02, EV_TXEMPTY = 0x04, EV_CTS = 0x08, EV_DSR = 0x10,
  EV_RLSD = 0x20, EV_BREAK = 0x40, EV_ERR = 0x80, EV_RING = 0x100
};
constexpr std::uint32_t kAllEvents = 0x1FF;
// Error bits handed to OnErr.
enum : std::uint32_t { CE_RXOVER = 0x01, CE_OVERRUN = 0x02, CE_RXPARITY = 0x04, CE_FRAME = 0x08, CE_BREAK = 0x10 };

// A failure of the port: the message and the system's error code; what() is the message
// followed by " (Error: <code>) ".
class ECommError : public std::runtime_error {
 public:
  ECommError(const std::string& message, int code);
  int Code() const { return code_; }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
  int code_;
};

// Modem lines and break. Pseudo-terminals have no modem lines (the ioctls answer ENOTTY), so
// this is an interface: the real back end uses the ioctls, tests install a fake.
struct TLineCounters {
  std::uint32_t Breaks = 0, Frame = 0, Overrun = 0, Parity = 0, BufOverrun = 0;
};
class TLineBackend {
 public:
  virtual ~TLineBackend() = default;
  // line: TIOCM_DTR or TIOCM_RTS. False when the device refused.
  virtual bool SetModemLine(int fd, int line, bool on) = 0;
  virtual bool SetBreak(int fd, bool on) = 0;
  // TIOCM_* bits of the lines, -1 when they cannot be read.
  virtual int ModemStatus(int fd) = 0;
  // The device's break and error counters; false when it keeps none.
  virtual bool Counters(int fd, TLineCounters& counters) = 0;
  // A port was closed: a fake forgets the descriptor's lines.
  virtual void Released(int fd) {}
  // Bytes that serve a device as clock pulses on its data line (the line's own bytes go
  // through the port); false when the device took fewer.
  virtual bool WriteBytes(int fd, const void* data, int count);
};
TLineBackend& LineBackend();
// nullptr restores the real back end. The caller keeps ownership. Called by the event threads
// of open ports, so an installed back end must be safe to call from any thread.
void SetLineBackend(TLineBackend* backend);

// Hands a call to the GUI thread's queue and returns at once. The application installs one;
// without it, events wait in their port until TCustomComm::DeliverEvents.
using EventPoster = std::function<void(std::function<void()>)>;
void SetEventPoster(EventPoster poster);

// The device that a COM number maps to in Devices.ini, "" when none.
std::string ComDevicePath(int number);
// "COM" followed by the number (mod 128), or "NoPort" for 0: the name the dialogs show.
std::string ComPortName(int number);
// The node a name leads to, followed through every link and every linked folder on the way;
// the last node need not exist (a link left by a bridge that was killed names a number that
// is gone). "" when the links loop or cannot be read.
std::string ResolvedNode(const std::string& path);
// True for a pseudo-terminal's number itself ("/dev/pts/7"), the kind of node that is given to
// another terminal once its owner is gone.
bool IsPseudoTerminalNumber(const std::string& node);
// The session whose controlling terminal the node path leads to is (its leader's process id),
// 0 for none or no terminal: judged by the node's number, nothing is opened.
int SessionOfTerminal(const std::string& path);

// The pseudo-terminal numbers one line gave up when their bridge went: the kernel gives such a
// number to the next terminal made (another program's), so the line never opens it again,
// whatever name leads there. The shared port and a line handle of its own both keep theirs here,
// and judge a node by the same rule. A link the bridge made anew (socat removes and makes its
// link at each start) is the bridge's own name again, even on the same number: only the link
// that led there at the open (one a killed bridge left behind) and a bare number stay shunned.
// Kept for the run that shunned them (see SetRunNumberSource): within it nothing forgets them,
// and they go with it.
class TShunnedNodes {
 public:
  // Each open of the line: the link (if any) the name is now, for a later Shun of its node.
  void Opened(const std::string& name);
  // The line gave node up (its number, "/dev/pts/7").
  void Shun(const std::string& node);
  // Outside the run that shunned them, all go; within it, none.
  void Forget();
  // A run that ended takes its shunned numbers along.
  void DropEndedRun();
  // node: where name leads (now, or what an open reached by it).
  bool Shunned(const std::string& node, const std::string& name) const;
  // Judged by where name leads now, before anything opens it.
  bool Refuses(const std::string& name) const { return Shunned(ResolvedNode(name), name); }
  bool Empty() const { return nodes_.empty(); }

 private:
  // Which link led to the node at the open - the last of a chain, the one naming the node: its
  // inode and change time (0 for a name that is no link).
  struct LinkStamp {
    unsigned long long dev = 0, ino = 0;
    long long changedNs = 0;
    bool operator==(const LinkStamp&) const = default;
  };
  static LinkStamp StampOf(const std::string& name);
  struct ShunnedNode {
    std::string node;
    LinkStamp by;
  };
  LinkStamp openedBy_;
  std::vector<ShunnedNode> nodes_;
  unsigned long long run_ = 0;  // the run that shunned them
};

// Line settings as a descriptor has them, for tests and diagnostics.
struct TLineSettings {
  int Baud = 0;
  int DataBits = 8;
  char Parity = 'N';  // N, O, E, M, S
  int StopBits = 1;
  bool HardwareFlow = false;  // CRTSCTS
  bool SoftwareFlow = false;  // IXON or IXOFF
  bool Raw = false;           // binary: no echo, no canonical input, no output processing
  int XonChar = 17, XoffChar = 19;
  // The parity bits themselves: a pseudo-terminal clears PARENB and forces 8 data bits, but
  // keeps these two.
  bool OddBit = false, StickBit = false;  // PARODD, CMSPAR
};
// false when the descriptor is no terminal.
bool ReadLineSettings(int fd, TLineSettings& out);

struct TCommEventChars {
  char XonChar = 17, XoffChar = 19, ErrorChar = 0, EofChar = 0, EvtChar = 0;
};

class TCustomComm {
 public:
  TCustomComm();
  virtual ~TCustomComm();
  TCustomComm(const TCustomComm&) = delete;
  TCustomComm& operator=(const TCustomComm&) = delete;

  // Purges, closes when open and opens number n unless it is 0, also when n is the current
  // number. A device that cannot be opened leaves the port closed, silently; a failure while
  // setting up an opened device throws ECommError (the port is open then).
  void SetPort(int n);
  int Port() const { return port_; }
  bool Connected() const;
  // The open line hung up or failed a read or write (a device unplugged, a pseudo-terminal's
  // far end gone): it stays so until the port is set again. Any thread.
  bool Lost() const { return lost_.load(); }
  // Lost, or hung up by now: the descriptor is asked at once, so a caller whose write or
  // setting just failed knows the cause before the event thread has told it. GUI thread.
  bool HungUp();
  // The open descriptor (-1 closed), for line back ends and tests.
  int Handle() const;
  // The node the open reached, its name followed through every link ("/dev/pts/3" for a link
  // to a bridge's pseudo-terminal); "" while closed. It stays what it was at the open when the
  // link is moved later.
  const std::string& Node() const { return node_; }
  // A pseudo-terminal number whose bridge is gone (TShunnedNodes): this port never opens it
  // again, whatever name leads there. The name is judged before the open, and the opened
  // descriptor again before anything touches it (no lock, no settings, nothing written), so a
  // link moved between a look at it and the open cannot lead there either. The refusal is
  // quiet: whoever shunned the node says why. Kept until ForgetShunned.
  void Shun(const std::string& node) {
    DropHoldOfEndedRun();
    shunned_.Shun(node);
  }
  // Within the run that shunned a number (see SetRunNumberSource) nothing forgets it.
  void ForgetShunned();
  bool Shunned(const std::string& node, const std::string& name) const { return shunned_.Shunned(node, name); }
  // From now on the port holds to one device: the one open now, else the one the next open
  // reaches. A later open whose name leads to another device (another kind of node, another USB
  // adapter, another pseudo-terminal number) is refused as OtherDevice before anything touches
  // it (no lock, no settings, nothing written). A run keeps it from its start to its stop.
  // Inside a run (see SetRunNumberSource) the hold is the run's, not the caller's: every road
  // that closes and opens the line again within it - the loss road, a device's own reconnect,
  // reset, watchdog or speed probe, a second interface on the line - meets the device of the
  // run's first open. KeepIdentity then keeps what the run already holds, ForgetIdentity takes
  // nothing away, and the hold ends with the run (the next open after it is free again).
  void KeepIdentity();
  void ForgetIdentity();
  // The open line is on a port the user has chosen away from since it was opened (the number's
  // port chosen anew, PortChoiceCount): the run takes the line again where the map says now,
  // and the device the run held under the old choice holds no open after it. False while closed.
  bool ChosenAnew() const;
  // The device of the open descriptor ("Known" false while closed).
  const TNodeIdentity& Identity() const { return identity_; }
  // Why the last open failed; Com is 0 after an open that succeeded or was shunned.
  const TOpenRefusal& LastRefusal() const { return lastRefusal_; }

  // Bytes written, -1 when the device could not take them all at once or they did not go out
  // on the line within WriteTimeout (what the device has not taken yet stays with the port and
  // the event thread hands it over later, unless purged), 0 when closed. A line that takes
  // nothing (a far end that never reads, CTS held low) holds up no write: only bytes the device
  // took are waited for, once per open, until they have left. What the port keeps is at most kMaxPendingOut bytes: past that the oldest go,
  // reported once per open through the output-drop reporter.
  int Write(const void* buffer, int count);
  static constexpr std::size_t kMaxPendingOut = 64 * 1024;
  // Bytes dropped from the port's own queue since it opened.
  std::size_t DroppedOut() const;
  // Bytes read, 0 when none wait, the port is closed or count is 0. Never blocks.
  int Read(void* buffer, int count);
  int InQueCount();
  int OutQueCount();
  void PurgeIn();
  void PurgeOut();
  void SetDTR(bool on);
  void SetRTS(bool on);
  void SetBreak(bool on);
  // 1 CTS, 2 DSR, 3 RING, 4 RLSD; false for any other k, a closed port or unreadable lines.
  bool ModemLine(int k);
  int BaudRateValue() const { return BaudRateNumber(baud_); }

  // code: 3 SETRTS, 4 CLRRTS, 5 SETDTR, 6 CLRDTR, 8 SETBREAK, 9 CLRBREAK. Throws when closed
  // or refused.
  void EscapeFunction(int code);

  int BaudRate() const { return baud_; }
  void SetBaudRate(int v);
  int Parity() const { return parity_; }
  void SetParity(int v);
  int Stopbits() const { return stopBits_; }
  void SetStopbits(int v);
  int Databits() const { return dataBits_; }
  void SetDatabits(int v);
  int ReadBufferSize() const { return readBufferSize_; }
  void SetReadBufferSize(int v);
  int WriteBufferSize() const { return writeBufferSize_; }
  void SetWriteBufferSize(int v);
  std::uint32_t Events() const { return events_; }
  void SetEvents(std::uint32_t v);
  const TCommEventChars& EventChars() const { return eventChars_; }
  void SetEventChars(const TCommEventChars& c);
  std::uint8_t Options() const { return options_; }
  void SetOptions(std::uint8_t v);
  int FlowControl() const { return flowControl_; }
  void SetFlowControl(int v);
  // The XON and XOFF limits the line would use (stored only: termios has no such limits).
  int XonLimit() const { return readBufferSize_ / 4; }
  // The line as last handed to the device (baud, data bits after 4 became 5, parity, stop bits
  // after 1.5 became 2); a device may keep less of it.
  const TLineSettings& AppliedLine() const { return applied_; }

  int ReadTimeout = 1000;
  int WriteTimeout = 1000;
  bool Multimeter = true;
  bool BisteGDM = false;

  std::function<void(TCustomComm&)> OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty, OnReceive;
  std::function<void(TCustomComm&, std::uint32_t errors)> OnErr;
  std::function<void(TCustomComm&, int count)> OnRxChar;

  // GUI thread: runs the handlers of the events that the event thread has queued so far.
  void DeliverEvents();
  // GUI thread: the handlers of mask, in the fixed order of the line events.
  void DispatchEvents(std::uint32_t mask);

 private:
  struct Shared;
  void Open();
  void Close();
  void ApplyDCB();
  void CheckClosed(bool changing);
  void EventLoop(std::shared_ptr<Shared> shared, int fd, int wakeFd, std::uint32_t events);

  int port_ = 0;
  int baud_ = br9600, parity_ = paNone, stopBits_ = sb1, dataBits_ = db8;
  int readBufferSize_ = 4096, writeBufferSize_ = 2048;
  std::uint32_t events_ = kAllEvents;
  TCommEventChars eventChars_;
  std::uint8_t options_ = 0;
  int flowControl_ = fcDefault;
  TLineSettings applied_;

  mutable std::mutex io_;  // reads, writes, the descriptor and the port's own output queue
  int fd_ = -1;
  std::vector<std::uint8_t> pendingOut_;  // bytes the device had not taken when a write ran out
  bool waitedOut_ = false;     // a write of this open ran out of time: no write waits again
  std::size_t droppedOut_ = 0;
  int wakeFd_ = -1;
  std::atomic<bool> txEmpty_{false};
  std::atomic<bool> lost_{false};  // a write drained: the event thread reports it
  // Counts reads that took bytes and purges: the event thread then reports any waiting bytes as
  // new, even when no more wait than before the read.
  std::atomic<std::uint32_t> drained_{0};
  std::thread thread_;
  std::shared_ptr<Shared> shared_;
  std::string node_;
  TShunnedNodes shunned_;
  TNodeIdentity identity_;   // of the open descriptor
  bool keepIdentity_ = false;
  TNodeIdentity kept_;       // the device this port holds to (Known once one was opened)
  unsigned long long keptRun_ = 0;      // the run whose hold that is (0: the caller's own)
  // What the hold was met for: a device met for one COM number, or under a map's path the user
  // has changed since, leads no open of another.
  int keptPort_ = 0;
  std::string keptPath_;
  std::string openedPath_;   // the map's path of the open descriptor
  unsigned long long openedChoice_ = 0;  // PortChoiceCount of the number at that open
  unsigned long long keptChoice_ = 0;    // and at the open the hold was met by
  void DropHoldOfEndedRun();
  void HoldOpened();  // the open descriptor's device becomes the hold
  TOpenRefusal lastRefusal_;
  unsigned long long heldDevice_ = 0;  // the device number of the open descriptor
  void Refuse(const TOpenRefusal& r);
};

// The run that is on, as the program numbers its runs (a number of its own for each run, 0
// while none is on). The hardware layer installs it; without one no run is ever on and a hold
// lasts from KeepIdentity to ForgetIdentity.
using RunNumberSource = unsigned long long (*)();
void SetRunNumberSource(RunNumberSource source);
unsigned long long CurrentRun();

// Told once per open port that its queue overflowed (the port's number and the bytes dropped
// so far); the hardware layer installs a message. Called on the writing (GUI) thread.
using OutputDropReporter = std::function<void(int port, std::size_t dropped)>;
void SetOutputDropReporter(OutputDropReporter r);

// The port object that the interfaces share; it publishes everything and adds nothing.
class TCate : public TCustomComm {};

}  // namespace serial
