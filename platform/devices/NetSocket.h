#pragma once
// The TCP and UDP service on POSIX sockets (IPv4), Qt-free.
//
// - `TTcpClient`: one outgoing connection; connects within a time-out, sends whole texts, reads
//   what waits without blocking or one line within a time-out. GUI thread only.
// - `TTcpServer`: a listener with its peers, served by one service thread. The thread accepts
//   (at most `kMaxPeers`, optionally only from allowed addresses), reads into each peer's buffer
//   (at most `kMaxText` waiting) and, while the server is armed, cuts one message by its framing
//   (`TFraming`), which the GUI thread takes with `Received`. A protocol of its own sets
//   `OnData` instead: the thread then hands it each peer's buffer. Sends never wait on a peer:
//   each has a bounded outgoing buffer that the thread drains. Everything the thread shares
//   with callers is under one lock; callers never wait for the thread except in `Stop`.
// - `TUdpSocket`: a datagram socket on an ephemeral port, polled without waiting.
//
// No call blocks for longer than the time-out it is given.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net {

// What a peer may send as one text, and how many peers one server takes.
constexpr std::size_t kMaxText = 65536;
constexpr int kMaxPeers = 32;
// What a server keeps for one peer that has not yet taken it; a peer that falls further behind
// is dropped.
constexpr std::size_t kMaxPeerOutput = 256 * 1024;

// Waits of the calling thread (a name lookup, a connect, an answer line) that last longer than
// kPumpSliceMs call the wait pump about every kPumpSliceMs: the program lets the window's
// events run there. The pump returns false to end the wait at once (the run was stopped); the
// waiting call then fails without touching its object, which may be gone by then. Without a
// pump (tests, threads of their own) the waits only wait.
using WaitPump = std::function<bool()>;
// Installs the pump for the calling thread; returns the one it replaces.
WaitPump SetWaitPump(WaitPump pump);
constexpr int kPumpSliceMs = 50;
// Tries done() every few milliseconds for at most ms, the window's events running meanwhile
// through the pump (on the thread that installed it): true once done() holds, false when it
// never did or the pump ended the wait. Any wait of the window's thread on another process (a
// settings lock) goes so: bounded, and the window answers throughout.
bool WaitPumped(int ms, const std::function<bool()>& done);

// The IPv4 address (network byte order) of a dotted number or a host name; false when it
// cannot be resolved. A name goes to the resolver on a thread of its own; the caller waits at
// most timeoutMs (through the wait pump) and a lookup that takes longer goes on alone.
bool ResolveHost(const std::string& host, std::uint32_t& address, int timeoutMs = 10000);
// Tests put a resolver of their own in place of the system's (a name server that is down);
// nullptr restores the system's. Called on the lookup threads.
using Resolver = std::function<bool(const std::string& host, std::uint32_t& address)>;
void SetResolverForTests(Resolver resolver);
// "a.b.c.d" of an address in network byte order.
std::string AddressText(std::uint32_t address);

// How a received byte stream is cut into texts: up to a delimiter (not part of the text; an
// empty delimiter makes each byte a text) or by a fixed length of 1..1000 bytes.
struct TFraming {
  int Mode = 0;  // 0 delimiter, 1 fixed length
  std::string Delimiter{"\r"};
  int FixedLength = 1;
};
enum class TFrameResult { Message, NeedMore, TooLong };
// Takes the first text from the front of buffer; TooLong when buffer holds kMaxText bytes or
// more without a delimiter (the caller drops the sender).
TFrameResult TakeFrame(std::string& buffer, const TFraming& framing, std::string& text);

// A connect under way whose socket a name lookup thread makes (defined in the .cpp).
struct TConnectJob;

class TTcpClient {
 public:
  TTcpClient() = default;
  ~TTcpClient() { Close(); }
  TTcpClient(const TTcpClient&) = delete;
  TTcpClient& operator=(const TTcpClient&) = delete;

  // Connects to host:port within timeoutMs; true when connected. An open connection is closed
  // first. The wait goes through the wait pump.
  bool Connect(const std::string& host, std::uint16_t port, int timeoutMs);
  // The same without any wait, for a caller that must go on (a run's step): BeginConnect
  // starts the attempt (an open connection or an attempt under way is closed first; a name is
  // looked up, and the socket made, on a thread of its own) and PollConnect moves it on. The
  // caller keeps the time-out and ends an attempt that outlasts it with Close.
  enum class TConnectState { Idle, Pending, Connected, Failed };
  void BeginConnect(const std::string& host, std::uint16_t port);
  // Connected once (and while) the connection is open; Failed once, when the attempt was
  // refused or the name not found, Idle afterwards and without an attempt.
  TConnectState PollConnect();
  bool Connecting() const { return pendingFd_ >= 0 || job_ != nullptr; }
  // True while the connection is open and the peer has not hung up (checked without waiting).
  bool Connected();
  void Close();
  // Sends all bytes, waiting at most timeoutMs for the peer to take them; on a failure the
  // connection is closed and false returned.
  bool SendAll(const std::string& bytes, int timeoutMs = 1000);
  // Appends what waits (without blocking) to the client's buffer, which holds at most kMaxText
  // bytes; false when the connection closed.
  bool Pump();
  // The bytes received and not yet taken.
  std::string& Buffer() { return buffer_; }
  // One line up to a line feed (without it and a carriage return before it), waiting at most
  // timeoutMs (through the wait pump); false on time-out, a closed connection, a line of
  // kMaxLine bytes or more (whose bytes are dropped) or a wait the pump ended.
  static constexpr std::size_t kMaxLine = 4096;
  bool ReadLine(std::string& line, int timeoutMs);
  // The local port of the connection (tests).
  std::uint16_t LocalPort() const;
  // The socket (-1 while closed), for a reader thread that works on a duplicate of it.
  int Handle() const { return fd_; }
  // "127.0.0.1:39427" when the last attempt failed because another account holds that port and
  // the user did not allow it (see LoopbackPeer.h); "" otherwise. The next attempt clears it.
  const std::string& RefusedPeer() const { return refused_; }

