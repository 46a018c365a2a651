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

bool FromSockaddr(const sockaddr_storage& a, End& e) {
  if (a.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(a);
    std::memcpy(e.words.data(), &in.sin_addr, 4);
    e.count = 1;
    e.port = ntohs(in.sin_port);
    return true;
  }
  if (a.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(a);
    std::memcpy(e.words.data(), &in6.sin6_addr, 16);
    e.count = 4;
    e.port = ntohs(in6.sin6_port);
    return true;
  }
  return false;
}

bool IsLoopback(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr) >> 24) == 127;
  if (a.ss_family == AF_INET6) {
    const in6_addr& x = reinterpret_cast<const sockaddr_in6&>(a).sin6_addr;
    if (IN6_IS_ADDR_LOOPBACK(&x)) return true;
    return IN6_IS_ADDR_V4MAPPED(&x) && x.s6_addr[12] == 127;
  }
  return false;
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

// A socket bound there takes what is sent to a loopback address: a loopback address itself or
// the wildcard (v4-mapped forms included).
bool TakesLoopback(const End& e) {
  const auto b = Bytes(e);
  if (e.count == 1) return b[0] == 127 || (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0);
  bool zero10 = true;
  for (int i = 0; i < 10; ++i) zero10 = zero10 && b[static_cast<std::size_t>(i)] == 0;
  if (!zero10) return false;
  bool zeroRest = true, loopRest = true;
  for (int i = 10; i < 16; ++i) {
    zeroRest = zeroRest && b[static_cast<std::size_t>(i)] == 0;
    loopRest = loopRest && b[static_cast<std::size_t>(i)] == (i == 15 ? 1 : 0);
  }
  if (zeroRest || loopRest) return true;  // :: and ::1
  return b[10] == 0xFF && b[11] == 0xFF && (b[12] == 127 || (b[12] == 0 && b[13] == 0 && b[14] == 0 && b[15] == 0));
}

// The IPv4 addresses of this machine's own interfaces (network byte order), as they are now.
std::vector<std::uint32_t> OwnAddresses() {
  std::vector<std::uint32_t> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* i = list; i; i = i->ifa_next)
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
      out.push_back(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
  ::freeifaddrs(list);
  return out;
}

bool IsLoopbackAddress(std::uint32_t address) { return (ntohl(address) >> 24) == 127 || address == 0; }

// A peer on this machine: a loopback address, or one of its own interfaces' (IPv4 or mapped).
bool IsThisMachinePeer(const sockaddr_storage& a) {
  if (IsLoopback(a)) return true;
  if (a.ss_family == AF_INET) return IsThisMachineAddress(reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr);
  if (a.ss_family == AF_INET6) {
    const in6_addr& x = reinterpret_cast<const sockaddr_in6&>(a).sin6_addr;
    if (!IN6_IS_ADDR_V4MAPPED(&x)) return false;
    std::uint32_t v4 = 0;
    std::memcpy(&v4, &x.s6_addr[12], 4);
    return IsThisMachineAddress(v4);
  }
  return false;
}

// A socket bound there takes what is sent to the address (IPv4, network byte order) of this
// machine: that address itself or the wildcard (v4-mapped forms included).
bool TakesAddress(const End& e, std::uint32_t address) {
  const auto b = Bytes(e);
  unsigned char want[4];
  std::memcpy(want, &address, 4);
  const auto wildOr = [&](const unsigned char* v) {
    return (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) || std::memcmp(v, want, 4) == 0;
  };
  if (e.count == 1) return wildOr(b.data());
  bool zero10 = true, zeroAll = true;
  for (int i = 0; i < 16; ++i) {
    if (i < 10) zero10 = zero10 && b[static_cast<std::size_t>(i)] == 0;
    zeroAll = zeroAll && b[static_cast<std::size_t>(i)] == 0;
  }
  if (zeroAll) return true;  // ::
  return zero10 && b[10] == 0xFF && b[11] == 0xFF && wildOr(b.data() + 12);
}

