// Ending a session and reading every record of a class, against the local
// backend.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/live_backend.hpp"

namespace integration {
namespace {

class SessionsAndPagesTest : public IntegrationTest {};

TEST_F(SessionsAndPagesTest, AfterLogOutTheOldSessionIsRefused) {
  Account client = live().makeClient();
  // Kept in a local before the log-out, so that a second app can present the same token
  // afterwards.
  const std::string token = client.app->sessionToken();
  ASSERT_FALSE(token.empty());

  const auto out = live().await([&](const backend::Handler& done) { client.app->logOut(done); });
  ASSERT_TRUE(out.ok()) << out.errorText();
  EXPECT_FALSE(client.app->signedIn());

  // Someone who kept the token gets nothing with it any more.
  auto keeper = live().newApp();
  keeper->setSessionToken(token);
  const auto me = live().await([&](const backend::Handler& done) { keeper->fetchCurrentUser(done); });
  EXPECT_FALSE(me.ok());
  EXPECT_EQ(me.code, 209) << me.errorText();

  // Ending it a second time: the backend no longer knows it.
  const auto again = live().await([&](const backend::Handler& done) { keeper->logOut(done); });
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.code, 209);
  // Even a refused log-out leaves the app signed out on its own side, though its token was set by
  // hand just before.
  EXPECT_FALSE(keeper->signedIn());
}

TEST_F(SessionsAndPagesTest, EveryRecordOfAClassArrivesBeyondTheServersPage) {
  // A class of this run's own, of more records than the server's default
  // page of 100, made and removed with the master key.
  const std::string className = "IntegrationPages" + std::to_string(::getpid());
  constexpr int kRecords = 230;
  std::vector<std::string> ids;
  for (int from = 0; from < kRecords; from += 50) {
    json requests = json::array();
    for (int n = from; n < std::min(from + 50, kRecords); ++n) {
      requests.push_back({{"method", "POST"}, {"path", "/parse/classes/" + className}, {"body", {{"n", n}}}});
    }
    const json made = live().adminRequest("POST", "/batch", {{"requests", requests}});
    ASSERT_TRUE(made.is_array()) << made.dump();
    for (const json& one : made) ids.push_back(one["success"].value("objectId", ""));
  }
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(kRecords));

  Account& client = live().client();
  // The class is new: a server process that has not read it since may
  // refuse a first query of it ("Permission denied") until its schema
  // cache catches up, as each of several processes reads it in its time.
  const auto query = [&](const backend::Query& q) {
    for (int attempt = 0;; ++attempt) {
      auto answer = live().await([&](const backend::Handler& done) { client.app->queryObjects(className, q, done); });
      if (answer.ok() || attempt == 40 || answer.errorText().find("Permission denied") == std::string::npos) {
        return answer;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  };
  const auto plain = query({});
  ASSERT_TRUE(plain.ok()) << plain.errorText();
  EXPECT_EQ(plain.results.size(), 100u) << "the server's default page";

  for (const int pageSize : {backend::Query::kPageSize, 100, 70}) {
    SCOPED_TRACE(pageSize);
    const auto all = query({.order = "-n", .all = true, .pageSize = pageSize});
    ASSERT_TRUE(all.ok()) << all.errorText();
    ASSERT_EQ(all.results.size(), static_cast<std::size_t>(kRecords));
    std::set<std::string> seen;
    for (std::size_t i = 0; i < all.results.size(); ++i) {
      EXPECT_EQ(all.results[i].value("n", -1), kRecords - 1 - static_cast<int>(i)) << "in the order asked";
      seen.insert(all.results[i].value("objectId", ""));
    }
    EXPECT_EQ(seen.size(), ids.size()) << "each record once";
  }

  for (std::size_t from = 0; from < ids.size(); from += 50) {
    json requests = json::array();
    for (std::size_t i = from; i < std::min(from + 50, ids.size()); ++i) {
      requests.push_back({{"method", "DELETE"}, {"path", "/parse/classes/" + className + "/" + ids[i]}});
    }
    live().adminRequest("POST", "/batch", {{"requests", requests}});
  }
  live().adminRequest("DELETE", "/schemas/" + className);
}

}  // namespace
}  // namespace integration
