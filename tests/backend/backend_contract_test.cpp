// The contract of backend::BackendService, held against both of its makers:
// the ScriptedBackend the screen tests use and the ParseRestClient on the
// simulated network. Each case scripts the same answer of Parse Server (to
// the fake as the service would hand it over, to the client as the HTTP
// status and body the server sends) and both must end in the same Result and
// leave the same session behind. A change to either that the other does not
// follow fails here.

#include <gtest/gtest.h>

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
#include "tests/support/scripted_backend.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using backend::BackendService;
using backend::Handler;
using backend::Result;
using nlohmann::json;

// RestSide writes a file of this name into its documents folder and the storeFile operation asks
// for it, so both must use the same name.
constexpr const char* kUpload = "card.jpg";

// An answer as Parse Server gives it.
struct ServerAnswer {
  // ParseError is an answer the server put into its own code and error form. Unreadable is a body
  // that gives neither a record nor such an error, whatever its HTTP status: the cases use it with
  // 200 as well as with 500.
  enum class Kind { Record, ParseError, Offline, Unreadable };
  Kind kind = Kind::Record;
  // The REST side sends this with each answer that has a body. The scripted side passes it on for
  // Unreadable alone, so a 201 in place of a 200 for a record makes no difference to the fake.
  int status = 200;
  json body;          // Record: the decoded body
  int code = 0;       // ParseError: {code, error}
  // Kept as JSON because a cloud function may fail with a number, such as 202, which has to reach
  // the result as a number and not as the text "202".
  json error;
  std::string raw;    // Unreadable: a body that is no JSON record

  static ServerAnswer record(int status, json body) {
    ServerAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
  }
  // The status reaches the REST client only; the fake is told just the error and the code. That
  // the two results still agree shows that the body, not the status, decides what a Parse error
  // becomes.
  static ServerAnswer parseError(int status, int code, json error) {
    ServerAnswer answer;
    answer.kind = Kind::ParseError;
    answer.status = status;
    answer.code = code;
    answer.error = std::move(error);
    return answer;
  }
  static ServerAnswer offline() {
    ServerAnswer answer;
    answer.kind = Kind::Offline;
    return answer;
  }
  static ServerAnswer unreadable(int status, std::string raw) {
    ServerAnswer answer;
    answer.kind = Kind::Unreadable;
    answer.status = status;
    answer.raw = std::move(raw);
    return answer;
  }
};

// One maker of the service, with a way to answer its one pending call.
class Side {
 public:
  virtual ~Side() = default;
  virtual const char* name() const = 0;
  virtual BackendService& service() = 0;
  // Something waits for an answer.
  virtual bool waiting() const = 0;
  // Expects exactly one call to be pending. A failed assertion in here leaves this method but not
  // the test, so the caller carries on and reports what follows from it.
  virtual void answer(const ServerAnswer& answer) = 0;
  // Lets the loop deliver what the answer has set in motion. Handlers are expected to be called
  // from here and not from inside the service call.
  virtual void run() = 0;
};

