/*
 * Provides IPv4 sockets with bounded waits: a TCP client, a TCP server with its own service
 * thread, and a UDP socket. Client waits for a name, a connection or a line are cut into slices on
 * the thread that installed a pump, so that the pump runs between them. Outgoing connections and
 * datagrams are checked against LoopbackPeer.h before use, and TCP connections once more when they
 * stand. In the server, callers queue output and change settings under mu_, then wake the service
 * thread, which accepts, reads, cuts texts and closes peers. Addresses are passed in network byte
 * order, ports in host order.
 */
#include "platform/devices/NetSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/LoopbackPeer.h"

namespace net {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Never negative, since poll would take that as a wait without end. Less than a whole millisecond
// counts as 0, which callers treat as the end.
int MsLeft(SteadyClock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}


// "a.b.c.d:port" of the far end of a connected socket.
std::string PeerText(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // An empty text means that the far end could not be read.
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
  return EndpointText(a.sin_addr.s_addr, ntohs(a.sin_port));
}

// Writes all bytes to a non-blocking socket, waiting for room until end.
bool WriteAll(int fd, const std::string& bytes, SteadyClock::time_point end) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the process.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      const int left = MsLeft(end);
      // False may come after part of the bytes went out, so the caller cannot simply send them
      // again.
      if (left == 0 || ::poll(&p, 1, left) <= 0) return false;
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
      continue;
    }
    return false;
  }
  return true;
}

std::uint16_t LocalPortOf(int fd) {
  // 0 stands for no socket or an unreadable address.
  if (fd < 0) return 0;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

}  // namespace

namespace {
// Pairs the pump with the thread it serves; owner is atomic because waiting threads of any kind
// compare themselves with it.
struct PumpSlot {
  WaitPump pump;  // touched by the owner's thread only
  std::atomic<std::thread::id> owner;
};
PumpSlot& Slot() {
  static PumpSlot s;
  return s;
}
// The pump serves the thread that installed it (the window's); other threads only wait, and
// look at no more than the owner, since the window may install another pump meanwhile.
const WaitPump* CurrentPump() {
  PumpSlot& s = Slot();
  // Before the first installation owner holds the id of no thread, so nobody matches and waits run
  // without a pump.
  if (s.owner.load() != std::this_thread::get_id()) return nullptr;
  return s.pump ? &s.pump : nullptr;
}

// Waits until done() or end, in slices with the pump between them; false when the pump ended
// the wait. poll: one slice of at most ms, its result ignored.
bool PumpedWait(SteadyClock::time_point end, const std::function<bool()>& done,
                const std::function<void(int ms)>& wait) {
  for (;;) {
    // Checked before the time, so a result that is already there counts even with a timeout of 0.
    if (done()) return true;
    const int left = MsLeft(end);
    // Running out of time also gives true; callers look at their own flag to tell a result from a
    // timeout.
    if (left == 0) return true;
    const WaitPump* pump = CurrentPump();
    // Without a pump the rest of the time is one single wait.
    wait(pump ? std::min(left, kPumpSliceMs) : left);
    if (done()) return true;
    // The pump runs foreign code, which may even destroy the object that waits; callers that use
    // members afterwards check for that first.
    if (pump && MsLeft(end) > 0 && !(*pump)()) return false;
  }
}

// Owned jointly by the waiter and the lookup thread, so whichever ends last frees it.
struct Lookup {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  bool ok = false;
  std::uint32_t address = 0;
};
}  // namespace

bool WaitPumped(int ms, const std::function<bool()>& done) {
  // A negative time counts as 0: done() is asked once and the wait ends.
  const SteadyClock::time_point end = SteadyClock::now() + std::chrono::milliseconds(std::max(ms, 0));
  for (;;) {
    if (done()) return true;
    const int left = MsLeft(end);
    if (left == 0) return false;
    // Nothing signals this wait, so done() is asked again after at most 10 ms: 25 ms are slept as
    // about 10, 10 and 5.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
    // A pump that ends the wait still leaves done() a last say, as it may have brought the result
    // itself.
    if (const WaitPump* pump = CurrentPump(); pump && !(*pump)()) return done();
  }
}

