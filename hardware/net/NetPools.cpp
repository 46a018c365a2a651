#include "hardware/net/NetPools.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "core/RunControl.h"
#include "core/Translator.h"
#include "hardware/DeviceLoss.h"
#include "hardware/Io_helpers.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/Files.h"
#include "platform/ShownNames.h"

namespace {
// The window's events run while a network wait of the GUI thread lasts: at run start with the
// user's input kept queued (as during the rest of the preparation) but for Stop and Esc, during
// a run with it. Either way Stop and Esc end the wait: the run stops, or the start is cancelled.
[[maybe_unused]] const bool gWaitPumpInstalled = [] {
  net::SetWaitPump([] {
    static bool inside = false;
    if (inside) return true;
    inside = true;
    const bool wasRunning = Running;
    RunPlatform().ProcessMessages(!wasRunning);
    inside = false;
    return wasRunning ? Running : !StartCancelled;
  });
  return true;
}();

std::unique_ptr<TPureServers> gServers;
std::unique_ptr<TPureClients> gClients;
bool gFailureShown = false;
std::shared_ptr<TAllowedPeers> gAllowedOfRun;

// Calls each(entry) for every non-empty entry of a comma list, blanks and tabs trimmed; stops
// at the first entry each() refuses and says so.
template <class Each>
bool EveryListEntry(const std::string& list, Each each) {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    const auto a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
    if (a != std::string::npos && !each(item.substr(a, b - a + 1))) return false;
    start = end + 1;
  }
  return true;
}

// Whether every entry of the list is a dotted number (or the list is empty): then nothing is
// looked up.
bool OnlyAddresses(const std::string& list) {
  return EveryListEntry(list, [](const std::string& item) {
    in_addr addr{};
    return ::inet_pton(AF_INET, item.c_str(), &addr) == 1;
  });
}

}  // namespace

void ReportNetFailure(const std::string& text, const std::string& device) {
  std::fprintf(stderr, "kelvanto: %s\n", files::ShownName(text).c_str());
  // During a run each cause is one note of the run's list (the step goes on); a box would hold
  // every device and all logic until it is clicked.
  if (devnotes::Add(device, text)) return;
  if (gFailureShown) return;
  gFailureShown = true;
  ui::Ui().MessageBox("Kelvanto", text, ui::Buttons::OK, ui::Icon::Error);
}

void ResetNetFailureReports() { gFailureShown = false; }

std::string ConnectionLostText(const std::string& peer) {
  return ByLanguage("Verbindung verloren: ", "Connection lost: ", "Connexion perdue : ") + peer;
}

std::string ConnectionBackText(const std::string& peer, const std::string& lostAt, const std::string& backAt) {
  return ByLanguage("Verbindung zu " + peer + " um " + lostAt + " verloren, seit " + backAt + " wieder da",
                    "Connection to " + peer + " lost at " + lostAt + ", back at " + backAt,
                    "Connexion \xE0 " + peer + " perdue \xE0 " + lostAt + ", de retour \xE0 " + backAt);
}

std::string RefusedPeerText(const std::string& where) {
  return ByLanguage(where + " geh\xF6rt einem Programm eines anderen Kontos auf diesem Rechner; f\xFC"
                            "r dieses Projekt nicht erlaubt, daher wird nichts dorthin gesendet.",
                    where + " belongs to a program of another account on this machine; it is not allowed for "
                            "this project, so nothing is sent there.",
                    where + " appartient \xE0 un programme d'un autre compte sur cette machine ; il n'est pas "
                            "autoris\xE9 pour ce projet, rien n'y est donc envoy\xE9.");
}

void TConnectionNote::Lost(const std::string& peer) {
  away_ = true;
  peer_ = peer;
  at_ = LossTimeOfDay();
  const std::string text = ConnectionLostText(peer);
  // One note per connection for the whole run: a peer restarted again and again, or one that
  // accepts and closes at once, turns its one note back into the loss instead of adding one
  // per attempt. It stays under the component that saw the first loss.
  if (note_.empty()) {
    // The component that steps now is the one the note names, also when it comes back.
    device_ = devnotes::OneLine(devnotes::CurrentDevice());
    ReportNetFailure(text, device_);
  } else if (devnotes::RunOpen()) {
    std::fprintf(stderr, "kelvanto: %s\n", files::ShownName(text).c_str());
    devnotes::Replace(device_, note_, text);
  } else {
    ReportNetFailure(text, device_);
  }
  note_ = text;
}