// Calls each(local, remote, state, uid) for every socket line of a table; false when the table
// cannot be read. Lines that do not parse are skipped.
template <class Each>
bool ForEachSocket(const char* path, int words, Each each) {
  std::FILE* f = std::fopen(path, "re");
  if (!f) return false;
  char line[512];
  bool first = true;
  while (std::fgets(line, sizeof line, f)) {
    if (first) {  // the heading
      first = false;
      continue;
    }
    // "  sl  local rem st tx:rx tr:when retrnsmt uid ..."
    char sl[32], local[64], remote[64], st[8], queues[40], timer[40], retr[16];
    unsigned long uid = 0;
    if (std::sscanf(line, "%31s %63s %63s %7s %39s %39s %15s %lu", sl, local, remote, st, queues, timer, retr, &uid) != 8)
      continue;
    End l, r;
    if (!ParseEnd(local, words, l) || !ParseEnd(remote, words, r)) continue;
    if (each(l, r, std::strtoul(st, nullptr, 16), static_cast<uid_t>(uid))) break;
  }
  std::fclose(f);
  return true;
}

}  // namespace

void SetOwnerTableForTests(OwnerTable table) {
  std::lock_guard<std::mutex> lock(gMu);
  gTable = std::move(table);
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
  auto each = [&](const End& local, const End&, unsigned long state, uid_t uid) {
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
}  // namespace

std::optional<uid_t> LoopbackListenerUid(TTransport transport, std::uint16_t port) {
  if (auto faked = FromTable(transport, port)) return faked;
  return SocketOwner(transport, port, [](const End& local) { return TakesLoopback(local); });
}

std::optional<uid_t> ListenerUid(TTransport transport, std::uint32_t address, std::uint16_t port) {
  if (IsLoopbackAddress(address)) return LoopbackListenerUid(transport, port);
  if (auto faked = FromTable(transport, port)) return faked;
  return SocketOwner(transport, port, [address](const End& local) { return TakesAddress(local, address); });
}

bool IsThisMachineAddress(std::uint32_t address) {
  if (IsLoopbackAddress(address)) return true;
  const auto own = OwnAddresses();
  return std::find(own.begin(), own.end(), address) != own.end();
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
  // 0.0.0.0 and the machine's own interface addresses reach this machine too.
  if (!IsThisMachineAddress(address)) return true;
  const std::optional<uid_t> owner = ListenerUid(transport, address, port);
  // No owner means nobody holds the port - unless the kernel's table could not be read, and then
  // whoever holds it is not known to be ours (a datagram has no connection to check later).
  if (!owner && !FromTable(transport, port)) {
    std::FILE* f = std::fopen(transport == TTransport::Tcp ? "/proc/net/tcp" : "/proc/net/udp", "re");
    if (!f) return false;
    std::fclose(f);
  }
  return MayReach(transport, port, owner);
}

bool MayKeepConnection(int fd) {
  sockaddr_storage peer{};
  socklen_t pl = sizeof peer;
  if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || !IsThisMachinePeer(peer)) return true;
  End them;
  if (!FromSockaddr(peer, them)) return true;
  std::optional<uid_t> owner = LoopbackPeerUid(fd);
  // A peer on this machine whose socket is not in the table is not known to be ours.
  if (!owner && peer.ss_family == AF_INET && !IsLoopback(peer))
    owner = ListenerUid(TTransport::Tcp, reinterpret_cast<const sockaddr_in&>(peer).sin_addr.s_addr,
                        static_cast<std::uint16_t>(them.port));
  if (!owner) owner = LoopbackListenerUid(TTransport::Tcp, static_cast<std::uint16_t>(them.port));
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

std::optional<uid_t> LoopbackPeerUid(int fd) {
  sockaddr_storage mine{}, peer{};
  socklen_t ml = sizeof mine, pl = sizeof peer;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &ml) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || mine.ss_family != peer.ss_family ||
      !IsThisMachinePeer(peer))
    return std::nullopt;
  End me, them;
  if (!FromSockaddr(mine, me) || !FromSockaddr(peer, them)) return std::nullopt;
  if (auto faked = FromTable(TTransport::Tcp, static_cast<std::uint16_t>(them.port))) return faked;
  // The peer's socket is the line whose local end is the peer and whose remote end is us.
  std::optional<uid_t> owner;
  ForEachSocket(me.count == 1 ? "/proc/net/tcp" : "/proc/net/tcp6", me.count,
                [&](const End& l, const End& r, unsigned long, uid_t uid) {
                  if (!(l == them && r == me)) return false;
                  owner = uid;
                  return true;
                });
  return owner;
}

}  // namespace net
