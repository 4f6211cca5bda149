// An order whose first answer is lost on the way back: the backend stores
// the event, the app hears only a timeout and offers RETRY; the RETRY,
// carrying the same order key, gets the stored event and the order goes
// on. The Client ends on its list with exactly one event.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/widgets/scroll_view.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using integration::Account;
using nlohmann::json;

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

class OrderAnswerLost : public integration::LiveAppTest {
 protected:
  void SetUp() override {
    LiveAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launch({}, {.transport = [this](port::HttpClient& curl) {
                  auto transport = std::make_unique<LosingFirstOrderAnswer>(curl);
                  losing = transport.get();
                  return transport;
                }});
  }

  bool tap(const std::string& id, port::Millis after = 300) {
    if (!h->tapId(id)) return false;
    run->pause(after);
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

  LosingFirstOrderAnswer* losing = nullptr;  // the run's transport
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
  ASSERT_TRUE(run->signIn(client.email, client.password, "showevents")) << h->dump();
  run->pause(700);

  // A GUARD for one agent, at 6:30 PM on the picker's third day, downtown.
  ASSERT_TRUE(tap("newEvent"));
  ASSERT_TRUE(run->on("addevent"));
  run->setEventStart(2, 18, 30);
  json& setup = app->session().setup_Event;
  setup["numhours"] = 3;
  setup["numagents"] = 1;
  setup["address"] = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                      {"region", "CA"},        {"country", "US"},         {"postalCode", "90012"},
                      {"latitude", integration::kHomeLatitude}, {"longitude", integration::kHomeLongitude}};
  setup["setupaddress"] = 1;
  setup["lang"] = json::array({language});
  ASSERT_TRUE(tap("setOptions", 0));
  ASSERT_TRUE(run->on("eventsetup"));
  run->pause(500);
  auto* scroll = dynamic_cast<engine::ScrollView*>(h->findId("eventDetails").get());
  ASSERT_NE(scroll, nullptr);
  scroll->scrollToPosition(-10000, 0);
  run->pause(50);

  ASSERT_TRUE(tap("placeOrder", 0));
  ASSERT_TRUE(run->waitFor([&] { return run->alert("Connection Error") != nullptr; })) << h->dump();
  EXPECT_EQ(losing->storedStatus, 200) << "the server handled the order";
  const json before = storedEvents(client);
  ASSERT_EQ(before.size(), 1u) << "the event was stored, its answer lost";

  ASSERT_TRUE(h->driver().pressAlertButton("RETRY"));
  ASSERT_TRUE(run->waitFor([&] { return run->scene() == "showevents"; })) << h->dump();
  ASSERT_TRUE(run->on("showevents"));
  const json after = storedEvents(client);
  ASSERT_EQ(after.size(), 1u) << after.dump();
  EXPECT_EQ(after[0].value("objectId", ""), before[0].value("objectId", ""));
  EXPECT_FALSE(after[0].contains("orderKey")) << "the key stays with the service";
}

}  // namespace