WaitPump SetWaitPump(WaitPump pump) {
  // The old pump is handed back so that a caller can restore it later. The calling thread becomes
  // the owner, even when the new pump is empty.
  WaitPump previous = std::exchange(Slot().pump, std::move(pump));
  Slot().owner.store(std::this_thread::get_id());
  return previous;
}

namespace {
std::mutex gResolverMu;
Resolver gResolver;

// The system's resolver, or the one a test put in place.
bool Resolve(const std::string& host, std::uint32_t& address) {
  // The function is copied under the lock and called outside it, so a slow resolver does not block
  // SetResolverForTests.
  Resolver fake;
  {
    std::lock_guard<std::mutex> lock(gResolverMu);
    fake = gResolver;
  }
  if (fake) return fake(host, address);
  addrinfo hints{};
  // Restricting the answer to IPv4 is what allows the cast to sockaddr_in below; the first address
  // found is taken.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  const bool ok = ::getaddrinfo(host.c_str(), nullptr, &hints, &res) == 0 && res;
  if (ok) address = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  if (res) ::freeaddrinfo(res);
  return ok;
}
}  // namespace

void SetResolverForTests(Resolver resolver) {
  // An empty function brings the system's resolver back; a lookup that already copied the old one
  // finishes with it.
  std::lock_guard<std::mutex> lock(gResolverMu);
  gResolver = std::move(resolver);
}

bool ResolveHost(const std::string& host, std::uint32_t& address, int timeoutMs) {
  if (host.empty()) return false;
  in_addr a{};
  // A numeric address is answered at once, without a thread or the resolver.
  if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
    address = a.s_addr;
    return true;
  }
  // The resolver cannot be interrupted: it runs on a thread of its own, which outlives a wait
  // that gave up on it.
  auto lookup = std::make_shared<Lookup>();
  // Holds copies of the pointer and the host name and no reference to the caller, whose stack may
  // be gone by the time the answer comes.
  std::thread([lookup, host] {
    std::uint32_t found = 0;
    const bool ok = Resolve(host, found);
    std::lock_guard<std::mutex> lock(lookup->mu);
    if (ok) lookup->address = found;
    lookup->ok = ok;
    lookup->done = true;
    lookup->cv.notify_all();
  }).detach();
  const auto end = SteadyClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const auto done = [&] {
    std::lock_guard<std::mutex> lock(lookup->mu);
    return lookup->done;
  };
  const bool waited = PumpedWait(end, done, [&](int ms) {
    // The predicate covers an answer that comes before the wait begins, whose notification would
    // otherwise be missed.
    std::unique_lock<std::mutex> lock(lookup->mu);
    lookup->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return lookup->done; });
  });
  std::lock_guard<std::mutex> lock(lookup->mu);
  // Covers a pump that ended the wait, a timeout and a failed lookup; address keeps its old value
  // in each case.
  if (!waited || !lookup->done || !lookup->ok) return false;
  address = lookup->address;
  return true;
}

std::string AddressText(std::uint32_t address) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = address;
  ::inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

TFrameResult TakeFrame(std::string& buffer, const TFraming& f, std::string& text) {
  if (f.Mode == 1) {
    // The clamp keeps a length of 0 or less from producing empty messages without end.
    const std::size_t n = static_cast<std::size_t>(std::clamp(f.FixedLength, 1, 1000));
    if (buffer.size() < n) return TFrameResult::NeedMore;
    text.assign(buffer, 0, n);
    buffer.erase(0, n);
    return TFrameResult::Message;
  }
  // Without a delimiter each byte is a message of its own.
  if (f.Delimiter.empty()) {
    if (buffer.empty()) return TFrameResult::NeedMore;
    text.assign(buffer, 0, 1);
    buffer.erase(0, 1);
    return TFrameResult::Message;
  }
  // With delimiter ";" the buffer "ab;cd" gives the text "ab" and keeps "cd". A delimiter found at
  // kMaxText or later counts as too long, because the text before it would exceed the limit.
  const std::size_t at = buffer.find(f.Delimiter);
  if (at == std::string::npos || at >= kMaxText)
    return buffer.size() >= kMaxText ? TFrameResult::TooLong : TFrameResult::NeedMore;
  text.assign(buffer, 0, at);
  buffer.erase(0, at + f.Delimiter.size());
  return TFrameResult::Message;
}