 private:
  // Ends an attempt under way: its socket closed, a lookup thread told to close its own.
  void Abandon();
  int fd_ = -1;
  int pendingFd_ = -1;  // a socket whose connect is under way
  bool failed_ = false;  // an attempt that failed before it had a socket, not yet polled
  std::shared_ptr<TConnectJob> job_;
  std::string buffer_;
  std::string refused_;
  // Expires with the object: a wait whose pump ran a stop that freed it returns untouched.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class TTcpServer {
 public:
  TTcpServer() = default;
  ~TTcpServer() { Stop(); }
  TTcpServer(const TTcpServer&) = delete;
  TTcpServer& operator=(const TTcpServer&) = delete;

  // Listens on bindAddress:port (port 0: any free port) and starts the service thread. Peers
  // from addresses outside allowed (when not empty) are refused, and with refuseAll every peer.
  // A peer on a loopback address that allowed does not name must run under this process's own
  // account (the kernel's socket table names the owner of its end); another account's is refused.
  // With holdPeers the server listens but takes no peer until SetAllowed names who may come
  // (the list is still being looked up): peers wait in the listen queue meanwhile.
  // False with error set when the address or port cannot be opened.
  bool Start(const std::string& bindAddress, std::uint16_t port, const std::vector<std::uint32_t>& allowed,
             std::string& error, bool refuseAll = false, bool holdPeers = false);
  // The allowed addresses from now on (see Start); peers held in the listen queue are taken.
  void SetAllowed(const std::vector<std::uint32_t>& allowed, bool refuseAll);
  // Closes the listener and every peer and joins the service thread.
  void Stop();
  bool Listening() const { return listenFd_ >= 0; }
  std::uint16_t LocalPort() const { return localPort_; }

  int PeerCount() const;
  // Hands the bytes, whole, to every peer without waiting: what a peer's socket does not take
  // at once waits in its outgoing buffer, which the service thread drains. A peer whose buffer
  // would grow past kMaxPeerOutput is dropped (counted by TakeOverflowDrops). Returns the
  // number of peers that got the bytes.
  int SendToAll(const std::string& bytes);
  // Peers dropped for a full outgoing buffer since the last call.
  int TakeOverflowDrops();

  void SetFraming(const TFraming& f);
  // The next text completed by any peer becomes Received and disarms the server.
  void Arm();
  bool Armed() const;
  std::string Received() const;
  // Peers refused (over kMaxPeers, not allowed) and dropped (text over kMaxText), for tests
  // and the info line.
  int Refused() const;

  // A protocol of its own: called on the service thread, under the lock, with a peer's id and
  // its buffer whenever bytes arrived; it takes what it understands from the front. Returning
  // false drops the peer. Set before Start.
  std::function<bool(int peer, std::string& buffer)> OnData;

 private:
  struct Peer {
    int fd = -1;
    int id = 0;
    std::string buffer;
    bool dead = false;
    std::string out;  // bytes sent to the peer that its socket has not taken yet
  };
  // Under the lock: writes what the socket takes now; false when the peer is gone.
  static bool Flush(Peer& p);
  void Run();
  void Wake();
  void ServeFraming();
  void DropPeer(std::size_t i);

  mutable std::mutex mu_;
  std::vector<Peer> peers_;
  TFraming framing_;
  bool armed_ = false;
  std::string received_;
  int refused_ = 0;
  int overflowDrops_ = 0;
  int nextId_ = 1;
  std::atomic<bool> stop_{false};
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::uint16_t localPort_ = 0;
  std::vector<std::uint32_t> allowed_;
  bool refuseAll_ = false;
  bool holdPeers_ = false;
  std::thread thread_;
};

class TUdpSocket {
 public:
  TUdpSocket() = default;
  ~TUdpSocket() { Close(); }
  TUdpSocket(const TUdpSocket&) = delete;
  TUdpSocket& operator=(const TUdpSocket&) = delete;

  // Bound to a free port on every address; false when no socket could be made.
  bool Open();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool SendTo(std::uint32_t address, std::uint16_t port, const std::string& bytes);
  // One waiting datagram (at most maxBytes; a longer one is cut and flagged), without waiting;
  // false when none waits.
  bool Receive(std::string& bytes, std::uint32_t& fromAddress, std::uint16_t& fromPort, bool& truncated,
               std::size_t maxBytes = 1472);
  std::uint16_t LocalPort() const;
  // As TTcpClient's: the port of another account the last SendTo did not send to, until the
  // next SendTo that is not refused.
  const std::string& RefusedPeer() const { return refused_; }

 private:
  int fd_ = -1;
  std::string refused_;
};

}  // namespace net
