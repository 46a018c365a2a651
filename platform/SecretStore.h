#pragma once
// Where passwords live: the desktop's secret store, never a project file or a log. Model code
// reads and writes secrets by key through this interface; the application registers the store
// of the desktop session at start, tests register an in-memory one. Without a registration
// secrets are kept in memory for the life of the process only.
//
// Keys and secrets are ANSI (Windows-1252) texts. Calls may block briefly while the desktop's
// store answers; they are made from the GUI thread only.
#include <optional>
#include <string>
#include <vector>

namespace secrets {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // nullopt when the store holds nothing under the key (or cannot be reached).
  virtual std::optional<std::string> Read(const std::string& key) = 0;
  // false when the store refused or cannot be reached.
  virtual bool Write(const std::string& key, const std::string& secret) = 0;
  virtual void Remove(const std::string& key) = 0;
};

// The process-wide store (an in-memory one unless another was registered).
SecretStore& Store();
// Registers a store (nullptr goes back to the in-memory one). The caller keeps ownership.
void SetStore(SecretStore* store);

// A store in memory: what the process keeps without a desktop session, and the fake of tests.
class MemoryStore : public SecretStore {
 public:
  std::optional<std::string> Read(const std::string& key) override;
  bool Write(const std::string& key, const std::string& secret) override;
  void Remove(const std::string& key) override;
  int Writes = 0;

 private:
  struct Entry {
    std::string Key, Secret;
  };
  std::vector<Entry> entries_;
};

// Registers a memory store for the lifetime of the object and restores the previous one.
class ScopedMemoryStore : public MemoryStore {
 public:
  ScopedMemoryStore() : previous_(&Store()) { SetStore(this); }
  ~ScopedMemoryStore() override { SetStore(previous_); }
  ScopedMemoryStore(const ScopedMemoryStore&) = delete;
  ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

 private:
  SecretStore* previous_;
};

}  // namespace secrets
