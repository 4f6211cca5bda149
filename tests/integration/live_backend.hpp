#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/encoding.hpp"
#include "backend/parse_rest_client.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/sim/sim_loop.hpp"
#include "tests/integration/backend_settings.hpp"

namespace integration {

using nlohmann::json;

// Everything the accounts, events and offers of these tests use.
inline constexpr double kHomeLatitude = 34.0522;  // downtown Los Angeles, inside the service area
inline constexpr double kHomeLongitude = -118.2437;
inline constexpr int kGuardType = 3;  // ARMED: kept apart from the demo guard (GUARD)

// A user of the app, signed in on an app client of its own.
struct Account {
  std::string id;
  std::string email;
  std::string password;
  std::unique_ptr<backend::ParseRestClient> app;

  json pointer() const { return backend::pointer("_User", id); }
};

// The running local backend as the tests meet it: a real-time loop, the
// libcurl transport and the app's REST client over them. Accounts are made
// on first use, once per test process, and everything the tests made is
// removed when the process ends. The master key serves only the helpers
// marked administration, never an app client.
class LiveBackend {
 public:
  static LiveBackend& get();
  // Removes what was made and closes the connection; called at the end.
  static void shutDown();

  // Empty when the backend answers; else why it does not.
  const std::string& unreachable() const { return unreachable_; }
  const BackendSettings& settings() const { return settings_; }
  sim::SimLoop& loop() { return loop_; }
  port::HttpClient& http() { return *http_; }
  // The app clients' documents folder (storeFile reads from it).
  const std::filesystem::path& documents() const { return documents_; }

  // A new app client without a session.
  // A REST client of its own; with an installation id it speaks for that
  // device, as the app does.
  std::unique_ptr<backend::ParseRestClient> newApp(const std::string& installationId = {});
  // Starts an operation and runs the loop until it ends (a failure after `timeoutMs`).
  backend::Result await(const std::function<void(const backend::Handler&)>& start, port::Millis timeoutMs = 30000);
  backend::Result call(Account& who, const std::string& function, const json& params);
  // A plain request over the transport, waited for.
  port::HttpResponse fetch(port::HttpRequest request);

  // The shared accounts: Clients (no card) and approved guards of kGuardType
  // living at the home position, all signed in.
  Account& client(int which = 0);
  Account& guard(int which = 0);
  // A fresh Client made through "newclient", or a fresh guard signed up as
  // the app does (`fields` replacing the shared guards' answers).
  // A new Client, with a card on file unless `withCard` is false.
  Account makeClient(bool withCard = true);
  // A token of the card from the processor's tokenisation address, as the
  // device gets it (the app's own call); "" when refused.
  std::string cardToken(const std::string& number, int month, int year, const std::string& code = "123");
  Account makeGuard(bool approved, const json& fields = json::object());
  static std::string uniqueEmail(const std::string& tag);
  // An installation id of its own for each simulated device: the devices
  // of tests running at once must not share one installation.
  static std::string freshInstallationId();

  // A pending event of `client` at the home position, 24 hours ahead, made
  // through "createEvent" and offered through "getClosestGuards".
  json eventParams(const Account& client, const json& overrides = json::object()) const;
  std::string createOfferedEvent(Account& client, const json& overrides = json::object());
  void keepTrackOf(const std::string& className, const std::string& objectId);

  // Administration, with the master key: the function's result, null on failure.
  json admin(const std::string& function, const json& params);
  json adminRequest(const std::string& method, const std::string& path, const json& body = nullptr);

  // Opens the link of the verification mail sent to `email`, as its owner
  // would: the address is then confirmed and other mails go to it. False
  // when there was no such mail or the link did not work.
  bool confirmAddress(const std::string& email);

  // The outbox's e-mails of `kind` to `to`, waiting up to `timeoutMs` for `count`.
  std::vector<json> outbox(const std::string& to, const std::string& kind, std::size_t count = 1,
                           port::Millis timeoutMs = 5000);

 private:
  LiveBackend();
  ~LiveBackend();
  void cleanUp();
  void signIn(Account& account);

  BackendSettings settings_;
  std::string unreachable_;
  sim::SimLoop loop_{sim::SimLoop::Mode::RealTime, 0};
  std::unique_ptr<net::CurlHttpClient> http_;
  std::filesystem::path documents_;
  std::vector<std::unique_ptr<Account>> clients_;
  std::vector<std::unique_ptr<Account>> guards_;
  std::vector<std::pair<std::string, std::string>> made_;  // class, objectId
};

// Base of every integration test: fails at once, saying why, when the
// backend is not there (skips when GUARDAPP_SKIP_INTEGRATION=1).
class IntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  LiveBackend& live() { return LiveBackend::get(); }
};

}  // namespace integration