void TConnectionNote::Back() {
  if (!away_) return;
  away_ = false;
  std::fprintf(stderr, "kelvanto: connection to %s is back\n", files::ShownName(peer_).c_str());
  const std::string text = ConnectionBackText(peer_, at_, LossTimeOfDay());
  devnotes::Replace(device_, note_, text);
  note_ = text;
}

void ReportRefusedPeer(const std::string& where) {
  if (!where.empty()) ReportNetFailure(RefusedPeerText(where));
}

namespace {
std::string OverflowDropsText(std::uint16_t port, int n) {
  const std::string count = std::to_string(n);
  return ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(port) + ": " +
         (n == 1 ? ByLanguage("ein Partner nimmt nichts an und wurde getrennt.", "a peer that took nothing was dropped.",
                              "un partenaire qui ne recevait rien a \xE9t\xE9 d\xE9" "connect\xE9.")
                 : ByLanguage(count + " Partner nehmen nichts an und wurden getrennt.",
                              count + " peers that took nothing were dropped.",
                              count + " partenaires qui ne recevaient rien ont \xE9t\xE9 d\xE9" "connect\xE9s."));
}

// The run's one note per server port for its dropped peers, with the count so far.
struct TDropNote {
  int total = 0;
  std::string device, note;
};
std::map<std::uint16_t, TDropNote>& DropNotes() {
  static std::map<std::uint16_t, TDropNote> notes;
  return notes;
}
}  // namespace

void ReportOverflowDrops(net::TTcpServer& server, std::uint16_t port) {
  const int n = server.TakeOverflowDrops();
  if (n == 0) return;
  if (!devnotes::RunOpen() && !devnotes::Collecting()) return ReportNetFailure(OverflowDropsText(port, n));
  TDropNote& d = DropNotes()[port];
  // A note the run's list no longer holds was a former run's: this run counts from nought.
  const auto notes = devnotes::RunNotes();
  if (d.note.empty() || std::none_of(notes.begin(), notes.end(), [&](const devnotes::TNote& x) {
        return x.Device == d.device && x.Text == d.note;
      })) {
    d = TDropNote{};
    d.device = devnotes::OneLine(devnotes::CurrentDevice());
  }
  d.total += n;
  const std::string text = OverflowDropsText(port, d.total);
  std::fprintf(stderr, "kelvanto: %s\n", files::ShownName(text).c_str());
  devnotes::Replace(d.device, d.note, text);
  d.note = text;
}

bool ParseAllowedPeers(const std::string& list, std::vector<std::uint32_t>& out, std::string& bad) {
  out.clear();
  bad.clear();
  const bool ok = EveryListEntry(list, [&](const std::string& name) {
    std::uint32_t addr = 0;
    if (!net::ResolveHost(name, addr)) {
      bad = name;
      return false;
    }
    out.push_back(addr);
    return true;
  });
  if (!ok) out.clear();
  return ok;
}

struct TAllowedPeers::TState {
  std::mutex mu;
  bool done = false;
  bool ok = true;
  std::vector<std::uint32_t> allowed;
  std::string bad;
};

TAllowedPeers::TAllowedPeers(const std::string& list) : state_(std::make_shared<TState>()) {
  if (OnlyAddresses(list)) {
    state_->ok = ParseAllowedPeers(list, state_->allowed, state_->bad);
    state_->done = true;
    return;
  }
  // A name server that is down answers late or never: the lookup runs apart and outlives a run
  // that no longer wants it.
  std::thread([state = state_, list] {
    std::vector<std::uint32_t> allowed;
    std::string bad;
    const bool ok = ParseAllowedPeers(list, allowed, bad);
    std::lock_guard<std::mutex> lock(state->mu);
    state->ok = ok;
    state->allowed = std::move(allowed);
    state->bad = std::move(bad);
    state->done = true;
  }).detach();
}

bool TAllowedPeers::Result(std::vector<std::uint32_t>& allowed, bool& refuseAll) {
  std::lock_guard<std::mutex> lock(state_->mu);
  if (!state_->done) return false;
  allowed = state_->allowed;
  refuseAll = !state_->ok;
  return true;
}

void TAllowedPeers::ReportOnce() {
  std::string bad;
  {
    std::lock_guard<std::mutex> lock(state_->mu);
    if (!state_->done || state_->ok || reported_) return;
    bad = state_->bad;
  }
  reported_ = true;
  // Both server pools share the list: one line on standard error, one note while the run goes on.
  ReportNetFailure(
      ByLanguage("[TCP] AllowedPeers: \"" + bad +
                     "\" ist keine Adresse; kein Partner wird angenommen. Die Eintr\xE4ge werden durch Kommas getrennt.",
                 "[TCP] AllowedPeers: \"" + bad + "\" is no address; every peer is refused. Entries are separated by commas.",
                 "[TCP] AllowedPeers : \"" + bad +
                     "\" n'est pas une adresse ; tout partenaire est refus\xE9. Les entr\xE9" "es sont s\xE9par\xE9" "es par des virgules."),
      "Devices.ini");
}

