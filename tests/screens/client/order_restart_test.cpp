// An app stopped in the middle of an order, at each of its three calls,
// with the call reaching the backend or not, then started again and signed
// in by its saved login: the order goes on from where it stood, with the
// same key and event, and ends with one event, offered once, mailed once;
// the kept order is gone then. An order its Client gave up goes on at the
// next resume. Another user's order is left alone, and one the backend
// refuses now is dropped.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/widgets/scroll_view.hpp"
#include "qxlibs/storage.hpp"
#include "screens/client/eventsetup.hpp"
#include "tests/screens/client/client_run.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

const json kAnn = {{"objectId", "c1"},     {"username", "ann@example.test"}, {"email", "ann@example.test"},
                   {"UserType", "Client"}, {"firstName", "Ann"},             {"lastName", "Lee"},
                   {"stripecard", "card_1"}, {"sessionToken", "r:ann"}};

// The backend's order functions as they behave: createEvent finds the
// event of a key it has seen, an event is offered in one round and mailed
// once however often it is asked.
struct OrderService {
  std::map<std::string, std::string> eventOfKey;
  std::map<std::string, int> offerRounds;  // rounds that made offers, per event
  std::map<std::string, int> mails;        // mails sent, per event

  // Does what the oldest pending call of `function` asks and, unless the
  // app is gone by then, answers it.
  void serve(testing_support::ScriptedBackend& fake, const std::string& function, bool answer = true) {
    const std::string name = "callFunction:" + function;
    json params;
    for (const auto& call : fake.pending()) {
      if (call.name() == name) {
        params = call.params;
        break;
      }
    }
    ASSERT_FALSE(params.is_null()) << "no " << function << " pending: " << fake.pendingNames();
    json result;
    if (function == "createEvent") {
      const std::string key = params.value("orderKey", "");
      ASSERT_FALSE(key.empty());
      auto [made, fresh] = eventOfKey.try_emplace(key, "e" + std::to_string(eventOfKey.size() + 1));
      result = {{"objectId", made->second}};
    } else if (function == "getClosestGuards") {
      const std::string id = params["eventid"].value("objectId", "");
      const bool first = offerRounds.count(id) == 0;
      offerRounds.try_emplace(id, 1);
      result = {{"offered", first ? 3 : 0}};
    } else {
      const std::string id = params.value("confirm", "");
      result = mails[id]++ == 0 ? "sent" : "already sent";
      mails[id] = 1;
    }
    if (answer) {
      ASSERT_TRUE(fake.answerFunction(function, result));
    }
  }
};

json questions() {
  json list = json::array();
  for (int i = 1; i <= 12; ++i) list.push_back({{"questionNum", i}, {"answers", json::array()}});
  list[11]["answers"] = {10, 0, "English", "Spanish"};
  return list;
}

struct OrderRestart : ::testing::Test {
  testing_support::TempFolder folder;
  sim::SimConfig device() const {
    sim::SimConfig config;
    config.root = folder.path();
    return config;
  }

  // The first run: the Client places an order on the new event's details.
  void placeOrder(ClientRun& client) {
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    core::Session& s = client.run.session();
    s.myData = kAnn;
    s.guard_questions = questions();
    s.setup_Event.update({{"guardType", 1}, {"cost", 35}, {"numagents", 2}, {"numhours", 4}, {"lang", {"English"}},
                          {"attire", 3}, {"jobType", 2}, {"cpr", "No"}, {"gender", "either"}, {"comments", ""},
                          {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}},
                          {"address", {{"street", "N Spring St"}, {"city", "Los Angeles"}, {"region", "CA"},
                                       {"postalCode", "90012"}, {"latitude", 34.0537}, {"longitude", -118.2428}}}});
    s.updateMode = 0;
    client.run.app->qx().FadeOut(400, "eventsetup");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "eventsetup");
    auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
    ASSERT_NE(scroll, nullptr);
    scroll->scrollToPosition(-10000, 0);
    client.run.step(10);
    ASSERT_TRUE(client.run.h.tapId("placeOrder"));
    client.run.step(10);
    ASSERT_TRUE(client.run.fake().isPending("callFunction:createEvent"));
  }

  // The next start: the saved login signs `user` in through the splash.
  void startSignedIn(ClientRun& client, const json& user = kAnn) {
    client.run.saveLogin({{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}});
    client.run.app->start();
    client.run.answerStartupLists();
    client.run.step(500);
    ASSERT_TRUE(client.run.fake().answer("signIn", user));
    client.run.step(10);
  }

  bool kept(ClientRun& client) { return qx::exists(client.run.h.device().directories(), "pendingorder.json"); }

  OrderService service;
};

