/*
 * Holds the current help viewer in an atomic pointer that is never null.
 */
#include "platform/Help.h"

#include <atomic>

namespace {
class NoHelp : public HelpService {
 public:
  bool Available() const override { return false; }
  void ShowTopic(const std::string&, int) override {}
};
NoHelp g_none;
std::atomic<HelpService*> g_service{&g_none};
}  // namespace

HelpService& Help() { return *g_service.load(std::memory_order_acquire); }
// Release pairs with the acquire in Help(), so other threads see everything written to the viewer
// before registration.
void SetHelpService(HelpService* service) { g_service.store(service ? service : &g_none, std::memory_order_release); }
