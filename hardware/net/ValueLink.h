#pragma once
// The TCP value link between program instances: the 16-byte packet and the program-wide pools.
//
// Packet: bytes 0..9 the value as an 80-bit extended number (64-bit mantissa with its leading
// bit, then sign and 15-bit exponent, little-endian), byte 10 the kind (0 value, 1 request for
// the channel's current value), byte 11 the channel; bytes 12..15 are sent as 0 and ignored.
// The codec builds the bytes from the number's parts, so it works on any machine.
//
// Pools: one `TKVServer` per port (its service thread keeps the last value of each of the 256
// channels and the channel a peer asked for) and one `TKVClient` per port and exact host text
// (its reader thread keeps the last value of each channel). The tables are written under the
// entry's lock (server: atomics) and never wait on the run. Servers listen on 127.0.0.1 unless
// Devices.ini [TCP] ServerAddress names another; [TCP] AllowedPeers limits the peers; at most
// 32 peers per server.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/RunSeams.h"
#include "hardware/net/NetPools.h"
#include "platform/devices/NetSocket.h"

namespace vlink {
constexpr std::size_t kPacketSize = 16;
constexpr std::uint8_t kValue = 0, kRequest = 1;
void EncodeX87(double v, std::uint8_t out[10]);
double DecodeX87(const std::uint8_t in[10]);
std::string EncodePacket(double v, std::uint8_t kind, std::uint8_t channel);
struct TPacket {
  double Value = 0;
  std::uint8_t Kind = 0;
  std::uint8_t Channel = 0;
};
TPacket DecodePacket(const std::uint8_t in[kPacketSize]);
}  // namespace vlink

class TKVServer {
 public:
  explicit TKVServer(std::uint16_t port);
  double Channel(int ch) const { return table_[static_cast<std::size_t>(ch & 0xFF)].load(); }
  int RequestedChannel() const { return requested_.load(); }
  // Ends the request for ch; a request for another channel that came meanwhile stays.
  void ClearRequest(int ch) {
    int expected = ch;
    requested_.compare_exchange_strong(expected, -1);
  }
  // Kind 0 sets a channel, kind 1 the requested channel; other kinds do nothing. A request for a
  // channel no interface of this run serves is ignored: nobody would answer it, and an open
  // request holds back the changes of every other channel.
  void Apply(const vlink::TPacket& p);
  // A server interface of the run sends this channel (at its start).
  void Serve(int ch) { served_[static_cast<std::size_t>(ch & 0xFF)].store(true); }
  bool Served(int ch) const { return served_[static_cast<std::size_t>(ch & 0xFF)].load(); }

  std::uint16_t Port;
  net::TTcpServer Server;
  bool ListenFailed = false;
  std::string Owner;  // the component that asked for the port first: a failure names it

 private:
  std::array<std::atomic<double>, 256> table_{};
  std::atomic<int> requested_{-1};
  std::array<std::atomic<bool>, 256> served_{};
};

class TAllowedPeers;

class TKVServers : public TNetPool {
 public:
  ~TKVServers() override { Clear(); }
  TKVServer& FindOrCreate(std::uint16_t port);
  // From every step of a server interface: once the allowed list is known, the servers get it.
  void ApplyAllowedPeers();
  // Listens with every entry or stops them all; a port that cannot be opened is reported once
  // per run and its entry stays without peers.
  void SetActive(bool on) override;
  void Clear() override;
  std::vector<std::unique_ptr<TKVServer>> Entries;

 private:
  std::shared_ptr<TAllowedPeers> allowed_;  // the run's list, until the servers have it
};

class TKVClient {
 public:
  TKVClient(std::uint16_t port, std::string host) : Port(port), Host(std::move(host)) {}
  ~TKVClient() { StopReader(); }
  // A connect never waits inside a step: BeginConnect starts an attempt of timeoutMs unless
  // connected or one is under way; Poll moves it on, ends it past its time-out (on the run's
  // clock) and says whether the connection stands.
  void BeginConnect(int timeoutMs);
  bool Poll();
  bool Connecting() const { return Client.Connecting(); }
  // Open and not lost (the reader saw no hang-up).
  bool Connected() const;
  void Disconnect();
  void StartReader();
  // Shuts the reader's socket down and joins it; the connection is of no use afterwards.
  void StopReader();
  bool HasReader() const { return reader_.joinable(); }
  double Channel(int ch) const;
  // One packet, whole; false (and the connection closed) when it could not be sent.
  bool Send(double v, std::uint8_t kind, std::uint8_t channel);

  std::uint16_t Port;
  std::string Host;
  net::TTcpClient Client;
  bool WasConnected = false;
  TConnectionNote Note;

 private:
  void Read();
  std::int64_t connectStarted_ = 0;
  int connectTimeoutMs_ = 0;
  std::thread reader_;
  int readFd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> lost_{false};
  mutable std::mutex mu_;
  std::array<double, 256> table_{};
};

class TKVClients : public TNetPool {
 public:
  ~TKVClients() override { Clear(); }
  // The entry of port and host (host compared exactly); made unconnected when new.
  TKVClient& FindOrCreate(std::uint16_t port, const std::string& host);
  void Clear() override;
  std::vector<std::unique_ptr<TKVClient>> Entries;
};

TKVServers* ValueLinkServerPool();
TKVClients* ValueLinkClientPool();
// Makes both pools and installs them in NetPools().
void CreateValueLinkPools();
void FreeValueLinkClientPool();
void FreeValueLinkServerPool();
