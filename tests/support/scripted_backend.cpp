/*
 * Every operation ends in record(), which stores the call, its handler and its progress handler at
 * the same index of three vectors and then looks for a canned answer. Tests answer by name or
 * index; each of those paths builds a Result and hands it to settle(), which marks the call
 * answered at once but posts the handler to the loop, so the app hears nothing until the loop
 * runs. Calls are never removed, so an index stays good for the life of the object.
 */
#include "tests/support/scripted_backend.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "backend/response_mapping.hpp"

namespace testing_support {

using backend::Handler;
using backend::Result;
using nlohmann::json;

ScriptedBackend::ScriptedBackend(port::EventLoop& loop) : loop_(loop) {}

// Posted tasks hold their own share of this flag. One that runs after the backend is gone sees
// false and returns before it touches a member or a handler.
ScriptedBackend::~ScriptedBackend() { *alive_ = false; }

void ScriptedBackend::signIn(const std::string& username, const std::string& password, Handler done) {
  record("signIn", "", "", {{"username", username}, {"password", password}}, std::move(done));
}

void ScriptedBackend::fetchCurrentUser(Handler done) {
  record("fetchCurrentUser", "", "", json::object(), std::move(done));
}

void ScriptedBackend::signUp(const json& fields, Handler done) {
  record("signUp", "", "", fields, std::move(done));
}

void ScriptedBackend::saveUser(const std::string& objectId, const json& fields, Handler done) {
  record("saveUser", "", objectId, fields, std::move(done));
}

void ScriptedBackend::queryObjects(const std::string& className, const backend::Query& query, Handler done) {
  json params = {{"where", query.where}, {"order", query.order}, {"limit", query.limit}};
  // Paging is the client's business: the test answers with every record.
  if (query.all) params["all"] = true;
  record("queryObjects", className, "", std::move(params), std::move(done));
}

void ScriptedBackend::saveObject(const std::string& className, const std::string& objectId, const json& fields,
                                 Handler done) {
  record("saveObject", className, objectId, fields, std::move(done));
}

void ScriptedBackend::storeFile(const std::string& fileName, Handler done, backend::ProgressHandler progress) {
  record("storeFile", fileName, "", {{"fileName", fileName}}, std::move(done), std::move(progress));
}

void ScriptedBackend::callFunction(const std::string& name, const json& params, Handler done) {
  record("callFunction", name, "", params, std::move(done));
}

void ScriptedBackend::fetchConfig(Handler done) { record("fetchConfig", "", "", json::object(), std::move(done)); }

void ScriptedBackend::registerInstallation(const json& fields, Handler done) {
  record("registerInstallation", "", "", fields, std::move(done));
}

void ScriptedBackend::saveInstallation(const std::string& objectId, const json& fields, Handler done) {
  record("saveInstallation", "", objectId, fields, std::move(done));
}

void ScriptedBackend::requestPasswordReset(const std::string& email, Handler done) {
  record("requestPasswordReset", "", "", {{"email", email}}, std::move(done));
}

// Whether a session was held must be read before the token is cleared. Without one the call is
// settled here, unless a canned answer has already done so in record(): a second settle() would
// count as a test failure. With a session the call stays pending until the test or a canned answer
// settles it.
void ScriptedBackend::logOut(Handler done) {
  const bool held = !sessionToken_.empty();
  sessionToken_.clear();
  record("logOut", "", "", json::object(), std::move(done));
  if (!held && !calls_.back().answered) settle(calls_.back().index, Result::success(json::object()));
}

// The index is the size before the push, so the first call is 0. The handlers must be stored
// before canned answers are tried, because settle() moves the handler out of handlers_ by that
// index.
void ScriptedBackend::record(std::string operation, std::string target, std::string objectId, json params,
                             Handler done, backend::ProgressHandler progress) {
  Call call;
  call.index = calls_.size();
  call.operation = std::move(operation);
  call.target = std::move(target);
  call.objectId = std::move(objectId);
  call.params = std::move(params);
  calls_.push_back(std::move(call));
  handlers_.push_back(std::move(done));
  progressHandlers_.push_back(std::move(progress));

  // The fullest canned name first: "op:target", then "op".
  const Call& made = calls_.back();
  // For getJobs this tries "callFunction:getJobs", then "callFunction". A call without a target
  // has the same name twice, which only repeats the lookup. With no match the call stays pending.
  for (const std::string& name : {made.name(), made.operation}) {
    const auto canned = canned_.find(name);
    if (canned == canned_.end()) continue;
    Result result = canned->second;
    // autoAnswer() keeps the response as given, so it is shaped here, as answer() does for a
    // single call. A canned query answer without a results array therefore still arrives as a
    // failure; canned failures pass unchanged.
    if (result.ok()) result = successOf(made, result.response);
    settle(made.index, std::move(result));
    return;
  }
}

bool ScriptedBackend::matches(const Call& call, std::string_view name) {
  return name == call.operation || name == call.name();
}

// The shape depends on the operation, so the call is needed as well as the response. For a query,
// {"results": [a, b]} puts [a, b] in results and leaves the response whole; a missing or non-array
// results gives a failure instead.
Result ScriptedBackend::successOf(const Call& call, json response) {
  if (!response.is_object()) return backend::unreadable(200);
  Result result = Result::success(std::move(response));
  if (call.operation == "queryObjects") {
    const auto records = result.response.find("results");
    if (records == result.response.end() || !records->is_array()) return backend::incomplete("no records");
    result.results = *records;
  } else if (call.operation == "signUp") {
    // Erasing a key that is absent does nothing, so an answer without a token needs no check.
    result.response.erase("sessionToken");
  }
  return result;
}

// The error goes into the failure as a copy first and is moved into the record only afterwards, as
// both need it. Code 101 with "denied" gives the response {"code": 101, "error": "denied"}.
Result ScriptedBackend::failureOf(json error, std::optional<int> code) {
  if (!code) return Result::failure(std::move(error));
  Result result = Result::failure(error, code);
  result.response = {{"code", *code}, {"error", std::move(error)}};
  return result;
}

// Calls are stored in the order they were made, so the first unanswered match is the oldest.
std::optional<std::size_t> ScriptedBackend::oldestPending(std::string_view name) const {
  for (const Call& call : calls_) {
    if (!call.answered && matches(call, name)) return call.index;
  }
  return std::nullopt;
}

// An index out of range or a call already answered fails the test and changes nothing. The mark is
// set here and not in the posted task, so with #0 and #1 pending under one name, two answers in a
// row reach both calls even if the loop has not run between them.
bool ScriptedBackend::settle(std::size_t index, Result result) {
  if (index >= calls_.size() || calls_[index].answered) {
    ADD_FAILURE() << "ScriptedBackend: no pending call #" << index << "; pending: " << pendingNames();
    return false;
  }
  calls_[index].answered = true;
  progressHandlers_[index] = nullptr;
  // The task keeps the index, not a reference to the call, since calls_ may grow and move its
  // elements before the task runs.
  loop_.post([this, alive = alive_, index, done = std::move(handlers_[index]), result = std::move(result)] {
    if (!*alive) return;
    // The token is adopted when the answer is delivered, not when the test gives it, and before
    // the handler runs, so the handler already sees the new session.
    if (result.ok() && calls_[index].operation == "signIn") {
      const auto token = result.response.find("sessionToken");
      const bool given = token != result.response.end() && token->is_string() && !token->get<std::string>().empty();
      sessionToken_ = given ? token->get<std::string>() : std::string("r:scripted");
    }
    if (done) done(result);
  });
  return true;
}

bool ScriptedBackend::answer(std::string_view name, json response) {
  const auto index = oldestPending(name);
  if (!index) {
    ADD_FAILURE() << "ScriptedBackend: no pending " << name << "; pending: " << pendingNames();
    return false;
  }
  return answer(*index, std::move(response));
}

bool ScriptedBackend::answer(std::size_t index, json response) {
  // successOf() needs an existing call, so a bad index skips it; settle() then reports the failure
  // and never uses the empty Result.
  if (index >= calls_.size()) return settle(index, Result{});
  return settle(index, successOf(calls_[index], std::move(response)));
}

bool ScriptedBackend::answerFunction(std::string_view function, json result) {
  return answer("callFunction:" + std::string(function), json{{"result", std::move(result)}});
}

bool ScriptedBackend::answerQuery(std::string_view className, json records) {
  return answer("queryObjects:" + std::string(className), json{{"results", std::move(records)}});
}

// Serves the failures, whose Result does not depend on the call. answer() has to find the call
// first, because its operation shapes the result.
bool ScriptedBackend::settleOldest(std::string_view name, Result result) {
  const auto index = oldestPending(name);
  if (!index) {
    ADD_FAILURE() << "ScriptedBackend: no pending " << name << "; pending: " << pendingNames();
    return false;
  }
  return settle(*index, std::move(result));
}

bool ScriptedBackend::fail(std::string_view name, json error, std::optional<int> code) {
  return settleOldest(name, failureOf(std::move(error), code));
}

bool ScriptedBackend::fail(std::size_t index, json error, std::optional<int> code) {
  return settle(index, failureOf(std::move(error), code));
}

bool ScriptedBackend::failOffline(std::string_view name) {
  return settleOldest(name, backend::unreachable("no connection"));
}

bool ScriptedBackend::failUnreadable(std::string_view name, int status) {
  return settleOldest(name, backend::unreadable(status));
}

bool ScriptedBackend::progress(std::string_view name, std::int64_t bytesSent, std::int64_t bytesTotal) {
  for (const Call& call : calls_) {
    // The operation is checked too, so a name such as "saveObject" cannot pick a call that has no
    // upload.
    if (call.answered || call.operation != "storeFile" || !matches(call, name)) continue;
    // The handler is copied, not moved, so one upload can report many times. An upload started
    // without a progress handler is skipped inside the task, and progress() still returns true.
    loop_.post([alive = alive_, report = progressHandlers_[call.index], moved = backend::Progress{bytesSent, bytesTotal}] {
      if (*alive && report) report(moved);
    });
    return true;
  }
  ADD_FAILURE() << "ScriptedBackend: no pending storeFile " << name << "; pending: " << pendingNames();
  return false;
}

// Replaces an earlier canned answer or failure of the same name. Calls already pending are not
// touched.
void ScriptedBackend::autoAnswer(const std::string& name, json response) {
  canned_[name] = Result::success(std::move(response));
}

void ScriptedBackend::autoFail(const std::string& name, json error, std::optional<int> code) {
  canned_[name] = failureOf(std::move(error), code);
}

std::vector<ScriptedBackend::Call> ScriptedBackend::pending() const {
  std::vector<Call> open;
  for (const Call& call : calls_) {
    if (!call.answered) open.push_back(call);
  }
  return open;
}

std::string ScriptedBackend::pendingNames() const {
  std::string names;
  for (const Call& call : calls_) {
    if (call.answered) continue;
    if (!names.empty()) names += ", ";
    names += call.name();
  }
  return names.empty() ? "none" : names;
}

// The pointer leads into calls_, so the next recorded call may invalidate it; read it before the
// app makes more calls.
const ScriptedBackend::Call* ScriptedBackend::last(std::string_view name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (matches(*it, name)) return &*it;
  }
  return nullptr;
}

// Counts answered and pending calls alike.
int ScriptedBackend::count(std::string_view name) const {
  int total = 0;
  for (const Call& call : calls_) total += matches(call, name) ? 1 : 0;
  return total;
}

bool ScriptedBackend::isPending(std::string_view name) const { return oldestPending(name).has_value(); }

}  // namespace testing_support
