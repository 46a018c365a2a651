/*
 * Carries named texts between processes of one user over a Unix stream socket, with a framed
 * message format that both ends share. The server's thread polls a wake descriptor, the listening
 * socket and its peers, cuts received bytes into messages and answers them, while other threads
 * change items under the same mutex. The client has no thread or lock: Connect waits for the
 * topic's answer, and later calls of Poll take in what has arrived, so one thread must use it.
 * Either end drops the connection on a malformed or unexpected message or a failed write, because
 * a broken stream cannot be realigned.
 */
#include "platform/devices/LocalLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"

namespace llink {

namespace {

std::mutex gFolderMu;
std::string gFolder;

// Low byte first: 300 (0x012C) goes out as 2C 01. The value must fit 16 bits, which Encode ensures
// by cutting fields to kMaxField.
void PutU16(std::string& s, std::size_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The caller must know that at + 1 lies inside s; nothing is checked here. The unsigned casts keep
// bytes from 0x80 up from being sign-extended into the length.
std::size_t U16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<std::size_t>(static_cast<unsigned char>(s[at + 1])) << 8);
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  // A path as long as sun_path is refused too, since the copy below includes the terminating zero.
  if (path.size() >= sizeof addr.sun_path) return false;
  addr = {};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Only a peer running as this user may take part.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid();
}

// The time-out covers the whole text, not each send. False may leave part of a message sent, so
// callers must give the connection up instead of sending more on it.
bool WriteAll(int fd, const std::string& bytes, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; a SIGPIPE would by default end the
    // program.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      pollfd p{fd, POLLOUT, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Appends what waits on fd (at most one payload's worth beyond a whole message); false when
// the other side closed or failed.
bool ReadWaiting(int fd, std::string& buffer) {
  char chunk[8192];
  for (;;) {
    // The largest whole message is kMaxPayload + 5 = 131079 bytes. With more than that buffered,
    // TakeMessage can always take a message or call it bad, so stopping here bounds memory without
    // stalling; the rest stays in the socket for the next call.
    if (buffer.size() > kMaxPayload + 5) return true;  // the parser decides first
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      buffer.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

}  // namespace

// An Advise of "T1" becomes 11 bytes: kind 03, payload length 06 00 00 00 (4 + 2 + 0), field
// length 02 00, the two characters, then 00 00 for the empty second field.
std::string Encode(const TMessage& m) {
  const std::string a = m.A.substr(0, kMaxField), b = m.B.substr(0, kMaxField);
  const std::size_t payload = 4 + a.size() + b.size();
  std::string s;
  s.reserve(5 + payload);
  s.push_back(static_cast<char>(m.Kind));
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((payload >> (8 * i)) & 0xFF));
  PutU16(s, a.size());
  s += a;
  PutU16(s, b.size());
  s += b;
  return s;
}

// Leaves buffer and out untouched unless it returns Message, so a caller can append more bytes and
// try again. Kind and payload length are judged as soon as they are there, so a bad header is
// refused without waiting for its payload.
TTake TakeMessage(std::string& buffer, TMessage& out) {
  if (buffer.empty()) return TTake::NeedMore;
  const auto kind = static_cast<std::uint8_t>(buffer[0]);
  if (kind < 1 || kind > 6) return TTake::Bad;
  if (buffer.size() < 5) return TTake::NeedMore;
  std::uint64_t payload = 0;
  for (int i = 0; i < 4; ++i) payload |= static_cast<std::uint64_t>(static_cast<unsigned char>(buffer[1 + i])) << (8 * i);
  if (payload < 4 || payload > kMaxPayload) return TTake::Bad;
  if (buffer.size() < 5 + payload) return TTake::NeedMore;
  const std::size_t la = U16(buffer, 5);
  // Keeps the second length, at 7 + la, inside the payload before it is read. For the 11-byte
  // Advise of "T1", la is 2, the second length sits at 9 and its field would begin at 11.
  if (2 + la + 2 > payload) return TTake::Bad;
  const std::size_t lb = U16(buffer, 7 + la);
  if (4 + la + lb != payload) return TTake::Bad;
  out.Kind = static_cast<TKind>(kind);
  out.A = buffer.substr(7, la);
  out.B = buffer.substr(9 + la, lb);
  // Only this message goes; bytes of the next one stay at the front for the following call.
  buffer.erase(0, 5 + payload);
  return TTake::Message;
}

void SetFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(gFolderMu);
  gFolder = folder;
}

std::string Folder() {
  {
    std::lock_guard<std::mutex> lock(gFolderMu);
    if (!gFolder.empty()) return gFolder;
  }
  return DefaultFolder();
}

std::string DefaultFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is ignored, as PrepareFolder takes absolute paths only.
  if (xdg && *xdg == '/') return std::string(xdg) + "/kelvanto-link";
  return files::UserDir() + "link";
}

