#include "platform/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace

std::optional<uid_t> LoopbackPeerUid(int fd) {
  sockaddr_storage mine{}, peer{};
  socklen_t ml = sizeof mine, pl = sizeof peer;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &ml) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || mine.ss_family != peer.ss_family ||
      !IsLoopback(peer))
    return std::nullopt;
  End me, them;
  if (!FromSockaddr(mine, me) || !FromSockaddr(peer, them)) return std::nullopt;
  // The peer's socket is the line whose local end is the peer and whose remote end is us.
  std::FILE* f = std::fopen(me.count == 1 ? "/proc/net/tcp" : "/proc/net/tcp6", "re");
  if (!f) return std::nullopt;
  std::optional<uid_t> owner;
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
    if (!ParseEnd(local, me.count, l) || !ParseEnd(remote, me.count, r)) continue;
    if (l == them && r == me) {
      owner = static_cast<uid_t>(uid);
      break;
    }
  }
  std::fclose(f);
  return owner;
}

}  // namespace net