// ---- client ------------------------------------------------------------------------------------

// Shared by a client and the thread that looks its host name up and starts the connect; the
// socket passes under the lock. A client that gave up leaves the socket to the thread to close.
struct TConnectJob {
  // Guards the fields below, which both threads use.
  std::mutex mu;
  bool done = false;
  bool abandoned = false;
  int fd = -1;  // -1: the name was not found or no socket could be made
  std::string refused;  // the port of another account it did not connect to
};

namespace {
// A non-blocking socket whose connect to address:port is started (or already made); -1 when it
// was refused at once, or not tried since another account holds the port (refused says where).
int StartConnect(std::uint32_t address, std::uint16_t port, std::string& refused) {
  // Asked before a socket exists, so a refused address gets no packet from us.
  if (!MayReachAddress(TTransport::Tcp, address, port)) {
    refused = EndpointText(address, port);
    return -1;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  // EINPROGRESS is the usual answer of a non-blocking connect: the returned socket may still fail,
  // which PollConnect finds out.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 || errno == EINPROGRESS) return fd;
  ::close(fd);
  return -1;
}
}  // namespace

// Returns without waiting; the outcome is fetched by calling PollConnect until it no longer says
// Pending. An earlier connection or attempt is dropped first.
void TTcpClient::BeginConnect(const std::string& host, std::uint16_t port) {
  Close();
  refused_.clear();
  in_addr a{};
  if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
    pendingFd_ = StartConnect(a.s_addr, port, refused_);
    // An immediate failure is remembered here and reported by the next PollConnect.
    failed_ = pendingFd_ < 0;
    return;
  }
  if (host.empty()) {
    failed_ = true;
    return;
  }
  // The resolver cannot be interrupted, so it runs apart; starting the connect there too lets
  // the handshake go on while nobody polls.
  auto job = std::make_shared<TConnectJob>();
  job_ = job;
  // The thread holds the job and not the client, so the client may be destroyed while the lookup
  // runs.
  std::thread([job, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int fd = -1;
    std::string refused;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) == 0 && res)
      fd = StartConnect(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr, port, refused);
    if (res) ::freeaddrinfo(res);
    std::lock_guard<std::mutex> lock(job->mu);
    job->refused = refused;
    // Checked under the same lock that Abandon takes, so exactly one side closes the socket.
    if (job->abandoned) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
    job->fd = fd;
    job->done = true;
  }).detach();
}

TTcpClient::TConnectState TTcpClient::PollConnect() {
  // The order of the checks follows the attempt: connected, name lookup, remembered failure, then
  // the handshake.
  if (fd_ >= 0) return TConnectState::Connected;
  if (job_) {
    const std::shared_ptr<TConnectJob> job = job_;
    {
      std::lock_guard<std::mutex> lock(job->mu);
      if (!job->done) return TConnectState::Pending;
      pendingFd_ = job->fd;
      // The socket now belongs to pendingFd_; clearing it in the job keeps it from having two
      // owners.
      job->fd = -1;
      refused_ = job->refused;
    }
    job_.reset();
    if (pendingFd_ < 0) return TConnectState::Failed;
  }
  if (failed_) {
    // A failure is reported once; the next call says Idle.
    failed_ = false;
    return TConnectState::Failed;
  }
  if (pendingFd_ < 0) return TConnectState::Idle;
  // A socket becomes writable when its connect ends, well or badly, so SO_ERROR has to tell which.
  // The timeout of 0 keeps this call from waiting.
  pollfd p{pendingFd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) != 1) return TConnectState::Pending;
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(pendingFd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
    ::close(pendingFd_);
    pendingFd_ = -1;
    return TConnectState::Failed;
  }
  // The port may have changed hands since the connect began: nothing is sent before this.
  if (!MayKeepConnection(pendingFd_)) {
    refused_ = PeerText(pendingFd_);
    ::close(pendingFd_);
    pendingFd_ = -1;
    return TConnectState::Failed;
  }
  const int one = 1;
  ::setsockopt(pendingFd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fd_ = pendingFd_;
  pendingFd_ = -1;
  // Unread bytes of the previous connection are kept until a new one stands, and must not mix with
  // its bytes.
  buffer_.clear();
  return TConnectState::Connected;
}

