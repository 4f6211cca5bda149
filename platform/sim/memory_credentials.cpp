/*
 * Keeps secrets in a map by account, where storing again replaces the old value; while refusing,
 * store and remove fail but load still works.
 */
#include "platform/sim/memory_credentials.hpp"

namespace sim {

bool MemoryCredentials::store(const std::string& account, const std::string& secret) {
  if (refusing_) return false;
  secrets_[account] = secret;
  return true;
}

std::optional<std::string> MemoryCredentials::load(const std::string& account) const {
  const auto found = secrets_.find(account);
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

bool MemoryCredentials::remove(const std::string& account) {
  if (refusing_) return false;
  // False also when the account held nothing.
  return secrets_.erase(account) > 0;
}

}  // namespace sim