std::shared_ptr<TAllowedPeers> AllowedPeersOfRun() {
  if (!gAllowedOfRun)
    gAllowedOfRun = std::make_shared<TAllowedPeers>(TIniFile(DevicesIniPath()).ReadString("TCP", "AllowedPeers", ""));
  return gAllowedOfRun;
}

void ForgetAllowedPeersOfRun() { gAllowedOfRun.reset(); }

bool StartWithAllowedPeers(net::TTcpServer& server, const std::string& address, std::uint16_t port,
                           TAllowedPeers& allowed, std::string& error) {
  std::vector<std::uint32_t> list;
  bool refuseAll = false;
  const bool known = allowed.Result(list, refuseAll);
  return server.Start(address, port, list, error, refuseAll, !known);
}

TPureServer& TPureServers::FindOrCreate(std::uint16_t port) {
  for (auto& e : Entries)
    if (e->Port == port) return *e;
  Entries.push_back(std::make_unique<TPureServer>(port));
  Entries.back()->Owner = devnotes::CurrentDevice();
  return *Entries.back();
}

void TPureServers::SetActive(bool on) {
  if (!on) {
    for (auto& e : Entries) e->Server.Stop();
    return;
  }
  TIniFile ini(DevicesIniPath());
  const std::string address = ini.ReadString("TCP", "ServerAddress", "127.0.0.1");
  allowed_ = AllowedPeersOfRun();
  for (auto& e : Entries) {
    std::string error;
    e->ListenFailed = !StartWithAllowedPeers(e->Server, address, e->Port, *allowed_, error);
    if (e->ListenFailed)
      ReportNetFailure(ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(e->Port) + ": " +
                       ByLanguage("kann nicht ge\xF6" "ffnet werden (", "cannot be opened (", "ne peut pas \xEAtre ouvert (") +
                       error + ")", e->Owner);
  }
}

void TPureServers::ApplyAllowedPeers() {
  ApplyAllowedPeersTo(allowed_, Entries);
}

void TPureServers::Clear() {
  Entries.clear();
  allowed_.reset();
  ForgetAllowedPeersOfRun();
  ResetNetFailureReports();
}

TPureClient& TPureClients::FindOrCreate(std::uint16_t port, const std::string& host) {
  for (auto& e : Entries)
    if (e->Port == port && e->Host == host) return *e;
  Entries.push_back(std::make_unique<TPureClient>(port, host));
  return *Entries.back();
}

void TPureClients::Clear() { Entries.clear(); }

bool MsPassed(std::int64_t start, int ms) {
  const std::int64_t now = PerformanceCounter();
  return now < start || (now - start) * 1000 >= static_cast<std::int64_t>(ms) * PerformanceFrequency();
}

void TPureClient::BeginConnect(int timeoutMs) {
  Client.BeginConnect(Host, Port);
  ReportRefusedPeer(Client.RefusedPeer());
  AnswersOwed = 0;
  ConnectStarted = PerformanceCounter();
  ConnectTimeoutMs = timeoutMs;
  Poll();
}

bool TPureClient::Poll() {
  if (!Client.Connecting()) return Client.Connected();
  switch (Client.PollConnect()) {
    case net::TTcpClient::TConnectState::Connected:
      WasConnected = true;
      Note.Back();
      return Client.Connected();
    case net::TTcpClient::TConnectState::Pending:
      if (MsPassed(ConnectStarted, ConnectTimeoutMs)) Client.Close();
      return false;
    case net::TTcpClient::TConnectState::Failed:
      ReportRefusedPeer(Client.RefusedPeer());
      return false;
    default:
      return false;
  }
}

TPureServers* PureServerPool() { return gServers.get(); }
TPureClients* PureClientPool() { return gClients.get(); }

void CreateRawNetPools() {
  ResetNetFailureReports();
  gClients = std::make_unique<TPureClients>();
  gServers = std::make_unique<TPureServers>();
  NetPools().PureClients = gClients.get();
  NetPools().PureServers = gServers.get();
}

void FreeRawClientPool() {
  NetPools().PureClients = nullptr;
  gClients.reset();
}

void FreeRawServerPool() {
  NetPools().PureServers = nullptr;
  gServers.reset();
}