// Gives up an attempt in either stage: a pending socket is closed here, a running lookup is told
// to close its own.
void TTcpClient::Abandon() {
  if (pendingFd_ >= 0) ::close(pendingFd_);
  pendingFd_ = -1;
  failed_ = false;
  if (const std::shared_ptr<TConnectJob> job = std::move(job_)) {
    std::lock_guard<std::mutex> lock(job->mu);
    job->abandoned = true;
    // The thread had finished, but nobody had fetched its socket yet.
    if (job->fd >= 0) ::close(job->fd);
    job->fd = -1;
  }
}

bool TTcpClient::Connect(const std::string& host, std::uint16_t port, int timeoutMs) {
  Close();
  refused_.clear();
  // Expires when the client is destroyed, which the pump may do during a wait; after that no
  // member may be touched.
  const std::weak_ptr<int> alive = life_;
  // Lookup and handshake share this limit: a lookup that takes 300 of 1000 ms leaves 700 for the
  // connect.
  const auto end = SteadyClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::uint32_t address = 0;
  // The short circuit matters: refused_ below is a member and may be written only while the client
  // lives.
  if (!ResolveHost(host, address, timeoutMs) || alive.expired()) return false;
  if (!MayReachAddress(TTransport::Tcp, address, port)) {
    refused_ = EndpointText(address, port);
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    bool ready = false;
    const bool waited = PumpedWait(end, [&] { return ready; }, [&](int ms) {
      p.revents = 0;
      ready = ::poll(&p, 1, ms) == 1;
    });
    // fd is still a local here, so it can be closed even when the client is gone.
    if (!waited || alive.expired()) {
      ::close(fd);
      return false;
    }
    // After a timeout ready is false and rc keeps its failure, so the socket is closed below.
    if (ready) {
      int err = 0;
      socklen_t len = sizeof err;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      rc = err == 0 ? 0 : -1;
    }
  }
  if (rc != 0) {
    ::close(fd);
    return false;
  }
  // Asked again now that the connection exists, before the socket becomes the client's and any
  // byte is sent.
  if (!MayKeepConnection(fd)) {
    refused_ = EndpointText(address, port);
    ::close(fd);
    return false;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  fd_ = fd;
  buffer_.clear();
  return true;
}

bool TTcpClient::Connected() {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLRDHUP, 0};
  // POLLRDHUP also reports a peer that closed just its sending side; that counts as the end too.
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) {
    // Bytes sent before the hang-up are still the peer's: they stay readable.
    Pump();
    Close();
    return false;
  }
  return true;
}

// Leaves buffer_ alone, so bytes already received can still be read after the connection ended.
void TTcpClient::Close() {
  Abandon();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TTcpClient::SendAll(const std::string& bytes, int timeoutMs) {
  if (fd_ < 0) return false;
  // This wait does not run the pump, so the calling thread may stand still for up to timeoutMs.
  if (WriteAll(fd_, bytes, SteadyClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0)))) return true;
  // Part of the bytes may have gone out; closing keeps a later send from continuing in the middle
  // of a message.
  Close();
  return false;
}