class ScriptedSide final : public Side {
 public:
  const char* name() const override { return "scripted backend"; }
  BackendService& service() override { return fake_; }
  bool waiting() const override { return !fake_.pending().empty(); }
  void answer(const ServerAnswer& answer) override {
    // Besides guarding front(), this makes the answers given by name below unambiguous: with a
    // single pending call, the name can only mean that one.
    ASSERT_EQ(fake_.pending().size(), 1u) << fake_.pendingNames();
    const auto call = fake_.pending().front();
    switch (answer.kind) {
      case ServerAnswer::Kind::Record:
        fake_.answer(call.index, answer.body);
        break;
      case ServerAnswer::Kind::ParseError:
        fake_.fail(call.index, answer.error, answer.code);
        break;
      case ServerAnswer::Kind::Offline:
        // This and failUnreadable find the call by its name, while answer and fail use its index.
        fake_.failOffline(call.name());
        break;
      case ServerAnswer::Kind::Unreadable:
        fake_.failUnreadable(call.name(), answer.status);
        break;
    }
  }
  void run() override { loop_.runUntilIdle(60'000); }

 private:
  // Declared before fake_, which is built on it: members are built in this order and destroyed in
  // reverse. The virtual clock starts at the same moment as on the REST side, so time cannot set
  // the two apart.
  sim::SimLoop loop_{sim::SimLoop::Mode::Virtual, 1.8e9};
  testing_support::ScriptedBackend fake_{loop_};
};

class RestSide final : public Side {
 public:
  RestSide() {
    // The stream is a temporary and closes at the end of this statement, so the whole content is
    // on disk before the client exists or storeFile reads it.
    std::ofstream(documents_ / kUpload, std::ios::binary) << "\xFF\xD8\xFF jpeg";
    backend::BackendConfig config;
    config.serverUrl = "http://127.0.0.1:1337/parse";
    config.applicationId = "app-id";
    config.restKey = "rest-key";
    // Built in the constructor's body because the file and the config have to be ready first;
    // client_ is a pointer for that reason.
    client_ = std::make_unique<backend::ParseRestClient>(
        http_, loop_, port::Directories{documents_.path(), documents_.path(), {}}, std::move(config));
  }
  // The client was given http_ and loop_, so it has to go before them. As the last member it would
  // be destroyed first anyway; the reset keeps that true if the members are ever reordered.
  ~RestSide() override { client_.reset(); }

  const char* name() const override { return "REST client"; }
  BackendService& service() override { return *client_; }
  bool waiting() const override { return !http_.pending().empty(); }
  void answer(const ServerAnswer& answer) override {
    ASSERT_EQ(http_.pending().size(), 1u);
    const port::RequestId id = http_.pending().front();
    switch (answer.kind) {
      case ServerAnswer::Kind::Record:
        http_.answerJson(id, answer.status, answer.body);
        break;
      case ServerAnswer::Kind::ParseError:
        // Parse Server's error body. The client hands it on as the failed result's response, which
        // is why the failure cases expect the same code and error pair there.
        http_.answerJson(id, answer.status, {{"code", answer.code}, {"error", answer.error}});
        break;
      case ServerAnswer::Kind::Offline:
        // The network's own wording. The result is expected to say "Could not reach the server (no
        // connection).", so the detail after the colon must not get through to the app.
        http_.fail(id, "no connection: Failed to connect to 127.0.0.1 port 1337");
        break;
      // Sent as raw text, not through answerJson, which would turn the page into valid JSON and so
      // miss the case.
      case ServerAnswer::Kind::Unreadable: {
        port::HttpResponse page;
        page.status = answer.status;
        page.body = answer.raw;
        http_.answer(id, std::move(page));
        break;
      }
    }
  }
  void run() override { loop_.runUntilIdle(60'000); }

  // Gives the paging test the requests themselves, whose URLs tell which page the client asks for.
  sim::SimHttp& http() { return http_; }

 private:
  testing_support::TempFolder documents_;
  sim::SimLoop loop_{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimHttp http_{loop_};
  std::unique_ptr<backend::ParseRestClient> client_;
};

using Operation = std::function<void(BackendService&, Handler)>;

// What one side made of a case.
struct Outcome {
  // A list and not a single result, so that a handler called twice, or not at all, shows up as a
  // wrong size.
  std::vector<Result> results;
  std::string tokenAtOnce;  // the session right after the call
  std::string tokenAfter;   // once the answer is in
};

// Plays one case in a fixed order: set the session, start the operation, note the session, answer,
// run the loop, note the session again. An empty answer means that the operation must send
// nothing. The handler writes into this function's own outcome, so the result has to arrive before
// the function returns.
Outcome play(Side& side, const std::string& tokenBefore, const Operation& operation,
             const std::optional<ServerAnswer>& answer) {
  Outcome outcome;
  side.service().setSessionToken(tokenBefore);
  operation(side.service(), [&outcome](const Result& result) { outcome.results.push_back(result); });
  outcome.tokenAtOnce = side.service().sessionToken();
  EXPECT_TRUE(outcome.results.empty()) << "never inside the call";
  if (answer) {
    EXPECT_TRUE(side.waiting()) << "nothing to answer";
    // The expectation above does not stop the case, so this check keeps answer() from being called
    // with nothing pending.
    if (side.waiting()) side.answer(*answer);
  } else {
    EXPECT_FALSE(side.waiting()) << "something was sent";
  }
  // Needed even when nothing was sent: a log-out without a session still owes its result, and that
  // too may come only from the loop.
  side.run();
  outcome.tokenAfter = side.service().sessionToken();
  EXPECT_EQ(outcome.results.size(), 1u) << "one result";
  return outcome;
}

// Both sides play the case; their outcomes must be the same. Gives the
// REST client's outcome, for the case's own expectations.
Outcome bothSides(const std::string& tokenBefore, const Operation& operation,
                  const std::optional<ServerAnswer>& answer) {
  // New sides for each case, so no session, pending call or clock time carries over from the case
  // before.
  ScriptedSide scripted;
  RestSide rest;
  // The lambda is called on the spot and limits the trace to this side's play; a failure there
  // names the side, while the comparisons below name neither.
  const Outcome fake = [&] {
    SCOPED_TRACE(scripted.name());
    return play(scripted, tokenBefore, operation, answer);
  }();
  const Outcome real = [&] {
    SCOPED_TRACE(rest.name());
    return play(rest, tokenBefore, operation, answer);
  }();
  EXPECT_EQ(fake.tokenAtOnce, real.tokenAtOnce) << "the session right after the call";
  EXPECT_EQ(fake.tokenAfter, real.tokenAfter) << "the session once answered";
  // Any other number has been reported by play already, and front() on an empty list would be
  // undefined behaviour.
  if (fake.results.size() == 1 && real.results.size() == 1) {
    const Result& f = fake.results.front();
    const Result& r = real.results.front();
    EXPECT_EQ(f.ok(), r.ok());
    EXPECT_EQ(f.error, r.error);
    EXPECT_EQ(f.code, r.code);
    EXPECT_EQ(f.response, r.response);
    EXPECT_EQ(f.results, r.results);
  }
  // Standing for both sides is fine here, as the differences have been reported above. Those are
  // expectations and not assertions, so a case goes on to its own checks after a mismatch.
  return real;
}

// The name is more than a label for the trace: the failure test recognises the log-out by the text
// "logOut", so renaming that entry would change what it expects.
struct NamedOperation {
  const char* name;
  Operation start;
};

// Every operation of the service that reaches the backend.
const std::vector<NamedOperation>& everyOperation() {
  // The tests pick operations by position, for example [4] for queryObjects and [13] for logOut.
  // Add new ones at the end, or the cases will start a different operation than their name says.
  static const std::vector<NamedOperation> operations = {
      {"signIn", [](auto& b, auto d) { b.signIn("ann@x.com", "pw", d); }},
      {"fetchCurrentUser", [](auto& b, auto d) { b.fetchCurrentUser(d); }},
      {"signUp", [](auto& b, auto d) { b.signUp({{"username", "bo@x.com"}, {"password", "pw"}}, d); }},
      {"saveUser", [](auto& b, auto d) { b.saveUser("u1", {{"mobile", "555"}}, d); }},
      {"queryObjects", [](auto& b, auto d) { b.queryObjects("questions", {.order = "questionNum"}, d); }},
      {"queryObjects all", [](auto& b, auto d) { b.queryObjects("catchment", {.all = true}, d); }},
      {"saveObject", [](auto& b, auto d) { b.saveObject("ClientEvent", "e1", {{"status", "Cancelled"}}, d); }},
      {"storeFile", [](auto& b, auto d) { b.storeFile(kUpload, d); }},
      {"callFunction", [](auto& b, auto d) { b.callFunction("getEvents", {{"ownerId", "u1"}}, d); }},
      {"fetchConfig", [](auto& b, auto d) { b.fetchConfig(d); }},
      {"registerInstallation", [](auto& b, auto d) { b.registerInstallation({{"deviceToken", "t"}}, d); }},
      {"saveInstallation", [](auto& b, auto d) { b.saveInstallation("i1", {{"badge", 0}}, d); }},
      {"requestPasswordReset", [](auto& b, auto d) { b.requestPasswordReset("ann@x.com", d); }},
      {"logOut", [](auto& b, auto d) { b.logOut(d); }},
      // A long list's call: the handler owns the result it is given.
      {"callFunctionTaking",
       [](auto& b, auto d) {
         // This call gives its handler a result it may change, unlike the const one of the others.
         // The wrapper passes it on to the common handler, which it holds by copy because it is
         // called after this lambda has returned.
         b.callFunctionTaking("getJobs", {{"ownerId", "u1"}}, [d](backend::Result& result) { d(result); });
       }},
  };
  return operations;
}

TEST(BackendContract, EachOperationHandsOverTheServersAnswer) {
  const json user = {{"objectId", "u1"}, {"username", "ann@x.com"}, {"UserType", "Client"}};
  // The signIn case expects the token in the response as well as in the session. The signUp case
  // is the opposite: its answer carries "r:u2", but the response must come without it and the
  // session must stay "r:old".
  json signedIn = user;
  signedIn["sessionToken"] = "r:new";
  const json records = json::array({{{"objectId", "q1"}, {"questionNum", 1}}, {{"objectId", "q2"}, {"questionNum", 2}}});
  const json updated = {{"updatedAt", "2027-01-05T20:00:00.000Z"}};
  // The records are filled for queries alone. A function that answers {"result": [1, 2]} keeps its
  // list in the response, and its records stay an empty list.
  const struct {
    const char* name;
    Operation start;
    ServerAnswer answer;
    json response;          // what the result's response must be
    json results;           // and its records
    std::string tokenAfter;  // the session held afterwards ("r:old" before)
  } cases[] = {
      {"signIn keeps the new session", everyOperation()[0].start, ServerAnswer::record(200, signedIn), signedIn,
       json::array(), "r:new"},
      {"fetchCurrentUser", everyOperation()[1].start, ServerAnswer::record(200, user), user, json::array(), "r:old"},
      {"signUp drops the new account's session",
       everyOperation()[2].start,
       ServerAnswer::record(201, {{"objectId", "u2"}, {"createdAt", "2027-01-05T20:00:00.000Z"}, {"sessionToken", "r:u2"}}),
       {{"objectId", "u2"}, {"createdAt", "2027-01-05T20:00:00.000Z"}}, json::array(), "r:old"},
      {"saveUser", everyOperation()[3].start, ServerAnswer::record(200, updated), updated, json::array(), "r:old"},
      {"queryObjects", everyOperation()[4].start, ServerAnswer::record(200, {{"results", records}}),
       {{"results", records}}, records, "r:old"},
      {"queryObjects with no records", everyOperation()[4].start, ServerAnswer::record(200, {{"results", json::array()}}),
       {{"results", json::array()}}, json::array(), "r:old"},
      {"queryObjects all, one short page", everyOperation()[5].start, ServerAnswer::record(200, {{"results", records}}),
       {{"results", records}}, records, "r:old"},
      {"saveObject", everyOperation()[6].start, ServerAnswer::record(200, updated), updated, json::array(), "r:old"},
      {"storeFile", everyOperation()[7].start,
       ServerAnswer::record(201, {{"name", "abc_card.jpg"}, {"url", "http://h/abc_card.jpg"}}),
       {{"name", "abc_card.jpg"}, {"url", "http://h/abc_card.jpg"}}, json::array(), "r:old"},
      {"callFunction", everyOperation()[8].start, ServerAnswer::record(200, {{"result", json::array({1, 2})}}),
       {{"result", json::array({1, 2})}}, json::array(), "r:old"},
      {"fetchConfig", everyOperation()[9].start, ServerAnswer::record(200, {{"params", {{"guardPrice", 35}}}}),
       {{"params", {{"guardPrice", 35}}}}, json::array(), "r:old"},
      {"registerInstallation creates the record", everyOperation()[10].start,
       ServerAnswer::record(201, {{"objectId", "i1"}, {"createdAt", "2027-01-05T20:00:00.000Z"}}),
       {{"objectId", "i1"}, {"createdAt", "2027-01-05T20:00:00.000Z"}}, json::array(), "r:old"},
      // The backend already held the device's installation and updated it.
      {"registerInstallation merged into the device's record", everyOperation()[10].start,
       ServerAnswer::record(200, updated), updated, json::array(), "r:old"},
      {"saveInstallation", everyOperation()[11].start, ServerAnswer::record(200, updated), updated, json::array(),
       "r:old"},
      {"requestPasswordReset", everyOperation()[12].start, ServerAnswer::record(200, json::object()), json::object(),
       json::array(), "r:old"},
      {"logOut ends the session", everyOperation()[13].start, ServerAnswer::record(200, json::object()),
       json::object(), json::array(), ""},
      {"callFunctionTaking", everyOperation()[14].start, ServerAnswer::record(200, {{"result", json::array({1, 2})}}),
       {{"result", json::array({1, 2})}}, json::array(), "r:old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from "r:old" makes the possible ends distinct: kept is "r:old", replaced is "r:new"
    // and ended is empty.
    const Outcome outcome = bothSides("r:old", c.start, c.answer);
    ASSERT_EQ(outcome.results.size(), 1u);
    const Result& result = outcome.results.front();
    EXPECT_TRUE(result.ok()) << result.errorText();
    EXPECT_EQ(result.code, std::nullopt);
    EXPECT_EQ(result.response, c.response);
    EXPECT_EQ(result.results, c.results);
    EXPECT_EQ(outcome.tokenAfter, c.tokenAfter);
  }
}

// These answers arrive with HTTP 200 and valid JSON, so neither transport nor parsing fails; the
// service itself has to notice that the content is not what the operation needs. The fake is
// answered with plain records here too and must make the same check.
TEST(BackendContract, AnAnswerWithoutWhatTheOperationAnswersWithFails) {
  const struct {
    const char* name;
    Operation start;
    ServerAnswer answer;
    // Only a part of the text is fixed here, but bothSides compares the two errors in full, so the
    // makers still have to word them alike.
    const char* saying;
  } cases[] = {
      {"query without results", everyOperation()[4].start, ServerAnswer::record(200, json::object()), "no records"},
      {"query whose results are no list", everyOperation()[4].start, ServerAnswer::record(200, {{"results", 3}}),
       "no records"},
      {"query for every record without results", everyOperation()[5].start, ServerAnswer::record(200, json::object()),
       "no records"},
      {"an answer that is a list", everyOperation()[8].start, ServerAnswer::record(200, json::array({1})),
       "could not be read (HTTP 200)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = bothSides("r:old", c.start, c.answer);
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_FALSE(outcome.results.front().ok());
    EXPECT_NE(outcome.results.front().errorText().find(c.saying), std::string::npos)
        << outcome.results.front().errorText();
    EXPECT_EQ(outcome.tokenAfter, "r:old");
  }
}

// Fifteen operations times seven kinds of failure make 105 pairs, each played on new sides. An
// operation added to the list is covered here without further work.
TEST(BackendContract, EveryOperationFailsAlikeInEveryWay) {
  // The body counts before the status. HTTP 500 with a Parse error gives code 1 and the server's
  // text; HTTP 500 with a page gives no code and a text naming the status; the same sort of page
  // with HTTP 200 gives "could not be read".
  const struct {
    const char* name;
    ServerAnswer answer;
    std::optional<int> code;
    json error;          // the error exactly, unless null
    const char* saying;  // a part of the error text, unless null
    // Null where no readable body came, otherwise the server's error body as it was sent.
    json response;       // the result's response
  } kinds[] = {
      {"no connection", ServerAnswer::offline(), std::nullopt, "Could not reach the server (no connection).", nullptr,
       nullptr},
      {"Parse Server's own HTTP 500", ServerAnswer::parseError(500, 1, "Internal server error."), 1,
       "Internal server error.", nullptr, {{"code", 1}, {"error", "Internal server error."}}},
      {"an HTTP 500 page", ServerAnswer::unreadable(500, "<h1>Internal Server Error</h1>"), std::nullopt,
       "The server answered with an error (HTTP 500).", nullptr, nullptr},
      {"a Parse error", ServerAnswer::parseError(400, 141, "Script failed."), 141, "Script failed.", nullptr,
       {{"code", 141}, {"error", "Script failed."}}},
      {"a cloud function's number", ServerAnswer::parseError(400, 141, 202), 141, 202, nullptr,
       {{"code", 141}, {"error", 202}}},
      {"an undecodable body", ServerAnswer::unreadable(200, "<html>ok</html>"), std::nullopt, nullptr,
       "could not be read", nullptr},
      {"an invalid session", ServerAnswer::parseError(400, 209, "Invalid session token"), 209,
       "Invalid session token", nullptr, {{"code", 209}, {"error", "Invalid session token"}}},
  };
  for (const auto& operation : everyOperation()) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(operation.name) + ", " + kind.name);
      const Outcome outcome = bothSides("r:old", operation.start, kind.answer);
      ASSERT_EQ(outcome.results.size(), 1u);
      const Result& result = outcome.results.front();
      EXPECT_FALSE(result.ok());
      EXPECT_EQ(result.code, kind.code);
      // The comparison is between JSON values, so the number 202 does not match the text "202".
      if (!kind.error.is_null()) {
        EXPECT_EQ(result.error, kind.error);
      }
      // Searching for a null pointer would be undefined behaviour, so the kinds that give the
      // whole error skip this.
      if (kind.saying != nullptr) {
        EXPECT_NE(result.errorText().find(kind.saying), std::string::npos) << result.errorText();
      }
      EXPECT_EQ(result.response, kind.response);
      // An empty list and not null, so the app can go through the records of a failed result as
      // well.
      EXPECT_EQ(result.results, json::array());
      // A failure keeps the session, even an invalid one (the app decides);
      // a log-out has forgotten it before anything was sent.
      const std::string kept = std::string(operation.name) == "logOut" ? "" : "r:old";
      // Read before any answer, this tells a log-out that forgets at once from one that would wait
      // for the server. After "no connection" the session is still empty, so a failed log-out does
      // not bring it back.
      EXPECT_EQ(outcome.tokenAtOnce, kept);
      EXPECT_EQ(outcome.tokenAfter, kept);
    }
  }
}

TEST(BackendContract, LogOutWithoutASessionSendsNothingAndSucceeds) {
  // The empty answer makes play check that nothing is waiting. Success therefore comes from the
  // service itself, and still through the loop.
  const Outcome outcome = bothSides("", [](auto& b, auto d) { b.logOut(d); }, std::nullopt);
  ASSERT_EQ(outcome.results.size(), 1u);
  EXPECT_TRUE(outcome.results.front().ok());
  EXPECT_EQ(outcome.tokenAfter, "");
}

// Signing in must not clear the old session up front: with "r:old" held and error 101 as the
// answer, "r:old" is still there afterwards.
TEST(BackendContract, ASignInThatFailsKeepsTheSessionBefore) {
  const Outcome outcome = bothSides("r:old", everyOperation()[0].start,
                                    ServerAnswer::parseError(404, 101, "Invalid username/password."));
  ASSERT_EQ(outcome.results.size(), 1u);
  EXPECT_EQ(outcome.results.front().code, 101);
  EXPECT_EQ(outcome.tokenAfter, "r:old");
}

// Reading every record of a class: the REST client pages through the
// server's records, the fake is answered with all of them at once; the app
// gets the same list either way.
TEST(BackendContract, EveryRecordArrivesWhateverTheirNumber) {
  json all = json::array();
  // Each record has its own objectId and number, r1000 with 0 up to r1249 with 249, so a lost,
  // repeated or misplaced record makes the lists differ.
  for (int i = 0; i < 250; ++i) all.push_back({{"objectId", "r" + std::to_string(1000 + i)}, {"top", i}});
  // 250 records at 100 a page take three requests, skipping 0, 100 and 200, and the last brings
  // just 50.
  const backend::Query query{.all = true, .pageSize = 100};

  ScriptedSide scripted;
  std::vector<Result> fake;
  scripted.service().queryObjects("catchment", query, [&](const Result& r) { fake.push_back(r); });
  // The page size plays no part here: one answer with 250 records completes the fake's call.
  scripted.answer(ServerAnswer::record(200, {{"results", all}}));
  scripted.run();

  RestSide rest;
  std::vector<Result> real;
  rest.service().queryObjects("catchment", query, [&](const Result& r) { real.push_back(r); });
  // As Parse Server pages: `limit` records after `skip`.
  int pages = 0;
  // Goes on for as long as the client asks for more. The run at the end of each round lets it take
  // in the page and send the next request, which the condition then sees.
  while (rest.waiting()) {
    const auto& sent = rest.http().requests().back().request;
    // Reads the digits after "name=" in the URL, as stoi stops at the first other character. An
    // absent parameter counts as 0: right for the skip of a first page, while an absent limit
    // fails the assertion below.
    const auto number = [&](const std::string& name) {
      const auto at = sent.url.find(name + "=");
      return at == std::string::npos ? 0 : std::stoi(sent.url.substr(at + name.size() + 1));
    };
    const int skip = number("skip");
    const int limit = number("limit");
    ASSERT_EQ(limit, 100) << sent.url;
    json page = json::array();
    // The end is cut to the number of records: with skip 200 and limit 100 it is 250 and not 300,
    // which gives 50. The cast keeps the comparison between signed numbers.
    for (int i = skip; i < std::min<int>(skip + limit, static_cast<int>(all.size())); ++i) page.push_back(all[i]);
    rest.answer(ServerAnswer::record(200, {{"results", page}}));
    rest.run();
    ++pages;
  }
  // The third page is shorter than the limit, and that alone must tell the client it has reached
  // the end; a fourth, empty page would be a wasted request.
  EXPECT_EQ(pages, 3);

  ASSERT_EQ(fake.size(), 1u);
  ASSERT_EQ(real.size(), 1u);
  EXPECT_TRUE(real.front().ok()) << real.front().errorText();
  EXPECT_EQ(real.front().results, all);
  // The response is put together from the pages and not just the last one, so it looks like a
  // single answer. The extra parentheses keep the macro from splitting its arguments at the comma
  // inside the braces.
  EXPECT_EQ(real.front().response, (json{{"results", all}}));
  EXPECT_EQ(fake.front().results, real.front().results);
  EXPECT_EQ(fake.front().response, real.front().response);
}

}  // namespace
