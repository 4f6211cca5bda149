// A Client's booking end to end: the app's booking screens on a simulated
// device running in real time, over libcurl, against the local backend, its
// card-processor stand-in, its mail outbox and its push relay. The Client
// signs in, asks for the details of an ARMED event for two agents from the
// new-event form (the backend finds the address inside the service area),
// is asked for a card on placing the order, adds one (a declined number
// first), places the order; the guard living near the address is offered
// the job ("newjob" through the relay), the confirmation mail carries the
// stored event's figures; the guard accepts, the Client cancels from the
// event's details more than 6 hours ahead and the guard is told
// ("cancelledjob").

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/relay/device_token.hpp"
#include "platform/relay/relay_client.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using integration::Account;
using nlohmann::json;

// A number as the backend's mails write it: whole numbers without a point.
std::string figure(double value) {
  const auto whole = static_cast<long long>(value);
  return static_cast<double>(whole) == value ? std::to_string(whole) : json(value).dump();
}

// A list's countdown to `start` as it reads at `now`: "1 Day 23 Hrs 59 Mins".
std::string countdownTo(std::int64_t start, double now) {
  const long long left = start - static_cast<long long>(now);
  char text[64];
  std::snprintf(text, sizeof text, "%lld Day %lld Hrs %lld Mins", left / 86400, left % 86400 / 3600, left % 3600 / 60);
  return text;
}

class BookingAgainstBackend : public integration::LiveAppTest {
 protected:
  void SetUp() override {
    LiveAppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    launch();
  }
  void TearDown() override {
    guardPhone.reset();  // it runs on the device's loop: before the device goes
    guardHttp.reset();
    LiveAppTest::TearDown();
  }

  std::string waitText() {
    const auto* overlay = app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }
  bool tap(const std::string& id, port::Millis after = 300) {
    if (!h->tapId(id)) return false;
    run->pause(after);
    return true;
  }
  // Scrolls the event's details to their end, where the long buttons are.
  void toButtons() {
    auto* scroll = dynamic_cast<engine::ScrollView*>(h->findId("eventDetails").get());
    ASSERT_NE(scroll, nullptr);
    scroll->scrollToPosition(-10000, 0);
    run->pause(50);
  }
  std::vector<sim::SimTextField*> fields() { return h->ui().controlsOf<sim::SimTextField>(); }
  // Name, number, code, expiry, postal code into the add-card overlay.
  void typeCard(const std::vector<std::string>& texts) {
    auto all = fields();
    ASSERT_GE(all.size(), 5u);
    const std::size_t first = all.size() - 5;
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(h->driver().replaceText(*all[first + i], texts[i]));
  }
  // The guard's phone: an installation of the guard and the relay's client
  // for its token, on this device's loop; what it receives goes to pushes.
  void guardPhoneFor(Account& guard) {
    const std::string token = relay::mintDeviceToken();
    const auto installed = live().await([&](const backend::Handler& done) {
      guard.app->registerInstallation({{"deviceType", "android"}, {"deviceToken", token}, {"pushType", "gcm"},
                                       {"GCMSenderId", "123456789012"}, {"deviceName", "Guard Phone"},
                                       {"deviceModel", "x86_64"}, {"user", guard.pointer()}},
                                      done);
    });
    ASSERT_TRUE(installed.ok()) << installed.errorText();
    live().keepTrackOf("_Installation", installed.response.value("objectId", ""));
    guardHttp = std::make_unique<net::CurlHttpClient>(h->device().loop());
    guardPhone = std::make_unique<relay::RelayClient>(
        *guardHttp, h->device().loop(), live().settings().get("PUSH_RELAY_URL"), token,
        [this](const port::PushEvent& e) { pushes.push_back(e.payload.value("custom", "")); },
        relay::RelayOptions{.waitSeconds = 10});
    guardPhone->start();
    run->pause(300);  // the relay holds the first poll
  }
  // The language list offered for new events, from the backend's questions.
  std::vector<std::string> offeredLanguages() {
    const auto questions = live().await([&](const backend::Handler& done) {
      live().client().app->queryObjects("questions", {.order = "questionNum"}, done);
    });
    EXPECT_TRUE(questions.ok() && questions.results.size() == 12) << questions.errorText();
    std::vector<std::string> names;
    if (questions.results.size() < 12) return names;
    const json answers = questions.results[11]["answers"];
    for (std::size_t i = 2; i < answers.size(); ++i) names.push_back(answers[i].get<std::string>());
    return names;
  }
  // The new-event form filled as its overlays fill it: 6:30 PM on the
  // picker's third day on the device's clock, 4 hours, two agents, an
  // address in downtown Los Angeles.
  void fillForm() {
    start = run->setEventStart(2, 18, 30);
    json& setup = app->session().setup_Event;
    setup["numhours"] = 4;
    setup["numagents"] = 2;
    setup["address"] = {{"streetDetail", "200"},  {"street", "N Spring St"},
                        {"city", "Los Angeles"},  {"cityDetail", "Downtown"},
                        {"region", "CA"},         {"regionDetail", "Los Angeles County"},
                        {"country", "US"},        {"postalCode", "90012"},
                        {"name", "City Hall"},    {"latitude", integration::kHomeLatitude},
                        {"longitude", integration::kHomeLongitude}};
    setup["setupaddress"] = 1;
  }
  // The Client's events as the backend lists them, the server time dropped.
  json storedEvents(Account& client) {
    const auto events = live().call(client, "getEvents", {{"ownerId", client.pointer()}});
    EXPECT_TRUE(events.ok()) << events.errorText();
    json list = events.response.value("result", json::array());
    if (!list.empty()) list.erase(list.end() - 1);
    return list;
  }

