/*
 * Drives the real REST client against a simulated HTTP layer and a loop on virtual time, and
 * checks both what it sends and the single result each operation ends in. A test starts an
 * operation, answers the request that was recorded, then runs the loop so that the handler is
 * called; answering alone does not deliver the result. The fixture gives each test a fresh client,
 * a documents folder and a captured log. The session token lives in the client, so what one call
 * does to it shows in the headers of the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/encoding.hpp"
#include "backend/parse_rest_client.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"

namespace {

using backend::BackendService;
using backend::Handler;
using backend::Result;
using nlohmann::json;

constexpr const char* kBase = "http://127.0.0.1:1337/parse";
constexpr int kTimeoutMs = 5000;
constexpr int kFileTimeoutMs = 60000;

// Returns nothing for an absent header, so a test can tell a header that was not sent from one
// sent empty.
std::optional<std::string> headerOf(const port::HttpRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

port::HttpResponse plain(int status, std::string body) {
  port::HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

using Start = std::function<void(BackendService&, Handler)>;

// Holds the simulated world and the client under test. The client is declared last, so it is
// destroyed before the loop, the HTTP layer and the log that it was handed or that its logger
// writes to.
class ParseRestClientTest : public ::testing::Test {
 protected:
  ParseRestClientTest() {
    static std::atomic<int> serial{0};
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    documents_ = std::filesystem::temp_directory_path() /
                 ("backend_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(documents_);
    makeClient();
  }

  ~ParseRestClientTest() override {
    // The client goes first, so that nothing still uses the folder when it is removed.
    client_.reset();
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(documents_, ignored);
  }

  // Replaces the client, so a test can call it again with another address. The default address
  // ends in a slash while the expected URLs are kBase plus a path such as /login, so the client
  // has to join the two without doubling the slash.
  void makeClient(std::string serverUrl = std::string(kBase) + "/") {
    backend::BackendConfig config;
    config.serverUrl = std::move(serverUrl);
    config.applicationId = "app-id";
    config.restKey = "rest-key";
    config.timeoutMs = kTimeoutMs;
    config.fileTimeoutMs = kFileTimeoutMs;
    // Copies each line, because a string_view need not outlive the call. The lambda holds this, so
    // the fixture must outlive the client.
    config.logger = [this](std::string_view line) { log_.emplace_back(line); };
    client_ = std::make_unique<backend::ParseRestClient>(http_, loop_, port::Directories{documents_, documents_, {}},
                                                         std::move(config));
  }

  // Starts an operation; its results gather in the returned list.
  std::shared_ptr<std::vector<Result>> start(const Start& operation) {
    // The handler shares ownership of the list, so it can still be called after start has
    // returned. A list, not a single slot, is what lets outcome notice a handler called twice.
    auto results = std::make_shared<std::vector<Result>>();
    operation(*client_, [results](const Result& result) { results->push_back(result); });
    return results;
  }

  // Needs at least one request to have been sent, as back() on an empty list is undefined.
  const sim::SimHttp::Record& lastSent() const { return http_.requests().back(); }

  // Answers the newest request only. A failed ASSERT leaves this function but not the test that
  // called it, so the test goes on to its own checks.
  void reply(int status, std::string body) { ASSERT_TRUE(http_.answer(lastSent().id, plain(status, std::move(body)))); }

  // The one result the operation ended in, once the loop ran.
  Result outcome(const std::shared_ptr<std::vector<Result>>& results) {
    // Results arrive through the loop, so it has to run before the list is read. An empty list
    // fails the size check and then yields a default Result, as front() needs an element.
    loop_.runUntilIdle(60000);
    EXPECT_EQ(results->size(), 1u);
    return results->empty() ? Result{} : results->front();
  }

  // Fits operations that send exactly one request, and send it inside the call. For paged queries,
  // or calls refused before sending, use start and outcome directly.
  Result run(const Start& operation, int status, const json& body) {
    auto results = start(operation);
    reply(status, body.dump());
    return outcome(results);
  }

  std::string wholeLog() const {
    std::string all;
    for (const auto& line : log_) all += line + "\n";
    return all;
  }

  std::filesystem::path documents_;
  sim::SimLoop loop_{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimHttp http_{loop_};
  std::vector<std::string> log_;
  std::unique_ptr<backend::ParseRestClient> client_;
};

// Runs each operation once and compares method, URL, headers and body with its row. JSON objects
// keep their keys sorted, which is why the encoded where text can be compared as a fixed string:
// it decodes to the client pointer with __type, className and objectId in that order. The session
// column is false for signing in, signing up and resetting a password, which must go without the
// token even while one is held.
TEST_F(ParseRestClientTest, MapsEachOperationOntoTheRestApi) {
  const json pointer = backend::pointer("_User", "u1");
  const struct {
    const char* name;
    Start start;
    const char* method;
    std::string url;  // after the server URL
    json body;        // null: none
    bool session;
  } cases[] = {
      {"signIn", [](auto& b, auto d) { b.signIn("ann@x.com", "pw", d); }, "POST", "/login",
       {{"username", "ann@x.com"}, {"password", "pw"}}, false},
      {"fetchCurrentUser", [](auto& b, auto d) { b.fetchCurrentUser(d); }, "GET", "/users/me", nullptr, true},
      {"signUp", [](auto& b, auto d) { b.signUp({{"username", "bo"}, {"password", "pw"}}, d); }, "POST", "/users",
       {{"username", "bo"}, {"password", "pw"}}, false},
      {"saveUser", [](auto& b, auto d) { b.saveUser("u1", {{"firstName", "Ann"}}, d); }, "PUT", "/users/u1",
       {{"firstName", "Ann"}}, true},
      {"queryObjects",
       [&](auto& b, auto d) {
         b.queryObjects("ClientEvent", {.where = {{"client", pointer}}, .order = "-eventSeconds", .limit = 5}, d);
       },
       "GET",
       "/classes/ClientEvent?where=%7B%22client%22%3A%7B%22__type%22%3A%22Pointer%22%2C%22className%22%3A%22_User"
       "%22%2C%22objectId%22%3A%22u1%22%7D%7D&order=-eventSeconds&limit=5",
       nullptr, true},
      {"queryObjects plain", [](auto& b, auto d) { b.queryObjects("questions", {.order = "questionNum"}, d); },
       "GET", "/classes/questions?order=questionNum", nullptr, true},
      {"queryObjects of users", [](auto& b, auto d) { b.queryObjects("_User", {}, d); }, "GET", "/users", nullptr,
       true},
      {"queryObjects of every record, its first page",
       [](auto& b, auto d) { b.queryObjects("questions", {.order = "questionNum", .all = true}, d); }, "GET",
       "/classes/questions?order=questionNum%2CobjectId&limit=1000", nullptr, true},
      {"saveObject", [](auto& b, auto d) { b.saveObject("ClientEvent", "e1", {{"status", "Cancelled"}}, d); },
       "PUT", "/classes/ClientEvent/e1", {{"status", "Cancelled"}}, true},
      {"callFunction", [&](auto& b, auto d) { b.callFunction("getEvents", {{"ownerId", pointer}}, d); }, "POST",
       "/functions/getEvents", {{"ownerId", pointer}}, true},
      {"callFunction without parameters", [](auto& b, auto d) { b.callFunction("resetbadge", nullptr, d); },
       "POST", "/functions/resetbadge", json::object(), true},
      {"callFunctionTaking",
       [&](auto& b, auto d) {
         b.callFunctionTaking("getJobs", {{"ownerId", pointer}}, [d](Result& result) { d(result); });
       },
       "POST", "/functions/getJobs", {{"ownerId", pointer}}, true},
      {"fetchConfig", [](auto& b, auto d) { b.fetchConfig(d); }, "GET", "/config", nullptr, true},
      {"registerInstallation", [](auto& b, auto d) { b.registerInstallation({{"deviceType", "ios"}}, d); },
       "POST", "/installations", {{"deviceType", "ios"}}, true},
      {"saveInstallation", [](auto& b, auto d) { b.saveInstallation("i1", {{"badge", 0}}, d); }, "PUT",
       "/installations/i1", {{"badge", 0}}, true},
      {"requestPasswordReset", [](auto& b, auto d) { b.requestPasswordReset("ann@x.com", d); }, "POST",
       "/requestPasswordReset", {{"email", "ann@x.com"}}, false},
      // Last: it forgets the session the others go with.
      {"logOut", [](auto& b, auto d) { b.logOut(d); }, "POST", "/logout", json::object(), true},
  };
  // Set before the loop so that the rows marked false prove the header was left out on purpose,
  // not for lack of a session.
  client_->setSessionToken("r:current");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = http_.requests().size();
    auto results = start(c.start);
    // Exactly one new request, already there before the loop runs; the lines below would otherwise
    // inspect the request of an earlier row.
    ASSERT_EQ(http_.requests().size(), before + 1);
    const port::HttpRequest& request = lastSent().request;
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.url, kBase + c.url);
    EXPECT_EQ(request.timeoutMs, kTimeoutMs);
    EXPECT_EQ(headerOf(request, "X-Parse-Application-Id"), "app-id");
    EXPECT_EQ(headerOf(request, "X-Parse-REST-API-Key"), "rest-key");
    EXPECT_EQ(headerOf(request, "X-Parse-Session-Token"),
              c.session ? std::optional<std::string>("r:current") : std::nullopt);
    // Without a body there must be no Content-Type either. An operation with nothing to say but a
    // POST to make, such as logOut, sends an empty record instead, which is a body.
    if (c.body.is_null()) {
      EXPECT_EQ(request.body, "");
      EXPECT_EQ(headerOf(request, "Content-Type"), std::nullopt);
    } else {
      EXPECT_EQ(json::parse(request.body, nullptr, false), c.body);
      EXPECT_EQ(headerOf(request, "Content-Type"), "application/json");
    }
    // The list satisfies the query rows, and being empty it also ends the paged query after one
    // page. The signIn row finds no session in it and so keeps r:current for the rows that follow.
    reply(200, R"({"results": []})");
    outcome(results);
  }
}

// A query's records are found both in results and in the full response. Other operations leave
// results as an empty array, and their callers read the response, under result or params for
// instance.
TEST_F(ParseRestClientTest, HandsOverTheDecodedAnswers) {
  const Result query = run([](auto& b, auto d) { b.queryObjects("catchment", {}, d); }, 200,
                           {{"results", {{{"top", 34.5}}, {{"top", 33.9}}}}});
  ASSERT_TRUE(query.ok());
  EXPECT_EQ(query.results, json::parse(R"([{"top": 34.5}, {"top": 33.9}])"));
  EXPECT_EQ(query.response["results"], query.results);

  const Result function =
      run([](auto& b, auto d) { b.callFunction("testgeo", {}, d); }, 200, {{"result", "inside"}});
  ASSERT_TRUE(function.ok());
  EXPECT_EQ(function.response["result"], "inside");
  // An empty array, not null, so callers can loop over results without asking which operation ran.
  EXPECT_EQ(function.results, json::array());

  const Result config =
      run([](auto& b, auto d) { b.fetchConfig(d); }, 200, {{"params", {{"guardPrice", 35}, {"forceupdate", false}}}});
  EXPECT_EQ(config.response["params"]["guardPrice"], 35);

  const Result install =
      run([](auto& b, auto d) { b.registerInstallation({}, d); }, 201, {{"objectId", "i9"}, {"createdAt", "x"}});
  EXPECT_EQ(install.response["objectId"], "i9");
}

// Only signing in changes the held session. The steps build on each other: r:t1 from the first
// sign-in must survive the sign-up and the refused sign-in, and goes only when it is cleared by
// hand.
TEST_F(ParseRestClientTest, SignInKeepsTheSessionAndSignUpDoesNot) {
  EXPECT_FALSE(client_->signedIn());
  const json user = {{"objectId", "u1"}, {"username", "ann@x.com"}, {"UserType", "Client"}, {"sessionToken", "r:t1"}};
  const Result signedIn = run([](auto& b, auto d) { b.signIn("ann@x.com", "pw", d); }, 200, user);
  ASSERT_TRUE(signedIn.ok());
  EXPECT_EQ(signedIn.response, user);
  EXPECT_EQ(client_->sessionToken(), "r:t1");
  EXPECT_TRUE(client_->signedIn());

  // Checks the header of a later request as well, since sessionToken() alone would not show that
  // the token is sent.
  run([](auto& b, auto d) { b.fetchCurrentUser(d); }, 200, user);
  EXPECT_EQ(headerOf(lastSent().request, "X-Parse-Session-Token"), "r:t1");

  const Result signedUp = run([](auto& b, auto d) { b.signUp({{"username", "bo"}, {"password", "pw"}}, d); }, 201,
                              {{"objectId", "u2"}, {"createdAt", "2027-01-05T20:00:00.000Z"}, {"sessionToken", "r:t2"}});
  ASSERT_TRUE(signedUp.ok());
  EXPECT_EQ(signedUp.response["createdAt"], "2027-01-05T20:00:00.000Z");
  // The new account's token is taken out of the answer, so a caller cannot pick it up from there,
  // and the client keeps the session it had.
  EXPECT_FALSE(signedUp.response.contains("sessionToken"));
  EXPECT_EQ(client_->sessionToken(), "r:t1");

  const Result refused = run([](auto& b, auto d) { b.signIn("ann@x.com", "bad", d); }, 404,
                             {{"code", 101}, {"error", "Invalid username/password."}});
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(client_->sessionToken(), "r:t1");

  client_->setSessionToken({});
  EXPECT_FALSE(client_->signedIn());
  run([](auto& b, auto d) { b.fetchConfig(d); }, 200, json::object());
  EXPECT_EQ(headerOf(lastSent().request, "X-Parse-Session-Token"), std::nullopt);
}

// Status 200 is not enough for a sign-in: a missing, empty or non-text token makes it a failure,
// and the earlier session stays in place.
TEST_F(ParseRestClientTest, ASignInAnswerWithoutASessionFailsAndKeepsTheOneBefore) {
  client_->setSessionToken("r:before");
  for (const json& answer : {json{{"objectId", "u1"}}, json{{"objectId", "u1"}, {"sessionToken", ""}},
                             json{{"objectId", "u1"}, {"sessionToken", 7}}}) {
    SCOPED_TRACE(answer.dump());
    const Result result = run([](auto& b, auto d) { b.signIn("ann@x.com", "pw", d); }, 200, answer);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.errorText().find("no session"), std::string::npos) << result.errorText();
    EXPECT_EQ(client_->sessionToken(), "r:before");
  }
}

TEST_F(ParseRestClientTest, LogOutForgetsTheSessionAtOnceThenEndsItOnTheBackend) {
  client_->setSessionToken("r:ending");
  // The reply is held back here, so the checks below see the state between sending and answering.
  auto results = start([](auto& b, auto d) { b.logOut(d); });
  EXPECT_FALSE(client_->signedIn()) << "forgotten before the answer";
  ASSERT_EQ(http_.requests().size(), 1u);
  // The request must take the token with it before the client forgets it, or the backend could not
  // tell which session to end.
  EXPECT_EQ(headerOf(lastSent().request, "X-Parse-Session-Token"), "r:ending");
  // Meanwhile other calls go without it.
  auto config = start([](auto& b, auto d) { b.fetchConfig(d); });
  EXPECT_EQ(headerOf(lastSent().request, "X-Parse-Session-Token"), std::nullopt);
  // Answers by the id of the first request, because lastSent() is by now the config call.
  ASSERT_TRUE(http_.answerJson(http_.requests()[0].id, 200, json::object()));
  EXPECT_TRUE(outcome(results).ok());

  // Without a session nothing is sent.
  const std::size_t sent = http_.requests().size();
  // Logging out while signed out counts as success, so callers need not ask signedIn() first.
  EXPECT_TRUE(outcome(start([](auto& b, auto d) { b.logOut(d); })).ok());
  EXPECT_EQ(http_.requests().size(), sent);
  EXPECT_EQ(wholeLog().find("r:ending"), std::string::npos) << wholeLog();
}

// Reads on while pages come back full. With a page size of 2 and answers of 2, 2 and 1, the
// requests carry no skip, then skip=2, then skip=4, and the single record ends it with five in
// all. When the total is a multiple of the page size, one more request is needed to get the empty
// page that ends it.
TEST_F(ParseRestClientTest, EveryRecordIsReadPageByPageUntilAShortPage) {
  // Numbers the records from an offset, so pages built one after another join into the same list
  // as one large page(0, n).
  const auto page = [](int from, int count) {
    json records = json::array();
    for (int i = from; i < from + count; ++i) records.push_back({{"objectId", "r" + std::to_string(i)}});
    return json{{"results", records}};
  };
  struct Row {
    const char* name;
    backend::Query query;
    std::vector<int> pageSizes;  // what the server gives, page after page
    std::vector<std::string> urls;
  };
  const std::string promotions = std::string(kBase) + "/classes/promotions?where=%7B%22promoactive%22%3Atrue%7D";
  // objectId is added to the order to break ties: records with equal createdAt could otherwise
  // change places between two requests and be read twice or missed. The last row orders by
  // objectId already and gets nothing added; its limit of 7 gives way to the page size of 1000,
  // because all is set.
  const Row rows[] = {
      {"three pages", {.where = {{"promoactive", true}}, .all = true, .pageSize = 2}, {2, 2, 1},
       {promotions + "&order=createdAt%2CobjectId&limit=2", promotions + "&order=createdAt%2CobjectId&limit=2&skip=2",
        promotions + "&order=createdAt%2CobjectId&limit=2&skip=4"}},
      {"full pages end with an empty one", {.order = "-promoheight", .all = true, .pageSize = 2}, {2, 0},
       {std::string(kBase) + "/classes/promotions?order=-promoheight%2CobjectId&limit=2",
        std::string(kBase) + "/classes/promotions?order=-promoheight%2CobjectId&limit=2&skip=2"}},
      {"ordered by objectId already", {.order = "-objectId", .limit = 7, .all = true}, {3},
       {std::string(kBase) + "/classes/promotions?order=-objectId&limit=1000"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = http_.requests().size();
    auto results = start([&](auto& b, auto d) { b.queryObjects("promotions", row.query, d); });
    int given = 0;
    for (const int size : row.pageSizes) {
      // Exactly one request is open at a time, since the length of one page decides whether the
      // next is asked for.
      ASSERT_EQ(http_.pending().size(), 1u);
      reply(200, page(given, size).dump());
      given += size;
      // Delivers the page, which is what makes the client send the next request or finish.
      loop_.runUntilIdle(1000);
    }
    EXPECT_TRUE(http_.pending().empty());
    std::vector<std::string> urls;
    for (std::size_t i = before; i < http_.requests().size(); ++i) urls.push_back(http_.requests()[i].request.url);
    EXPECT_EQ(urls, row.urls);
    const Result result = outcome(results);
    ASSERT_TRUE(result.ok()) << result.errorText();
    EXPECT_EQ(result.results, page(0, given)["results"]);
    // The response is rebuilt to hold the records of all the pages, so it agrees with results and
    // is not just the last page.
    EXPECT_EQ(result.response, page(0, given));
  }

  // A page that fails fails the whole; nothing more is asked.
  auto failed = start([](auto& b, auto d) { b.queryObjects("catchment", {.all = true, .pageSize = 1}, d); });
  // One record fills a page of size 1, so the client goes on to a second request, and that is the
  // one that fails.
  reply(200, page(0, 1).dump());
  loop_.runUntilIdle(1000);
  reply(400, R"({"code": 209, "error": "Invalid session token"})");
  const Result result = outcome(failed);
  EXPECT_EQ(result.code, 209);
  EXPECT_TRUE(http_.pending().empty());

  const std::size_t sent = http_.requests().size();
  // A page size of 0 must be refused up front: no page could ever be shorter than that, so reading
  // would have no end.
  EXPECT_FALSE(outcome(start([](auto& b, auto d) { b.queryObjects("catchment", {.all = true, .pageSize = 0}, d); })).ok());
  EXPECT_EQ(http_.requests().size(), sent);
}

// Each row lets a request fail in its own way and expects one failed Result. The code is present
// only where the service's answer carried one; transport failures, unreadable answers and the
// refused key have none. The error value keeps its JSON type, so a cloud function's 202 stays a
// number beside the code 141 and is not turned into text.
TEST_F(ParseRestClientTest, EndsEveryKindOfFailureInOneErrorResult) {
  const Start function = [](auto& b, auto d) { b.callFunction("newclient", {{"username", "a"}}, d); };
  const struct {
    const char* name;
    Start start;
    std::function<void(sim::SimHttp&, port::RequestId)> answer;
    std::optional<int> code;
    json error;          // the error value exactly, unless null
    const char* saying;  // a part of the error text, unless null
  } cases[] = {
      {"no connection", function,
       [](auto& h, auto id) { h.fail(id, "no connection: Failed to connect to 127.0.0.1 port 1"); }, std::nullopt,
       "Could not reach the server (no connection).", nullptr},
      {"wrong password", [](auto& b, auto d) { b.signIn("ann", "bad", d); },
       [](auto& h, auto id) { h.answerJson(id, 404, {{"code", 101}, {"error", "Invalid username/password."}}); },
       101, "Invalid username/password.", nullptr},
      {"invalid session", [](auto& b, auto d) { b.fetchCurrentUser(d); },
       [](auto& h, auto id) { h.answerJson(id, 400, {{"code", 209}, {"error", "Invalid session token"}}); }, 209,
       "Invalid session token", nullptr},
      {"cloud error with a number", function,
       [](auto& h, auto id) { h.answerJson(id, 400, {{"code", 141}, {"error", 202}}); }, 141, 202, nullptr},
      {"cloud error with a text", function,
       [](auto& h, auto id) { h.answerJson(id, 400, {{"code", 141}, {"error", "Script failed."}}); }, 141,
       "Script failed.", nullptr},
      {"key refused", function, [](auto& h, auto id) { h.answerJson(id, 403, {{"error", "unauthorized"}}); },
       std::nullopt, nullptr, "unauthorized"},
      {"undecodable answer", function,
       [](auto& h, auto id) { h.answer(id, plain(200, "<html>ok</html>")); },
       std::nullopt, nullptr, "could not be read"},
      {"answer not a record", function,
       [](auto& h, auto id) { h.answer(id, plain(200, "[1, 2]")); }, std::nullopt,
       nullptr, "could not be read"},
      {"proxy error page", function,
       [](auto& h, auto id) { h.answer(id, plain(502, "<h1>Bad Gateway</h1>")); },
       std::nullopt, nullptr, "HTTP 502"},
      {"answer nested too deep", function,
       [](auto& h, auto id) {
         // The nesting is well-formed JSON, 200000 arrays deep. Code that walks such a value by
         // recursion can run out of stack, so it has to end as an unreadable answer.
         h.answer(id, plain(200, "{\"result\":" + std::string(200000, '[') + std::string(200000, ']') + "}"));
       },
       std::nullopt, nullptr, "could not be read"},
      {"query without records", [](auto& b, auto d) { b.queryObjects("questions", {}, d); },
       [](auto& h, auto id) { h.answerJson(id, 200, json::object()); }, std::nullopt, nullptr, "no records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto results = start(c.start);
    // Counted before the answer is given, so a retry sent while the loop runs would show as one
    // request more.
    const std::size_t sent = http_.requests().size();
    c.answer(http_, lastSent().id);
    const Result result = outcome(results);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.code, c.code);
    if (!c.error.is_null()) {
      EXPECT_EQ(result.error, c.error);
    }
    if (c.saying != nullptr) {
      EXPECT_NE(result.errorText().find(c.saying), std::string::npos) << result.errorText();
    }
    EXPECT_EQ(http_.requests().size(), sent) << "no retry";
  }
  // The caller's text keeps only the part before the colon, no connection, while the address and
  // port appear in the log line.
  EXPECT_NE(wholeLog().find("[no connection: Failed to connect to 127.0.0.1 port 1]"), std::string::npos)
      << "the transport's details go to the log";
}

// A cloud function can report its own number in the error field, apart from the code. errorNumber
// reads it whether JSON holds it as an integer or as 202.0, and gives nothing for a text.
TEST_F(ParseRestClientTest, CloudErrorNumbersReadAsNumbers) {
  auto results = start([](auto& b, auto d) { b.callFunction("newclient", {}, d); });
  http_.answerJson(lastSent().id, 400, {{"code", 141}, {"error", 5555}});
  EXPECT_EQ(outcome(results).errorNumber(), 5555);
  EXPECT_EQ(Result::failure("Script failed.").errorNumber(), std::nullopt);
  EXPECT_EQ(Result::failure(202.0).errorNumber(), 202);
}

// Sorts results into lost on the way and refused by the service; no row is both, and a success is
// neither. Codes 100 and 124 count as lost although they are codes, just like a failure with no
// code at all. 209 is a refusal that also marks the session as invalid, so code that tests for
// refusal first would catch it there.
TEST(BackendResult, FailuresAreToldApartByMeaning) {
  struct Case {
    Result result;
    bool lost, refused, sessionInvalid;
  };
  const Case cases[] = {
      {Result::success({}), false, false, false},
      {Result::failure("Could not reach the server (timeout)."), true, false, false},
      {Result::failure("The server is unreachable.", 100), true, false, false},
      {Result::failure("Timed out.", 124), true, false, false},
      {Result::failure("Invalid session token", 209), false, true, true},
      {Result::failure("Account already exists for this username.", 202), false, true, false},
      {Result::failure(5555.0, 141), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.errorText() + " " + std::to_string(c.result.code.value_or(0)));
    EXPECT_EQ(c.result.lostInTransit(), c.lost);
    EXPECT_EQ(c.result.refusedByService(), c.refused);
    EXPECT_EQ(c.result.sessionInvalid(), c.sessionInvalid);
  }
  // is() compares the code, not the text: the same message with code 202 matches one constant and
  // not the other. A success has no code and matches none.
  EXPECT_TRUE(Result::failure("taken", 202).is(backend::ServiceCode::UsernameTaken));
  EXPECT_FALSE(Result::failure("taken", 202).is(backend::ServiceCode::DuplicateValue));
  EXPECT_FALSE(Result::success({}).is(backend::ServiceCode::InvalidSessionToken));
}

// The headers for a file download carry the application id, and the token when there is one, but
// not the REST key. They are given only for addresses under the server's own files path.
TEST_F(ParseRestClientTest, ItsOwnFilesAreFetchedWithTheSessionAndNobodyElsesAre) {
  client_->setSessionToken("r:guard");
  const std::string own = std::string(kBase) + "/files/app-id/card.jpg";
  EXPECT_EQ(client_->fileAccessHeaders(own),
            (port::Headers{{"X-Parse-Application-Id", "app-id"}, {"X-Parse-Session-Token", "r:guard"}}));
  // The three differ in one respect each: another host with the same path, the right server but
  // not its files, and an address that starts with the same characters as kBase but goes on
  // without a slash. A bare prefix comparison would let the last one through.
  for (const std::string& other : {std::string("https://cdn.example.test/parse/files/app-id/card.jpg"),
                                  std::string(kBase) + "/classes/x", std::string(kBase) + ".evil.test/files/a"}) {
    EXPECT_TRUE(client_->fileAccessHeaders(other).empty()) << other;
  }
  client_->setSessionToken({});
  EXPECT_EQ(client_->fileAccessHeaders(own), (port::Headers{{"X-Parse-Application-Id", "app-id"}}));
}

TEST_F(ParseRestClientTest, EveryRequestTimesOut) {
  // The simulated path includes /parse, the path part of kBase. Hanging leaves the request without
  // an answer, so only the timeout can end it.
  http_.hang("GET", "/parse/config");
  auto results = start([](auto& b, auto d) { b.fetchConfig(d); });
  // Stops one millisecond short, at 4999, where nothing may have arrived yet; the next step
  // reaches 5000 and must bring exactly one result.
  loop_.advance(kTimeoutMs - 1);
  EXPECT_TRUE(results->empty());
  loop_.advance(1);
  ASSERT_EQ(results->size(), 1u);
  EXPECT_NE(results->front().errorText().find("timeout"), std::string::npos);
}

// Names that go into a URL path, local file names and values that should be records are checked
// before sending. A refusal comes through the handler like other failures but has no code, since
// the service was never asked.
TEST_F(ParseRestClientTest, RefusesUnsafeInputWithoutSending) {
  const struct {
    const char* name;
    Start start;
  } cases[] = {
      {"class with a slash", [](auto& b, auto d) { b.queryObjects("users/me", {}, d); }},
      {"empty class", [](auto& b, auto d) { b.saveObject("", "e1", {}, d); }},
      {"object id climbing up", [](auto& b, auto d) { b.saveObject("ClientEvent", "../x", {}, d); }},
      {"user id with a query", [](auto& b, auto d) { b.saveUser("u1?x=1", {}, d); }},
      {"function with a space", [](auto& b, auto d) { b.callFunction("get Events", {}, d); }},
      {"kept answer's function with a space",
       [](auto& b, auto d) { b.callFunctionTaking("get Jobs", {}, [d](Result& result) { d(result); }); }},
      {"installation id encoded", [](auto& b, auto d) { b.saveInstallation("i%2F1", {}, d); }},
      {"file outside the documents", [](auto& b, auto d) { b.storeFile("../secret.jpg", d); }},
      {"file in a folder", [](auto& b, auto d) { b.storeFile("a/b.jpg", d); }},
      {"file missing", [](auto& b, auto d) { b.storeFile("missing.jpg", d); }},
      {"fields not a record", [](auto& b, auto d) { b.saveObject("ClientEvent", "e1", json::array(), d); }},
      {"parameters not a record", [](auto& b, auto d) { b.callFunction("getEvents", "x", d); }},
      {"condition not a record", [](auto& b, auto d) { b.queryObjects("questions", {.where = 3}, d); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto results = start(c.start);
    // The handler must not run inside the call: callers may still be setting up what it uses. The
    // refusal therefore arrives only once outcome runs the loop.
    EXPECT_TRUE(results->empty()) << "not inside the call";
    const Result result = outcome(results);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.code, std::nullopt);
  }
  EXPECT_TRUE(http_.requests().empty());

  // With no server address set, even a call without parameters is refused before it reaches the
  // HTTP layer.
  makeClient("");
  const Result unset = [&] { return outcome(start([](auto& b, auto d) { b.fetchConfig(d); })); }();
  EXPECT_FALSE(unset.ok());
  EXPECT_TRUE(http_.requests().empty());
}

TEST_F(ParseRestClientTest, StoresAFileWithProgress) {
  // The length is given because the fourth byte is zero and would otherwise end the string: 4
  // leading bytes and 10 of text make 14. It also shows that the upload does not stop at a zero
  // byte.
  const std::string bytes("\xFF\xD8\xFF\x00jpeg-bytes", 14);
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // storeFile reads them.
  std::ofstream(documents_ / "photo 1.JPG", std::ios::binary) << bytes;

  std::vector<std::string> events;
  client_->storeFile(
      "photo 1.JPG",
      [&](const Result& result) { events.push_back("done " + result.response.value("name", std::string())); },
      [&](const backend::Progress& progress) {
        events.push_back("sent " + std::to_string(progress.bytesSent) + "/" + std::to_string(progress.bytesTotal));
      });
  // The file is read under its local name, with the space, but uploaded as photo_1.JPG. Uploads
  // use the longer file timeout instead of the one for ordinary calls.
  const port::HttpRequest& request = lastSent().request;
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, std::string(kBase) + "/files/photo_1.JPG");
  EXPECT_EQ(request.body, bytes);
  EXPECT_EQ(headerOf(request, "Content-Type"), "image/jpeg");
  EXPECT_EQ(request.timeoutMs, kFileTimeoutMs);
  http_.answerJson(lastSent().id, 201, {{"name", "abc_photo_1.JPG"}, {"url", "http://h/abc_photo_1.JPG"}});
  loop_.runUntilIdle(1000);
  // One list for both callbacks proves the order: progress comes first, and the result is the last
  // thing reported. The name is the one the server chose, not the one sent.
  EXPECT_EQ(events, (std::vector<std::string>{"sent 14/14", "done abc_photo_1.JPG"}));
}

// Runs calls that carry secrets in request bodies, headers, answers and error records, then
// searches the whole log. Both halves matter: the secrets must be gone, and what helps in reading
// the log must still be there.
TEST_F(ParseRestClientTest, LogsReadablyWithoutSecrets) {
  client_->setSessionToken("r:old-token");
  run([](auto& b, auto d) { b.signIn("ann@x.com", "hunter2", d); }, 200,
      {{"objectId", "u1"}, {"sessionToken", "r:new-token"}});
  run([](auto& b, auto d) {
        b.callFunction("updatecreditcard",
                       {{"cardnum", "4242424242424242"}, {"cardcvc", "987"}, {"cardtoken", "tok_h1dden"}, {"cardzip", "90210"}},
                       d);
      },
      200, {{"result", {{"default_source", "card_1"}}}});
  run([](auto& b, auto d) { b.queryObjects("ClientEvent", {.where = {{"status", "Pending"}}}, d); }, 200,
      {{"results", json::array()}});
  // Found by fuzzing: a cloud function's error record was logged as it came,
  // and one that echoes its input carries the card.
  const Result declined = run([](auto& b, auto d) { b.callFunction("updatecreditcard", {}, d); }, 400,
                              {{"code", 141},
                               {"error", {{"message", "card declined"}, {"cardnum", "4000000000000002"},
                                          {"cardcvc", "8642"}, {"password", "pw-echo"}}}});
  // Masking works on what is logged and must leave the Result untouched.
  EXPECT_EQ((*declined.error)["cardnum"], "4000000000000002") << "the caller still gets the error as sent";
  const std::string log = wholeLog();
  // These are plain substring searches, so no harmless value logged by this test may contain one
  // of them; an id with 987 in it would fail the test.
  for (const char* secret : {"hunter2", "r:old-token", "r:new-token", "4242424242424242", "987", "rest-key",
                             "4000000000000002", "8642", "pw-echo", "tok_h1dden"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
  }
  // The query's condition is expected as readable JSON, not in the percent-encoded form it has in
  // the URL.
  for (const char* readable : {"POST /login", "ann@x.com", "/functions/updatecreditcard", "90210", "card_1",
                               "card declined", "[code 141]",
                               "where={\"status\":\"Pending\"}", "X-Parse-Application-Id: app-id"}) {
    EXPECT_NE(log.find(readable), std::string::npos) << readable << " not in\n" << log;
  }
}

// Covers both ways a handler can be waiting: the config call has a request in flight, while a/b is
// refused without sending and its failure still waits on the loop. Destroying the client must
// silence both.
TEST_F(ParseRestClientTest, CallsNoHandlerOnceDestroyed) {
  int called = 0;
  client_->fetchConfig([&](const Result&) { ++called; });
  client_->callFunction("a/b", {}, [&](const Result&) { ++called; });
  // This is the config request, because the refused call sent none. The id is taken before the
  // reset, for the check at the end.
  const port::RequestId id = lastSent().id;
  client_.reset();
  loop_.runUntilIdle(1000);
  EXPECT_EQ(called, 0);
  // Dropping the handler is not enough; the open request has to be cancelled too, so that it does
  // not go on without an owner.
  EXPECT_EQ(http_.request(id)->state, sim::SimHttp::State::Cancelled);
}

}  // namespace