bool PrepareFolder(const std::string& folder, std::string& error) {
  if (folder.empty() || folder[0] != '/') {
    error = "the link folder must be an absolute path";
    return false;
  }
  // Makes the last path component only, so the parent must exist. An existing entry is no error
  // yet; the checks below judge it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make " + folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // lstat does not follow a symbolic link, so a link in the folder's place is refused even when it
  // leads to a folder.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + " is no folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    error = folder + " belongs to another user";
    return false;
  }
  // An own folder with group or other bits is tightened, not refused: 0755 & 0077 leaves 0055, so
  // it is set to 0700. It is refused only when that fails.
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    error = folder + " is open to others";
    return false;
  }
  return true;
}

std::string SocketPath(const std::string& service) { return Folder() + "/" + service + ".link"; }

std::string ProgramServiceName() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "kelvanto";
  // readlink writes no terminating zero, so the length comes from its result.
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- server ------------------------------------------------------------------------------------

bool TLinkServer::Start(const std::string& service, std::string& error) {
  Stop();
  if (service.empty() || service.find('/') != std::string::npos) {
    error = "no valid service name";
    return false;
  }
  const std::string folder = Folder();
  if (!PrepareFolder(folder, error)) return false;
  const std::string path = folder + "/" + service + ".link";
  sockaddr_un addr{};
  if (!MakeAddress(path, addr)) {
    error = "path too long: " + path;
    return false;
  }
  // A socket that answers belongs to a server that runs; one that does not is left over.
  if (int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); probe >= 0) {
    const int r = ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // EAGAIN on a Unix socket means the listener's queue is full, so a server is there although it
    // did not take the probe.
    const bool live = r == 0 || errno == EAGAIN;
    ::close(probe);
    if (live) {
      error = "another program serves " + service;
      return false;
    }
  }
  struct stat st {};
  // Only a socket is removed. Anything else under the name stays, and bind then fails with its
  // error.
  if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // The mode is narrowed before listen, so no connection can be made while the socket still has
  // its first mode.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
      ::listen(fd, 16) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // The descriptors and stop_ must be set before the thread starts, because Run uses them at once.
  listenFd_ = fd;
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  service_ = service;
  path_ = path;
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void TLinkServer::Stop() {
  if (thread_.joinable()) {
    // The flag is set before the wake-up, so the woken poll finds it. Nothing reads the eventfd,
    // which stays readable until it is closed below.
    stop_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t k = ::write(wakeFd_, &one, sizeof one);
    // Joined before mu_ is taken: Run needs that lock to finish its pass, and holding it here
    // would deadlock. For the same reason Stop must not be called from OnPoke, which runs on this
    // thread.
    thread_.join();
  }
  std::lock_guard<std::mutex> lock(mu_);
  for (Peer& p : peers_) ::close(p.fd);
  peers_.clear();
  // The path is unlinked only by a server that listened, so a Start refused because another server
  // is live leaves that server's socket in place.
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(path_.c_str());
  }
  if (wakeFd_ >= 0) ::close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
}

// Called with mu_ held. A failed peer is only marked, since callers are iterating over peers_; Run
// closes and erases it later. A stalled peer can hold the lock for up to 500 ms.
void TLinkServer::Send(Peer& p, const TMessage& m) {
  if (p.dead) return;
  if (!WriteAll(p.fd, Encode(m), 500)) p.dead = true;
}