// Moves what has arrived into buffer_ without waiting. False means the end or an error; closing is
// left to the caller, and bytes read before it stay in the buffer.
bool TTcpClient::Pump() {
  if (fd_ < 0) return false;
  char chunk[4096];
  while (buffer_.size() < kMaxText) {
    // Reading stops at kMaxText; the rest waits in the kernel, which slows the sender down instead
    // of growing the buffer.
    const std::size_t want = std::min(sizeof chunk, kMaxText - buffer_.size());
    const ssize_t n = ::recv(fd_, chunk, want, MSG_DONTWAIT);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
  return true;
}

bool TTcpClient::ReadLine(std::string& line, int timeoutMs) {
  const auto end = SteadyClock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  const std::weak_ptr<int> alive = life_;
  for (;;) {
    const std::size_t at = buffer_.find('\n');
    // The buffer is searched before the socket is looked at, so lines left from a closed
    // connection are still returned.
    if (at != std::string::npos && at < kMaxLine) {
      line.assign(buffer_, 0, at);
      buffer_.erase(0, at + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // No line end within the limit: what is buffered is thrown away, but the connection stays
    // open.
    if (buffer_.size() >= kMaxLine) {
      buffer_.clear();
      return false;
    }
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    bool ready = false;
    const bool waited = PumpedWait(end, [&] { return ready; }, [&](int ms) {
      p.revents = 0;
      ready = ::poll(&p, 1, ms) == 1;
    });
    // The life check must come before Pump and Close use members. After a timeout a partial line
    // stays in buffer_ for the next call.
    if (!waited || alive.expired() || !ready) return false;
    if (!Pump()) {
      Close();
      return false;
    }
  }
}

std::uint16_t TTcpClient::LocalPort() const { return LocalPortOf(fd_); }

// ---- server ------------------------------------------------------------------------------------

bool TTcpServer::Start(const std::string& bindAddress, std::uint16_t port, const std::vector<std::uint32_t>& allowed,
                       std::string& error, bool refuseAll, bool holdPeers) {
  // Ends a running service first, so the members set below have no other thread using them until
  // the new one starts.
  Stop();
  std::uint32_t address = 0;
  if (!ResolveHost(bindAddress, address)) {
    error = "unknown address " + bindAddress;
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Lets the port be bound again while old connections on it are still in TIME_WAIT.
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  // An eventfd the service thread polls beside its sockets, since that poll has no timeout.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  // Read back from the socket, because for port 0 the system chooses the number.
  localPort_ = LocalPortOf(fd);
  allowed_ = allowed;
  refuseAll_ = refuseAll;
  holdPeers_ = holdPeers;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

// Also ends the holding of peers. The new list is applied on accepting; peers already connected
// stay.
void TTcpServer::SetAllowed(const std::vector<std::uint32_t>& allowed, bool refuseAll) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    allowed_ = allowed;
    refuseAll_ = refuseAll;
    holdPeers_ = false;
  }
  // Peers may wait in the listen queue.
  Wake();
}

void TTcpServer::Wake() {
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    // The result is ignored: the write can fail on a full counter, and then the thread has a
    // wake-up waiting anyway.
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
}

void TTcpServer::Stop() {
  if (thread_.joinable()) {
    // Set before Wake, or the thread could wake, see no stop and sleep again. The join comes
    // before mu_ is taken, because Run needs that lock to finish its round.
    stop_ = true;
    Wake();
    thread_.join();
  }
  std::lock_guard<std::mutex> lock(mu_);
  for (auto& p : peers_) ::close(p.fd);
  peers_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
  localPort_ = 0;
}

int TTcpServer::PeerCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  int n = 0;
  // A dead peer may still be listed until the service thread removes it.
  for (const auto& p : peers_) n += p.dead ? 0 : 1;
  return n;
}

// Sends as much as the socket takes and keeps the rest in p.out for the next POLLOUT; false means
// that the connection is broken. The caller holds mu_.
bool TTcpServer::Flush(Peer& p) {
  std::size_t done = 0;
  while (done < p.out.size()) {
    const ssize_t n = ::send(p.fd, p.out.data() + done, p.out.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;
  }
  p.out.erase(0, done);
  return true;
}

int TTcpServer::SendToAll(const std::string& bytes) {
  int sent = 0;
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (auto& p : peers_) {
      if (p.dead) continue;
      // The limit counts waiting and new bytes together. A message is queued whole or the peer is
      // dropped, so none ever sees a gap in the stream.
      bool ok = p.out.size() + bytes.size() <= kMaxPeerOutput;
      if (ok) {
        p.out += bytes;
        ok = Flush(p);
      } else {
        ++overflowDrops_;
      }
      if (ok) {
        // Counts peers that accepted the message into their queue, even if some bytes still wait
        // there.
        ++sent;
        waiting = waiting || !p.out.empty();
      } else {
        // The service thread closes it; shutting it down here wakes its poll.
        p.dead = true;
        p.out.clear();
        ::shutdown(p.fd, SHUT_RDWR);
      }
    }
  }
  // The thread watches the sockets of peers with bytes waiting.
  if (waiting) Wake();
  return sent;
}

int TTcpServer::TakeOverflowDrops() {
  std::lock_guard<std::mutex> lock(mu_);
  // Reading and resetting under one lock means each drop is reported once.
  const int n = overflowDrops_;
  overflowDrops_ = 0;
  return n;
}

void TTcpServer::SetFraming(const TFraming& f) {
  std::lock_guard<std::mutex> lock(mu_);
  framing_ = f;
}

void TTcpServer::Arm() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Stays set until one text is complete; received_ keeps the earlier text until then.
    armed_ = true;
  }
  // Texts may already wait in the buffers.
  Wake();
}

