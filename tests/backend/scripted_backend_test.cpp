/*
 * Drives a scripted backend through its public calls: each request is recorded, and a test then
 * answers or fails it by name or by index. An answer is only queued at that point; callbacks run
 * when the simulated loop is run, so checks on results come after runUntilIdle. The fixture shares
 * one loop, one fake and a log of finished calls, which lets a test compare the order of answers
 * with the order of requests.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_loop.hpp"
#include "tests/support/scripted_backend.hpp"

namespace {

using backend::Result;
using nlohmann::json;
using testing_support::ScriptedBackend;

struct ScriptedBackendTest : ::testing::Test {
  // Declared before the fake, which is built on it and so must also be destroyed before it.
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  ScriptedBackend fake{loop};
  std::vector<std::string> events;

  // Makes a handler that adds one line to events, such as "save ok {}" or "signIn failed Invalid
  // username/password. 101". A failure without a code is logged with 0.
  backend::Handler note(std::string name) {
    return [this, name](const Result& result) {
      events.push_back(name + (result.ok() ? " ok " + result.response.dump()
                                           : " failed " + result.errorText() + " " +
                                                 std::to_string(result.code.value_or(0))));
    };
  }
};

TEST_F(ScriptedBackendTest, RecordsCallsAndAnswersThemInAnyOrderOnTheLoop) {
  fake.signIn("ann@x.com", "pw", note("signIn"));
  fake.callFunction("getEvents", {{"ownerId", "u1"}}, note("getEvents"));
  fake.callFunction("getJobs", {}, note("getJobs"));
  fake.saveObject("ClientEvent", "e1", {{"status", "Cancelled"}}, note("save"));

  ASSERT_EQ(fake.calls().size(), 4u);
  EXPECT_EQ(fake.calls()[1].name(), "callFunction:getEvents");
  EXPECT_EQ(fake.calls()[1].params["ownerId"], "u1");
  EXPECT_EQ(fake.calls()[0].params, (json{{"username", "ann@x.com"}, {"password", "pw"}}));
  EXPECT_EQ(fake.last("saveObject:ClientEvent")->objectId, "e1");
  // The bare call name matches each function called, so getEvents and getJobs together give 2.
  EXPECT_EQ(fake.count("callFunction"), 2);
  EXPECT_EQ(fake.pendingNames(), "signIn, callFunction:getEvents, callFunction:getJobs, saveObject:ClientEvent");

  // Answered out of request order on purpose: the third call, then the first, then index 3, which
  // is the save. The log below must follow this order, not that of the requests.
  EXPECT_TRUE(fake.answerFunction("getJobs", json::array()));
  EXPECT_TRUE(fake.fail("signIn", "Invalid username/password.", 101));
  EXPECT_TRUE(fake.answer(3, json::object()));
  EXPECT_TRUE(events.empty()) << "answers arrive on the loop";
  loop.runUntilIdle(1000);
  EXPECT_EQ(events, (std::vector<std::string>{"getJobs ok {\"result\":[]}",
                                              "signIn failed Invalid username/password. 101", "save ok {}"}));
  EXPECT_FALSE(fake.signedIn());
  EXPECT_EQ(fake.pendingNames(), "callFunction:getEvents");
  ASSERT_EQ(fake.pending().size(), 1u);
  // An index is the position in the full record of calls, so getEvents keeps 1 although the calls
  // around it are done.
  EXPECT_EQ(fake.pending()[0].index, 1u);
}

TEST_F(ScriptedBackendTest, ReportsAnAnswerNobodyWaitsFor) {
  fake.fetchConfig(note("config"));
  // The macro passes only if the statement inside reports exactly one non-fatal failure containing
  // this text, so the fake's own complaint doesn't fail the test.
  EXPECT_NONFATAL_FAILURE(fake.answer("signIn", json::object()), "no pending signIn; pending: fetchConfig");
  EXPECT_NONFATAL_FAILURE(fake.fail(7, "x"), "no pending call #7");
}

TEST_F(ScriptedBackendTest, SignsInAndCansAnswers) {
  fake.signIn("ann", "pw", note("signIn"));
  fake.answer("signIn", {{"objectId", "u1"}, {"sessionToken", "r:t"}});
  fake.signUp({{"username", "bo"}}, note("signUp"));
  fake.answer("signUp", {{"objectId", "u2"}, {"sessionToken", "r:other"}});
  loop.runUntilIdle(1000);
  // The sign-up answer carries a token too, but the one from the sign-in stays in force.
  EXPECT_EQ(fake.sessionToken(), "r:t");
  fake.logOut(note("logOut"));
  EXPECT_FALSE(fake.signedIn()) << "forgotten before the answer";
  EXPECT_TRUE(fake.answer("logOut", json::object()));

  // The general name serves as the fallback and the longer one wins for its own class: catchment
  // gets [1], questions gets [2].
  fake.autoAnswer("queryObjects", {{"results", json::array({1})}});
  fake.autoAnswer("queryObjects:questions", {{"results", json::array({2})}});
  fake.autoFail("callFunction:testgeo", 202, 141);
  std::vector<json> records;
  fake.queryObjects("catchment", {}, [&](const Result& r) { records.push_back(r.results); });
  fake.queryObjects("questions", {.order = "questionNum"}, [&](const Result& r) { records.push_back(r.results); });
  fake.callFunction("testgeo", {}, note("testgeo"));
  // A call with a canned answer doesn't count as pending, even though its callback still waits for
  // the loop.
  EXPECT_EQ(fake.pendingNames(), "none");
  loop.runUntilIdle(1000);
  EXPECT_EQ(records, (std::vector<json>{json::array({1}), json::array({2})}));
  EXPECT_EQ(events.back(), "testgeo failed 202 141");
  EXPECT_EQ(fake.last("queryObjects:questions")->params["order"], "questionNum");
}

TEST_F(ScriptedBackendTest, ReportsUploadProgressBeforeTheAnswer) {
  std::vector<std::string> seen;
  fake.storeFile(
      "photo.jpg", [&](const Result& r) { seen.push_back("done " + r.response.value("url", "")); },
      [&](const backend::Progress& p) { seen.push_back("sent " + std::to_string(p.bytesSent)); });
  // Progress and answer are both queued before the loop runs, so this also checks that they are
  // delivered in that order.
  fake.progress("storeFile:photo.jpg", 10, 20);
  fake.answer("storeFile", {{"name", "photo.jpg"}, {"url", "http://h/p.jpg"}});
  loop.runUntilIdle(1000);
  EXPECT_EQ(seen, (std::vector<std::string>{"sent 10", "done http://h/p.jpg"}));
}

TEST_F(ScriptedBackendTest, DeliversNothingOnceDestroyed) {
  auto other = std::make_unique<ScriptedBackend>(loop);
  bool called = false;
  other->fetchConfig([&](const Result&) { called = true; });
  other->answer("fetchConfig", json::object());
  // Destroyed with an answer already queued on a loop that lives on. The callback refers to a
  // local of the test, and must not run when the loop does.
  other.reset();
  loop.runUntilIdle(1000);
  EXPECT_FALSE(called);
}

}  // namespace