  std::int64_t start = 0;  // the instant fillForm chose
  std::unique_ptr<net::CurlHttpClient> guardHttp;
  std::unique_ptr<relay::RelayClient> guardPhone;
  std::vector<std::string> pushes;  // the guard's phone's, by `custom`
};

TEST_F(BookingAgainstBackend, AClientAddsACardOrdersTheClosestGuardIsOfferedTheJobAndToldOfItsCancellation) {
  // The guard speaks only a language no other test's event asks for, so
  // the only job offered to it is this one.
  const std::vector<std::string> languages = offeredLanguages();
  ASSERT_GT(languages.size(), 4u);
  const std::string language = languages[languages.size() - 3];
  ASSERT_NE(language, "English");
  Account guard = live().makeGuard(true, {{"Language", json::array({language})}, {"Gender", "Male"}});
  guardPhoneFor(guard);
  if (HasFatalFailure()) return;
  Account client = live().makeClient(false);
  ASSERT_TRUE(run->signIn(client.email, client.password, "showevents")) << h->dump();
  run->pause(700);

  // From the form to the details of an ARMED event for two agents.
  ASSERT_TRUE(tap("newEvent"));
  ASSERT_TRUE(run->on("addevent"));
  ASSERT_TRUE(tap("kindARMED", 600));
  const json rate = app->session().app_config.value("armedPrice", json());
  ASSERT_TRUE(rate.is_number()) << app->session().app_config.dump();
  EXPECT_EQ(app->session().setup_Event["cost"], rate);
  fillForm();
  ASSERT_TRUE(tap("setOptions", 0));
  ASSERT_TRUE(run->on("eventsetup")) << "testgeo did not say inside";
  run->pause(500);
  EXPECT_TRUE(h->shows("ARMED"));
  EXPECT_TRUE(h->shows("Total $" + figure(rate.get<double>() * 8)));

  // The options: only the guard's language, male agents, a note.
  ASSERT_TRUE(tap("addLanguage"));
  ASSERT_TRUE(h->shows("Choose Languages of Guards"));
  ASSERT_TRUE(tap("languageEnglish"));
  ASSERT_TRUE(tap("language" + language));
  ASSERT_TRUE(tap("languagesOk"));
  EXPECT_EQ(app->session().setup_Event["lang"], json::array({language}));
  ASSERT_TRUE(tap("genderMale"));
  auto boxes = h->ui().controlsOf<sim::SimTextBox>();
  ASSERT_EQ(boxes.size(), 1u) << "the comments box";
  ASSERT_TRUE(h->driver().replaceText(*boxes[0], "Side door, ask for Sam"));
  run->pause(400);
  EXPECT_EQ(app->session().setup_Event["comments"], "Side door, ask for Sam");

  // No card yet: the order asks for one and makes nothing.
  toButtons();
  ASSERT_TRUE(tap("placeOrder"));
  ASSERT_NE(run->alert("Setup Error"), nullptr) << h->dump();
  EXPECT_EQ(h->ui().topAlert()->spec.message, "You have no payment source setup, please add a credit card.");
  EXPECT_EQ(waitText(), "");
  ASSERT_TRUE(h->driver().pressAlertButton("Add Card"));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().overlayName() == "addcard"; }));
  run->pause(700);
  EXPECT_TRUE(storedEvents(client).empty()) << "nothing was ordered";

  // The processor declines the first number, in its own words: the
  // details stay to correct.
  const int expiryYear = h->device().calendar().localFields(
                             static_cast<std::int64_t>(h->device().loop().wallClock())).year + 2;
  const std::string expiry = "12" + std::to_string(expiryYear % 100 + 100).substr(1);
  typeCard({"Ida Client", "4000000000000002", "123", expiry, "90012"});
  ASSERT_TRUE(tap("submit", 0));
  EXPECT_EQ(waitText(), "Adding Card...");
  ASSERT_TRUE(run->waitFor([&] { return run->alert("Card Error") != nullptr; })) << h->dump();
  EXPECT_EQ(h->ui().topAlert()->spec.message, "Your card was declined.");
  ASSERT_TRUE(h->driver().pressAlertButton("OK"));
  EXPECT_EQ(h->driver().overlayName(), "addcard");
  EXPECT_EQ(fields()[fields().size() - 4]->text(), "4000000000000002") << "the number as typed";
  EXPECT_EQ(app->session().myData.value("stripecard", ""), "none");

  // A card that works: stored, and the order it was asked for goes on.
  typeCard({"Ida Client", "4242424242424242", "123", expiry, "90012"});
  ASSERT_TRUE(tap("submit", 0));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().overlayName().empty(); })) << h->dump();
  const json& me = app->session().myData;
  EXPECT_NE(me.value("stripecard", "none"), "none");
  EXPECT_EQ(me.value("last4", ""), "4242");
  EXPECT_EQ(me.value("cardmonth", 0), 12);
  EXPECT_EQ(me.value("cardyear", 0), expiryYear);
  EXPECT_EQ(me.dump().find("4242424242424242"), std::string::npos);

  // The order: its three calls in turn, then the reloaded list.
  ASSERT_TRUE(run->waitFor([&] { return waitText() == "Creating Event ..." || run->scene() == "showevents"; }))
      << h->dump();
  ASSERT_TRUE(run->waitFor([&] { return run->scene() == "showevents"; })) << h->dump();
  ASSERT_TRUE(run->on("showevents"));
  run->pause(700);
  const json stored = storedEvents(client);
  ASSERT_EQ(stored.size(), 1u) << stored.dump();
  const json& event = stored[0];
  const std::string id = event.value("objectId", "");
  ASSERT_FALSE(id.empty());
  live().keepTrackOf("ClientEvent", id);
  EXPECT_EQ(event["status"], "Pending");
  EXPECT_EQ(event["guardType"], 3);
  EXPECT_EQ(event["numGuards"], 2);
  EXPECT_EQ(event["eventLength"], 4);
  EXPECT_EQ(event["baseCost"], rate);
  EXPECT_EQ(event["language"], json::array({language}));
  EXPECT_EQ(event["gender"], "Male");
  EXPECT_EQ(event["clientNotes"], "Side door, ask for Sam");
  EXPECT_EQ(event["street"], "N Spring St");
  EXPECT_FALSE(event.contains("name")) << "the place's name stays on the device";
  EXPECT_EQ(event["eventSeconds"].get<double>(), static_cast<double>(start));
  // The countdown as it reads now, or a minute ago when it was drawn.
  const double now = h->device().loop().wallClock();
  const std::string dump = h->dump();
  EXPECT_TRUE(dump.find('"' + countdownTo(start, now) + '"') != std::string::npos ||
              dump.find('"' + countdownTo(start, now - 60) + '"') != std::string::npos)
      << "the event's countdown " << countdownTo(start, now) << "\n" << dump;

  // The guard near the address is offered the job.
  ASSERT_TRUE(run->waitFor([&] { return !pushes.empty(); })) << "no newjob through the relay";
  EXPECT_EQ(pushes, (std::vector<std::string>{"newjob"}));

  // The confirmation mail, written from the stored event.
  const auto mails = live().outbox(client.email, "order");
  ASSERT_EQ(mails.size(), 1u);
  const std::string text = mails[0].value("text", "");
  const double total = event["baseCost"].get<double>() * event["numGuards"].get<double>() *
                       event["eventLength"].get<double>();
  const std::vector<std::string> lines = {"Confirmation: " + id,
                                          "Agents: 2",
                                          "Hours: 4",
                                          "Armed: YES",
                                          "Languages: " + language,
                                          "Rate per agent and hour: " + figure(event["baseCost"].get<double>()),
                                          "Total: " + figure(total),
                                          "Comments: Side door, ask for Sam"};
  for (const std::string& line : lines) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }

  // The guard accepts; the Client cancels from the event's details.
  const auto accepted = live().call(guard, "acceptjob",
                                    {{"ownerId", guard.pointer()}, {"jobId", backend::pointer("ClientEvent", id)},
                                     {"status", "Accepted"}, {"numguards", 2}});
  ASSERT_TRUE(accepted.ok()) << accepted.errorText();
  ASSERT_TRUE(tap("event1", 0));
  ASSERT_TRUE(run->on("eventsetup"));
  run->pause(500);
  EXPECT_FALSE(h->driver().findId("placeOrder"));
  toButtons();
  ASSERT_TRUE(tap("cancelEvent"));
  ASSERT_NE(run->alert("Cancel Event"), nullptr) << h->dump();
  ASSERT_TRUE(h->driver().pressAlertButton("YES"));
  run->pause(50);
  EXPECT_EQ(waitText(), "Cancelling Event");
  ASSERT_TRUE(run->waitFor([&] { return run->scene() == "showevents"; })) << h->dump();
  ASSERT_TRUE(run->on("showevents"));
  run->pause(700);
  EXPECT_TRUE(h->shows("CANCELLED")) << h->dump();
  EXPECT_EQ(storedEvents(client)[0]["status"], "Cancelled");

  ASSERT_TRUE(run->waitFor([&] { return pushes.size() >= 2; })) << "no cancelledjob through the relay";
  EXPECT_EQ(pushes, (std::vector<std::string>{"newjob", "cancelledjob"}));
  EXPECT_EQ(live().outbox(client.email, "cancellation").size(), 1u);
}

TEST_F(BookingAgainstBackend, TheBackendRefusesTheOrderOfAClientWithoutACard) {
  // An app that skipped its own check still cannot book without a card.
  Account client = live().makeClient(false);
  const auto made = live().call(client, "createEvent", live().eventParams(client));
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.errorText(), "Add a payment card before placing an order.");
  EXPECT_TRUE(storedEvents(client).empty());
}

}  // namespace
