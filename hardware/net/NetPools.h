#pragma once
// The program-wide pools of raw TCP servers (one listener per port) and raw TCP clients (one
// connection per port and host text). Interfaces look their entries up at run start; the run
// activates the servers after the board started and clears both pools after it stopped
// (core/RunSeams.h `NetPools()`), so every run starts with fresh sockets. The main window
// creates the pools at its start and frees them at close.
//
// Servers listen on 127.0.0.1 unless Devices.ini names another address ([TCP] ServerAddress);
// [TCP] AllowedPeers (addresses separated by commas) limits who may connect; a list with an
// entry that is no address refuses everyone. Names in the list are looked up beside the run
// start: the servers listen at once and take their peers once the list is known.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/RunSeams.h"
#include "platform/devices/NetSocket.h"

class TPureServer {
 public:
  explicit TPureServer(std::uint16_t port) : Port(port) {}
  std::uint16_t Port;
  net::TTcpServer Server;
  bool ListenFailed = false;
  std::string Owner;  // the component that asked for the port first: a failure names it
};

class TAllowedPeers;

class TPureServers : public TNetPool {
 public:
  ~TPureServers() override { Clear(); }
  // From every step of a server interface: once the allowed list is known, the servers get it.
  void ApplyAllowedPeers();
  // The entry of the port; made (not listening) when there is none.
  TPureServer& FindOrCreate(std::uint16_t port);
  // Listens with every entry, or closes them all. A port that cannot be opened is reported
  // once per run; its entry stays without peers.
  void SetActive(bool on) override;
  void Clear() override;
  std::vector<std::unique_ptr<TPureServer>> Entries;

 private:
  std::shared_ptr<TAllowedPeers> allowed_;  // the run's list, until the servers have it
};

// The note of a client connection that went away: "Connection lost: host:port" while it is
// away, "... lost at ..., back at ..." once it is up again, so that no note outlives the truth.
// The note stays with the component that saw the loss, whichever component of a shared
// connection steps when it returns. GUI thread.
class TConnectionNote {
 public:
  // Said once per loss (standard error, the run's notes, or a box outside a run).
  void Lost(const std::string& peer);
  // The connection stands again: the loss's note, if any, says so.
  void Back();
  bool Away() const { return away_; }

 private:
  bool away_ = false;
  std::string peer_, at_, note_, device_;
};

// A client that did not connect to, or send to, a port of another account the user did not
// allow (net::TTcpClient::RefusedPeer): one note per port and run.
void ReportRefusedPeer(const std::string& where);

// The texts of both notes.
std::string ConnectionLostText(const std::string& peer);
std::string ConnectionBackText(const std::string& peer, const std::string& lostAt, const std::string& backAt);
std::string RefusedPeerText(const std::string& where);

class TPureClient {
 public:
  TPureClient(std::uint16_t port, std::string host) : Port(port), Host(std::move(host)) {}
  std::uint16_t Port;
  std::string Host;
  int ReadTimeout = 1000;
  net::TTcpClient Client;
  // Set once the connection was up, so that losing it is reported.
  bool WasConnected = false;
  TConnectionNote Note;
  // Connection attempts, and when the next may be made (performance counter): a peer that
  // refuses at once is asked again only after a pause, not on every step.
  int Attempts = 0;
  std::int64_t NextAttempt = 0;
  int AttemptWindow = -1;  // the half minute of the wall clock of the last attempt
  // A connect never waits inside a step: BeginConnect starts it, Poll (called by every step of
  // the entry's interfaces) moves it on and ends it past its time-out, on the run's clock.
  void BeginConnect(int timeoutMs);
  // True while connected.
  bool Poll();
  bool Connecting() const { return Client.Connecting(); }
  std::int64_t ConnectStarted = 0;
  int ConnectTimeoutMs = 0;
  // A peer that answers each command with one line, in order and without ids (the AVR-NET-IO
  // board): the lines it still owes on this connection, and since when (performance count) the
  // oldest is overdue. Zero on every new connection.
  int AnswersOwed = 0;
  std::int64_t OwedSince = 0;
};

class TPureClients : public TNetPool {
 public:
  ~TPureClients() override { Clear(); }
  // The entry of port and host (the host text compared exactly); made unconnected when new.
  TPureClient& FindOrCreate(std::uint16_t port, const std::string& host);
  void Clear() override;
  std::vector<std::unique_ptr<TPureClient>> Entries;
};

// Whether ms milliseconds of the run's clock have passed since the performance count start; a
// counter that went back (another clock installed) counts as time passed.
bool MsPassed(std::int64_t start, int ms);

// The installed pools (nullptr before CreateRawNetPools and after freeing).
TPureServers* PureServerPool();
TPureClients* PureClientPool();
// Makes both pools and installs them in NetPools() (clients first, then servers).
void CreateRawNetPools();
// Each frees its pool and takes it out of NetPools().
void FreeRawClientPool();
void FreeRawServerPool();

// A network failure (a port that cannot be listened on, a connection lost, a peer dropped): on
// standard error every time; during a run a note of the run's list, once per cause, under the
// device ("": the component that steps or starts now); outside a run one message box per run.
void ReportNetFailure(const std::string& text, const std::string& device = {});
void ResetNetFailureReports();
// After a send of a server: peers dropped because they took nothing are reported, with their
// number.
void ReportOverflowDrops(net::TTcpServer& server, std::uint16_t port);

// The addresses of an AllowedPeers list (addresses or names separated by commas; an empty list
// allows every peer). False, with bad set to the first entry that is no address or name that
// resolves: the list then allows nobody, since a list meant to narrow must never widen. Names
// are looked up, and waited for, on the calling thread.
bool ParseAllowedPeers(const std::string& list, std::vector<std::uint32_t>& out, std::string& bad);

// [TCP] AllowedPeers of Devices.ini for one run, shared by both server pools: a list of
// addresses is known at once; one with names is looked up on a thread of its own, so neither
// the start nor a step waits for a name server.
class TAllowedPeers {
 public:
  explicit TAllowedPeers(const std::string& list);
  // False while the lookup runs; then the addresses, or refuseAll for a bad entry.
  bool Result(std::vector<std::uint32_t>& allowed, bool& refuseAll);
  // A bad entry is said once (standard error and the run's notes): every peer is refused.
  // GUI thread.
  void ReportOnce();

 private:
  struct TState;
  std::shared_ptr<TState> state_;
  bool reported_ = false;
};
// The run's list, made at the first server activation of a run and kept until the pools are
// cleared.
std::shared_ptr<TAllowedPeers> AllowedPeersOfRun();
void ForgetAllowedPeersOfRun();
// A server of a pool starts with the run's list, held (peers waiting) while it is looked up.
// True when the list was known and handed over.
bool StartWithAllowedPeers(net::TTcpServer& server, const std::string& address, std::uint16_t port,
                           TAllowedPeers& allowed, std::string& error);
// Hands the run's looked-up list to every listening server of a pool once it is known, says a
// bad entry once and lets the list go; nothing while the lookup still runs.
template <class Entries>
void ApplyAllowedPeersTo(std::shared_ptr<TAllowedPeers>& allowed, Entries& entries) {
  if (!allowed) return;
  std::vector<std::uint32_t> list;
  bool refuseAll = false;
  if (!allowed->Result(list, refuseAll)) return;
  for (auto& e : entries)
    if (!e->ListenFailed) e->Server.SetAllowed(list, refuseAll);
  allowed->ReportOnce();
  allowed.reset();
}
