/*
 * Runs the whole app on a simulated device against the local backend and drives it as a user
 * would. The constructor joins the harness, a libcurl transport and the app; start then launches
 * it, and the later steps tap ids, fill in fields and wait for the expected scene to settle.
 * Waiting runs the device's loop, which is how timers and answers get their turn. The fixture
 * holds one run at a time and plain pointers into it.
 */
#include "tests/integration/live_app.hpp"

#include <fstream>
#include <utility>

#include "core/event_dates.hpp"
#include "screens/screen_registry.hpp"
#include "tests/integration/live_backend.hpp"

namespace integration {

core::AppOptions appOptionsFor(const BackendSettings& settings) {
  core::AppOptions options;
  options.settings.productionMode = false;
  // The .invalid domain is reserved and never resolves, so a run that picked these settings would
  // fail to connect instead of reaching a service.
  options.settings.production = {"https://prod.invalid/parse", "prodAppId", "prodRestKey"};
  options.settings.development = {settings.get("PARSE_SERVER_URL"), settings.get("PARSE_APP_ID"),
                                  settings.get("PARSE_REST_KEY")};
  options.settings.pushSenderId = "123456789012";
  return options;
}

LiveApp::LiveApp(const BackendSettings& settings, sim::SimConfig config, LiveAppOptions options) {
  config.realTime = true;
  // An id equal to SimConfig's default is replaced, so such a run is a new device to the backend;
  // a caller's own id is kept, which lets two runs be the same device.
  if (config.installationId == sim::SimConfig{}.installationId) {
    config.installationId = LiveBackend::freshInstallationId();
  }
  harness_ = std::make_unique<testing_support::Harness>(std::move(config));
  std::ofstream(harness_->device().directories().resources / "Lumo_intro_2.mp4") << "video";
  harness_->ui().setVideoAutoEnd(200);
  curl_ = std::make_unique<net::CurlHttpClient>(harness_->device().loop());
  if (options.transport) transport_ = options.transport(*curl_);
  harness_->device().useHttp(transport_ != nullptr ? transport_.get() : curl_.get());
  if (options.pushRelay) {
    relayHttp_ = std::make_unique<net::CurlHttpClient>(harness_->device().loop());
    harness_->device().push().useRelay(*relayHttp_, settings.get("PUSH_RELAY_URL"));
  }

  app_ = std::make_unique<core::App>(harness_->runtime(), integration::appOptionsFor(settings));
  screens::registerScreens(*app_);
}

LiveApp::~LiveApp() {
  // Users go before what they use: the app, the wrapper made over curl_, then curl_, which was
  // built on the loop of the harness's device.
  app_.reset();
  transport_.reset();
  curl_.reset();
  harness_.reset();  // the push relay with it, cancelling its poll
  relayHttp_.reset();
}

void LiveApp::standIn(const std::string& name) {
  testing_support::SceneScript blank;
  blank.show = [this](engine::Scene&, const engine::SceneEvent&) { app_->qx().waitOff(); };
  harness_->addScene(name, blank);
}

bool LiveApp::start(const std::string& first) {
  app_->start();
  return settledOn(first);
}

bool LiveApp::waitFor(const std::function<bool()>& done, port::Millis ms) {
  return harness_->device().runUntil(done, ms);
}

void LiveApp::pause(port::Millis ms) {
  // The condition is never true, so the full time passes while the device goes on working.
  harness_->device().runUntil([] { return false; }, ms);
}

bool LiveApp::settles(const std::string& name, port::Millis ms) {
  // All three must hold at the same moment: the scene's name can be right while the curtain or the
  // overlay still covers it.
  return waitFor([&] { return scene() == name && app_->qx().curtainAlpha() == 0 && !app_->qx().isWaiting(); }, ms);
}

bool LiveApp::settledOn(const std::string& name, port::Millis ms) {
  const bool reached = settles(name, ms);
  if (reached) pause(600);  // the screen's own fade-ins end
  return reached;
}

::testing::AssertionResult LiveApp::on(const std::string& name) {
  if (settles(name, kWaitMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not on \"" << name << "\" (on \"" << scene() << "\")\n" << harness_->dump();
}

::testing::AssertionResult LiveApp::listed(const std::string& name) {
  ::testing::AssertionResult reached = on(name);
  if (reached) pause(700);  // the list's rows fade in
  return reached;
}

const sim::AlertRecord* LiveApp::alert(const std::string& title) {
  // Only the topmost alert counts: one with this title beneath another, or already closed, answers
  // null.
  const sim::AlertRecord* top = harness_->ui().topAlert();
  return top != nullptr && top->isOpen() && top->spec.title == title ? top : nullptr;
}

bool LiveApp::registerClient(const std::string& email, const std::string& password) {
  if (!harness_->tapId("registerclient") || !settledOn("registerclient")) return false;
  const std::pair<const char*, std::string> form[] = {{"First Name", "Sam"},
                                                      {"Last Name", "Vault"},
                                                      {"Email Address", email},
                                                      {"Password", password},
                                                      {"Mobile Number", "5551234567"}};
  for (const auto& [placeholder, value] : form) {
    if (!harness_->fillIn(placeholder, value)) return false;
  }
  if (!harness_->tapId("submit")) return false;
  if (!waitFor([&] { return harness_->driver().findId("consent-ok") != nullptr; })) return false;
  return harness_->tapId("consent-ok") && settledOn("showevents");
}

bool LiveApp::signIn(const std::string& email, const std::string& password, const std::string& home) {
  if (!harness_->tapId("signin") || !settledOn("signin")) return false;
  return harness_->fillIn("Email Address", email) && harness_->fillIn("Password", password) &&
         harness_->tapId("done") && settledOn(home);
}

bool LiveApp::choose(int row, const std::string& screen) {
  if (!harness_->tapId("menu")) return false;
  pause(700);
  return harness_->tapId(std::to_string(row)) && settledOn(screen);
}

void LiveApp::setEventStart(std::int64_t ahead) {
  const auto start = static_cast<std::int64_t>(device().loop().wallClock()) + ahead;
  const core::StartFields fields = core::startOn(device().calendar(), start);
  json& setup = app_->session().setup_Event;
  setup["time"] = {{"weekday", fields.weekday}, {"month", fields.month}, {"day", fields.day},
                   {"hour", fields.hour},       {"minutes", fields.minutes}};
  setup["setuptime"] = 1;
}

void LiveAppTest::make(sim::SimConfig config, LiveAppOptions options) {
  // The new run is fully built before the assignment destroys an earlier one; h and app must then
  // be pointed at the new one.
  run = std::make_unique<LiveApp>(live().settings(), std::move(config), std::move(options));
  h = &run->h();
  app = &run->app();
}

void LiveAppTest::launch(sim::SimConfig config, LiveAppOptions options) {
  make(std::move(config), std::move(options));
  // ASSERT_TRUE returns from launch alone, so the calling test goes on after a failed start unless
  // it checks HasFatalFailure.
  ASSERT_TRUE(run->start()) << h->dump();
}

}  // namespace integration
