#include "platform/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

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

std::optional<uid_t> LoopbackListenerUid(TTransport transport, std::uint16_t port) {
  if (auto faked = FromTable(transport, port)) return faked;
  constexpr unsigned kListen = 0x0A;
  std::optional<uid_t> owner;
  auto each = [&](const End& local, const End&, unsigned long state, uid_t uid) {
    if (local.port != port || !TakesLoopback(local)) return false;
    if (transport == TTransport::Tcp && state != kListen) return false;
    // Another account's socket among several decides: whichever of them the kernel picks, the
    // answer must not depend on it.
    if (!owner || IsOtherAccount(uid)) owner = uid;
    return IsOtherAccount(uid);
  };
  const bool tcp = transport == TTransport::Tcp;
  ForEachSocket(tcp ? "/proc/net/tcp" : "/proc/net/udp", 1, each);
  if (!owner || !IsOtherAccount(*owner)) ForEachSocket(tcp ? "/proc/net/tcp6" : "/proc/net/udp6", 4, each);
  return owner;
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
  if ((ntohl(address) >> 24) != 127 && address != 0) return true;  // 0.0.0.0 reaches this machine too
  const std::optional<uid_t> owner = LoopbackListenerUid(transport, port);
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
  if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || !IsLoopback(peer)) return true;
  End them;
  if (!FromSockaddr(peer, them)) return true;
  std::optional<uid_t> owner = LoopbackPeerUid(fd);
  // A loopback peer whose socket is not in the table is not known to be ours.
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
      !IsLoopback(peer))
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
