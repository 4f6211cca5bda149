/*
 * Calls the backend's functions as signed-in Clients and guards, then checks the replies, the mail
 * they cause and what the records read afterwards. Each event is made first, and its id is carried
 * from call to call, either bare or wrapped in a pointer as the function expects. The steps within
 * a test build on each other: an event is offered before it is accepted, and completed before its
 * guards are rated. Accounts, mailboxes and the event loop come from live(). Replies are read at
 * fixed positions, because the lists of events and jobs carry extra entries after their records.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/integration/live_backend.hpp"

namespace integration {
namespace {

// Parameters such as "jobId", "eventID" and "eventid" take this pointer, and "clientcancel" with a
// bare id is expected to be refused. The "confirm" of "ordercreated" is the exception: it takes
// the bare id.
json eventPointer(const std::string& id) { return backend::pointer("ClientEvent", id); }

// Fractional seconds since the epoch, kept as a double so that they compare directly with the
// "servertime" of a reply.
double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The record of `id` in a list of records, or null.
json recordIn(const json& list, const std::string& id) {
  // The lists mix records with other entries. Arrays are skipped by is_object(), since value()
  // throws on anything but an object, and the server's time has no "objectId" and reads as "". An
  // empty `id` would therefore match that entry, so callers check that the id is not empty first.
  for (const auto& entry : list) {
    if (entry.is_object() && entry.value("objectId", "") == id) return entry;
  }
  // Becomes a null json. Indexing that temporary with ["status"] gives null again, so a missing
  // record fails the comparison in the caller instead of throwing.
  return nullptr;
}

class EventsTest : public IntegrationTest {};

TEST_F(EventsTest, TestGeoTellsTheServiceArea) {
  Account& client = live().client();
  struct Case {
    double latitude, longitude;
    bool inside;
  };
  // One point within the area and two far from it: 40.7128, -74.0060 is on the other coast, and 0,
  // 0 is in the Atlantic off Africa.
  for (const Case& c : {Case{kHomeLatitude, kHomeLongitude, true}, Case{40.7128, -74.0060, false},
                        Case{0, 0, false}}) {
    const auto answer = live().call(client, "testgeo", {{"eventLocation", backend::geoPoint(c.latitude, c.longitude)}});
    ASSERT_TRUE(answer.ok()) << answer.errorText();
    // Compares two bools, so an answer other than "inside" counts as outside, whatever its
    // wording.
    EXPECT_EQ(answer.response["result"] == "inside", c.inside) << c.latitude << "," << c.longitude;
  }
}

// Follows one event through both lists: created, offered, ordered, seen by the Client and the
// guard, then cancelled. The parameters are kept because the offer has to repeat the location the
// event was created with.
TEST_F(EventsTest, ABookingFromCreationToCancellation) {
  Account& client = live().client();
  Account& guard = live().guard();
  const json params = live().eventParams(client);
  const auto created = live().call(client, "createEvent", params);
  ASSERT_TRUE(created.ok()) << created.errorText();
  const std::string id = created.response["result"].value("objectId", "");
  ASSERT_FALSE(id.empty());
  // Registered as soon as the id is known: a failing ASSERT below leaves the test at once, and the
  // event must already be on the list of things to remove.
  live().keepTrackOf("ClientEvent", id);

  // Offers the event to guards, which puts it on the guard's job list further down. "eventCPR" is
  // "" when CPR is not asked for; "No" is refused here, although "ordercreated" takes "No" in its
  // own "cpr".
  const auto offered = live().call(client, "getClosestGuards",
                                   {{"eventid", eventPointer(id)}, {"eventLocation", params["location"]},
                                    {"eventCPR", ""}, {"eventJobType", kGuardType}, {"eventLang", {"English"}},
                                    {"eventGender", "either"}});
  ASSERT_TRUE(offered.ok()) << offered.errorText();

  // The figures agree with each other: 2 guards at 65 an hour for 4 hours make the total of 520.
  const auto ordered = live().call(client, "ordercreated",
                                   {{"confirm", id}, {"eventdate", "Tue Jan 5"}, {"address", "200 N Spring St"},
                                    {"numguards", 2}, {"rate", 65}, {"hours", 4}, {"cpr", "No"}, {"armed", "YES"},
                                    {"language", "English"}, {"attire", "Suit"}, {"info", ""}, {"totalcost", 520},
                                    {"guardtype", "ARMED"}, {"email", client.email}});
  ASSERT_TRUE(ordered.ok()) << ordered.errorText();
  EXPECT_EQ(live().outbox(client.email, "order").size(), 1u);

  // The Client's list: its events, then the server's time.
  const auto events = live().call(client, "getEvents", {{"ownerId", client.pointer()}});
  ASSERT_TRUE(events.ok()) << events.errorText();
  const json& list = events.response["result"];
  // Must come before back(), which is undefined on an empty array.
  ASSERT_TRUE(list.is_array() && !list.empty()) << events.response.dump();
  // The minute of tolerance covers the time the call takes and a small difference between the two
  // clocks.
  EXPECT_NEAR(list.back()["servertime"].get<double>(), nowSeconds(), 60);
  const json event = recordIn(list, id);
  ASSERT_TRUE(event.is_object());
  EXPECT_EQ(event["status"], "Pending");
  // -28800 is eight hours behind UTC, standard time, and -25200 is seven, daylight time. Both are
  // accepted because the offset depends on the date of the event. A missing "timeZone" reads as 0
  // and fails.
  const int zone = event.value("timeZone", 0);
  EXPECT_TRUE(zone == -28800 || zone == -25200) << "not Los Angeles' offset: " << event.dump();

  // The guard's list: jobs, the server's time, the job ids, the accepted ones.
  const auto jobs = live().call(guard, "getJobs", {{"ownerId", guard.pointer()}});
  ASSERT_TRUE(jobs.ok()) << jobs.errorText();
  const json& jobList = jobs.response["result"];
  // One job and the three entries after it make 4. The check has to stop the test, because `n` is
  // unsigned and n - 3 would wrap round on a shorter list.
  ASSERT_GE(jobList.size(), 4u) << jobs.response.dump();
  const auto n = jobList.size();
  EXPECT_TRUE(recordIn(jobList, id).is_object());
  EXPECT_NEAR(jobList[n - 3]["servertime"].get<double>(), nowSeconds(), 60);
  // There is one id for each job. With n = 4 the job is at 0, the server's time at 1, the ids at 2
  // and the accepted jobs at 3, so the ids number 4 - 3 = 1.
  EXPECT_EQ(jobList[n - 2].size(), n - 3);
  EXPECT_TRUE(jobList[n - 1].is_array());

  const auto cancelled = live().call(client, "clientcancel", {{"eventID", eventPointer(id)}, {"email", client.email}});
  ASSERT_TRUE(cancelled.ok()) << cancelled.errorText();
  EXPECT_EQ(live().outbox(client.email, "cancellation").size(), 1u);
  // A cancelled event stays on the Client's list with its new status, so it is looked up again
  // rather than expected to be gone.
  const auto after = live().call(client, "getEvents", {{"ownerId", client.pointer()}});
  EXPECT_EQ(recordIn(after.response["result"], id)["status"], "Cancelled");
}

// Four guards answer for a single place at the same time. The same event is then completed and
// rated, because the rating rules need one guard who worked there and others who did not.
TEST_F(EventsTest, GuardsRacingForTheLastPlaceGetExactlyOneOfIt) {
  constexpr int kRacers = 4;
  Account& client = live().client();
  std::vector<Account*> guards;
  for (int i = 0; i < kRacers; ++i) guards.push_back(&live().guard(i));
  const std::string id = live().createOfferedEvent(client, {{"numGuards", 1}});
  ASSERT_FALSE(id.empty());

  // All answers go out before any comes back.
  std::vector<std::shared_ptr<std::optional<backend::Result>>> answers;
  for (Account* guard : guards) {
    // The callback holds its own share of the slot. If the wait below fails and the test returns,
    // an answer that arrives late still has somewhere to be written.
    auto out = std::make_shared<std::optional<backend::Result>>();
    answers.push_back(out);
    // Goes through the app directly because live().call() returns a result and so waits for it;
    // the guards would then answer one after another and there would be no race.
    guard->app->callFunction("acceptjob",
                             {{"ownerId", guard->pointer()}, {"jobId", eventPointer(id)}, {"status", "Accepted"},
                              {"numguards", 1}},
                             [out](const backend::Result& r) { *out = r; });
  }
  ASSERT_TRUE(live().loop().runUntil(
      [&] {
        // An answer counts as arrived whether it succeeded or failed; errors are looked at only
        // after the wait.
        for (const auto& a : answers) {
          if (!a->has_value()) return false;
        }
        return true;
      },
      30000));
  int accepted = 0;
  int full = 0;
  Account* winner = nullptr;
  for (int i = 0; i < kRacers; ++i) {
    const auto& result = **answers[static_cast<std::size_t>(i)];
    ASSERT_TRUE(result.ok()) << result.errorText();
    // Losing the race is not an error: the call succeeds and its result is "Full". Any other
    // successful result counts as a place won.
    if (result.response["result"] == "Full") {
      ++full;
    } else {
      ++accepted;
      winner = guards[static_cast<std::size_t>(i)];
    }
  }
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(full, kRacers - 1);
  // The counts above are only EXPECTs and let the test go on, so this has to stop it before
  // `winner` is dereferenced.
  ASSERT_NE(winner, nullptr);

  const auto jobs = live().call(*winner, "getJobs", {{"ownerId", winner->pointer()}});
  // The last entry holds the accepted jobs. Searching its text for the id works whether it lists
  // ids or whole records.
  EXPECT_NE(jobs.response["result"].back().dump().find(id), std::string::npos) << jobs.response.dump();
  const auto mail = live().call(*winner, "guardacceptemail",
                                {{"eventdate", "Tue Jan 5"}, {"address", "200 N Spring St"}, {"hours", 4},
                                 {"attire", "Suit"}, {"info", ""}, {"guardtype", "ARMED"}, {"email", winner->email}});
  ASSERT_TRUE(mail.ok()) << mail.errorText();
  EXPECT_EQ(live().outbox(winner->email, "acceptance").size(), 1u);

  // Once it is over: its guards, then one rating each.
  const auto before = live().call(client, "sendratings", {{"jobId", eventPointer(id)}, {"guard", winner->pointer()}, {"rating", 4}});
  EXPECT_FALSE(before.ok()) << "rated before the event was completed";
  // Has to come after the refused rating above and before the calls below, since a rating is taken
  // only once the event is completed.
  ASSERT_FALSE(live().admin("adminCompleteEvents", {{"ids", {id}}, {"force", true}}).is_null());

  const auto theGuards = live().call(client, "getGuards", {{"jobId", eventPointer(id)}});
  ASSERT_TRUE(theGuards.ok()) << theGuards.errorText();
  ASSERT_EQ(theGuards.response["result"].size(), 1u) << theGuards.response.dump();
  EXPECT_EQ(theGuards.response["result"][0].value("objectId", ""), winner->id);

  // Some guard other than the winner: the second if the first won, otherwise the first. This needs
  // at least two racers.
  const Account* loser = guards[0] == winner ? guards[1] : guards[0];
  const auto rated = live().call(client, "sendratings", {{"jobId", eventPointer(id)}, {"guard", winner->pointer()}, {"rating", 4}});
  ASSERT_TRUE(rated.ok()) << rated.errorText();
  // Expects the first rating this guard has ever had, so a test that rates one of these four
  // guards earlier would break it.
  EXPECT_EQ(rated.response["result"]["totalratings"], 1);
  EXPECT_FALSE(live().call(client, "sendratings", {{"jobId", eventPointer(id)}, {"guard", winner->pointer()}, {"rating", 4}}).ok())
      << "rated twice";
  EXPECT_FALSE(live().call(client, "sendratings", {{"jobId", eventPointer(id)}, {"guard", loser->pointer()}, {"rating", 4}}).ok())
      << "rated a guard who did not work there";
  // Read back as the winner, after both refused attempts: a single rating of 4 gives 4.
  const auto me = live().await([&](const backend::Handler& done) { winner->app->fetchCurrentUser(done); });
  EXPECT_EQ(me.response["guardRating"], 4);
}

// Makes a new account because "none" as the customer is accepted only until the client has one, as
// the second call shows.
TEST_F(EventsTest, ACardIsKeptForTheClientAndSupportMailGoesOut) {
  Account client = live().makeClient(false);
  const auto card = live().call(client, "updatecreditcard",
                                {{"client", client.id}, {"customer", "none"},
                                 {"cardtoken", live().cardToken("4242424242424242", 11, 2031)}, {"name", "Ida Client"},
                                 {"cardzip", "90012"}});
  ASSERT_TRUE(card.ok()) << card.errorText();
  const json& record = card.response["result"];
  const std::string source = record.value("default_source", "");
  EXPECT_FALSE(source.empty()) << record.dump();
  EXPECT_EQ(record["sources"]["data"][0]["last4"], "4242");
  EXPECT_EQ(record["sources"]["data"][0]["exp_month"], 11);
  EXPECT_EQ(record["sources"]["data"][0]["exp_year"], 2031);
  // Fetches the user again to see what the backend stored on it: the id of the card's source and
  // its last four digits.
  const auto me = live().await([&](const backend::Handler& done) { client.app->fetchCurrentUser(done); });
  EXPECT_EQ(me.response.value("stripecard", ""), source);
  EXPECT_EQ(me.response.value("last4", ""), "4242");
  // The customer now exists: "none" no longer names it.
  EXPECT_FALSE(live().call(client, "updatecreditcard",
                           {{"client", client.id}, {"customer", "none"},
                            {"cardtoken", live().cardToken("4242424242424242", 11, 2031)}, {"name", "Ida"}})
                   .ok());
  // The card itself is never taken: only the processor's token.
  const auto typed = live().call(client, "updatecreditcard",
                                 {{"client", client.id}, {"customer", source.empty() ? "none" : record.value("id", "")},
                                  {"cardnum", "4242424242424242"}, {"cardmonth", 11}, {"cardyear", 2031},
                                  {"cardcvc", "123"}, {"name", "Ida"}});
  // The call passes the customer's real id from the first reply, so it is the card fields that are
  // refused.
  EXPECT_FALSE(typed.ok());
  EXPECT_EQ(typed.errorText(),
            "Card numbers and security codes are not taken here: send the card to the card processor and pass its "
            "token as \"cardtoken\".");

  const auto support = live().call(client, "supportemail",
                                   {{"message", "Help, please."}, {"email", client.email}, {"customer", "Ida Client"}});
  ASSERT_TRUE(support.ok()) << support.errorText();
  const auto mails = live().outbox(live().settings().get("SUPPORT_EMAIL"), "support", 1, 5000);
  bool mine = false;
  // The support mailbox takes mail from every sender, so one message naming this client is enough,
  // wherever it stands in the list.
  for (const auto& mail : mails) mine = mine || mail.dump().find(client.email) != std::string::npos;
  EXPECT_TRUE(mine) << "no support mail naming " << client.email;
}

TEST_F(EventsTest, FunctionsRefuseOtherUsersIdsAndBadParameters) {
  Account& client = live().client(0);
  Account& other = live().client(1);
  Account& guard = live().guard(0);
  const std::string mine = live().createOfferedEvent(client);
  const std::string theirs = live().createOfferedEvent(other);
  ASSERT_FALSE(mine.empty());
  ASSERT_FALSE(theirs.empty());
  // Made after both events were offered, so it is not among the guards they were offered to.
  Account stranger = live().makeGuard(true);
  const auto event = [&](const json& overrides) { return live().eventParams(client, overrides); };
  // Takes `base` by value, so the shared parameters stay as they are for the next row. Only the
  // named keys are replaced: changing "numguards" to 0 keeps the owner, job and status of
  // `accept`.
  const auto with = [](json base, const json& changes) {
    base.update(changes);
    return base;
  };
  const json accept = {{"ownerId", guard.pointer()}, {"jobId", eventPointer(mine)}, {"status", "Accepted"}, {"numguards", 2}};
  const json card = {{"client", client.id}, {"customer", "none"},
                     {"cardtoken", live().cardToken("4242424242424242", 1, 2031)}, {"name", "I"}};

  struct Case {
    const char* what;
    Account* caller;
    std::string function;
    json params;
  };
  // The rows run in order against the same two events, so a new row must be a call that leaves
  // both unchanged. "createEvent too soon" moves "eventSeconds" and "eventDate" together to an
  // hour from now, so that the two still agree.
  const std::vector<Case> cases = {
      {"getEvents of another user", &client, "getEvents", {{"ownerId", other.pointer()}}},
      {"getJobs of another user", &guard, "getJobs", {{"ownerId", client.pointer()}}},
      {"getJobs by a Client", &client, "getJobs", {{"ownerId", client.pointer()}}},
      {"createEvent for another client", &client, "createEvent", event({{"client", other.pointer()}})},
      {"createEvent by a guard", &guard, "createEvent", live().eventParams(guard)},
      {"createEvent outside the area", &client, "createEvent", event({{"location", backend::geoPoint(40.7, -74)}})},
      {"createEvent of an unknown kind", &client, "createEvent", event({{"guardType", 9}})},
      {"createEvent at a wrong price", &client, "createEvent", event({{"baseCost", 1}})},
      {"createEvent too soon", &client, "createEvent",
       event({{"eventSeconds", nowSeconds() + 3600}, {"eventDate", backend::date(nowSeconds() + 3600)}})},
      {"createEvent with a language not offered", &client, "createEvent", event({{"language", {"Klingon"}}})},
      {"createEvent for 9 hours", &client, "createEvent", event({{"eventLength", 9}})},
      {"getClosestGuards of another's event", &client, "getClosestGuards",
       {{"eventid", eventPointer(theirs)}, {"eventLocation", backend::geoPoint(kHomeLatitude, kHomeLongitude)},
        {"eventCPR", ""}, {"eventJobType", kGuardType}, {"eventLang", {"English"}}, {"eventGender", "either"}}},
      {"getClosestGuards with a bad CPR", &client, "getClosestGuards",
       {{"eventid", eventPointer(mine)}, {"eventLocation", backend::geoPoint(kHomeLatitude, kHomeLongitude)},
        {"eventCPR", "No"}, {"eventJobType", kGuardType}, {"eventLang", {"English"}}, {"eventGender", "either"}}},
      {"ordercreated to another address", &client, "ordercreated", {{"confirm", mine}, {"email", other.email}}},
      {"ordercreated of another's event", &client, "ordercreated", {{"confirm", theirs}, {"email", client.email}}},
      {"clientcancel of another's event", &client, "clientcancel", {{"eventID", eventPointer(theirs)}, {"email", client.email}}},
      {"clientcancel without a pointer", &client, "clientcancel", {{"eventID", mine}, {"email", client.email}}},
      {"acceptjob for another guard", &guard, "acceptjob", with(accept, {{"ownerId", client.pointer()}})},
      {"acceptjob of a job not offered", &stranger, "acceptjob", accept},
      {"acceptjob with an unknown answer", &guard, "acceptjob", with(accept, {{"status", "Maybe"}})},
      {"acceptjob for 0 guards", &guard, "acceptjob", with(accept, {{"numguards", 0}})},
      {"acceptjob by a Client", &client, "acceptjob", with(accept, {{"ownerId", client.pointer()}})},
      {"cancelling a job not accepted", &guard, "acceptjob", with(accept, {{"status", "Cancelled"}})},
      {"guardacceptemail to another address", &guard, "guardacceptemail", {{"email", client.email}}},
      {"getGuards of another's event", &client, "getGuards", {{"jobId", eventPointer(theirs)}}},
      {"sendratings of another's event", &client, "sendratings",
       {{"jobId", eventPointer(theirs)}, {"guard", guard.pointer()}, {"rating", 5}}},
      {"sendratings of 6 stars", &client, "sendratings", {{"jobId", eventPointer(mine)}, {"guard", guard.pointer()}, {"rating", 6}}},
      {"updatecreditcard for another client", &client, "updatecreditcard", with(card, {{"client", other.id}})},
      {"updatecreditcard with no token", &client, "updatecreditcard", with(card, {{"cardtoken", ""}})},
      {"updatecreditcard of another's customer", &client, "updatecreditcard", with(card, {{"customer", "cus_x"}})},
      {"supportemail from another address", &client, "supportemail", {{"message", "x"}, {"email", other.email}}},
      {"resetbadge of another user", &client, "resetbadge", {{"recipientId", other.id}}},
      {"testgeo without a GeoPoint", &client, "testgeo", {{"eventLocation", {{"latitude", 34}, {"longitude", -118}}}}},
      {"clientwelcome to another address", &client, "clientwelcome", {{"email", other.email}}},
  };
  // An accepted call is reported by its `what` and the remaining rows still run. Only the refusal
  // is checked, not its message.
  for (const auto& c : cases) {
    const auto result = live().call(*c.caller, c.function, c.params);
    EXPECT_FALSE(result.ok()) << c.what << " was accepted: " << result.response.dump();
  }
  // Nothing changed hands: their event is still pending, mine not cancelled.
  const auto theirsNow = live().call(other, "getEvents", {{"ownerId", other.pointer()}});
  // Asked as the owner, because "getEvents" for another user is itself refused.
  EXPECT_EQ(recordIn(theirsNow.response["result"], theirs)["status"], "Pending");
}

}  // namespace
}  // namespace integration
