#include "platform/LoopbackPeer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace net {

namespace {

// One end as the table prints it: the address as the raw 32-bit words of the address in
// memory (one for IPv4, four for IPv6), each in hexadecimal, and the port.
struct End {
  std::array<std::uint32_t, 4> words{};
  int count = 0;
  unsigned port = 0;
  bool operator==(const End& o) const {
    return count == o.count && port == o.port && std::memcmp(words.data(), o.words.data(), sizeof words) == 0;
  }
};

// An IPv6 end in its v4-mapped form is the IPv4 end it stands for: a dual-stack socket's table
// line and a sockaddr of an AF_INET6 socket name IPv4 peers that way.
void Plain(End& e) {
  if (e.count != 4) return;
  unsigned char b[16];
  std::memcpy(b, e.words.data(), 16);
  for (int i = 0; i < 10; ++i)
    if (b[i] != 0) return;
  if (b[10] != 0xFF || b[11] != 0xFF) return;
  const std::uint32_t v4 = e.words[3];
  e.words = {v4, 0, 0, 0};
  e.count = 1;
}

// The end a sockaddr names; false for another family or a length too short for its family.
bool FromSockaddr(const sockaddr* a, socklen_t length, End& e) {
  if (!a || length < static_cast<socklen_t>(sizeof(sa_family_t))) return false;
  e = End{};
  if (a->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    sockaddr_in in{};
    std::memcpy(&in, a, sizeof in);
    std::memcpy(e.words.data(), &in.sin_addr, 4);
    e.count = 1;
    e.port = ntohs(in.sin_port);
    return true;
  }
  if (a->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, a, sizeof in6);
    std::memcpy(e.words.data(), &in6.sin6_addr, 16);
    e.count = 4;
    e.port = ntohs(in6.sin6_port);
    Plain(e);
    return true;
  }
  return false;
}

bool FromSockaddr(const sockaddr_storage& a, socklen_t length, End& e) {
  return FromSockaddr(reinterpret_cast<const sockaddr*>(&a), length, e);
}

// "0100007F:7A02" (or 32 hex digits before the colon); false for anything else.
bool ParseEnd(const char* text, int words, End& e) {
  e.count = words;
  for (int i = 0; i < words; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 8; ++k) {
      const char c = text[i * 8 + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    e.words[static_cast<std::size_t>(i)] = v;
  }
  const char* p = text + words * 8;
  if (*p != ':') return false;
  unsigned port = 0;
  int digits = 0;
  for (++p; *p && *p != ' '; ++p, ++digits) {
    const char c = *p;
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0 || digits >= 4) return false;
    port = port * 16 + static_cast<unsigned>(d);
  }
  e.port = port;
  return digits > 0;
}

std::mutex gMu;
OwnerTable gTable;
std::map<std::tuple<TTransport, std::uint16_t, uid_t>, int> gGrants;

std::optional<uid_t> FromTable(TTransport transport, std::uint16_t port) {
  OwnerTable table;
  {
    std::lock_guard<std::mutex> lock(gMu);
    table = gTable;
  }
  return table ? table(transport, port) : std::nullopt;
}

// The bytes of an end's address as they lie in memory (4 or 16).
std::array<unsigned char, 16> Bytes(const End& e) {
  std::array<unsigned char, 16> b{};
  std::memcpy(b.data(), e.words.data(), static_cast<std::size_t>(e.count) * 4);
  return b;
}

bool Unspecified(const End& e) {
  const auto b = Bytes(e);
  return std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; });
}

bool SameAddress(const End& a, const End& b) { return a.count == b.count && Bytes(a) == Bytes(b); }

// A loopback address, or the unspecified one (a connect there reaches loopback), of either family.
bool ReachesLoopback(const End& e) {
  const auto b = Bytes(e);
  if (e.count == 1) return b[0] == 127 || Unspecified(e);
  End one;
  one.count = 4;
  std::memcpy(one.words.data(), &in6addr_loopback, 16);
  return Unspecified(e) || SameAddress(e, one);
}

// A socket bound there takes what is sent to a loopback address: a loopback address itself or
// the wildcard of either family (the table's v4-mapped forms are IPv4 ends by then).
bool TakesLoopback(const End& e) { return ReachesLoopback(e); }

// A socket bound there takes what is sent to the address `to` of this machine: that address
// itself or its family's wildcard; the IPv6 wildcard takes IPv4 too unless it is v6-only, which
// the table does not say, so it counts as taking it.
bool TakesAddress(const End& e, const End& to) {
  if (Unspecified(e)) return e.count == 4 || to.count == 1;
  return SameAddress(e, to);
}

