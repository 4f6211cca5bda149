// The order's three calls in turn, each failing (lost or refused) and
// retried with the same parameters, the order kept at its step between
// them; the cancellation's two calls, each failing and retried.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/event_cancellation.hpp"
#include "core/order_flow.hpp"
#include "platform/sim/sim_loop.hpp"
#include "tests/core/pending_order_fixture.hpp"
#include "tests/support/scripted_backend.hpp"

namespace {

using core::OrderStep;
using core::PendingOrder;
using nlohmann::json;

using testing_support::anOrder;
const char* const kKey = testing_support::kOrderKey;

// The members are built in this order and destroyed in reverse: the backend needs the loop, and
// the flow needs the backend and the two records its callback writes to. Keep flow below them.
struct OrderFlowTest : ::testing::Test {
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  testing_support::ScriptedBackend fake{loop};
  // What the flow kept after each change: the step, or "-" once dropped.
  std::vector<std::string> kept;
  std::optional<PendingOrder> lastKept;
  // The flow calls this with the order after each change and with null once it is dropped. The
  // text is the step's number and the event's id, so "0" has no event yet and "1e1" waits at the
  // second call for event e1. The order is copied, so the test can look at it after the callback
  // returns.
  core::OrderFlow flow{fake, [this](const PendingOrder* order) {
                         kept.push_back(order ? std::to_string(static_cast<int>(order->step)) + order->eventId : "-");
                         lastKept = order ? std::optional<PendingOrder>(*order) : std::nullopt;
                       }};
  int done = 0;
  std::vector<OrderStep> failures;