bool TTcpServer::Armed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return armed_;
}

std::string TTcpServer::Received() const {
  std::lock_guard<std::mutex> lock(mu_);
  return received_;
}

int TTcpServer::Refused() const {
  std::lock_guard<std::mutex> lock(mu_);
  return refused_;
}

// Erasing shifts later peers down by one, so loops that call this must not advance the index.
// Called on the service thread with mu_ held.
void TTcpServer::DropPeer(std::size_t i) {
  // A dropped peer sees its connection end at once: a plain close would queue the end behind
  // the bytes it never took, which it then never sees.
  if (peers_[i].dead) {
    // Linger with time 0 makes close send a reset and discard unsent bytes.
    const linger reset{1, 0};
    ::setsockopt(peers_[i].fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::close(peers_[i].fd);
  peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Under the lock: the first text any peer completes while armed.
void TTcpServer::ServeFraming() {
  for (std::size_t i = 0; i < peers_.size();) {
    Peer& p = peers_[i];
    if (OnData) {
      // OnData takes what it wants out of the buffer and returns false to drop the peer. It runs
      // with mu_ held, so it must not call methods of this server that take that lock.
      if (!p.buffer.empty() && !OnData(p.id, p.buffer)) p.dead = true;
    } else if (armed_) {
      std::string text;
      switch (TakeFrame(p.buffer, framing_, text)) {
        case TFrameResult::Message:
          received_ = std::move(text);
          // One text per Arm: peers later in the list keep theirs buffered until the next one.
          armed_ = false;
          break;
        case TFrameResult::TooLong:
          ++refused_;
          p.dead = true;
          break;
        case TFrameResult::NeedMore:
          break;
      }
    } else if (p.buffer.size() >= kMaxText && framing_.Mode == 0 && !framing_.Delimiter.empty() &&
               p.buffer.find(framing_.Delimiter) == std::string::npos) {
      // A full buffer without a delimiter can never become a text, so the peer is dropped even
      // while nobody is armed.
      ++refused_;
      p.dead = true;
    }
    if (p.dead)
      DropPeer(i);
    else
      ++i;
  }
}

void TTcpServer::Run() {
  std::vector<pollfd> fds;
  // The lock is not held during poll, so results are matched to peers by id: ids[k - 2] belongs to
  // fds[k].
  std::vector<int> ids;
  while (!stop_) {
    fds.clear();
    ids.clear();
    // Fixed places: 0 is the wake-up, 1 the listener, and peers follow from 2.
    fds.push_back({wakeFd_, POLLIN, 0});
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Held peers stay in the listen queue until the allowed list is known.
      fds.push_back({listenFd_, static_cast<short>(holdPeers_ ? 0 : POLLIN), 0});
      for (const auto& p : peers_) {
        // A full buffer is read no further until texts are taken from it; a hang-up still shows.
        fds.push_back({p.fd,
                       static_cast<short>(POLLRDHUP | (p.buffer.size() < kMaxText ? POLLIN : 0) |
                                          (p.out.empty() ? 0 : POLLOUT)),
                       0});
        ids.push_back(p.id);
      }
    }
    // Waits without limit; Stop, SetAllowed, Arm and SendToAll rely on Wake or a shutdown to end
    // it.
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (stop_) break;
    if (fds[0].revents & POLLIN) {
      std::uint64_t v = 0;
      // Sets the counter back to 0; left unread, it would make each following poll return at once.
      [[maybe_unused]] ssize_t n = ::read(wakeFd_, &v, sizeof v);
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (fds[1].revents & POLLIN) {
      for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const int c = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&from), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // The listener is non-blocking, so the loop takes the waiting connections and ends when
        // none is left.
        if (c < 0) break;
        const bool named = std::find(allowed_.begin(), allowed_.end(), from.sin_addr.s_addr) != allowed_.end();
        // An empty list admits any address, unless refuseAll_ is set.
        bool allowed = !refuseAll_ && (allowed_.empty() || named);
        // Every account of this machine reaches a loopback listener: unless AllowedPeers names
        // the address, a loopback peer must run under the account that serves it.
        if (allowed && !named && (ntohl(from.sin_addr.s_addr) >> 24) == 127) {
          const std::optional<uid_t> owner = LoopbackPeerUid(c);
          allowed = owner && *owner == ::geteuid();
        }
        int live = 0;
        for (const auto& p : peers_) live += p.dead ? 0 : 1;
        if (!allowed || live >= kMaxPeers) {
          ++refused_;
          ::close(c);
          continue;
        }
        peers_.push_back({c, nextId_++, {}, false, {}});
      }
    }
    for (std::size_t k = 2; k < fds.size(); ++k) {
      auto it = std::find_if(peers_.begin(), peers_.end(), [&](const Peer& p) { return p.id == ids[k - 2]; });
      if (it == peers_.end()) continue;
      // A failed flush only marks the peer; removal waits until this loop is over.
      if ((fds[k].revents & POLLOUT) && !it->dead && !Flush(*it)) it->dead = true;
      if (fds[k].revents & POLLIN) {
        char chunk[4096];
        for (;;) {
          if (it->buffer.size() >= kMaxText) break;
          const ssize_t n = ::recv(it->fd, chunk, std::min(sizeof chunk, kMaxText - it->buffer.size()), MSG_DONTWAIT);
          if (n > 0) {
            it->buffer.append(chunk, static_cast<std::size_t>(n));
            continue;
          }
          if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
          if (n < 0 && errno == EINTR) continue;
          // The end or an error marks the peer, but bytes read before it stay in the buffer for
          // ServeFraming.
          it->dead = true;
          break;
        }
      } else if (fds[k].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) {
        // Reached when no bytes are to be read; with POLLIN set the loop above reads first and
        // meets the end itself.
        it->dead = true;
      }
    }
    // Texts complete before a hang-up are still served.
    ServeFraming();
    for (std::size_t i = 0; i < peers_.size();) {
      if (peers_[i].dead)
        DropPeer(i);
      else
        ++i;
    }
  }
}

// ---- UDP ---------------------------------------------------------------------------------------

bool TUdpSocket::Open() {
  Close();
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Port 0 lets the system choose a free one, which LocalPort then reports.
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void TUdpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TUdpSocket::SendTo(std::uint32_t address, std::uint16_t port, const std::string& bytes) {
  if (fd_ < 0) return false;
  // A datagram has no connection to check afterwards: the socket bound to the port now decides.
  if (!MayReachAddress(TTransport::Udp, address, port)) {
    refused_ = EndpointText(address, port);
    return false;
  }
  // refused_ speaks of the latest attempt alone, so a permitted one clears it.
  refused_.clear();
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  // The socket is non-blocking: a full send buffer gives false instead of a wait.
  return ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(bytes.size());
}

bool TUdpSocket::Receive(std::string& bytes, std::uint32_t& fromAddress, std::uint16_t& fromPort, bool& truncated,
                         std::size_t maxBytes) {
  if (fd_ < 0) return false;
  // MSG_TRUNC makes recvfrom return the real length of the datagram: with maxBytes 4 and 7 bytes
  // sent, n is 7, truncated is true and 4 bytes are kept.
  std::string buf(maxBytes + 1, '\0');
  sockaddr_in from{};
  socklen_t len = sizeof from;
  const ssize_t n =
      ::recvfrom(fd_, buf.data(), buf.size(), MSG_DONTWAIT | MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
  // Nothing waiting also ends here, with the outputs unchanged; an empty datagram gives n = 0 and
  // counts as received.
  if (n < 0) return false;
  truncated = static_cast<std::size_t>(n) > maxBytes;
  buf.resize(std::min(static_cast<std::size_t>(n), maxBytes));
  bytes = std::move(buf);
  fromAddress = from.sin_addr.s_addr;
  fromPort = ntohs(from.sin_port);
  return true;
}

std::uint16_t TUdpSocket::LocalPort() const { return LocalPortOf(fd_); }

}  // namespace net
