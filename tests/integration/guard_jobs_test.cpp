// The guard's side of a booking, end to end: the app's job screens on a
// simulated device running in real time, over libcurl, against the local
// backend and its push relay. A Client orders an event near the guard's
// home; the guard's device receives "newjob", OK reloads the jobs on offer,
// the guard accepts and sees the job among its accepted ones; the Client
// cancels and the guard receives "cancelledjob".

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "platform/net/curl_http_client.hpp"
#include "screens/screen_registry.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

constexpr port::Millis kWaitMs = 20'000;

class GuardJobsAgainstBackend : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    IntegrationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto& backendSettings = live().settings();

    sim::SimConfig config;
    config.installationId = integration::LiveBackend::freshInstallationId();
    config.realTime = true;
    h = std::make_unique<testing_support::Harness>(config);
    std::ofstream(h->device().directories().resources / "Lumo_intro_2.mp4") << "video";
    h->ui().setVideoAutoEnd(200);
    curl = std::make_unique<net::CurlHttpClient>(h->device().loop());
    relayHttp = std::make_unique<net::CurlHttpClient>(h->device().loop());
    h->device().useHttp(curl.get());
    h->device().push().useRelay(*relayHttp, backendSettings.get("PUSH_RELAY_URL"));

    core::AppOptions options = integration::appOptionsFor(backendSettings);
    app = std::make_unique<core::App>(h->runtime(), std::move(options));
    screens::registerScreens(*app);
    app->start();
    ASSERT_TRUE(waitFor([this] { return scene() == "menu"; })) << h->dump();
  }

  void TearDown() override {
    app.reset();  // before the transports it may still be using
    h.reset();
    relayHttp.reset();
    curl.reset();
  }

  std::string scene() { return h->driver().sceneName(); }
  bool waitFor(const std::function<bool()>& done) { return h->device().runUntil(done, kWaitMs); }
  void pause(port::Millis ms) { h->device().runUntil([] { return false; }, ms); }
  // On `name` with its list drawn and faded in, the wait overlay gone.
  ::testing::AssertionResult listed(const std::string& name) {
    if (!waitFor([&] {
          return scene() == name && app->qx().curtainAlpha() == 0 && !app->qx().isWaiting();
        })) {
      return ::testing::AssertionFailure() << "not on a loaded \"" << name << "\"\n" << h->dump();
    }
    pause(700);
    return ::testing::AssertionSuccess();
  }
  const sim::AlertRecord* alertTitled(const std::string& title) {
    const sim::AlertRecord* alert = h->ui().topAlert();
    return alert != nullptr && alert->spec.title == title ? alert : nullptr;
  }
  int cards() {
    return static_cast<int>(
        h->driver().findAll([](const engine::DisplayObject& o) { return o.id() == "countdown"; }).size());
  }

  std::unique_ptr<testing_support::Harness> h;
  std::unique_ptr<net::CurlHttpClient> curl;
  std::unique_ptr<net::CurlHttpClient> relayHttp;
  std::unique_ptr<core::App> app;
};

TEST_F(GuardJobsAgainstBackend, AGuardIsToldOfAJobAcceptsItAndIsToldOfItsCancellation) {
  // The guard speaks only a language no other test's event asks for, so
  // the only jobs offered to it are this test's.
  const auto questions = live().await([&](const backend::Handler& done) {
    live().client().app->queryObjects("questions", {.order = "questionNum"}, done);
  });
  ASSERT_TRUE(questions.ok() && questions.results.size() == 12) << questions.errorText();
  const json languages = questions.results[11]["answers"];
  ASSERT_GT(languages.size(), 4u);
  const json language = json::array({languages[languages.size() - 2]});
  integration::Account guard = live().makeGuard(true, {{"Language", language}});
  integration::Account& client = live().client();

  // The guard signs in on the device, which registers with the relay.
  app->session().refresheventdata = true;
  app->gLoginUser(guard.email, guard.password, [this](const backend::Result& result) {
    if (!app->completeSignIn(result, std::nullopt).ok) return;
    app->gotoScene(app->routeHome(app->session().myData));
  });
  ASSERT_TRUE(listed("showjobs"));
  EXPECT_EQ(cards(), 0);
  ASSERT_TRUE(waitFor([&] { return app->session().install_objectId.has_value(); })) << "no installation";
  live().keepTrackOf("_Installation", *app->session().install_objectId);
  pause(500);  // the relay holds the device's first poll

  // The Client orders an event near the guard's home.
  const std::string job = live().createOfferedEvent(client, {{"language", language}});
  ASSERT_FALSE(job.empty());
  ASSERT_TRUE(waitFor([&] { return alertTitled("Job Notification") != nullptr; })) << "no newjob\n" << h->dump();
  EXPECT_EQ(h->ui().topAlert()->spec.message, "A new job has posted");
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  ASSERT_TRUE(listed("showjobs"));
  ASSERT_EQ(cards(), 1);

  ASSERT_TRUE(h->tapId("accept"));
  ASSERT_TRUE(listed("accepted"));
  EXPECT_EQ(cards(), 1);
  const json mails = live().outbox(guard.email, "acceptance");
  EXPECT_EQ(mails.size(), 1u) << "the job confirmation";

  // The Client cancels: the guard is told, and the job reads CANCELLED.
  const auto cancelled = live().call(client, "clientcancel",
                                     {{"eventID", backend::pointer("ClientEvent", job)}, {"email", client.email}});
  ASSERT_TRUE(cancelled.ok()) << cancelled.errorText();
  ASSERT_TRUE(waitFor([&] { return alertTitled("Job Cancellation") != nullptr; })) << "no cancelledjob\n" << h->dump();
  EXPECT_EQ(h->ui().topAlert()->spec.message, "A job you were scheduled for has been cancelled");
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  ASSERT_TRUE(listed("accepted"));
  EXPECT_TRUE(h->shows("CANCELLED")) << h->dump();
  EXPECT_EQ(h->device().push().badge(), 0);
}

}  // namespace