std::optional<std::vector<End>> gOwnForTests;

// This machine's own interfaces' addresses of both families, as they were at most a second
// ago: every datagram and connect of a step asks, and a list of the kernel's interfaces for each
// would cost the step more than the send.
std::vector<End> OwnAddresses() {
  static std::vector<End> taken;
  static std::chrono::steady_clock::time_point takenAt;
  static bool haveTaken = false;
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(gMu);
    if (gOwnForTests) return *gOwnForTests;
    if (haveTaken && now - takenAt < std::chrono::seconds(1)) return taken;
  }
  std::vector<End> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    End e;
    if (!i->ifa_addr) continue;
    const socklen_t length = i->ifa_addr->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (FromSockaddr(i->ifa_addr, length, e)) out.push_back(e);
  }
  ::freeifaddrs(list);
  std::lock_guard<std::mutex> lock(gMu);
  taken = out;
  takenAt = now;
  haveTaken = true;
  return out;
}

// A group address: a datagram sent there loops back to this machine's own sockets at its port
// (on the wildcard, or bound to the group) as well as reaching the link; the all-hosts group
// always, any other once anyone here has joined it.
bool Multicast(const End& e) {
  const auto b = Bytes(e);
  return e.count == 1 ? (b[0] & 0xF0) == 0xE0 : b[0] == 0xFF;
}

// The one judge of "this machine" for an address of either family.
bool IsThisMachineEnd(const End& e) {
  if (ReachesLoopback(e) || Multicast(e)) return true;
  const auto own = OwnAddresses();
  return std::any_of(own.begin(), own.end(), [&](const End& o) { return SameAddress(o, e); });
}

End FromV4(std::uint32_t address, std::uint16_t port) {
  End e;
  std::memcpy(e.words.data(), &address, 4);
  e.count = 1;
  e.port = port;
  return e;
}

// A table line's uid: decimal digits only, no account's that cannot be.
bool ParseUid(const char* text, uid_t& uid) {
  unsigned long long v = 0;
  int digits = 0;
  for (; *text; ++text, ++digits) {
    if (*text < '0' || *text > '9' || digits >= 10) return false;
    v = v * 10 + static_cast<unsigned>(*text - '0');
  }
  if (digits == 0 || v >= static_cast<unsigned long long>(static_cast<uid_t>(-1))) return false;
  uid = static_cast<uid_t>(v);
  return true;
}

// A table line's state: two hexadecimal digits.
bool ParseState(const char* text, unsigned& state) {
  state = 0;
  int digits = 0;
  for (; *text; ++text, ++digits) {
    const char c = *text;
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0 || digits >= 2) return false;
    state = state * 16 + static_cast<unsigned>(d);
  }
  return digits == 2;
}

// Calls each(local, remote, state, uid) for every socket line of a table (v4-mapped ends as the
// IPv4 ends they are); false when the table cannot be read. Lines that do not parse, and lines
// longer than any the kernel writes, are skipped.
template <class Each>
bool ForEachSocket(const char* path, int words, Each each) {
  std::FILE* f = std::fopen(path, "re");
  if (!f) return false;
  char line[512];
  bool first = true, partial = false;
  while (std::fgets(line, sizeof line, f)) {
    const bool whole = std::strchr(line, '\n') != nullptr || std::feof(f);
    const bool skip = first || partial || !whole;  // the heading, or a cut line
    partial = !whole;
    first = false;
    if (skip) continue;
    // "  sl  local rem st tx:rx tr:when retrnsmt uid ..."
    char sl[32], local[64], remote[64], st[8], queues[40], timer[40], retr[16], uidText[16];
    if (std::sscanf(line, "%31s %63s %63s %7s %39s %39s %15s %15s", sl, local, remote, st, queues, timer, retr, uidText) != 8)
      continue;
    End l, r;
    unsigned state = 0;
    uid_t uid = 0;
    if (!ParseEnd(local, words, l) || !ParseEnd(remote, words, r) || !ParseState(st, state) || !ParseUid(uidText, uid))
      continue;
    Plain(l);
    Plain(r);
    if (each(l, r, state, uid)) break;
  }
  std::fclose(f);
  return true;
}

}  // namespace

void SetOwnerTableForTests(OwnerTable table) {
  std::lock_guard<std::mutex> lock(gMu);
  gTable = std::move(table);
}

