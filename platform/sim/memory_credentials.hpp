#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/port/credential_store.hpp"

namespace sim {

// Secrets kept in memory for the device's life. A test can make the store
// refuse writes, as a locked keychain does.
class MemoryCredentials final : public port::CredentialStore {
 public:
  bool store(const std::string& account, const std::string& secret) override;
  std::optional<std::string> load(const std::string& account) const override;
  bool remove(const std::string& account) override;

  void setRefusing(bool refusing) { refusing_ = refusing; }
  const std::map<std::string, std::string>& all() const { return secrets_; }

 private:
  std::map<std::string, std::string> secrets_;
  bool refusing_ = false;
};

}  // namespace sim
