#include "platform/SecretStore.h"

#include <atomic>

namespace secrets {

std::optional<std::string> MemoryStore::Read(const std::string& key) {
  for (const Entry& e : entries_)
    if (e.Key == key) return e.Secret;
  return std::nullopt;
}

bool MemoryStore::Write(const std::string& key, const std::string& secret) {
  ++Writes;
  for (Entry& e : entries_)
    if (e.Key == key) {
      e.Secret = secret;
      return true;
    }
  entries_.push_back({key, secret});
  return true;
}

void MemoryStore::Remove(const std::string& key) {
  std::erase_if(entries_, [&](const Entry& e) { return e.Key == key; });
}

namespace {
MemoryStore g_memory;
std::atomic<SecretStore*> g_store{&g_memory};
}  // namespace

SecretStore& Store() { return *g_store.load(std::memory_order_acquire); }
void SetStore(SecretStore* store) { g_store.store(store ? store : &g_memory, std::memory_order_release); }

}  // namespace secrets
