/*
 * Exercises the app's REST client against the running backend: queries, configuration parameters,
 * file storage and installations. The cases share one LiveBackend, whose await starts an
 * asynchronous operation and runs the loop until its handler has a result, so the checks that
 * follow read finished data. Requests go out under the shared client's or guard's session, except
 * where a case tests access without one. The installation made here is registered with keepTrackOf
 * for removal at process end and read back with the master key.
 */
#include <fstream>
#include <string>

#include "tests/integration/live_backend.hpp"
#include "platform/relay/device_token.hpp"

namespace integration {
namespace {

class RecordsTest : public IntegrationTest {};

TEST_F(RecordsTest, QueriesHonourWhereAndOrder) {
  Account& client = live().client();
  const auto questions = live().await([&](const backend::Handler& done) {
    client.app->queryObjects("questions", {.order = "questionNum"}, done);
  });
  ASSERT_TRUE(questions.ok()) << questions.errorText();
  ASSERT_EQ(questions.results.size(), 12u);
  // Strict less-than between neighbours proves the ascending order and also rules out two
  // questions with the same number.
  for (std::size_t i = 1; i < questions.results.size(); ++i) {
    EXPECT_LT(questions.results[i - 1]["questionNum"].get<double>(), questions.results[i]["questionNum"].get<double>());
  }
  EXPECT_EQ(questions.results[11].value("store", ""), "Language");
  // The parsed list must match the raw array in the response, with nothing dropped or reordered.
  EXPECT_EQ(questions.response["results"], questions.results);

  const auto descending = live().await([&](const backend::Handler& done) {
    // The leading minus reverses the order, so the first of these two must be the ascending list's
    // last, index 11.
    client.app->queryObjects("questions", {.order = "-questionNum", .limit = 2}, done);
  });
  ASSERT_EQ(descending.results.size(), 2u);
  EXPECT_EQ(descending.results[0]["questionNum"], questions.results[11]["questionNum"]);

  // The unfiltered list is the yardstick: a where clause that was ignored would return just as
  // many promotions and fail the strict comparison below.
  const auto all = live().await([&](const backend::Handler& done) { client.app->queryObjects("promotions", {}, done); });
  const auto active = live().await([&](const backend::Handler& done) {
    client.app->queryObjects("promotions", {.where = {{"promoactive", true}}}, done);
  });
  ASSERT_TRUE(active.ok()) << active.errorText();
  ASSERT_FALSE(active.results.empty());
  EXPECT_LT(active.results.size(), all.results.size());
  for (const auto& promotion : active.results) {
    EXPECT_EQ(promotion["promoactive"], true);
    EXPECT_TRUE(backend::isFile(promotion["promoimage"])) << promotion.dump();
  }
}

TEST_F(RecordsTest, ConfigHoldsTheParameters) {
  // This app client has no session, so the parameters must be readable before anyone signs in.
  auto app = live().newApp();
  const auto config = live().await([&](const backend::Handler& done) { app->fetchConfig(done); });
  ASSERT_TRUE(config.ok()) << config.errorText();
  const auto& params = config.response["params"];
  EXPECT_TRUE(params["iosversion"].is_number()) << params.dump();
  EXPECT_TRUE(params["forceupdate"].is_boolean());
  for (const char* price : {"guardPrice", "executivePrice", "armedPrice"}) EXPECT_TRUE(params[price].is_number()) << price;
}

TEST_F(RecordsTest, AStoredFileServesTheSameBytes) {
  Account& guard = live().guard();
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // As 7 shares no factor with 256, each run of 256 steps covers every byte value, zero included;
  // i = 37 gives 259 % 256 = 3. With the eight bytes above, the file holds 3008.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7 % 256);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // storeFile reads it. Binary mode keeps the line-ending bytes unchanged.
  std::ofstream(live().documents() / "card.png", std::ios::binary) << bytes;

  std::int64_t sent = 0;
  const auto stored = live().await([&](const backend::Handler& done) {
    // Each progress report overwrites the count, leaving the last one to be compared with the
    // file's size.
    guard.app->storeFile("card.png", done, [&](const backend::Progress& p) { sent = p.bytesSent; });
  });
  ASSERT_TRUE(stored.ok()) << stored.errorText();
  const std::string url = stored.response.value("url", "");
  ASSERT_FALSE(url.empty()) << stored.response.dump();
  EXPECT_FALSE(stored.response.value("name", "").empty());
  EXPECT_EQ(sent, static_cast<std::int64_t>(bytes.size()));

  // A guard's own pictures are private: only its session reads them.
  port::HttpRequest get;
  get.url = url;
  const auto anonymous = live().fetch(get);
  // A refusal still counts as a completed exchange; this check separates a failed transport from
  // the 403 expected next.
  ASSERT_TRUE(anonymous.completed()) << anonymous.transportError;
  EXPECT_EQ(anonymous.status, 403);
  EXPECT_NE(anonymous.body, bytes);
  // The same URL is requested again, now with the guard's session token.
  get.headers = {{"X-Parse-Application-Id", live().settings().get("PARSE_APP_ID")},
                 {"X-Parse-Session-Token", guard.app->sessionToken()}};
  const auto served = live().fetch(get);
  ASSERT_TRUE(served.completed()) << served.transportError;
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.body, bytes);

  const auto linked = live().await([&](const backend::Handler& done) {
    guard.app->saveUser(guard.id, {{"userPhoto", backend::file(stored.response["name"], url)}}, done);
  });
  EXPECT_TRUE(linked.ok()) << linked.errorText();
}

TEST_F(RecordsTest, InstallationsBelongToTheSignedInUserAndResetBadgeClearsThem) {
  // A client's device: job offers made by tests running beside this one
  // push to approved guards and would raise the badge under our feet.
  Account& owner = live().client();
  Account& other = live().guard();
  const std::string token = relay::mintDeviceToken();
  const auto made = live().await([&](const backend::Handler& done) {
    owner.app->registerInstallation({{"deviceType", "ios"}, {"deviceToken", token}, {"badge", 0}, {"user", owner.pointer()}},
                                    done);
  });
  ASSERT_TRUE(made.ok()) << made.errorText();
  const std::string id = made.response.value("objectId", "");
  ASSERT_FALSE(id.empty());
  live().keepTrackOf("_Installation", id);

  // Raised from 0 to 3 so that the 0 read at the end shows the reset took effect.
  const auto badged = live().await([&](const backend::Handler& done) {
    owner.app->saveInstallation(id, {{"badge", 3}}, done);
  });
  EXPECT_TRUE(badged.ok()) << badged.errorText();
  const auto hijack = live().await([&](const backend::Handler& done) {
    owner.app->saveInstallation(id, {{"user", other.pointer()}}, done);
  });
  EXPECT_FALSE(hijack.ok()) << "an installation was linked to another user";

  // A recipient other than the caller must be refused, even though that user exists.
  EXPECT_FALSE(live().call(owner, "resetbadge", {{"recipientId", other.id}}).ok());
  const auto reset = live().call(owner, "resetbadge", {{"recipientId", owner.id}});
  ASSERT_TRUE(reset.ok()) << reset.errorText();
  EXPECT_EQ(reset.response["result"], 1);
  const auto stored = live().adminRequest("GET", "/installations/" + id);
  // The default of -1 makes a missing badge fail instead of passing as zero.
  EXPECT_EQ(stored.value("badge", -1), 0);
}

}  // namespace
}  // namespace integration
