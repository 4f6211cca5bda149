#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/net/curl_http_client.hpp"
#include "tests/integration/backend_settings.hpp"
#include "tests/support/harness.hpp"

namespace integration {

// The app's settings on the simulated device against the local backend: a
// development run (the diagnostics print what they may) on its ids and keys.
core::AppOptions appOptionsFor(const BackendSettings& settings);

// The whole app, every screen real, on a simulated device running in real
// time, over libcurl, against the local backend. `config` may give the
// device a folder that outlives it (a second run of the app on the same
// phone).
class LiveApp {
 public:
  static constexpr port::Millis kWaitMs = 20'000;

  LiveApp(const BackendSettings& settings, sim::SimConfig config = {});
  ~LiveApp();  // the app goes before the transport it may still be using
  LiveApp(const LiveApp&) = delete;
  LiveApp& operator=(const LiveApp&) = delete;

  // Starts the app; true once the welcome menu (or `first`) has settled.
  bool start(const std::string& first = "menu");

  testing_support::Harness& h() { return *harness_; }
  core::App& app() { return *app_; }
  sim::SimDevice& device() { return harness_->device(); }
  std::string scene() { return harness_->driver().sceneName(); }

  bool waitFor(const std::function<bool()>& done, port::Millis ms = kWaitMs);
  void pause(port::Millis ms);
  // On `name`, its curtain up and no wait overlay.
  bool settledOn(const std::string& name, port::Millis ms = kWaitMs);
  // The open alert titled `title`, if any.
  const sim::AlertRecord* alert(const std::string& title);

  // From the menu: a Client signs up with these details, OK in the consent
  // box; true once on its events list.
  bool registerClient(const std::string& email, const std::string& password);
  // From the menu through the sign-in screen; true once on `home`.
  bool signIn(const std::string& email, const std::string& password, const std::string& home);
  // The drawer's row `row`; true once on `screen`.
  bool choose(int row, const std::string& screen);

  // Everything the app printed to its diagnostics.
  const std::vector<std::string>& printed() { return harness_->device().printer().printed(); }

 private:
  std::unique_ptr<testing_support::Harness> harness_;
  std::unique_ptr<net::CurlHttpClient> curl_;
  std::unique_ptr<core::App> app_;
};

}  // namespace integration
