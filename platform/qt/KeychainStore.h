#pragma once
// The secret store of the desktop session (the Secret Service through qtkeychain). Each call
// waits for the store's answer in a local event loop; without a session the store cannot be
// reached and reads answer nothing, so the caller asks the user again.
#include "platform/SecretStore.h"

class KeychainStore : public secrets::SecretStore {
 public:
  std::optional<std::string> Read(const std::string& key) override;
  bool Write(const std::string& key, const std::string& secret) override;
  void Remove(const std::string& key) override;
};
