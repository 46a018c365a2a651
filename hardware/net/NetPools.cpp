#include "hardware/net/NetPools.h"

#include <cstdio>

#include "core/RunControl.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/DeviceNotes.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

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

}  // namespace

void ReportNetFailure(const std::string& text, const std::string& device) {
  std::fprintf(stderr, "kelvanto: %s\n", AnsiToUtf8(text).c_str());
  // During a run each cause is one note of the run's list (the step goes on); a box would hold
  // every device and all logic until it is clicked.
  if (devnotes::Add(device, text)) return;
  if (gFailureShown) return;
  gFailureShown = true;
  ui::Ui().MessageBox("Kelvanto", text, ui::Buttons::OK, ui::Icon::Error);
}

void ResetNetFailureReports() { gFailureShown = false; }

void ReportOverflowDrops(net::TTcpServer& server, std::uint16_t port) {
  if (server.TakeOverflowDrops() == 0) return;
  ReportNetFailure(ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(port) + ": " +
                   ByLanguage("ein Partner nimmt nichts an und wurde getrennt.",
                              "a peer that took nothing was dropped.",
                              "un partenaire qui ne recevait rien a \xE9t\xE9 d\xE9" "connect\xE9."));
}

bool ParseAllowedPeers(const std::string& list, std::vector<std::uint32_t>& out, std::string& bad) {
  out.clear();
  bad.clear();
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    const auto a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
    if (a != std::string::npos) {
      std::uint32_t addr = 0;
      const std::string name = item.substr(a, b - a + 1);
      if (!net::ResolveHost(name, addr)) {
        bad = name;
        out.clear();
        return false;
      }
      out.push_back(addr);
    }
    start = end + 1;
  }
  return true;
}

bool AllowedPeersOfDevicesIni(std::vector<std::uint32_t>& allowed) {
  TIniFile ini(DevicesIniPath());
  std::string bad;
  if (ParseAllowedPeers(ini.ReadString("TCP", "AllowedPeers", ""), allowed, bad)) return true;
  // Both server pools read the list at every start; the same note is kept once.
  ReportNetFailure(
      ByLanguage("[TCP] AllowedPeers: \"" + bad +
                     "\" ist keine Adresse; kein Partner wird angenommen. Die Eintr\xE4ge werden durch Kommas getrennt.",
                 "[TCP] AllowedPeers: \"" + bad + "\" is no address; every peer is refused. Entries are separated by commas.",
                 "[TCP] AllowedPeers : \"" + bad +
                     "\" n'est pas une adresse ; tout partenaire est refus\xE9. Les entr\xE9" "es sont s\xE9par\xE9" "es par des virgules."),
      "Devices.ini");
  return false;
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
  std::vector<std::uint32_t> allowed;
  const bool refuseAll = !AllowedPeersOfDevicesIni(allowed);
  for (auto& e : Entries) {
    std::string error;
    e->ListenFailed = !e->Server.Start(address, e->Port, allowed, error, refuseAll);
    if (e->ListenFailed)
      ReportNetFailure(ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(e->Port) + ": " +
                       ByLanguage("kann nicht ge\xF6" "ffnet werden (", "cannot be opened (", "ne peut pas \xEAtre ouvert (") +
                       error + ")", e->Owner);
  }
}

void TPureServers::Clear() {
  Entries.clear();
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
      return Client.Connected();
    case net::TTcpClient::TConnectState::Pending:
      if (MsPassed(ConnectStarted, ConnectTimeoutMs)) Client.Close();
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
