#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/port/credential_store.hpp"

class QObject;
class QThread;

namespace desktop {

// Secrets in the user's keyring (the secret service or KWallet) through
// QtKeychain, under the service name "guardapp".
//
// QtKeychain's jobs are asynchronous and need an event loop. Each call here
// stays synchronous without running the app thread's loop (which would
// deliver the app's events inside its own call): the job is created and run
// on a worker thread with a loop of its own, and the caller waits for its
// answer on a future, at most kTimeoutMs. A keyring that does not answer in
// time counts as a failure.
//
// With `insecureFallback` a machine without a keyring keeps secrets in a
// plain settings file (for development only). Built without QtKeychain the
// store keeps secrets in memory for the run, and says so once on stderr.
class KeychainStore final : public port::CredentialStore {
 public:
  static constexpr int kTimeoutMs = 10000;

  explicit KeychainStore(bool insecureFallback);
  KeychainStore(const KeychainStore&) = delete;
  KeychainStore& operator=(const KeychainStore&) = delete;
  ~KeychainStore() override;

  bool store(const std::string& account, const std::string& secret) override;
  std::optional<std::string> load(const std::string& account) const override;
  bool remove(const std::string& account) override;

 private:
  struct Answer {
    bool ok = false;
    std::string secret;
  };
  enum class Op { Write, Read, Delete };
  Answer run(Op op, const std::string& account, const std::string& secret) const;

  bool insecureFallback_;
  QObject* worker_ = nullptr;  // lives on the process's keychain thread
  mutable std::mutex memoryMutex_;
  mutable std::map<std::string, std::string> memory_;  // without QtKeychain only
};

}  // namespace desktop