void SetOwnAddressesForTests(std::optional<std::vector<std::string>> addresses) {
  std::optional<std::vector<End>> own;
  if (addresses) {
    own.emplace();
    for (const std::string& text : *addresses) {
      End e;
      in_addr v4{};
      in6_addr v6{};
      if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        e = FromV4(v4.s_addr, 0);
      } else if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(e.words.data(), &v6, 16);
        e.count = 4;
        Plain(e);
      } else {
        continue;
      }
      own->push_back(e);
    }
  }
  std::lock_guard<std::mutex> lock(gMu);
  gOwnForTests = std::move(own);
}

bool IsOtherAccount(uid_t uid) { return uid != ::geteuid(); }

namespace {
// The account behind a listening socket (TCP) or a bound one (UDP) on the port that `takes` the
// local end. Another account's socket among several decides: whichever of them the kernel picks,
// the answer must not depend on it.
template <class Takes>
std::optional<uid_t> SocketOwner(TTransport transport, std::uint16_t port, Takes takes) {
  constexpr unsigned kListen = 0x0A;
  std::optional<uid_t> owner;
  auto each = [&](const End& local, const End&, unsigned state, uid_t uid) {
    if (local.port != port || !takes(local)) return false;
    if (transport == TTransport::Tcp && state != kListen) return false;
    if (!owner || IsOtherAccount(uid)) owner = uid;
    return IsOtherAccount(uid);
  };
  const bool tcp = transport == TTransport::Tcp;
  ForEachSocket(tcp ? "/proc/net/tcp" : "/proc/net/udp", 1, each);
  if (!owner || !IsOtherAccount(*owner)) ForEachSocket(tcp ? "/proc/net/tcp6" : "/proc/net/udp6", 4, each);
  return owner;
}

// The owner of what takes a connect or datagram to `to` (its port included).
std::optional<uid_t> OwnerAt(TTransport transport, const End& to) {
  const auto port = static_cast<std::uint16_t>(to.port);
  if (ReachesLoopback(to)) return LoopbackListenerUid(transport, port);
  if (auto faked = FromTable(transport, port)) return faked;
  return SocketOwner(transport, port, [&to](const End& local) { return TakesAddress(local, to); });
}

bool MayReachEnd(TTransport transport, const End& to) {
  // The wildcard and the machine's own interface addresses reach this machine too.
  if (!IsThisMachineEnd(to)) return true;
  const auto port = static_cast<std::uint16_t>(to.port);
  const std::optional<uid_t> owner = OwnerAt(transport, to);
  // No owner means nobody holds the port - unless the kernel's table could not be read, and then
  // whoever holds it is not known to be ours (a datagram has no connection to check later).
  if (!owner && !FromTable(transport, port)) {
    const bool tcp = transport == TTransport::Tcp;
    const char* table = to.count == 1 ? (tcp ? "/proc/net/tcp" : "/proc/net/udp") : (tcp ? "/proc/net/tcp6" : "/proc/net/udp6");
    std::FILE* f = std::fopen(table, "re");
    if (!f) return false;
    std::fclose(f);
  }
  return MayReach(transport, port, owner);
}
}  // namespace

std::optional<uid_t> LoopbackListenerUid(TTransport transport, std::uint16_t port) {
  if (auto faked = FromTable(transport, port)) return faked;
  return SocketOwner(transport, port, [](const End& local) { return TakesLoopback(local); });
}

std::optional<uid_t> ListenerUid(TTransport transport, std::uint32_t address, std::uint16_t port) {
  return OwnerAt(transport, FromV4(address, port));
}

std::optional<uid_t> ListenerUid(TTransport transport, const sockaddr* address, socklen_t length) {
  End to;
  if (!FromSockaddr(address, length, to)) return std::nullopt;
  return OwnerAt(transport, to);
}

bool IsThisMachineAddress(std::uint32_t address) { return IsThisMachineEnd(FromV4(address, 0)); }

bool IsThisMachine(const sockaddr* address, socklen_t length) {
  End e;
  return FromSockaddr(address, length, e) && IsThisMachineEnd(e);
}

namespace {
std::string& HostsFile() {
  static std::string path;
  return path;
}
}  // namespace

void SetHostsFileForTests(const std::string& path) { HostsFile() = path; }

