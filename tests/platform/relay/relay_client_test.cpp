/*
 * Drives the relay client's long polling against a simulated HTTP layer on a virtual clock. A
 * started client sends a poll that stays open until the test answers or fails it by id; the client
 * then hands new messages to its sink and polls again, at once or after a delay. Tests steer this
 * by advancing the loop and then look at the requests sent, the events received and the failure
 * count. No real time passes, so long delays can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/relay/relay_client.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"

namespace {

using nlohmann::json;
using State = sim::SimHttp::State;

constexpr const char* kRelay = "http://127.0.0.1:1337/relay/";
constexpr const char* kToken = "ab12";

json message(std::uint64_t seq, const std::string& custom) {
  return {{"seq", seq},
          {"sentAt", "2027-01-05T20:00:00.000Z"},
          {"deviceType", "ios"},
          {"alert", "alert " + custom},
          {"data", {{"custom", custom}, {"badge", 1}}}};
}

json answer(std::uint64_t next, json messages = json::array()) {
  return {{"deviceToken", kToken}, {"messages", std::move(messages)}, {"next", next}};
}

// Every poll stays pending until the test answers it by id.
class RelayClientTest : public ::testing::Test {
 protected:
  // Built in the constructor body, when the loop, the HTTP layer and the event list that it uses
  // already exist.
  RelayClientTest() { client_ = makeClient(); }

  std::unique_ptr<relay::RelayClient> makeClient() {
    return std::make_unique<relay::RelayClient>(
        http_, loop_, kRelay, kToken, [this](const port::PushEvent& e) { events_.push_back(e); },
        relay::RelayOptions{.waitSeconds = 20});
  }

  const sim::SimHttp::Record& lastPoll() const { return http_.requests().back(); }
  int polls() const { return static_cast<int>(http_.requests().size()); }
  bool answerLast(int status, const json& body) {
    // False means the request was no longer open, for instance because it had been cancelled.
    const bool answered = http_.answerJson(lastPoll().id, status, body);
    // Runs what is due now without moving the clock, so the client has handled the answer when
    // this returns.
    loop_.advance(0);
    return answered;
  }
  // Lets the pending poll take `ms` before it is answered.
  bool answerLastAfter(port::Millis ms, const json& body) {
    // The time has to pass before the answer, because the client treats an empty answer that came
    // at once differently from one that was held.
    loop_.advance(ms);
    return answerLast(200, body);
  }

  sim::SimLoop loop_{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimHttp http_{loop_};
  std::vector<port::PushEvent> events_;
  // Declared last and so destroyed first, while the loop and the HTTP layer it refers to still
  // exist.
  std::unique_ptr<relay::RelayClient> client_;
};

TEST_F(RelayClientTest, DeliversEachNewMessageOnceInOrderAndPollsOnFromNext) {
  client_->start();
  loop_.advance(0);
  ASSERT_EQ(polls(), 1);
  EXPECT_EQ(lastPoll().request.method, "GET");
  EXPECT_EQ(lastPoll().request.url, "http://127.0.0.1:1337/relay/ab12?since=0&wait=20");
  // The request must outlast the relay's hold of 20 seconds, or a quiet poll would end as a
  // timeout instead of an empty answer.
  EXPECT_GT(lastPoll().request.timeoutMs, 20000);

  // Out of order in the answer: handed over by seq.
  ASSERT_TRUE(answerLastAfter(3000, answer(9, json::array({message(9, "newjob"), message(4, "guardapprove")}))));
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].type, port::PushEvent::Type::Remote);
  EXPECT_EQ(events_[0].payload, json({{"custom", "guardapprove"}, {"badge", 1}}));
  EXPECT_EQ(events_[0].alertText, "alert guardapprove");
  EXPECT_EQ(events_[1].payload["custom"], "newjob");
  EXPECT_EQ(client_->since(), 9u);

  // The next poll goes out at once from `next`; a message repeated by the
  // relay is not handed over again.
  ASSERT_EQ(polls(), 2);
  EXPECT_EQ(lastPoll().request.url, "http://127.0.0.1:1337/relay/ab12?since=9&wait=20");
  // Seq 9 is not above the cursor 9 and is skipped; only 12 is new, which makes three events in
  // all.
  ASSERT_TRUE(answerLastAfter(3000, answer(12, json::array({message(9, "newjob"), message(12, "cancelledjob")}))));
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[2].payload["custom"], "cancelledjob");

  // A hold that ran out with nothing new: polls again at once, same cursor.
  ASSERT_TRUE(answerLastAfter(20000, answer(12)));
  EXPECT_EQ(polls(), 4);
  EXPECT_EQ(lastPoll().request.url, "http://127.0.0.1:1337/relay/ab12?since=12&wait=20");
  EXPECT_EQ(client_->failures(), 0);
}

TEST_F(RelayClientTest, StartsFromAGivenCursorAndEncodesTheToken) {
  // This base address has no slash at its end, unlike kRelay, and the client adds one. The token's
  // own slash becomes %2F so that the token stays one path segment. Without options the wait is 25
  // seconds.
  relay::RelayClient other(http_, loop_, "http://h/relay", "a b/c", {});
  other.start(41);
  EXPECT_EQ(lastPoll().request.url, "http://h/relay/a%20b%2Fc?since=41&wait=25");
}

TEST_F(RelayClientTest, FailuresBackOffDoublingUpToTheBoundAndAGoodAnswerResetsIt) {
  client_->start();
  loop_.advance(0);

  // Every kind of failure counts alike.
  const std::vector<std::function<void()>> failures = {
      [&] { http_.fail(lastPoll().id, "no connection"); },
      [&] { http_.answerJson(lastPoll().id, 500, {{"error", "boom"}}); },
      [&] {
        port::HttpResponse page;
        page.status = 200;
        page.body = "<html>";
        http_.answer(lastPoll().id, page);
      },
      [&] { http_.answerJson(lastPoll().id, 200, {{"messages", json::array()}}); },  // no next
      [&] { http_.answerJson(lastPoll().id, 404, answer(3)); },
      [&] { http_.fail(lastPoll().id, "timeout"); },
      [&] { http_.fail(lastPoll().id, "timeout"); },
  };
  // The delay doubles from 1000 ms; after 16000 it would be 32000, so the bound of 30000 applies
  // and then stays.
  const std::vector<port::Millis> expectedDelays = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
  for (std::size_t i = 0; i < failures.size(); ++i) {
    SCOPED_TRACE("failure " + std::to_string(i + 1));
    const int before = polls();
    failures[i]();
    // Stops one millisecond short of the delay and then adds it, so a retry is caught whether it
    // comes too early or too late.
    loop_.advance(expectedDelays[i] - 1);
    EXPECT_EQ(polls(), before) << "retried too early";
    loop_.advance(1);
    EXPECT_EQ(polls(), before + 1) << "not retried in time";
  }
  EXPECT_EQ(client_->failures(), 7);
  EXPECT_TRUE(events_.empty());

  ASSERT_TRUE(answerLastAfter(5000, answer(2, json::array({message(2, "newjob")}))));
  EXPECT_EQ(client_->failures(), 0);
  EXPECT_EQ(events_.size(), 1u);
  const int before = polls();
  // After the good answer the delay starts at 1000 ms again instead of staying at 30000.
  http_.fail(lastPoll().id, "no connection");
  loop_.advance(1000);
  EXPECT_EQ(polls(), before + 1);
}

TEST_F(RelayClientTest, AnEmptyAnswerThatCameAtOnceWaitsBeforeThePollAfter) {
  client_->start();
  loop_.advance(0);
  // A relay that answers empty after 10 ms would otherwise be polled in a tight loop. The next
  // poll waits a second, yet this does not count as a failure.
  ASSERT_TRUE(answerLastAfter(10, answer(0)));
  EXPECT_EQ(polls(), 1);
  loop_.advance(1000);
  EXPECT_EQ(polls(), 2);
  EXPECT_EQ(client_->failures(), 0);
}

TEST_F(RelayClientTest, StoppingCancelsThePollAndTheRetryAndStartingAgainResumes) {
  client_->start();
  loop_.advance(0);
  const auto first = lastPoll().id;
  client_->stop();
  loop_.advance(0);
  EXPECT_EQ(http_.request(first)->state, State::Cancelled);
  EXPECT_FALSE(client_->running());

  client_->start(5);
  loop_.advance(0);
  http_.fail(lastPoll().id, "no connection");
  loop_.advance(0);
  client_->stop();
  // Twice the longest retry delay, so a retry left behind would have run by now. The two polls are
  // those of the two starts.
  loop_.advance(60000);
  EXPECT_EQ(polls(), 2) << "the retry ran after stop";

  client_->start(5);
  loop_.advance(0);
  EXPECT_EQ(polls(), 3);
  EXPECT_NE(lastPoll().request.url.find("since=5&"), std::string::npos);
}

TEST_F(RelayClientTest, DestroyingCancelsThePollAndNothingArrivesAfter) {
  client_->start();
  loop_.advance(0);
  const auto id = lastPoll().id;
  client_.reset();
  loop_.advance(0);
  EXPECT_EQ(http_.request(id)->state, State::Cancelled);
  // The cancelled request no longer takes an answer, so the message in it can reach nobody.
  EXPECT_FALSE(http_.answerJson(id, 200, answer(1, json::array({message(1, "newjob")}))));
  loop_.advance(60000);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(polls(), 1);
}

TEST_F(RelayClientTest, TheSinkMayDestroyTheClient) {
  std::unique_ptr<relay::RelayClient> doomed;
  int delivered = 0;
  // The sink destroys the client while it is still handing over an answer with two messages. After
  // each call to the sink the client must therefore find out whether it still exists before it
  // touches its own state.
  doomed = std::make_unique<relay::RelayClient>(http_, loop_, kRelay, kToken, [&](const port::PushEvent&) {
    ++delivered;
    doomed.reset();
  });
  doomed->start();
  loop_.advance(0);
  ASSERT_TRUE(answerLast(200, answer(2, json::array({message(1, "newjob"), message(2, "newjob")}))));
  // The second message is dropped together with the client, and no further poll follows.
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(doomed, nullptr);
  loop_.advance(60000);
  EXPECT_EQ(polls(), 1);
}

}  // namespace
