/*
 * Holds the secrets in a map filled once from the page, and passes later changes on to the page by
 * account. Loads read the map alone.
 */
#include "platform/web/web_credential_store.hpp"

#include <cstdlib>

#include <nlohmann/json.hpp>

extern "C" {
// browser_storage.js. The returned text is the caller's to free().
char* web_credentials_take();
int web_credential_save(const char* account, const char* secret);
void web_credential_remove(const char* account);
}

namespace web {

WebCredentialStore::WebCredentialStore() {
  char* taken = web_credentials_take();
  // With exceptions off, text that does not parse becomes a discarded value, and the store starts
  // empty.
  const nlohmann::json secrets = nlohmann::json::parse(taken, nullptr, false);
  std::free(taken);
  if (!secrets.is_object()) return;
  for (const auto& [account, secret] : secrets.items()) {
    if (secret.is_string()) secrets_[account] = secret.get<std::string>();
  }
}

bool WebCredentialStore::store(const std::string& account, const std::string& secret) {
  // Set first, so load finds the secret even when the page cannot save it.
  secrets_[account] = secret;
  return web_credential_save(account.c_str(), secret.c_str()) != 0;
}

std::optional<std::string> WebCredentialStore::load(const std::string& account) const {
  const auto found = secrets_.find(account);
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

bool WebCredentialStore::remove(const std::string& account) {
  web_credential_remove(account.c_str());
  // The result says whether the map held the account; the page is told to remove it either way.
  return secrets_.erase(account) > 0;
}

}  // namespace web