std::optional<std::uint32_t> HostsFileAddress(const std::string& host) {
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  const std::string want = lower(host);
  if (want.empty()) return std::nullopt;
  std::FILE* f = std::fopen(HostsFile().empty() ? "/etc/hosts" : HostsFile().c_str(), "re");
  if (!f) return std::nullopt;
  // "address name alias ..." with "#" comments; a line longer than the buffer is skipped whole
  // (its rest would otherwise read as a line of its own).
  char line[1024];
  bool partial = false;
  std::optional<std::uint32_t> found;
  for (int lines = 0; !found && lines < 100000 && std::fgets(line, sizeof line, f); ++lines) {
    const bool whole = std::strchr(line, '\n') != nullptr || std::feof(f);
    const bool skip = partial || !whole;
    partial = !whole;
    if (skip) continue;
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    char* save = nullptr;
    const char* first = ::strtok_r(line, " \t\r\n", &save);
    in_addr a{};
    if (!first || ::inet_pton(AF_INET, first, &a) != 1) continue;
    for (const char* name = ::strtok_r(nullptr, " \t\r\n", &save); name; name = ::strtok_r(nullptr, " \t\r\n", &save))
      if (lower(name) == want) found = a.s_addr;
  }
  std::fclose(f);
  return found;
}

void GrantOtherAccount(TTransport transport, std::uint16_t port, uid_t owner) {
  std::lock_guard<std::mutex> lock(gMu);
  ++gGrants[{transport, port, owner}];
}

void RevokeOtherAccount(TTransport transport, std::uint16_t port, uid_t owner) {
  std::lock_guard<std::mutex> lock(gMu);
  auto it = gGrants.find({transport, port, owner});
  if (it != gGrants.end() && --it->second <= 0) gGrants.erase(it);
}

void TGrants::Add(TTransport transport, std::uint16_t port, uid_t owner) {
  GrantOtherAccount(transport, port, owner);
  held_.emplace_back(transport, port, owner);
}

void TGrants::Clear() {
  for (const auto& [t, port, owner] : held_) RevokeOtherAccount(t, port, owner);
  held_.clear();
}

bool MayReach(TTransport transport, std::uint16_t port, std::optional<uid_t> owner) {
  if (!owner || !IsOtherAccount(*owner)) return true;
  std::lock_guard<std::mutex> lock(gMu);
  return gGrants.count({transport, port, *owner}) > 0;
}

bool MayReachAddress(TTransport transport, std::uint32_t address, std::uint16_t port) {
  return MayReachEnd(transport, FromV4(address, port));
}

bool MayReachAddress(TTransport transport, const sockaddr* address, socklen_t length) {
  End to;
  // What cannot be told apart is not known to be another machine.
  return FromSockaddr(address, length, to) && MayReachEnd(transport, to);
}

bool MayKeepConnection(int fd) {
  sockaddr_storage peer{};
  socklen_t pl = sizeof peer;
  End them;
  if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || !FromSockaddr(peer, pl, them) ||
      !IsThisMachineEnd(them))
    return true;
  std::optional<uid_t> owner = LoopbackPeerUid(fd);
  // A peer on this machine whose socket is not in the table is not known to be ours.
  if (!owner) owner = OwnerAt(TTransport::Tcp, them);
  if (!owner) return false;
  return MayReach(TTransport::Tcp, static_cast<std::uint16_t>(them.port), owner);
}

std::string EndpointText(std::uint32_t address, std::uint16_t port) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = address;
  ::inet_ntop(AF_INET, &a, buf, sizeof buf);
  return std::string(buf) + ":" + std::to_string(port);
}

std::string EndpointText(const sockaddr* address, socklen_t length) {
  End e;
  if (!FromSockaddr(address, length, e)) return "?";
  if (e.count == 1) return EndpointText(e.words[0], static_cast<std::uint16_t>(e.port));
  char buf[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, e.words.data(), buf, sizeof buf);
  return "[" + std::string(buf) + "]:" + std::to_string(e.port);
}

std::optional<uid_t> LoopbackPeerUid(int fd) {
  sockaddr_storage mine{}, peer{};
  socklen_t ml = sizeof mine, pl = sizeof peer;
  End me, them;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &ml) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || mine.ss_family != peer.ss_family ||
      !FromSockaddr(mine, ml, me) || !FromSockaddr(peer, pl, them) || !IsThisMachineEnd(them))
    return std::nullopt;
  if (auto faked = FromTable(TTransport::Tcp, static_cast<std::uint16_t>(them.port))) return faked;
  // The peer's socket is the line whose local end is the peer and whose remote end is us. An
  // IPv4 peer's socket may be a dual-stack one, listed in the IPv6 table.
  std::optional<uid_t> owner;
  const auto find = [&](const End& l, const End& r, unsigned, uid_t uid) {
    if (!(l == them && r == me)) return false;
    owner = uid;
    return true;
  };
  if (me.count == 1) ForEachSocket("/proc/net/tcp", 1, find);
  if (!owner) ForEachSocket("/proc/net/tcp6", 4, find);
  return owner;
}

}  // namespace net
