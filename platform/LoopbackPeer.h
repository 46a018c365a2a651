#pragma once
// Who is at the other end of a TCP connection on this machine. Any local account may listen on
// or connect to a loopback port, so a link that trusts its loopback peer checks that the peer
// runs under the same account. TCP has no peer credentials (SO_PEERCRED is for local sockets);
// the kernel's socket table (/proc/net/tcp, tcp6, udp, udp6) names the owner of every socket,
// the peer's one included.
//
// A port of this machine held by another account is another machine: a client reaches it only
// when the user allowed that program for the run (a grant, taken by the component the user
// allowed and given back at its stop). Every client of the program asks MayReach before it
// connects or sends and again once connected (the listener may have changed hands meanwhile).
#include <sys/socket.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace net {

enum class TTransport { Tcp, Udp };

// The owner of the far end of the connected TCP socket fd, when that end is on this machine
// (IsThisMachine) and its socket is in the table; nothing otherwise (a remote peer, a
// socket that is not connected, a table that cannot be read).
std::optional<uid_t> LoopbackPeerUid(int fd);

// The owner of what would take a connect (TCP: a listening socket) or a datagram (UDP: a bound
// socket) sent to a loopback address at port: another account's when any such socket on a
// loopback or wildcard address is another account's, else this account's; nothing when no
// socket holds the port or the table cannot be read.
std::optional<uid_t> LoopbackListenerUid(TTransport transport, std::uint16_t port);

// The same for what would take it at address (IPv4, network byte order) of this machine: for
// a loopback address as above, for one of its own interfaces' addresses a socket bound there or
// on the wildcard.
std::optional<uid_t> ListenerUid(TTransport transport, std::uint32_t address, std::uint16_t port);

// The same for the address and port of a sockaddr of either family (v4-mapped IPv6 as the IPv4
// address it stands for): for an IPv6 address of one of its own interfaces a socket bound there
// or on the IPv6 wildcard. Nothing for a sockaddr too short for its family.
std::optional<uid_t> ListenerUid(TTransport transport, const sockaddr* address, socklen_t length);

// The one judge of "this machine" for every client: an address of either family that reaches
// it - a loopback address, the unspecified one, or an address of one of its own interfaces as
// they are now (IPv4; IPv6 global, unique-local or link-local), each also in its v4-mapped form,
// or a group address (a datagram there loops back to this machine's sockets at its port).
// Another account's program listening on the wildcard is reached through each of them alike.
bool IsThisMachine(const sockaddr* address, socklen_t length);
// The same for an IPv4 address (network byte order).
bool IsThisMachineAddress(std::uint32_t address);
// Tests: the addresses of this machine's own interfaces ("192.0.2.7", "fd00::7"), in place of
// what the interfaces hold now; nothing restores those.
void SetOwnAddressesForTests(std::optional<std::vector<std::string>> addresses);

// The IPv4 address the hosts file gives a name (its first line that names it with an IPv4
// address), read from the file alone: only such a name may count as this machine, since a name
// server's answer may change between the question and the connect, and asking one may keep the
// window waiting. Nothing for a name the file does not give an IPv4 address (an IPv6 line only).
std::optional<std::uint32_t> HostsFileAddress(const std::string& host);
// Tests: the hosts file to read ("" the system's).
void SetHostsFileForTests(const std::string& path);

// True for an account other than the one the program runs under.
bool IsOtherAccount(uid_t uid);

// Tests stand in other accounts without a second account: the table answers for the sockets
// on a port (the listener and every connection it accepted) before the kernel's table does;
// nothing lets the kernel's table answer. nullptr restores the kernel's alone.
using OwnerTable = std::function<std::optional<uid_t>(TTransport transport, std::uint16_t port)>;
void SetOwnerTableForTests(OwnerTable table);

// The user allowed the program of account owner at port for this run. Grants count: each
// Grant is undone by one Revoke.
void GrantOtherAccount(TTransport transport, std::uint16_t port, uid_t owner);
void RevokeOtherAccount(TTransport transport, std::uint16_t port, uid_t owner);

// The grants of one component for its run: each given back when it stops (Clear) or is freed.
class TGrants {
 public:
  TGrants() = default;
  ~TGrants() { Clear(); }
  TGrants(const TGrants&) = delete;
  TGrants& operator=(const TGrants&) = delete;
  void Add(TTransport transport, std::uint16_t port, uid_t owner);
  void Clear();

 private:
  std::vector<std::tuple<TTransport, std::uint16_t, uid_t>> held_;
};

// Whether a client may reach a socket of owner at a loopback port (nothing: no socket there or
// not on this machine, which the trust question decides elsewhere).
bool MayReach(TTransport transport, std::uint16_t port, std::optional<uid_t> owner);
// The check before a connect or send to address (IPv4, network byte order) at port: an
// address of another machine is not this check's to judge.
bool MayReachAddress(TTransport transport, std::uint32_t address, std::uint16_t port);
// The same for the address and port of a sockaddr of either family; false for one that cannot
// be read (too short, another family).
bool MayReachAddress(TTransport transport, const sockaddr* address, socklen_t length);
// The check of a connected TCP socket (a peer at a loopback address or one of this machine's).
bool MayKeepConnection(int fd);

// "127.0.0.1:39427" of an address in network byte order.
std::string EndpointText(std::uint32_t address, std::uint16_t port);
// "[fd00::2]:25" of an IPv6 sockaddr, "192.0.2.2:25" of an IPv4 one or its v4-mapped form.
std::string EndpointText(const sockaddr* address, socklen_t length);

}  // namespace net
