/*
 * Carries numbers between program instances as fixed 16-byte packets over TCP. Background threads,
 * the service thread on the server side and a reader on the client side, cut the incoming bytes
 * into packets and store the values in tables of 256 channels, which the run can read without
 * waiting for the network. A client goes through BeginConnect, Poll until it is connected, and
 * StartReader before Channel shows incoming values. Pool entries are shared: the same port, and
 * for clients the same host text, gives the same object, which lives until its pool is cleared.
 */
#include "hardware/net/ValueLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/net/NetPools.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"

namespace vlink {

// Example: -2.5 gives m = 0.625 and e = 2, so the mantissa is 0xA000000000000000 and the exponent
// 16384; with the sign bit, bytes 8 and 9 become 0x00 and 0xC0. Zero leaves mantissa and exponent
// at 0 but still carries its sign.
void EncodeX87(double v, std::uint8_t out[10]) {
  std::uint64_t mant = 0;
  std::uint32_t exp = 0;
  const bool negative = std::signbit(v);
  if (std::isnan(v)) {
    exp = 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    exp = 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
    // m is below 1, so the product stays below 2^64 and fits; a double has 53 significant bits, so
    // nothing is lost.
    mant = static_cast<std::uint64_t>(std::ldexp(m, 64));
    exp = static_cast<std::uint32_t>(e - 1 + 16383);
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(mant >> (8 * i));
  const std::uint32_t top = exp | (negative ? 0x8000u : 0u);
  out[8] = static_cast<std::uint8_t>(top & 0xFF);
  out[9] = static_cast<std::uint8_t>(top >> 8);
}

// The mantissa is taken as an integer, hence the extra 63 in the scaling: 1.0 arrives as 2^63 with
// exponent 16383 and becomes 2^63 * 2^-63. Exponent 0 scales like exponent 1, as the format wants
// for denormals. A finite number too large for a double comes out as infinity.
double DecodeX87(const std::uint8_t in[10]) {
  std::uint64_t mant = 0;
  for (int i = 0; i < 8; ++i) mant |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  const std::uint32_t top = in[8] | (static_cast<std::uint32_t>(in[9]) << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exp = static_cast<int>(top & 0x7FFF);
  double v;
  if (exp == 0x7FFF)
    v = (mant << 1) == 0 ? INFINITY : NAN;
  else
    v = std::ldexp(static_cast<double>(mant), (exp == 0 ? 1 : exp) - 16383 - 63);
  return negative ? -v : v;
}

std::string EncodePacket(double v, std::uint8_t kind, std::uint8_t channel) {
  std::uint8_t b[kPacketSize] = {};
  EncodeX87(v, b);
  b[10] = kind;
  b[11] = channel;
  // The length is passed because the packet contains zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(b), kPacketSize);
}

TPacket DecodePacket(const std::uint8_t in[kPacketSize]) {
  TPacket p;
  p.Value = DecodeX87(in);
  p.Kind = in[10];
  p.Channel = in[11];
  return p;
}

}  // namespace vlink

namespace {
std::unique_ptr<TKVServers> gServers;
std::unique_ptr<TKVClients> gClients;

}  // namespace

// ---- server --------------------------------------------------------------------------------------

TKVServer::TKVServer(std::uint16_t port) : Port(port) {
  for (auto& v : table_) v.store(0.0);
  for (auto& v : served_) v.store(false);
  // On the service thread: whole packets only; a partial one waits for its rest.
  Server.OnData = [this](int, std::string& buffer) {
    while (buffer.size() >= vlink::kPacketSize) {
      Apply(vlink::DecodePacket(reinterpret_cast<const std::uint8_t*>(buffer.data())));
      buffer.erase(0, vlink::kPacketSize);
    }
    return true;
  };
}

// The channel is one byte, so it cannot leave the 256-entry tables. There is a single request
// slot: a newer request for a served channel replaces an open one.
void TKVServer::Apply(const vlink::TPacket& p) {
  if (p.Kind == vlink::kValue)
    table_[p.Channel].store(p.Value);
  else if (p.Kind == vlink::kRequest && Served(p.Channel))
    requested_.store(p.Channel);
}

// Entries are held by pointer, so the returned reference survives growth of the vector and ends
// with Clear. Owner is set at creation and keeps naming the first asker when others share the
// port.
TKVServer& TKVServers::FindOrCreate(std::uint16_t port) {
  for (auto& e : Entries)
    if (e->Port == port) return *e;
  Entries.push_back(std::make_unique<TKVServer>(port));
  Entries.back()->Owner = devnotes::CurrentDevice();
  return *Entries.back();
}

void TKVServers::SetActive(bool on) {
  if (!on) {
    for (auto& e : Entries) e->Server.Stop();
    return;
  }
  TIniFile ini(DevicesIniPath());
  const std::string address = ini.ReadString("TCP", "ServerAddress", "127.0.0.1");
  allowed_ = AllowedPeersOfRun();
  for (auto& e : Entries) {
    // Activating again leaves a listening server and its peers alone.
    if (e->Server.Listening()) continue;
    std::string error;
    e->ListenFailed = !StartWithAllowedPeers(e->Server, address, e->Port, *allowed_, error);
    if (e->ListenFailed)
      ReportNetFailure(ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(e->Port) + ": " +
                       ByLanguage("kann nicht ge\xF6" "ffnet werden (", "cannot be opened (",
                                  "ne peut pas \xEAtre ouvert (") +
                       error + ")", e->Owner);
  }
}

void TKVServers::ApplyAllowedPeers() {
  ApplyAllowedPeersTo(allowed_, Entries);
}

void TKVServers::Clear() {
  Entries.clear();
  allowed_.reset();
  ForgetAllowedPeersOfRun();
}

// ---- client --------------------------------------------------------------------------------------

void TKVClient::BeginConnect(int timeoutMs) {
  if (Connected() || Connecting()) return;
  // The old reader sets lost_ as it ends, so it has to be joined before lost_ is cleared;
  // otherwise the new connection could count as lost.
  StopReader();
  lost_ = false;
  Client.BeginConnect(Host, Port);
  ReportRefusedPeer(Client.RefusedPeer());
  connectStarted_ = PerformanceCounter();
  connectTimeoutMs_ = timeoutMs;
  Poll();
}

bool TKVClient::Poll() {
  if (Connecting()) {
    switch (Client.PollConnect()) {
      case net::TTcpClient::TConnectState::Connected:
        WasConnected = true;
        Note.Back();
        break;
      case net::TTcpClient::TConnectState::Pending:
        if (MsPassed(connectStarted_, connectTimeoutMs_)) Client.Close();
        break;
      case net::TTcpClient::TConnectState::Failed:
        ReportRefusedPeer(Client.RefusedPeer());
        break;
      default:
        break;
    }
  }
  return Connected();
}

bool TKVClient::Connected() const { return Client.Handle() >= 0 && !lost_.load(); }

void TKVClient::Disconnect() {
  StopReader();
  Client.Close();
}

void TKVClient::StartReader() {
  if (reader_.joinable() || Client.Handle() < 0) return;
  // The reader works on its own descriptor, so closing the connection here never pulls the
  // socket from under it.
  readFd_ = ::fcntl(Client.Handle(), F_DUPFD_CLOEXEC, 0);
  if (readFd_ < 0) return;
  stop_ = false;
  reader_ = std::thread([this] { Read(); });
}

// The duplicate descriptor shares its socket with Client, so the shutdown wakes a waiting poll at
// once, not after up to 200 ms, but ends the connection too. The descriptor is closed after the
// join because the thread uses it until then.
void TKVClient::StopReader() {
  if (!reader_.joinable()) return;
  stop_ = true;
  ::shutdown(readFd_, SHUT_RDWR);
  reader_.join();
  ::close(readFd_);
  readFd_ = -1;
}

void TKVClient::Read() {
  std::string buffer;
  char chunk[4096];
  while (!stop_) {
    pollfd p{readFd_, POLLIN, 0};
    const int r = ::poll(&p, 1, 200);
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) continue;
    const ssize_t n = ::recv(readFd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
    if (n < 0) continue;
    buffer.append(chunk, static_cast<std::size_t>(n));
    // Example: 40 buffered bytes hold two packets; used ends at 32 and the last 8 bytes wait for
    // the next read.
    std::size_t used = 0;
    {
      std::lock_guard<std::mutex> lock(mu_);
      for (; buffer.size() - used >= vlink::kPacketSize; used += vlink::kPacketSize) {
        const vlink::TPacket pk = vlink::DecodePacket(reinterpret_cast<const std::uint8_t*>(buffer.data() + used));
        // Requests are for servers; a client keeps values only.
        if (pk.Kind == vlink::kValue) table_[pk.Channel] = pk.Value;
      }
    }
    buffer.erase(0, used);
  }
  // Reached after a hang-up, an error or a stop; from here Connected is false even while the
  // handle is open.
  lost_ = true;
}

// The number wraps, so 256 reads channel 0. The table is not cleared on a loss or a reconnect: the
// last values stay readable.
double TKVClient::Channel(int ch) const {
  std::lock_guard<std::mutex> lock(mu_);
  return table_[static_cast<std::size_t>(ch & 0xFF)];
}

bool TKVClient::Send(double v, std::uint8_t kind, std::uint8_t channel) {
  if (!Connected()) return false;
  return Client.SendAll(vlink::EncodePacket(v, kind, channel), 1000);
}

TKVClient& TKVClients::FindOrCreate(std::uint16_t port, const std::string& host) {
  for (auto& e : Entries)
    if (e->Port == port && e->Host == host) return *e;
  Entries.push_back(std::make_unique<TKVClient>(port, host));
  return *Entries.back();
}

void TKVClients::Clear() { Entries.clear(); }

TKVServers* ValueLinkServerPool() { return gServers.get(); }
TKVClients* ValueLinkClientPool() { return gClients.get(); }

void CreateValueLinkPools() {
  gClients = std::make_unique<TKVClients>();
  gServers = std::make_unique<TKVServers>();
  NetPools().Clients = gClients.get();
  NetPools().Servers = gServers.get();
}

// NetPools lets go of the pool before it is destroyed, so it is not left pointing at a freed
// object. Destroying the clients joins their readers.
void FreeValueLinkClientPool() {
  NetPools().Clients = nullptr;
  gClients.reset();
}

void FreeValueLinkServerPool() {
  NetPools().Servers = nullptr;
  gServers.reset();
}
