#pragma once
// What a run needs from the layers above the core, as interfaces those layers fill in:
// - the GUI's message queue (preparation and device waits let it run), the sleep of a wait;
// - the live displays of a board's view;
// - the wait hook of hardware interfaces and ports: a full step of the top board, run from
//   inside the current step while a device transfer waits;
// - the protocol layer's TCP pools (activated at start, cleared at stop) and DDE client
//   conversations (bound at start, freed at stop).
// Without an implementation installed everything here is headless: no messages, no drawing,
// no network, no DDE server to talk to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBauteil;
class TIOBauteil;
class TPlatine;

// ---- message queue ----------------------------------------------------------------------------

class TRunPlatform {
 public:
  virtual ~TRunPlatform() = default;
  // One pass of the message queue: every pending event, timers included. With
  // excludeUserInput, mouse and keyboard events stay queued (run preparation: nobody may edit
  // the board or start a second run while the run lists are being built); only what cancels
  // the start (the window's Stop and Esc) gets through.
  virtual void ProcessMessages(bool excludeUserInput) {}
  // One pass that tells whether it found anything to do (an event, a timer); the base makes a
  // plain pass and answers true.
  virtual bool ProcessPendingMessages() {
    ProcessMessages(false);
    return true;
  }
  // The fast loop's pass, made every 17th step. A platform whose pass costs a system call even
  // with nothing queued may leave out passes that come less than a millisecond after the last
  // one: on a small board 17 steps take microseconds, and the passes would cost more than the
  // steps while nobody can tell a millisecond's delay.
  virtual void FastLoopPass() { ProcessMessages(false); }
  // The run's preparation is over (started, cancelled or failed): user input that its passes
  // held back may go to the window now, in the order it came.
  virtual void EndPreparation() {}
  // Sleeps the calling (GUI) thread.
  virtual void Sleep(int ms);
};

TRunPlatform& RunPlatform();
// Installs the GUI's implementation (nullptr restores the headless one). The caller keeps
// ownership.
void SetRunPlatform(TRunPlatform* p);

// ---- live displays of a board's view ------------------------------------------------------------

// The board calls these while the wire level and component status displays are on. A view
// that cannot paint outside its paint event invalidates instead.
class TRunView {
 public:
  virtual ~TRunView() = default;
  // Paint one object now (a wire whose level changed, an object whose display was switched).
  virtual void PaintObject(TBauteil& obj) {}
  // Let the board control process its pending paint.
  virtual void Update() {}
  // The live pin levels of a component (a macro draws its pin lines).
  virtual void DrawPinLevels(TIOBauteil& comp) {}
  // The live status of a component (a macro draws its pin markers).
  virtual void DrawStatus(TIOBauteil& comp) {}
};

// ---- hardware wait ------------------------------------------------------------------------------

// The wait callback of interfaces and ports: one full step of the top board. Set at run
// preparation, cleared when the run stops.
class TWaitCallback {
 public:
  void Set(TPlatine* topBoard) { board_ = topBoard; }
  void Clear() { board_ = nullptr; }
  explicit operator bool() const { return board_ != nullptr; }
  // Steps the board; does nothing when cleared, and nothing beyond kMaxNesting nested steps
  // (each waiting port adds one level; the cap guards against a component that waits in a
  // way the port's own guard cannot see).
  void operator()() const;
  static constexpr int kMaxNesting = 32;

 private:
  TPlatine* board_ = nullptr;
};

// Set: a port's wait does not sleep between its rounds. It is the main window's fast mode
// (FastMode): a fast run never sleeps, not even inside a device's wait.
extern bool& WaitNoSleep;

// The part of a hardware port that the run knows. The hardware layer's port class derives
// from it.
class TWaitPort {
 public:
  virtual ~TWaitPort() = default;
  // Waits |ms| milliseconds of performance-counter time, or until the port stops running.
  // With ms > 0 every round calls the wait callback
  // (a full step of the top board), lets the message queue run unless NoMessages is set, and
  // sleeps 1 ms unless WaitNoSleep is set. A wait that starts while the same port is already
  // waiting (a nested step reached the same transfer again) only waits: it runs no further
  // steps, so the nesting ends.
  void Wait(double ms);