// False makes Run drop the peer. An unknown topic is answered "0" and the peer stays connected,
// but an Advise or Poke before a successful Link ends it.
bool TLinkServer::Handle(Peer& p, const TMessage& m) {
  switch (m.Kind) {
    case TKind::Link: {
      bool known = false;
      for (const std::string& t : topics_) known = known || t == m.A;
      p.linked = known;
      Send(p, {TKind::LinkAck, known ? "1" : "0", {}});
      return true;
    }
    case TKind::Advise:
      if (!p.linked) return false;
      if (p.advised.size() >= 4096 && !p.advised.count(m.A)) return false;
      p.advised.insert(m.A);
      // An item that does not exist yet is still remembered as advised; its first text goes out
      // when SetItem creates it.
      if (auto it = items_.find(m.A); it != items_.end()) {
        Send(p, {TKind::Data, m.A, it->second});
        ++advised_;
      }
      return true;
    case TKind::Poke: {
      if (!p.linked) return false;
      // Only existing items can be poked. OnPoke runs with mu_ held, so it must not call SetItem,
      // ItemText or other methods that lock it.
      const bool taken = OnPoke && items_.count(m.A) && OnPoke(m.A, m.B);
      if (taken) items_[m.A] = m.B;
      Send(p, {TKind::PokeAck, taken ? "1" : "0", {}});
      return true;
    }
    default:
      return false;  // answers and data come from servers only
  }
}

void TLinkServer::Run() {
  while (!stop_) {
    std::vector<pollfd> fds;
    {
      std::lock_guard<std::mutex> lock(mu_);
      fds.push_back({wakeFd_, POLLIN, 0});
      fds.push_back({listenFd_, POLLIN, 0});
      for (const Peer& p : peers_) fds.push_back({p.fd, POLLIN, 0});
    }
    // The one-second limit also bounds how long a peer marked dead by SetItem on another thread
    // waits to be closed.
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) break;
    if (stop_) break;
    std::lock_guard<std::mutex> lock(mu_);
    if (fds[1].revents & POLLIN) {
      const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c >= 0) {
        if (!SameUser(c) || static_cast<int>(peers_.size()) >= kMaxPeers) {
          ++refused_;
          ::close(c);
        } else {
          Peer p;
          p.fd = c;
          peers_.push_back(std::move(p));
        }
      }
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      // Peers are matched by descriptor, not index, because the accept above may have grown peers_
      // since fds was built. Descriptors cannot be reused in between, as peers are closed only at
      // the end of the pass.
      for (Peer& p : peers_) {
        if (p.fd != fds[i].fd || p.dead) continue;
        // Messages already received are still handled after the peer closed, so a poke sent just
        // before closing counts; Send skips the answer.
        if (!ReadWaiting(p.fd, p.buffer)) p.dead = true;
        TMessage m;
        for (;;) {
          const TTake t = TakeMessage(p.buffer, m);
          if (t == TTake::NeedMore) break;
          if (t == TTake::Bad || !Handle(p, m)) {
            p.dead = true;
            break;
          }
        }
      }
    }
    // Goes backwards so that an erase does not shift entries still to be visited.
    for (std::size_t i = peers_.size(); i-- > 0;)
      if (peers_[i].dead) {
        ::close(peers_[i].fd);
        peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
      }
  }
}

void TLinkServer::SetItem(const std::string& name, const std::string& text) {
  std::lock_guard<std::mutex> lock(mu_);
  std::string& slot = items_[name];
  // Cut to what one field can carry, so the kept text is the one Encode sends.
  slot = text.substr(0, kMaxField);
  for (Peer& p : peers_)
    if (p.linked && p.advised.count(name)) {
      Send(p, {TKind::Data, name, slot});
      ++advised_;
    }
}

void TLinkServer::RemoveItem(const std::string& name) {
  std::lock_guard<std::mutex> lock(mu_);
  // Peers are told nothing and keep the name in advised, so a later SetItem of it reaches them
  // again.
  items_.erase(name);
}

