#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/backend_service.hpp"
#include "platform/port/event_loop.hpp"

namespace testing_support {

// A backend for screen tests: records every call and lets the test answer
// them, in any order. Answers are delivered as tasks on the loop, as the
// real client's are. What the app gets from an answer is what the REST
// client makes of the same answer from Parse Server (the contract suite in
// tests/backend holds the two to it): a query answer without `results`
// fails, a sign-up answer loses its sessionToken, a failure with a code
// carries the server's {code, error} record as its response.
//
// A call is named by its operation ("signIn") or by operation and target
// ("callFunction:getEvents", "queryObjects:questions", "saveObject:ClientEvent",
// "storeFile:photo.jpg"); a name without target matches every target.
// Answering or failing by name takes the oldest pending call of that name;
// when none is pending the test fails.
//
//   fake.answerFunction("getEvents", events);
//   fake.fail("signIn", "Invalid username/password.", 101);
//   EXPECT_EQ(fake.last("callFunction:acceptjob")->params["status"], "Accepted");
class ScriptedBackend final : public backend::BackendService {
 public:
  struct Call {
    std::size_t index = 0;
    std::string operation;
    std::string target;    // function, class or file name; "" for the rest
    std::string objectId;  // of saveUser, saveObject, saveInstallation
    // What the call took: the fields or parameters it sends; signIn
    // {username, password}; queryObjects {where, order, limit}
    // and all: true when it asks for every record;
    // storeFile {fileName}; requestPasswordReset {email}; else {}.
    nlohmann::json params;
    bool answered = false;

    std::string name() const { return target.empty() ? operation : operation + ":" + target; }
  };

  explicit ScriptedBackend(port::EventLoop& loop);
  ScriptedBackend(const ScriptedBackend&) = delete;
  ScriptedBackend& operator=(const ScriptedBackend&) = delete;
  ~ScriptedBackend() override;

  void signIn(const std::string& username, const std::string& password, backend::Handler done) override;
  void fetchCurrentUser(backend::Handler done) override;
  void signUp(const nlohmann::json& fields, backend::Handler done) override;
  void saveUser(const std::string& objectId, const nlohmann::json& fields, backend::Handler done) override;
  void queryObjects(const std::string& className, const backend::Query& query, backend::Handler done) override;
  void saveObject(const std::string& className, const std::string& objectId, const nlohmann::json& fields,
                  backend::Handler done) override;
  void storeFile(const std::string& fileName, backend::Handler done,
                 backend::ProgressHandler progress = {}) override;
  void callFunction(const std::string& name, const nlohmann::json& params, backend::Handler done) override;
  void fetchConfig(backend::Handler done) override;
  void registerInstallation(const nlohmann::json& fields, backend::Handler done) override;
  void saveInstallation(const std::string& objectId, const nlohmann::json& fields,
                        backend::Handler done) override;
  void requestPasswordReset(const std::string& email, backend::Handler done) override;
  // Forgets the session at once and records the call ("logOut"); without a
  // session it is answered at once, as the real client sends nothing then.
  void logOut(backend::Handler done) override;

  // A successful signIn answer's sessionToken is adopted, as the real client
  // does. Parse Server's login answer always has one (the contract suite
  // scripts it so); a test's bare user record stands for such an answer and
  // signs in with "r:scripted". signUp's answer adopts none.
  void setSessionToken(std::string token) override { sessionToken_ = std::move(token); }
  std::string sessionToken() const override { return sessionToken_; }
  // Files of the scripted backend are those under kFilesUrl.
  static constexpr const char* kFilesUrl = "https://files.scripted.test/";
  port::Headers fileAccessHeaders(const std::string& url) const override {
    if (url.rfind(kFilesUrl, 0) != 0) return {};
    port::Headers headers{{"X-Parse-Application-Id", "scripted"}};
    if (!sessionToken_.empty()) headers.emplace_back("X-Parse-Session-Token", sessionToken_);
    return headers;
  }

  // Answers with `response` as the server's record (queryObjects: its
  // `results` become the records); an answer that is no JSON object fails,
  // as the client's would.
  bool answer(std::string_view name, nlohmann::json response);
  bool answer(std::size_t index, nlohmann::json response);
  // Answers a cloud function with {result: result}.
  bool answerFunction(std::string_view function, nlohmann::json result);
  // Answers a query of that class with {results: records}.
  bool answerQuery(std::string_view className, nlohmann::json records);
  // Fails with `error`; with a code, as the server's error record {code, error}
  // (209: invalid session), else as a failure of the client's own wording.
  bool fail(std::string_view name, nlohmann::json error, std::optional<int> code = std::nullopt);
  bool fail(std::size_t index, nlohmann::json error, std::optional<int> code = std::nullopt);
  // Fails as when the server cannot be reached.
  bool failOffline(std::string_view name);
  // Fails as when the server answers with that HTTP status and a body that
  // is no JSON record (a proxy's error page, say).
  bool failUnreadable(std::string_view name, int status);
  // Reports upload progress of the oldest pending storeFile of that name.
  bool progress(std::string_view name, std::int64_t bytesSent, std::int64_t bytesTotal);

  // Canned answers: every later call of that name is answered at once. The
  // answer of the fullest name wins ("callFunction:getJobs" over
  // "callFunction").
  void autoAnswer(const std::string& name, nlohmann::json response);
  void autoFail(const std::string& name, nlohmann::json error, std::optional<int> code = std::nullopt);
  void clearAutoAnswers() { canned_.clear(); }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> pending() const;
  // The names of the pending calls, for messages: "signIn, callFunction:getJobs".
  std::string pendingNames() const;
  // The latest call of that name, or null.
  const Call* last(std::string_view name) const;
  int count(std::string_view name) const;
  bool isPending(std::string_view name) const;

 private:
  void record(std::string operation, std::string target, std::string objectId, nlohmann::json params,
              backend::Handler done, backend::ProgressHandler progress = {});
  std::optional<std::size_t> oldestPending(std::string_view name) const;
  bool settle(std::size_t index, backend::Result result);
  bool settleOldest(std::string_view name, backend::Result result);
  static backend::Result failureOf(nlohmann::json error, std::optional<int> code);
  static bool matches(const Call& call, std::string_view name);
  static backend::Result successOf(const Call& call, nlohmann::json response);

  port::EventLoop& loop_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Call> calls_;
  std::vector<backend::Handler> handlers_;                 // by call index
  std::vector<backend::ProgressHandler> progressHandlers_;  // by call index
  std::map<std::string, backend::Result, std::less<>> canned_;
  std::string sessionToken_;
};

}  // namespace testing_support
