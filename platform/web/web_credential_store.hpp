#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/port/credential_store.hpp"

namespace web {

// The saved secrets of the web device, kept across visits by the page
// (browser_storage.js): encrypted there with a key the page cannot read
// out, never in clear text in any of the browser's storage. The page reads
// them in before the app starts, so `load` answers at once; `store` and
// `remove` answer at once too and are written behind. `store` says false
// where the browser cannot keep a secret (no Web Crypto or IndexedDB, as
// outside a secure context): the secret then lasts as long as the page.
class WebCredentialStore final : public port::CredentialStore {
 public:
  WebCredentialStore();
  bool store(const std::string& account, const std::string& secret) override;
  std::optional<std::string> load(const std::string& account) const override;
  bool remove(const std::string& account) override;

 private:
  std::map<std::string, std::string> secrets_;
};

}  // namespace web
