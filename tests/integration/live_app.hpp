#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/port/http.hpp"
#include "tests/integration/backend_settings.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/support/harness.hpp"

namespace integration {

// The app's settings on the simulated device against the local backend: a
// development run (the diagnostics print what they may) on its ids and keys.
core::AppOptions appOptionsFor(const BackendSettings& settings);

// The screens a signed-in user lands on; tests of what leads there may put
// stand-ins in their place.
inline constexpr std::array<const char*, 4> kHomeScreens = {"showevents", "thankyou", "showjobs", "approval"};

// What a LiveApp's device has beyond the app's own libcurl transport.
struct LiveAppOptions {
  // The device takes pushes from the backend's relay, polled over a libcurl
  // transport of its own.
  bool pushRelay = false;
  // Made over the libcurl transport, stands between it and the app (say, a
  // transport that loses an answer); kept until the app is gone.
  std::function<std::unique_ptr<port::HttpClient>(port::HttpClient& curl)> transport = nullptr;
};

// The whole app, every screen real, on a simulated device running in real
// time, over libcurl, against the local backend. `config` may give the
// device a folder that outlives it (a second run of the app on the same
// phone). The intro video is a stand-in file that ends by itself.
class LiveApp {
 public:
  static constexpr port::Millis kWaitMs = 20'000;

  LiveApp(const BackendSettings& settings, sim::SimConfig config = {}, LiveAppOptions options = {});
  ~LiveApp();  // the app goes before the transports it may still be using
  LiveApp(const LiveApp&) = delete;
  LiveApp& operator=(const LiveApp&) = delete;

  // Shows `name` as a blank screen that takes the wait overlay away, as
  // every home screen does; before start.
  void standIn(const std::string& name);
  // Starts the app; true once the welcome menu (or `first`) has settled.
  bool start(const std::string& first = "menu");

  testing_support::Harness& h() { return *harness_; }
  core::App& app() { return *app_; }
  sim::SimDevice& device() { return harness_->device(); }
  std::string scene() { return harness_->driver().sceneName(); }

  bool waitFor(const std::function<bool()>& done, port::Millis ms = kWaitMs);
  void pause(port::Millis ms);
  // On `name`, its curtain up and no wait overlay; then its fade-ins end.
  bool settledOn(const std::string& name, port::Millis ms = kWaitMs);
  // On `name`, its curtain up and no wait overlay, its fade-ins perhaps
  // still running; else a failure saying where the app is.
  ::testing::AssertionResult on(const std::string& name);
  // On `name` with its list drawn and faded in, the wait overlay gone.
  ::testing::AssertionResult listed(const std::string& name);
  // The open alert titled `title`, if any.
  const sim::AlertRecord* alert(const std::string& title);

  // From the menu: a Client signs up with these details, OK in the consent
  // box; true once on its events list.
  bool registerClient(const std::string& email, const std::string& password);
  // From the menu through the sign-in screen; true once on `home`.
  bool signIn(const std::string& email, const std::string& password, const std::string& home);
  // The drawer's row `row`; true once on `screen`.
  bool choose(int row, const std::string& screen);
  // The new-event form's start as its date overlay sets it: the picker's
  // offered day `day` (0 the first) at hour:minutes on the device's clock,
  // a wall time chosen as a person does, so that no hour of the run (a
  // day of a change of the clocks included) moves it. Answers its instant.
  std::int64_t setEventStart(std::size_t day, int hour, int minutes);

  // Everything the app printed to its diagnostics.
  const std::vector<std::string>& printed() { return harness_->device().printer().printed(); }

 private:
  bool settles(const std::string& name, port::Millis ms);

  std::unique_ptr<net::CurlHttpClient> relayHttp_;  // outlives the device's push relay
  std::unique_ptr<testing_support::Harness> harness_;
  std::unique_ptr<net::CurlHttpClient> curl_;
  std::unique_ptr<port::HttpClient> transport_;
  std::unique_ptr<core::App> app_;
};

// Base of the tests of the whole app against the local backend: `make`
// gives a test its run of the app, `h` and `app` are the run's.
class LiveAppTest : public IntegrationTest {
 protected:
  void TearDown() override { run.reset(); }

  // A run on a device of its own, not started yet.
  void make(sim::SimConfig config = {}, LiveAppOptions options = {});
  // Made and started; a test failure when the menu does not settle.
  void launch(sim::SimConfig config = {}, LiveAppOptions options = {});

  std::unique_ptr<LiveApp> run;
  testing_support::Harness* h = nullptr;
  core::App* app = nullptr;
};

}  // namespace integration
