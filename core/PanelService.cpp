/*
 * Routes panel requests to the registered service, or to a default that does nothing, and keeps
 * the hotkey receivers in order.
 */
#include "core/PanelService.h"

#include <algorithm>

namespace {
TPanelService g_none;
TPanelService* g_service = nullptr;

std::vector<THotkeyReceiver*>& Receivers() {
  // Built on first use, so registration works even during static initialisation.
  static std::vector<THotkeyReceiver*> list;
  return list;
}
}  // namespace

TPanelService& PanelService() { return g_service ? *g_service : g_none; }

void SetPanelService(TPanelService* service) { g_service = service; }

void AddHotkeyReceiver(THotkeyReceiver* r) {
  auto& l = Receivers();
  // Null and repeated registrations are ignored.
  if (r && std::find(l.begin(), l.end(), r) == l.end()) l.push_back(r);
}

void RemoveHotkeyReceiver(THotkeyReceiver* r) {
  auto& l = Receivers();
  l.erase(std::remove(l.begin(), l.end(), r), l.end());
}

const std::vector<THotkeyReceiver*>& HotkeyReceivers() { return Receivers(); }