TEST_F(OrderRestart, GoesOnFromTheStepItWasStoppedAtAndEndsOfferedAndMailedOnce) {
  const char* const steps[] = {"createEvent", "getClosestGuards", "ordercreated"};
  struct Case {
    int stoppedAt;      // the call under way when the app stopped
    bool reachedServer;  // whether the backend did that call before the app went
  };
  const Case cases[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(steps[c.stoppedAt]) + (c.reachedServer ? ", reached the backend" : ", lost"));
    service = {};
    std::string key;
    {
      ClientRun first(device());
      placeOrder(first);
      key = first.run.fake().last("callFunction:createEvent")->params.value("orderKey", "");
      for (int done = 0; done < c.stoppedAt; ++done) {
        service.serve(first.run.fake(), steps[done]);
        first.run.step(10);
      }
      if (c.reachedServer) service.serve(first.run.fake(), steps[c.stoppedAt], false);
      ASSERT_TRUE(kept(first)) << "the order is kept while its calls are under way";
    }  // the app is stopped here, its call unanswered

    ClientRun second(device());
    startSignedIn(second);
    // It goes on where it stood: nothing before that step is asked again.
    for (int earlier = 0; earlier < c.stoppedAt; ++earlier) {
      EXPECT_EQ(second.run.fake().count(std::string("callFunction:") + steps[earlier]), 0) << steps[earlier];
    }
    for (int step = c.stoppedAt; step < 3; ++step) {
      service.serve(second.run.fake(), steps[step]);
      second.run.step(10);
    }
    if (c.stoppedAt == 0) {
      const auto* create = second.run.fake().last("callFunction:createEvent");
      ASSERT_NE(create, nullptr);
      EXPECT_EQ(create->params.value("orderKey", ""), key);
    }
    EXPECT_EQ(service.eventOfKey.size(), 1u) << "one event";
    EXPECT_EQ(service.offerRounds, (std::map<std::string, int>{{"e1", 1}}));
    EXPECT_EQ(service.mails, (std::map<std::string, int>{{"e1", 1}}));
    const auto* mail = second.run.fake().last("callFunction:ordercreated");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->params.value("confirm", ""), "e1");
    EXPECT_FALSE(kept(second)) << "nothing is kept once the order is done";
    EXPECT_EQ(second.run.fake().pendingNames().find("callFunction:"), std::string::npos)
        << second.run.fake().pendingNames();
  }
}

TEST_F(OrderRestart, AnotherUsersOrderWaitsAndOneTheBackendRefusesIsDropped) {
  {
    ClientRun first(device());
    placeOrder(first);
    service.serve(first.run.fake(), "createEvent");
    first.run.step(10);
  }
  {
    ClientRun other(device());
    json bob = kAnn;
    bob["objectId"] = "c2";
    startSignedIn(other, bob);
    EXPECT_EQ(other.run.fake().count("callFunction:getClosestGuards"), 0) << "not Bob's order";
    EXPECT_TRUE(kept(other));
  }
  ClientRun second(device());
  startSignedIn(second);
  // Cancelled meanwhile: the backend offers it no more, and the order is over.
  ASSERT_TRUE(second.run.fake().fail("callFunction:getClosestGuards", "Only a pending event is offered to guards.", 119));
  second.run.step(10);
  EXPECT_FALSE(kept(second));
  EXPECT_EQ(second.run.fake().count("callFunction:ordercreated"), 0);
  EXPECT_TRUE(second.run.h.ui().openAlerts().empty()) << "nothing to tell the Client: its list shows the event";
}

TEST_F(OrderRestart, AnOrderItsClientGaveUpGoesOnAtTheNextResume) {
  ClientRun client(device());
  placeOrder(client);
  service.serve(client.run.fake(), "createEvent");
  client.run.step(10);
  ASSERT_TRUE(client.run.fake().failOffline("callFunction:getClosestGuards"));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  // Suspended with the alert open: the alert goes, the Client lands on the
  // list and the order waits in the documents.
  client.run.h.device().deliver(port::LifecycleEvent::Suspend);
  client.run.step(1500);
  EXPECT_EQ(client.run.scene(), "showevents");
  EXPECT_TRUE(kept(client));

  client.run.h.device().deliver(port::LifecycleEvent::Resume);
  client.run.step();
  ASSERT_TRUE(client.run.fake().answerQuery("orvikconfig", json::array({json::object()})));
  client.run.step();
  ASSERT_TRUE(client.run.fake().answer("fetchConfig", {{"params", client_testing::kConfig}}));
  client.run.step();
  ASSERT_TRUE(client.run.fake().answer("fetchCurrentUser", kAnn));
  client.run.step(10);
  service.serve(client.run.fake(), "getClosestGuards");
  client.run.step(10);
  service.serve(client.run.fake(), "ordercreated");
  client.run.step(10);
  EXPECT_EQ(client.run.fake().count("callFunction:createEvent"), 1);
  EXPECT_EQ(service.offerRounds, (std::map<std::string, int>{{"e1", 1}}));
  EXPECT_EQ(service.mails, (std::map<std::string, int>{{"e1", 1}}));
  EXPECT_FALSE(kept(client));
}

}  // namespace