  TWaitCallback OnWait;
  bool Waiting = false;
  bool PortRunning = true;
  bool NoMessages = false;
};

// The part of a hardware interface that the run knows.
class TWaitInterface {
 public:
  virtual ~TWaitInterface() = default;
  // The interface's ports (each gets the wait callback).
  virtual std::vector<TWaitPort*> WaitPorts() { return {}; }
  // Called once per run at preparation, after every component of the board was prepared.
  virtual void SimPrepare() {}

  TWaitCallback OnWait;
};

class TCustomIniFile;

// Implemented by the hardware component: the interface object it owns (nullptr while empty).
class THardwareComponent {
 public:
  virtual ~THardwareComponent() = default;
  virtual TWaitInterface* HardwareInterface() = 0;
  // The interface's settings as keys of one section of the hardware settings file (the base
  // interface writes "Name" and "Basisadresse"); read back the same way.
  virtual void SaveSettings(TCustomIniFile& ini, const std::string& section) {}
  virtual void LoadSettings(TCustomIniFile& ini, const std::string& section) {}
  // The interface's class name followed by those of its base classes, most derived first
  // (empty while the component has no interface).
  virtual std::vector<std::string> InterfaceClasses() const { return {}; }
};

// ---- TCP pools --------------------------------------------------------------------------------

// One of the four global pools of TCP value-link and raw TCP clients and servers.
class TNetPool {
 public:
  virtual ~TNetPool() = default;
  // Servers: store the pool's active flag and switch every pooled server's listener.
  virtual void SetActive(bool on) {}
  virtual void Clear() {}
};

struct TNetPools {
  TNetPool* Clients = nullptr;      // TCP value link clients
  TNetPool* Servers = nullptr;      // TCP value link servers
  TNetPool* PureClients = nullptr;  // raw TCP clients
  TNetPool* PureServers = nullptr;  // raw TCP servers
};
// The protocol layer installs its pools here (each may stay nullptr).
TNetPools& NetPools();
// Run start: the servers of both kinds listen.
void ActivateNetServers();
// Run stop: raw servers off and cleared, raw clients cleared, value-link servers off and
// cleared, value-link clients cleared.
void ClearNetPools();

// ---- DDE client conversations ---------------------------------------------------------------

// One platform DDE client conversation, shared by all client components with the same service
// and topic during a run.
class TDdeConversation {
 public:
  virtual ~TDdeConversation() = default;
  // Opens the link to service|topic; true when the server answered.
  virtual bool OpenLink(const std::string& service, const std::string& topic) = 0;
  // Unhooks a client's item (the component's DDE client item) from this conversation.
  virtual void DetachClient(TIOBauteil& client) {}
  virtual void AttachClient(TIOBauteil& client) {}

  std::string Service;
  std::string Topic;
  // Set by the board; the DDE layer calls it when the server closes the conversation.
  std::function<void(TDdeConversation&)> OnClose;
};

// Implemented by the DDE client component.
class TDdeClient {
 public:
  virtual ~TDdeClient() = default;
  virtual std::string DdeService() const = 0;
  virtual std::string DdeTopic() const = 0;

  TDdeConversation* DdeConversation = nullptr;  // bound during a run
  bool DdeLinked = false;
};

// Makes a new conversation; the DDE layer installs it. Without one no conversation can be
// made and every client stays unlinked.
using DdeConversationFactory = std::function<std::unique_ptr<TDdeConversation>()>;
void SetDdeConversationFactory(DdeConversationFactory f);
const DdeConversationFactory& GetDdeConversationFactory();
// The conversations of the current run.
std::vector<std::unique_ptr<TDdeConversation>>& DdeClientConversations();
