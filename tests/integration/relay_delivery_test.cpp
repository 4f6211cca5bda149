/*
 * Sends two backend pushes, an approval and then a job offer, through the relay to a client that
 * plays a guard's device. The installation stored for the guard and the relay client share one
 * newly minted token, which ties the two ends together. The client starts polling before anything
 * is sent, and what it receives gathers in `events` while the test runs the loop.
 */
#include <string>
#include <vector>

#include "platform/relay/device_token.hpp"
#include "platform/relay/relay_client.hpp"
#include "tests/integration/live_backend.hpp"

namespace integration {
namespace {

class RelayDeliveryTest : public IntegrationTest {};

TEST_F(RelayDeliveryTest, PushesToAGuardsDeviceArriveThroughTheRelay) {
  // The guard speaks only a language no other test asks for, so the only
  // job offered to it is this test's own.
  const auto questions = live().await([&](const backend::Handler& done) {
    live().client().app->queryObjects("questions", {.order = "questionNum"}, done);
  });
  // The exact count also guards the read of index 11 below.
  ASSERT_TRUE(questions.ok() && questions.results.size() == 12) << questions.errorText();
  const json languages = questions.results[11]["answers"];
  // The last answer is used here, while the lost-answer order test takes the fourth from the end,
  // so the two pick different entries.
  ASSERT_GT(languages.size(), 3u);
  const json language = json::array({languages.back()});
  ASSERT_NE(language[0], "English");
  // Left unapproved, so that the approval below is a real change.
  Account guard = live().makeGuard(false, {{"Language", language}});
  const std::string token = relay::mintDeviceToken();
  const auto installed = live().await([&](const backend::Handler& done) {
    guard.app->registerInstallation({{"deviceType", "android"}, {"deviceToken", token}, {"pushType", "gcm"},
                                     {"GCMSenderId", "123456789012"}, {"deviceName", "Test Phone"},
                                     {"deviceModel", "x86_64"}, {"user", guard.pointer()}},
                                    done);
  });
  ASSERT_TRUE(installed.ok()) << installed.errorText();
  live().keepTrackOf("_Installation", installed.response.value("objectId", ""));

  // Declared before the client, whose callback refers to it, so it is destroyed after the client.
  std::vector<port::PushEvent> events;
  relay::RelayClient client(live().http(), live().loop(), live().settings().get("PUSH_RELAY_URL"), token,
                            [&](const port::PushEvent& e) { events.push_back(e); }, relay::RelayOptions{.waitSeconds = 10});
  client.start();
  live().loop().advance(300);  // the first poll is held by the relay
  EXPECT_TRUE(events.empty());

  // The administrator approves the guard.
  ASSERT_FALSE(live().admin("adminApproveGuard", {{"email", guard.email}}).is_null());
  ASSERT_TRUE(live().loop().runUntil([&] { return !events.empty(); }, 15000)) << "no push through the relay";
  EXPECT_EQ(events[0].type, port::PushEvent::Type::Remote);
  EXPECT_EQ(events[0].payload.value("custom", ""), "guardapprove");
  EXPECT_EQ(events[0].alertText, "Congratulations, you have been approved, you can now accept any jobs available.");
  EXPECT_GT(client.since(), 0u);

  // A job offered to the guard.
  const std::string job = live().createOfferedEvent(live().client(), {{"language", language}});
  ASSERT_FALSE(job.empty());
  // The approval push stays at index 0, so the offer is the second entry.
  ASSERT_TRUE(live().loop().runUntil([&] { return events.size() >= 2; }, 15000)) << "no job offer through the relay";
  EXPECT_EQ(events[1].payload.value("custom", ""), "newjob");
  // `rfind` from position 0 matches only a prefix; the text after it may vary.
  EXPECT_EQ(events[1].alertText.rfind("A new job has been posted: ", 0), 0u) << events[1].alertText;
  EXPECT_EQ(events[1].payload.value("eventId", ""), job);
  EXPECT_EQ(client.failures(), 0);

  // Each once: nothing more arrives.
  live().loop().advance(1000);
  // The wait above ended at two events, so a duplicate would show only after this extra second.
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace integration
