// An order whose first answer is lost on the way back: the backend stores
// the event, the app hears only a timeout and offers RETRY; the RETRY,
// carrying the same order key, gets the stored event and the order goes
// on. The Client ends on its list with exactly one event.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/app.hpp"
#include "core/event_dates.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/net/curl_http_client.hpp"
#include "screens/screen_registry.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"
#include "tests/support/harness.hpp"

namespace {

using integration::Account;
using nlohmann::json;

constexpr port::Millis kWaitMs = 20'000;

// The real transport, but the answer of the first "createEvent" is thrown
// away after the server has handled the request, as a dropped connection
// would.
class LosingFirstOrderAnswer final : public port::HttpClient {
 public:
  explicit LosingFirstOrderAnswer(port::HttpClient& inner) : inner_(inner) {}
  port::RequestId send(port::HttpRequest request, std::function<void(port::HttpResponse)> done) override {
    const bool isOrder = request.url.ends_with("/functions/createEvent");
    if (!isOrder || lost_) return inner_.send(std::move(request), std::move(done));
    lost_ = true;
    return inner_.send(std::move(request), [this, done = std::move(done)](port::HttpResponse response) {
      storedStatus = response.status;
      port::HttpResponse lost;
      lost.transportError = "timeout: the answer was lost";
      done(std::move(lost));
    });
  }
  void cancel(port::RequestId id) override { inner_.cancel(id); }

  int storedStatus = 0;  // what the server answered to the lost request

 private:
  port::HttpClient& inner_;
  bool lost_ = false;
};

class OrderAnswerLost : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    IntegrationTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sim::SimConfig config;
    config.installationId = integration::LiveBackend::freshInstallationId();
    config.realTime = true;
    h = std::make_unique<testing_support::Harness>(config);
    std::ofstream(h->device().directories().resources / "Lumo_intro_2.mp4") << "video";
    h->ui().setVideoAutoEnd(200);
    curl = std::make_unique<net::CurlHttpClient>(h->device().loop());
    losing = std::make_unique<LosingFirstOrderAnswer>(*curl);
    h->device().useHttp(losing.get());
    const auto& settings = live().settings();
    core::AppOptions options = integration::appOptionsFor(settings);
    app = std::make_unique<core::App>(h->runtime(), std::move(options));
    screens::registerScreens(*app);
    app->start();
    ASSERT_TRUE(settledOn("menu")) << h->dump();
  }
  void TearDown() override {
    app.reset();
    losing.reset();
    curl.reset();
    h.reset();
  }

  bool waitFor(const std::function<bool()>& done) { return h->device().runUntil(done, kWaitMs); }
  void pause(port::Millis ms) { h->device().runUntil([] { return false; }, ms); }
  std::string scene() { return h->driver().sceneName(); }
  bool settledOn(const std::string& name) {
    return waitFor([&] { return scene() == name && app->qx().curtainAlpha() == 0 && !app->qx().isWaiting(); });
  }
  bool tap(const std::string& id, port::Millis after = 300) {
    if (!h->tapId(id)) return false;
    pause(after);
    return true;
  }
  json storedEvents(Account& client) {
    const auto events = live().call(client, "getEvents", {{"ownerId", client.pointer()}});
    EXPECT_TRUE(events.ok()) << events.errorText();
    json list = events.response.value("result", json::array());
    if (!list.empty()) list.erase(list.end() - 1);
    for (const json& event : list) live().keepTrackOf("ClientEvent", event.value("objectId", ""));
    return list;
  }

  std::unique_ptr<testing_support::Harness> h;
  std::unique_ptr<net::CurlHttpClient> curl;
  std::unique_ptr<LosingFirstOrderAnswer> losing;
  std::unique_ptr<core::App> app;
};

TEST_F(OrderAnswerLost, RetryAfterALostAnswerFindsTheStoredEventAndMakesNoSecond) {
  // A language no test's guard speaks: the order is offered to nobody, so
  // the tests of guards running beside this one get no job of it.
  const auto questions = live().await([&](const backend::Handler& done) {
    live().client().app->queryObjects("questions", {.order = "questionNum"}, done);
  });
  ASSERT_TRUE(questions.ok() && questions.results.size() == 12) << questions.errorText();
  const json offered = questions.results[11]["answers"];
  ASSERT_GT(offered.size(), 6u);
  const json language = offered[offered.size() - 4];
  ASSERT_NE(language, "English");

  Account client = live().makeClient(true);
  ASSERT_TRUE(h->tapId("signin"));
  ASSERT_TRUE(settledOn("signin"));
  ASSERT_TRUE(h->fillIn("Email Address", client.email));
  ASSERT_TRUE(h->fillIn("Password", client.password));
  ASSERT_TRUE(h->tapId("done"));
  ASSERT_TRUE(settledOn("showevents")) << h->dump();
  pause(700);

  // A GUARD for one agent, two days ahead, downtown.
  ASSERT_TRUE(tap("newEvent"));
  ASSERT_TRUE(settledOn("addevent")) << h->dump();
  json& setup = app->session().setup_Event;
  const auto start = static_cast<std::int64_t>(h->device().loop().wallClock()) + 2 * 24 * 3600;
  const core::StartFields fields = core::startOnDevice(h->device().calendar(), start);
  setup["time"] = {{"weekday", fields.weekday}, {"month", fields.month}, {"day", fields.day},
                   {"hour", fields.hour},       {"minutes", fields.minutes}};
  setup["setuptime"] = 1;
  setup["numhours"] = 3;
  setup["numagents"] = 1;
  setup["address"] = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                      {"region", "CA"},        {"country", "US"},         {"postalCode", "90012"},
                      {"latitude", integration::kHomeLatitude}, {"longitude", integration::kHomeLongitude}};
  setup["setupaddress"] = 1;
  setup["lang"] = json::array({language});
  ASSERT_TRUE(tap("setOptions", 0));
  ASSERT_TRUE(settledOn("eventsetup")) << h->dump();
  pause(500);
  auto* scroll = dynamic_cast<engine::ScrollView*>(h->findId("eventDetails").get());
  ASSERT_NE(scroll, nullptr);
  scroll->scrollToPosition(-10000, 0);
  pause(50);

  ASSERT_TRUE(tap("placeOrder", 0));
  ASSERT_TRUE(waitFor([&] {
    const auto* alert = h->ui().topAlert();
    return alert != nullptr && alert->isOpen() && alert->spec.title == "Connection Error";
  })) << h->dump();
  EXPECT_EQ(losing->storedStatus, 200) << "the server handled the order";
  const json before = storedEvents(client);
  ASSERT_EQ(before.size(), 1u) << "the event was stored, its answer lost";

  ASSERT_TRUE(h->driver().pressAlertButton("RETRY"));
  ASSERT_TRUE(waitFor([&] { return scene() == "showevents"; })) << h->dump();
  ASSERT_TRUE(settledOn("showevents")) << h->dump();
  const json after = storedEvents(client);
  ASSERT_EQ(after.size(), 1u) << after.dump();
  EXPECT_EQ(after[0].value("objectId", ""), before[0].value("objectId", ""));
  EXPECT_FALSE(after[0].contains("orderKey")) << "the key stays with the service";
}

}  // namespace
