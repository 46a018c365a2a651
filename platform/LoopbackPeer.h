#pragma once
// Who is at the other end of a TCP connection on this machine. Any local account may listen on
// or connect to a loopback port, so a link that trusts its loopback peer checks that the peer
// runs under the same account. TCP has no peer credentials (SO_PEERCRED is for local sockets);
// the kernel's socket table (/proc/net/tcp, tcp6) names the owner of every socket, the peer's
// one included.
#include <sys/types.h>

#include <optional>

namespace net {

// The owner of the far end of the connected TCP socket fd, when that end is on a loopback
// address of this machine and its socket is in the table; nothing otherwise (a remote peer, a
// socket that is not connected, a table that cannot be read).
std::optional<uid_t> LoopbackPeerUid(int fd);

}  // namespace net
