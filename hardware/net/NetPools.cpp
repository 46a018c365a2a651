#include "hardware/net/NetPools.h"

#include <cstdio>

#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

namespace {
std::unique_ptr<TPureServers> gServers;
std::unique_ptr<TPureClients> gClients;
bool gFailureShown = false;

std::vector<std::uint32_t> AllowedPeers(const std::string& list) {
  std::vector<std::uint32_t> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    const auto a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
    if (a != std::string::npos) {
      std::uint32_t addr = 0;
      if (net::ResolveHost(item.substr(a, b - a + 1), addr)) out.push_back(addr);
    }
    start = end + 1;
  }
  return out;
}
}  // namespace

void ReportNetFailure(const std::string& text) {
  std::fprintf(stderr, "kelvanto: %s\n", AnsiToUtf8(text).c_str());
  if (gFailureShown) return;
  gFailureShown = true;
  ui::Ui().MessageBox("Kelvanto", text, ui::Buttons::OK, ui::Icon::Error);
}

void ResetNetFailureReports() { gFailureShown = false; }

TPureServer& TPureServers::FindOrCreate(std::uint16_t port) {
  for (auto& e : Entries)
    if (e->Port == port) return *e;
  Entries.push_back(std::make_unique<TPureServer>(port));
  return *Entries.back();
}

void TPureServers::SetActive(bool on) {
  if (!on) {
    for (auto& e : Entries) e->Server.Stop();
    return;
  }
  TIniFile ini(DevicesIniPath());
  const std::string address = ini.ReadString("TCP", "ServerAddress", "127.0.0.1");
  const std::vector<std::uint32_t> allowed = AllowedPeers(ini.ReadString("TCP", "AllowedPeers", ""));
  for (auto& e : Entries) {
    std::string error;
    e->ListenFailed = !e->Server.Start(address, e->Port, allowed, error);
    if (e->ListenFailed)
      ReportNetFailure(ByLanguage("TCP-Port ", "TCP port ", "Port TCP ") + std::to_string(e->Port) + ": " +
                       ByLanguage("kann nicht ge\xF6" "ffnet werden (", "cannot be opened (", "ne peut pas \xEAtre ouvert (") +
                       error + ")");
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