bool TLinkServer::ItemText(const std::string& name, std::string& text) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = items_.find(name);
  if (it == items_.end()) return false;
  text = it->second;
  return true;
}

std::vector<std::string> TLinkServer::ItemNames() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  for (const auto& [name, text] : items_) out.push_back(name);
  return out;
}

int TLinkServer::PeerCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(peers_.size());
}

int TLinkServer::Refused() const {
  std::lock_guard<std::mutex> lock(mu_);
  return refused_;
}

int TLinkServer::Advised() const {
  std::lock_guard<std::mutex> lock(mu_);
  return advised_;
}

// ---- client ------------------------------------------------------------------------------------

bool TLinkClient::Connect(const std::string& service, const std::string& topic, int timeoutMs) {
  Close();
  if (service.empty() || service.find('/') != std::string::npos) return false;
  sockaddr_un addr{};
  if (!MakeAddress(SocketPath(service), addr)) return false;
  // Not blocking: a server whose queue is full counts as not answering.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !SameUser(fd) ||
      !WriteAll(fd, Encode({TKind::Link, topic, {}}), timeoutMs)) {
    ::close(fd);
    return false;
  }
  // Set before the wait so that Close cleans up on every failure path below.
  fd_ = fd;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    TMessage m;
    const TTake t = TakeMessage(buffer_, m);
    if (t == TTake::Bad) break;
    if (t == TTake::Message) {
      if (m.Kind == TKind::LinkAck) {
        if (m.A == "1") return true;
        break;
      }
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    if (!ReadWaiting(fd_, buffer_)) break;
  }
  Close();
  return false;
}

void TLinkClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Items, advised names and kept_ stay, so ItemText still gives the last texts after the link has
  // ended.
  fd_ = -1;
  buffer_.clear();
}

void TLinkClient::Advise(const std::string& item) {
  if (fd_ < 0) return;
  // Recorded before the request goes out, because Process drops texts of names not in advised_. A
  // name past either limit is still sent, but its texts are not kept.
  if (advised_.size() < kMaxClientItems && item.size() <= kMaxField) advised_.insert(item);
  if (!WriteAll(fd_, Encode({TKind::Advise, item, {}}), 500)) Close();
}

void TLinkClient::Poke(const std::string& item, const std::string& text) {
  if (fd_ >= 0 && !WriteAll(fd_, Encode({TKind::Poke, item, text.substr(0, kMaxPoke)}), 500)) Close();
}

// False means a kind that only clients send, and Poll then closes the link.
bool TLinkClient::Process(const TMessage& m) {
  if (m.Kind == TKind::Data) {
    // Texts nobody here asked for are not kept; nor is a total past the cap.
    if (!advised_.count(m.A)) return true;
    const auto it = items_.find(m.A);
    const std::size_t before = it == items_.end() ? 0 : it->first.size() + it->second.size();
    const std::size_t after = m.A.size() + m.B.size();
    // Replacing "20.5" by "100" under "T1" takes off 6 bytes and adds 5. An update that would pass
    // the cap leaves the older text in place.
    if (kept_ - before + after > kMaxClientBytes) return true;
    kept_ = kept_ - before + after;
    items_[m.A] = m.B;
    return true;
  }
  if (m.Kind == TKind::PokeAck) {
    if (m.A != "1") ++pokesRefused_;
    return true;
  }
  return m.Kind == TKind::LinkAck;
}

bool TLinkClient::Poll() {
  if (fd_ < 0) return false;
  // The result is held back until the buffer is parsed, so texts sent just before the server
  // closed are still taken in.
  const bool open = ReadWaiting(fd_, buffer_);
  TMessage m;
  for (;;) {
    const TTake t = TakeMessage(buffer_, m);
    if (t == TTake::NeedMore) break;
    if (t == TTake::Bad || !Process(m)) {
      Close();
      return false;
    }
  }
  if (!open) Close();
  return open;
}

bool TLinkClient::ItemText(const std::string& item, std::string& text) const {
  auto it = items_.find(item);
  if (it == items_.end()) return false;
  text = it->second;
  return true;
}

}  // namespace llink
