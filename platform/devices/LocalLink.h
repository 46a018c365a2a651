#pragma once
// The local link between instances of this program: named items of a service, read by advise,
// written by poke, over Unix stream sockets in one private folder. It stands where the desktop
// offered DDE, so it speaks only with other instances of this program.
//
// - A server (`TLinkServer`) is one service: a socket "<service>.link" in the link folder,
//   served by one thread. It accepts peers of the same user only (their credentials), at most
//   `kMaxPeers`, answers a link to one of its topics, sends an item's text to every peer that
//   advised it (at once and at every change) and passes pokes to `OnPoke` (none set: refused).
// - A client (`TLinkClient`) links to service and topic within a time-out, advises items, pokes
//   and reads the server's texts without waiting (`Poll`); the server closing ends the link.
//
// Messages: kind (1 byte), payload length (4 bytes, little-endian), then two fields, each a
// 2-byte little-endian length and its bytes. Every length is checked before it is used.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace llink {

enum class TKind : std::uint8_t { Link = 1, LinkAck = 2, Advise = 3, Data = 4, Poke = 5, PokeAck = 6 };
constexpr std::size_t kMaxField = 65535;
constexpr std::size_t kMaxPayload = 2 * (2 + kMaxField);
constexpr int kMaxPeers = 32;
// What a poke carries at most; a longer text is cut.
constexpr std::size_t kMaxPoke = 1000;
// What a client keeps of a server's texts: items it advised only, at most kMaxClientItems of
// them and kMaxClientBytes of names and texts together; an update past that is dropped.
constexpr std::size_t kMaxClientItems = 4096;
constexpr std::size_t kMaxClientBytes = 4u << 20;

struct TMessage {
  TKind Kind = TKind::Link;
  std::string A;  // topic or item; for an answer "1" (yes) or "0"
  std::string B;  // the item's text
};
// The bytes of a message; fields longer than kMaxField are cut.
std::string Encode(const TMessage& m);
enum class TTake { Message, NeedMore, Bad };
// Takes the first message from the front of buffer. Bad: an unknown kind, a payload over
// kMaxPayload or fields that do not fill the payload exactly (the caller drops the peer).
TTake TakeMessage(std::string& buffer, TMessage& out);

// The folder of the sockets: set by the hardware layer ([Link] Folder of Devices.ini); empty
// means DefaultFolder().
void SetFolder(const std::string& folder);
std::string Folder();
// "$XDG_RUNTIME_DIR/kelvanto-link", else files::UserDir() + "link".
std::string DefaultFolder();
// Makes the folder 0700 when it is missing; refuses one that another user owns or others may
// enter (error says why).
bool PrepareFolder(const std::string& folder, std::string& error);
std::string SocketPath(const std::string& service);
// The program's service name: the base name of its executable.
std::string ProgramServiceName();

class TLinkServer {
 public:
  explicit TLinkServer(std::vector<std::string> topics) : topics_(std::move(topics)) {}
  ~TLinkServer() { Stop(); }
  TLinkServer(const TLinkServer&) = delete;
  TLinkServer& operator=(const TLinkServer&) = delete;

  // Listens as the service; false with error when the folder is refused, another live server
  // has the name or the socket cannot be made. A socket left by a program that ended is replaced.
  bool Start(const std::string& service, std::string& error);
  void Stop();
  bool Listening() const { return listenFd_ >= 0; }
  const std::string& Service() const { return service_; }

  // Adds or changes an item; peers that advised it get the new text.
  void SetItem(const std::string& name, const std::string& text);
  void RemoveItem(const std::string& name);
  bool ItemText(const std::string& name, std::string& text) const;
  std::vector<std::string> ItemNames() const;
  int PeerCount() const;
  int Refused() const;
  // How many texts were sent to peers (tests: an unchanged text is never advised again).
  int Advised() const;

  // A poke of a linked peer, on the service thread under the server's lock; true takes it (the
  // item's text becomes the poked one). Not set: every poke is refused.
  std::function<bool(const std::string& item, const std::string& text)> OnPoke;

 private:
  struct Peer {
    int fd = -1;
    std::string buffer;
    bool linked = false;
    bool dead = false;
    std::set<std::string> advised;
  };
  void Run();
  bool Handle(Peer& p, const TMessage& m);
  void Send(Peer& p, const TMessage& m);

  std::vector<std::string> topics_;
  mutable std::mutex mu_;
  std::map<std::string, std::string> items_;
  std::vector<Peer> peers_;
  int refused_ = 0;
  int advised_ = 0;
  std::atomic<bool> stop_{false};
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::string service_, path_;
  std::thread thread_;
};

class TLinkClient {
 public:
  TLinkClient() = default;
  ~TLinkClient() { Close(); }
  TLinkClient(const TLinkClient&) = delete;
  TLinkClient& operator=(const TLinkClient&) = delete;

  // Links to service and topic, waiting at most timeoutMs for the answer; an open link is
  // closed first. False when no server of that name runs, it is another user's or it refuses
  // the topic.
  bool Connect(const std::string& service, const std::string& topic, int timeoutMs);
  bool Linked() const { return fd_ >= 0; }
  void Close();
  void Advise(const std::string& item);
  // Sends the poke without waiting for its answer (a refused poke is not reported).
  void Poke(const std::string& item, const std::string& text);
  // Reads what waits, without waiting; false (and unlinked) when the server closed the link
  // or sent what is no message.
  bool Poll();
  bool ItemText(const std::string& item, std::string& text) const;
  int PokesRefused() const { return pokesRefused_; }
  // The bytes of names and texts kept.
  std::size_t KeptBytes() const { return kept_; }

 private:
  bool Process(const TMessage& m);
  int fd_ = -1;
  std::string buffer_;
  std::map<std::string, std::string> items_;
  std::set<std::string> advised_;
  std::size_t kept_ = 0;
  int pokesRefused_ = 0;
};

}  // namespace llink