  // Counts completions and notes the step of each failure. The tests share these records between
  // runs, so a test that runs several orders has to reset them or count on from before.
  core::OrderFlow::Listener listener() {
    return {.done = [this] { ++done; },
            .failed = [this](OrderStep step, const backend::Result&) { failures.push_back(step); }};
  }
  // Moves the virtual clock on, so that an answer given to the scripted backend reaches the flow
  // before the test looks at the outcome.
  void settle() { loop.advance(10); }
};

TEST_F(OrderFlowTest, RunsTheThreeCallsInTurnKeepingTheOrderAtEachStep) {
  ASSERT_TRUE(flow.run(anOrder(), listener()));
  EXPECT_EQ(fake.last("callFunction:createEvent")->params, anOrder().createEvent);
  // A second run is refused by its return value while the first is under way, and it sends
  // nothing, as the count below shows.
  EXPECT_FALSE(flow.run(anOrder(), listener())) << "one order at a time";
  EXPECT_EQ(fake.count("callFunction:createEvent"), 1);

  ASSERT_TRUE(fake.answerFunction("createEvent", {{"objectId", "e1"}}));
  settle();
  const auto* closest = fake.last("callFunction:getClosestGuards");
  ASSERT_NE(closest, nullptr);
  // The id from createEvent's answer travels on from here: as a pointer in this call, and as plain
  // text under confirm in the mail.
  EXPECT_EQ(closest->params, (json{{"eventJobType", 1},
                                   {"eventLang", {"English"}},
                                   {"eventid", {{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", "e1"}}}}));
  ASSERT_TRUE(fake.answerFunction("getClosestGuards", {{"offered", 3}}));
  settle();
  const auto* mail = fake.last("callFunction:ordercreated");
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->params, (json{{"email", "ann@example.test"}, {"totalcost", 280}, {"confirm", "e1"}}));
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(fake.answerFunction("ordercreated", "sent"));
  settle();

  EXPECT_EQ(done, 1);
  EXPECT_TRUE(failures.empty());
  // "0" is kept on run, "1e1" once createEvent has answered, "2e1" after getClosestGuards, and "-"
  // after the mail's answer.
  EXPECT_EQ(kept, (std::vector<std::string>{"0", "1e1", "2e1", "-"})) << "kept before the first call, dropped at the end";
  EXPECT_FALSE(flow.order());
  EXPECT_EQ(fake.calls().size(), 3u);
}

// Each case brings the order to the step under test, makes that call fail in its own way, then
// retries and finishes the order. An answer to createEvent without an objectId counts as a failure
// too, since the later calls need that id.
TEST_F(OrderFlowTest, AFailedStepStaysKeptAndItsRetrySendsTheSameCallAgain) {
  struct Case {
    const char* label;
    OrderStep step;
    std::function<bool(testing_support::ScriptedBackend&, const char*)> fail;
  };
  const std::vector<Case> cases = {
      {"createEvent offline", OrderStep::CreateEvent,
       [](auto& scripted, const char* name) { return scripted.failOffline(name); }},
      {"createEvent answered without its event", OrderStep::CreateEvent,
       [](auto& scripted, const char*) { return scripted.answerFunction("createEvent", json::object()); }},
      {"createEvent refused", OrderStep::CreateEvent,
       [](auto& scripted, const char* name) { return scripted.fail(name, "Add a payment card before placing an order.", 119); }},
      {"getClosestGuards timed out", OrderStep::ClosestGuards,
       [](auto& scripted, const char* name) { return scripted.fail(name, "Could not reach the server (timeout).", 124); }},
      {"ordercreated unreadable", OrderStep::OrderCreated,
       [](auto& scripted, const char* name) { return scripted.failUnreadable(name, 502); }},
  };
  const char* const names[] = {"callFunction:createEvent", "callFunction:getClosestGuards", "callFunction:ordercreated"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Backend and flow are new for each case, so the call counts start at zero. The loop and the
    // listener's records are shared, which is why failures and done are cleared below.
    testing_support::ScriptedBackend backend{loop};
    std::optional<PendingOrder> stored;
    core::OrderFlow runner{backend, [&](const PendingOrder* order) {
                             stored = order ? std::optional<PendingOrder>(*order) : std::nullopt;
                           }};
    failures.clear();
    done = 0;
    ASSERT_TRUE(runner.run(anOrder(), listener()));
    // The step's number serves both as the index into names and as the number of calls that must
    // be answered first.
    const auto step = static_cast<int>(c.step);
    if (step > 0) {
      ASSERT_TRUE(backend.answerFunction("createEvent", {{"objectId", "e1"}}));
      settle();
    }
    if (step > 1) {
      // An offer to no guards is still a success, and the order moves on to the mail.
      ASSERT_TRUE(backend.answerFunction("getClosestGuards", {{"offered", 0}}));
      settle();
    }
    // Copied before the retry, because last would afterwards give the repeated call and the
    // comparison would be with itself.
    const json sent = backend.last(names[step])->params;
    ASSERT_TRUE(c.fail(backend, names[step]));
    settle();
    EXPECT_EQ(failures, (std::vector<OrderStep>{c.step}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->step, c.step) << "kept where it failed, for a retry or the next start";
    EXPECT_EQ(stored->key, kKey);
    EXPECT_FALSE(runner.busy());

    runner.retry();
    EXPECT_EQ(backend.count(names[step]), 2);
    EXPECT_EQ(backend.last(names[step])->params, sent) << "the same call, key and all";
    // Answers the repeated call and those after it: a failure at step 1 leaves getClosestGuards
    // and ordercreated. Taking 13 characters off removes "callFunction:", as answerFunction wants
    // the bare name. Only createEvent has to return an id.
    for (int later = step; later < 3; ++later) {
      ASSERT_TRUE(backend.answerFunction(std::string(names[later]).substr(13),
                                         later == 0 ? json{{"objectId", "e1"}} : json("ok")));
      settle();
    }
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(stored);
    // createEvent is sent twice only when it was the call that failed. After a later failure the
    // retry starts at the kept step, so the count stays at 1.
    EXPECT_EQ(backend.count("callFunction:createEvent"), step == 0 ? 2 : 1) << "never a second event";
  }
}

// Shows the two ways to let go of an order. drop forgets it, so a retry sends nothing and a new
// run is accepted; detach only silences the listener, while the order goes on and is still kept.
TEST_F(OrderFlowTest, ADroppedOrderIsForgottenAndALateAnswerChangesNothing) {
  ASSERT_TRUE(flow.run(anOrder(), listener()));
  ASSERT_TRUE(fake.fail("callFunction:createEvent", "An event must start at least 6 hours from now.", 142));
  settle();
  flow.drop();
  EXPECT_FALSE(flow.order());
  EXPECT_FALSE(lastKept);
  EXPECT_EQ(kept.back(), "-");
  flow.retry();
  EXPECT_EQ(fake.count("callFunction:createEvent"), 1) << "nothing left to retry";

  // Detached while a call is under way: the order still moves on and is
  // kept, and nobody is told.
  ASSERT_TRUE(flow.run(anOrder(), listener()));
  // The call is still open here. Its answer moves the order to the second step with event e2, and
  // the failure that follows adds nothing to the one already noted.
  flow.detach();
  ASSERT_TRUE(fake.answerFunction("createEvent", {{"objectId", "e2"}}));
  settle();
  ASSERT_TRUE(lastKept);
  EXPECT_EQ(lastKept->step, OrderStep::ClosestGuards);
  EXPECT_EQ(lastKept->eventId, "e2");
  ASSERT_TRUE(fake.failOffline("callFunction:getClosestGuards"));
  settle();
  EXPECT_EQ(failures.size(), 1u) << "only the first attempt's failure was told";
}

struct CancellationTest : ::testing::Test {
  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  testing_support::ScriptedBackend fake{loop};
  core::EventCancellation cancellation{fake};
  int done = 0;
  std::vector<core::EventCancellation::Step> failures;
  // The same event and address are used throughout, so the calls after a retry can be compared
  // with the first ones.
  void start() {
    cancellation.start("e1", "ann@example.test",
                       {.done = [this] { ++done; },
                        .failed = [this](core::EventCancellation::Step step, const backend::Result&) {
                          failures.push_back(step);
                        }});
  }
  void settle() { loop.advance(10); }
};

// The status is stored first and the notice goes out only after that succeeds. Each failure names
// its step, and retry resumes there: the lost save is sent again, while a refused notice is
// repeated alone.
TEST_F(CancellationTest, MarksTheEventThenNotifiesAndRetriesOnlyTheCallThatFailed) {
  using Step = core::EventCancellation::Step;
  start();
  const auto* save = fake.last("saveObject:ClientEvent");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->objectId, "e1");
  EXPECT_EQ(save->params, (json{{"status", "Cancelled"}}));
  ASSERT_TRUE(fake.failOffline("saveObject"));
  settle();
  EXPECT_EQ(failures, (std::vector<Step>{Step::SaveStatus}));
  EXPECT_EQ(fake.count("callFunction:clientcancel"), 0) << "nobody is told of a cancellation not stored";
  cancellation.retry();
  EXPECT_EQ(fake.count("saveObject"), 2);
  ASSERT_TRUE(fake.answer("saveObject", json::object()));
  settle();

  const auto* notice = fake.last("callFunction:clientcancel");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->params, (json{{"eventID", {{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", "e1"}}},
                                  {"email", "ann@example.test"}}));
  // Refused (too close to the start): told as the notice's failure; its
  // RETRY asks again, without storing the status a second time.
  ASSERT_TRUE(fake.fail("callFunction:clientcancel",
                        "An event cannot be cancelled less than 6 hours before it starts.", 119));
  settle();
  EXPECT_EQ(failures, (std::vector<Step>{Step::SaveStatus, Step::Notify}));
  EXPECT_EQ(done, 0);
  cancellation.retry();
  // Still 2, one save lost and one stored; the retry has added a second notice and no third save.
  EXPECT_EQ(fake.count("saveObject"), 2);
  EXPECT_EQ(fake.count("callFunction:clientcancel"), 2);
  ASSERT_TRUE(fake.answerFunction("clientcancel", "Cancelled"));
  settle();
  EXPECT_EQ(done, 1);
}

}  // namespace
