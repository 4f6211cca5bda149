#pragma once

#include <optional>
#include <string>

namespace port {

// The device's protected store for secrets (keychain, keystore, secret
// service), one secret per account name. A seam so that the saved password
// never lies in the app's files: tests keep it in memory, the desktop in
// the desktop's secret service.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual bool store(const std::string& account, const std::string& secret) = 0;
  virtual std::optional<std::string> load(const std::string& account) const = 0;
  virtual bool remove(const std::string& account) = 0;
};

}  // namespace port
