// After an event, against the local backend: the Client rates the guards
// who worked it, each guard's rating follows as the average of its
// ratings, a second rating is refused with its own code, and a message to
// support lands in the outbox.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/integration/completed_event.hpp"

namespace integration {
namespace {

json eventPointer(const std::string& id) { return backend::pointer("ClientEvent", id); }

class RatingsTest : public IntegrationTest {
 protected:
  std::string completedEvent(const Account& client, const std::vector<const Account*>& guards, int agents) {
    return storeCompletedEvent(live(), client, guards, agents);
  }
  backend::Result rate(Account& client, const std::string& event, const Account& guard, int stars) {
    return live().call(client, "sendratings",
                       {{"jobId", eventPointer(event)}, {"guard", guard.pointer()}, {"rating", stars}});
  }
  json stored(const std::string& path) { return live().adminRequest("GET", path); }
};

TEST_F(RatingsTest, TheClientRatesItsGuardsWhoseRatingIsTheAverage) {
  Account client = live().makeClient(false);
  Account first = live().makeGuard(true);
  Account second = live().makeGuard(true);
  const std::string event = completedEvent(client, {&first, &second}, 3);

  const auto guards = live().call(client, "getGuards", {{"jobId", eventPointer(event)}});
  ASSERT_TRUE(guards.ok()) << guards.errorText();
  std::vector<std::string> ids;
  for (const auto& guard : guards.response["result"]) ids.push_back(guard.value("objectId", ""));
  std::sort(ids.begin(), ids.end());
  std::vector<std::string> expected{first.id, second.id};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected) << "the guards who worked it, not one per agent booked";

  ASSERT_TRUE(rate(client, event, first, 4).ok());
  EXPECT_EQ(stored("/classes/ClientEvent/" + event)["status"], "Completed") << "one guard still to rate";
  ASSERT_TRUE(rate(client, event, second, 5).ok());
  EXPECT_EQ(stored("/users/" + first.id)["guardRating"], 4);
  EXPECT_EQ(stored("/users/" + second.id)["guardRating"], 5);
  EXPECT_EQ(stored("/classes/ClientEvent/" + event)["status"], "CompletedWithRating");

  // A second rating of the same guard for the same event is refused.
  const auto again = rate(client, event, first, 1);
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.code, 137) << again.errorText();
  EXPECT_EQ(stored("/users/" + first.id)["guardRating"], 4);

  // The next event of the first guard: its rating is the average of both.
  const std::string next = completedEvent(client, {&first}, 1);
  ASSERT_TRUE(rate(client, next, first, 5).ok());
  EXPECT_EQ(stored("/users/" + first.id)["guardRating"], 4.5);

  // Another Client can neither list nor rate them.
  Account stranger = live().makeClient(false);
  EXPECT_FALSE(live().call(stranger, "getGuards", {{"jobId", eventPointer(next)}}).ok());
  EXPECT_FALSE(rate(stranger, next, second, 1).ok());
}

TEST_F(RatingsTest, ASupportMessageLandsInTheOutbox) {
  Account& client = live().client();
  const std::string message = "Please call me back\nabout my last event.";
  const auto sent = live().call(client, "supportemail",
                                {{"message", message}, {"email", client.email}, {"customer", "Test Client"}});
  ASSERT_TRUE(sent.ok()) << sent.errorText();
  std::string to = live().settings().get("SUPPORT_EMAIL");
  if (to.empty()) to = "support@guardbooking.localhost";  // the backend's default
  bool found = false;
  for (const json& mail : live().outbox(to, "support", 1)) {
    if (mail.value("replyTo", "") == client.email && mail.value("text", "").find(message) != std::string::npos) {
      found = true;
    }
  }
  EXPECT_TRUE(found) << "no support mail from " << client.email << " with the message";
}

}  // namespace
}  // namespace integration
