/*
 * Drives a page's push client through registering, polling, hiding, reloading and taps, with a
 * simulated loop and HTTP in place of a browser and a relay. A test registers, answers the newest
 * recorded request with messages and the next cursor, and then reads what the callbacks collected.
 * Each push carries a sequence number, and most tests check that this number keeps it from
 * reaching the app twice. Time moves only when the loop is advanced, so an answer has its effect
 * during the advance that follows it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"
#include "platform/web/relay_push.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using nlohmann::json;
using State = sim::SimHttp::State;

constexpr const char* kRelay = "http://127.0.0.1:1337/relay";

// The shape of one relay message: seq orders and identifies it, alert is the visible text, and
// data arrives as the event's payload, where customs() looks for "custom".
json message(std::uint64_t seq, const std::string& custom) {
  return {{"seq", seq}, {"alert", "alert " + custom}, {"data", {{"custom", custom}}}};
}

// A page's push over a relay whose polls the test answers by hand.
class RelayPushTest : public ::testing::Test {
 protected:
  RelayPushTest() { push_ = make(); }

  // Builds a client on the same folder, loop and HTTP fake each time. Calling it again after
  // push_.reset() therefore acts as a page reload: what the client stored in the folder is still
  // there, while its memory is gone.
  std::unique_ptr<web::RelayPush> make() {
    return std::make_unique<web::RelayPush>(
        loop_, http_, documents_.path(), kRelay, [this](const port::PushEvent& e) { events_.push_back(e); },
        web::RelayPush::Page{.subscribe = [this](const std::string& token) { subscribed_.push_back(token); },
                             .showBadge = [this](int n) { badges_.push_back(n); },
                             .handled = [this](std::uint64_t seq) { handled_.push_back(seq); }});
  }

  // Returns the token of the earliest Registered event still in events_, or an empty string if
  // there is none. A test that wants the token from a new client has to clear events_ first.
  std::string registerDevice() {
    push_->registerForNotifications();
    loop_.advance(0);
    for (const port::PushEvent& e : events_) {
      if (e.type == port::PushEvent::Type::Registered) return e.deviceToken;
    }
    return "";
  }
  const sim::SimHttp::Record& lastPoll() const { return http_.requests().back(); }
  // Answers the newest request, so it needs a poll to be open; the result is false when the fake
  // did not accept the answer. The advance delivers it and lets the client start its next poll.
  bool answer(std::vector<json> messages, std::uint64_t next) {
    const bool answered = http_.answerJson(lastPoll().id, 200, {{"messages", messages}, {"next", next}});
    loop_.advance(0);
    return answered;
  }
  std::vector<std::string> customs() const {
    std::vector<std::string> out;
    for (const port::PushEvent& e : events_) {
      if (e.type == port::PushEvent::Type::Remote) out.push_back(e.payload.value("custom", ""));
    }
    return out;
  }
  void tap(const std::string& custom, std::uint64_t seq) {
    push_->tapped({{"custom", custom}}, "alert " + custom, seq);
    loop_.advance(0);
  }

  testing_support::TempFolder documents_;
  sim::SimLoop loop_{sim::SimLoop::Mode::Virtual, 1.8e9};
  sim::SimHttp http_{loop_};
  std::vector<port::PushEvent> events_;
  std::vector<std::string> subscribed_;
  std::vector<int> badges_;
  std::vector<std::uint64_t> handled_;
  // Declared last so that it is destroyed first: its callbacks write into the vectors above, and
  // it works on the loop and HTTP fake.
  std::unique_ptr<web::RelayPush> push_;
};

TEST_F(RelayPushTest, RegisteringSubscribesAndPollsForItsTokenAndARelayPushRaisesTheBadge) {
  const std::string token = registerDevice();
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(subscribed_, std::vector<std::string>{token});
  ASSERT_TRUE(push_->polling());
  // rfind with position 0 can match only at the start, so this is a prefix test; whatever follows
  // "since=0&" is left open.
  EXPECT_EQ(lastPoll().request.url.rfind(std::string(kRelay) + "/" + token + "?since=0&", 0), 0u) << lastPoll().request.url;

  ASSERT_TRUE(answer({message(3, "newjob"), message(4, "cancelledjob")}, 4));
  EXPECT_EQ(customs(), (std::vector<std::string>{"newjob", "cancelledjob"}));
  EXPECT_EQ(events_.back().alertText, "alert cancelledjob");
  EXPECT_EQ(badges_, (std::vector<int>{1, 2}));
  EXPECT_EQ(handled_, (std::vector<std::uint64_t>{3, 4}));
  push_->setBadge(0);
  EXPECT_EQ(badges_.back(), 0);

  // Registering again (the next sign-in) keeps the one poll and subscription.
  const std::size_t polls = http_.requests().size();
  EXPECT_EQ(registerDevice(), token);
  EXPECT_EQ(subscribed_.size(), 1u);
  EXPECT_EQ(http_.requests().size(), polls);
}

TEST_F(RelayPushTest, AReloadedPageGoesOnFromTheLastPushHandled) {
  const std::string token = registerDevice();
  ASSERT_TRUE(answer({message(7, "newjob")}, 7));
  push_.reset();
  loop_.advance(0);
  // The answered poll was followed by a new one, and that one is cancelled when the client is
  // destroyed.
  EXPECT_EQ(lastPoll().state, State::Cancelled) << "the page's poll goes with it";

  events_.clear();
  push_ = make();
  EXPECT_EQ(registerDevice(), token);
  EXPECT_NE(lastPoll().request.url.find("?since=7&"), std::string::npos) << lastPoll().request.url;
  // The relay repeats 7, which the stored cursor already covers, so only 8 is handed over.
  ASSERT_TRUE(answer({message(7, "newjob"), message(8, "guardapprove")}, 8));
  EXPECT_EQ(customs(), std::vector<std::string>{"guardapprove"});
}

TEST_F(RelayPushTest, AHiddenPageRestsItsPollAndTakesWhatCameMeanwhileOnItsReturn) {
  registerDevice();
  ASSERT_TRUE(answer({message(2, "newjob")}, 2));
  push_->pause();
  EXPECT_FALSE(push_->polling());
  loop_.advance(0);
  EXPECT_EQ(lastPoll().state, State::Cancelled);
  const std::size_t polls = http_.requests().size();
  loop_.advance(120000);
  EXPECT_EQ(http_.requests().size(), polls) << "nothing is asked while hidden";

  push_->resume();
  ASSERT_TRUE(push_->polling());
  // The poll starts within resume() itself, before the loop is advanced, and asks from the last
  // cursor, 2.
  EXPECT_NE(lastPoll().request.url.find("?since=2&"), std::string::npos) << lastPoll().request.url;
  ASSERT_TRUE(answer({message(3, "cancelledjob")}, 3));
  EXPECT_EQ(customs(), (std::vector<std::string>{"newjob", "cancelledjob"}));
}

TEST_F(RelayPushTest, HiddenBeforeRegisteringItPollsOnlyOnceShown) {
  push_->pause();
  registerDevice();
  EXPECT_FALSE(push_->polling());
  push_->resume();
  EXPECT_TRUE(push_->polling());
}

// Each push reaches the app once, whether its tap or the relay comes first.
TEST_F(RelayPushTest, ATappedNotificationAndTheRelayHandTheSamePushOverOnce) {
  registerDevice();
  ASSERT_TRUE(answer({message(4, "newjob")}, 4));

  tap("newjob", 4);  // handed over by the relay already
  EXPECT_EQ(customs().size(), 1u);

  tap("cancelledjob", 5);  // before the relay has it
  tap("cancelledjob", 5);  // a second tap of the same one
  EXPECT_EQ(customs(), (std::vector<std::string>{"newjob", "cancelledjob"}));
  // Push 5 was already handed over by its tap, so the relay's copy only moves the cursor on, and 6
  // is the one new event.
  ASSERT_TRUE(answer({message(5, "cancelledjob"), message(6, "guardapprove")}, 6));
  EXPECT_EQ(customs(), (std::vector<std::string>{"newjob", "cancelledjob", "guardapprove"}));
  EXPECT_EQ(push_->cursor(), 6u);

  tap("newjob", 0);  // without a seq: nothing to tell it by
  EXPECT_EQ(customs().back(), "newjob");
}

TEST_F(RelayPushTest, ThePushThatOpenedThePageIsNotHandedOverAgainByTheRelay) {
  push_->launchedWith(9);
  registerDevice();
  // launchedWith(9) marks that one push and does not skip what came before it: 8 and 10 still
  // arrive.
  ASSERT_TRUE(answer({message(8, "cancelledjob"), message(9, "newjob"), message(10, "guardapprove")}, 10));
  EXPECT_EQ(customs(), (std::vector<std::string>{"cancelledjob", "guardapprove"}));
}

}  // namespace
