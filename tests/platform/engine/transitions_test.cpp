/*
 * Checks the easing curves on their own, then runs Transitions on a simulated clock and compares
 * the properties of a rect with values worked out by hand. Starting a transition with to() writes
 * nothing to the target; values move when advanceTo() is given a new time, while from() sets its
 * values at once. The fixture's advance() moves the clock and then runs one frame, so how a test
 * splits its time decides which frames the transitions see. Completion and cancel callbacks write
 * to a log, which also shows when a transition ended without calling either.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/easing.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/stage.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/sim/sim_loop.hpp"

namespace engine {
namespace {

// Kept by hand: a new curve is covered by the two tests that loop over this list only once it is
// added here.
constexpr Easing kAllEasings[] = {
    Easing::Linear,    Easing::InQuad,   Easing::OutQuad,   Easing::InOutQuad, Easing::InCubic,
    Easing::OutCubic,  Easing::InOutCubic, Easing::InSine,  Easing::OutSine,   Easing::InOutSine,
    Easing::InExpo,    Easing::OutExpo,  Easing::InOutExpo, Easing::OutBack,
};

// The ends are compared exactly because a bare formula can miss them: 2^(10(t - 1)) for InExpo
// gives about 0.001 at 0, not 0. Only 0.1 and 0.9 are compared for the rise, as OutBack goes above
// 1 and falls back.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Easing e : kAllEasings) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(ease(e, 0), 0.0);
    EXPECT_EQ(ease(e, 1), 1.0);
    EXPECT_EQ(ease(e, -0.5), 0.0);  // clamped
    EXPECT_EQ(ease(e, 1.5), 1.0);
    // Rising on the whole from start to end.
    EXPECT_LT(ease(e, 0.1), ease(e, 0.9));
  }
}

TEST(Easing, CurvesHaveTheirShapes) {
  EXPECT_DOUBLE_EQ(ease(Easing::Linear, 0.25), 0.25);
  EXPECT_DOUBLE_EQ(ease(Easing::InQuad, 0.5), 0.25);
  EXPECT_DOUBLE_EQ(ease(Easing::OutQuad, 0.5), 0.75);
  // The in-out curves join two halves: 2 * 0.25² = 0.125 on the way in, and its mirror 1 - 2 *
  // 0.25² = 0.875 on the way out.
  EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.25), 0.125);
  EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.75), 0.875);
  EXPECT_DOUBLE_EQ(ease(Easing::InCubic, 0.5), 0.125);
  EXPECT_DOUBLE_EQ(ease(Easing::OutCubic, 0.5), 0.875);
  EXPECT_DOUBLE_EQ(ease(Easing::InOutCubic, 0.5), 0.5);
  // The sine curves go through library trigonometry, whose last digits may differ, so they get a
  // small tolerance.
  EXPECT_NEAR(ease(Easing::InSine, 0.5), 1 - std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(ease(Easing::OutSine, 0.5), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(ease(Easing::InOutSine, 0.5), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(ease(Easing::InExpo, 0.5), std::pow(2.0, -5));
  EXPECT_DOUBLE_EQ(ease(Easing::OutExpo, 0.5), 1 - std::pow(2.0, -5));
  EXPECT_DOUBLE_EQ(ease(Easing::InOutExpo, 0.5), 0.5);
  // The ins stay beneath the line, the outs above it.
  EXPECT_LT(ease(Easing::InCubic, 0.3), 0.3);
  EXPECT_GT(ease(Easing::OutSine, 0.3), 0.3);
}

TEST(Easing, OutBackOvershootsThenSettles) {
  double highest = 0;
  // Samples the inside of the curve in hundredths. The peak lies near 0.58, so the closest sample
  // falls short of it by far less than the 0.01 allowed.
  for (int i = 1; i < 100; ++i) highest = std::max(highest, ease(Easing::OutBack, i / 100.0));
  EXPECT_GT(highest, 1.0);
  EXPECT_NEAR(highest, 1.1, 0.01);  // the usual overshoot of s = 1.70158: about 10 %
}

class TransitionsTest : public ::testing::Test {
 protected:
  TransitionsTest() {
    // With a clock set, a transition counts its time from the clock's reading when it is started.
    // The loop is declared before the transitions and so is destroyed after them.
    transitions.setClock(&loop);
    rect->setPosition(0, 0);
  }

  // The clock has to move first, since the frame takes its time from it. However large the step,
  // the transitions see a single frame.
  void advance(port::Millis ms) {
    loop.advance(ms);
    transitions.advanceTo(loop.uptimeMs());
  }

  // The easing is left at its default, which the half-way values in these tests take to be linear.
  static TransitionOptions linear(port::Millis time, port::Millis delay = 0) {
    TransitionOptions options;
    options.time = time;
    options.delay = delay;
    return options;
  }

  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  Transitions transitions;
  StagePtr stage = Stage::create({});
  // Built from `stage`, so it has to stay declared after it.
  RectPtr rect = stage->insert(RectShape::create(10, 10));
  std::vector<std::string> log;
};

TEST_F(TransitionsTest, MovesFromWhereItStandsWhenTheDelayHasPassed) {
  TransitionOptions options = linear(100, 50);
  options.onComplete = [this] { log.push_back("done"); };
  const TransitionHandle handle = transitions.to(rect, {{Prop::X, 100}, {Prop::Alpha, 0}}, options);
  EXPECT_TRUE(handle.valid());
  EXPECT_TRUE(transitions.isRunning(handle));

  rect->setX(20);  // moved during the delay: the tween starts from here
  advance(40);
  EXPECT_EQ(rect->x(), 20);
  advance(10);  // t = 50: the start
  EXPECT_EQ(rect->x(), 20);
  EXPECT_EQ(rect->alpha(), 1);
  // The start values were read at t = 50, so x is half way from 20 to 100 and alpha half way from
  // 1 to 0.
  advance(50);  // half way
  EXPECT_DOUBLE_EQ(rect->x(), 60);
  EXPECT_DOUBLE_EQ(rect->alpha(), 0.5);

  const auto running = transitions.running();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].target, rect);
  EXPECT_EQ(running[0].startsAt, 50);
  EXPECT_EQ(running[0].endsAt, 150);

  // This is t = 149, one millisecond before the end, so nothing may have completed yet.
  advance(49);
  EXPECT_TRUE(log.empty());
  advance(30);  // past the end: exact end values, then the callback
  EXPECT_EQ(rect->x(), 100);
  EXPECT_EQ(rect->alpha(), 0);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
  EXPECT_FALSE(transitions.isRunning(handle));
  EXPECT_TRUE(transitions.running().empty());
}

TEST_F(TransitionsTest, TheFirstFrameAfterTheDelayTakesTheStartValues) {
  transitions.to(rect, {{Prop::Y, 100}}, linear(100, 30));
  rect->setY(10);
  // Progress counts from the due start at 30, not from this frame, so the tween is at 0.2 already.
  // The start value is still the 10 found now: 10 + 90 * 0.2 = 28.
  advance(50);  // first frame after the delay, already 20 ms in
  EXPECT_DOUBLE_EQ(rect->y(), 10 + 90 * 0.2);
}

TEST_F(TransitionsTest, EasingShapesTheWay) {
  TransitionOptions options = linear(100);
  options.easing = Easing::OutQuad;
  transitions.to(rect, {{Prop::Rotation, 80}}, options);
  advance(50);
  // OutQuad gives 0.75 at half time, and 0.75 * 80 = 60.
  EXPECT_DOUBLE_EQ(rect->rotation(), 60);
  advance(50);
  EXPECT_EQ(rect->rotation(), 80);
}

TEST_F(TransitionsTest, EveryCurveEndsOnTheExactValues) {
  for (Easing e : kAllEasings) {
    TransitionOptions options = linear(90);
    options.easing = e;
    // Reset on each pass, or from the second curve on the tween would start at its own end value.
    // The end is compared exactly, so it has to be assigned: adding the scaled distance to 0.3
    // could round to a neighbour of 1.7.
    rect->setXScale(0.3);
    transitions.to(rect, {{Prop::XScale, 1.7}}, options);
    advance(33);
    advance(100);
    EXPECT_EQ(rect->xScale(), 1.7) << static_cast<int>(e);
  }
}

TEST_F(TransitionsTest, TimeZeroCompletesAtTheNextAdvance) {
  TransitionOptions options = linear(0);
  options.onComplete = [this] { log.push_back("done"); };
  transitions.to(rect, {{Prop::YScale, 3}}, options);
  EXPECT_EQ(rect->yScale(), 1);
  // The clock has not moved, so the time given equals the start. A duration of zero has to count
  // as finished without dividing by it, and the callback waits for this call too.
  transitions.advanceTo(loop.uptimeMs());
  EXPECT_EQ(rect->yScale(), 3);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TransitionsTest, FromSetsAtOnceAndComesBack) {
  rect->setPosition(10, 20);
  transitions.from(rect, {{Prop::X, 110}, {Prop::Alpha, 0}}, linear(100));
  EXPECT_EQ(rect->x(), 110);
  EXPECT_EQ(rect->alpha(), 0);
  advance(25);
  // The tween runs back to the value x had before the call: 110 - 100 * 0.25 = 85. A property that
  // is not listed, such as y, is left alone.
  EXPECT_DOUBLE_EQ(rect->x(), 85);
  advance(100);
  EXPECT_EQ(rect->x(), 10);
  EXPECT_EQ(rect->alpha(), 1);
  EXPECT_EQ(rect->y(), 20);
}

TEST_F(TransitionsTest, CancelStopsWhereItStandsAndCallsOnCancel) {
  TransitionOptions options = linear(100);
  options.onComplete = [this] { log.push_back("done"); };
  options.onCancel = [this] { log.push_back("cancelled"); };
  const TransitionHandle handle = transitions.to(rect, {{Prop::X, 100}}, options);
  advance(30);
  transitions.cancel(handle);
  transitions.cancel(handle);  // already over: nothing
  transitions.cancel(TransitionHandle{});
  // onCancel runs inside cancel(), before any further frame. The stale handle and the empty one
  // add no second line.
  EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
  advance(200);
  EXPECT_DOUBLE_EQ(rect->x(), 30);
  EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
}

TEST_F(TransitionsTest, CancelAllStopsOnlyThatObjectsTransitions) {
  auto other = stage->insert(RectShape::create(1, 1));
  TransitionOptions options = linear(100);
  options.onCancel = [this] { log.push_back("cancelled"); };
  transitions.to(rect, {{Prop::X, 100}}, options);
  transitions.to(rect, {{Prop::Y, 100}}, options);
  transitions.to(other, {{Prop::X, 100}}, linear(100));
  // No frame has run yet, so x stays 0; transitions that have not moved anything still report
  // their cancellation.
  transitions.cancelAll(*rect);
  EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "cancelled"}));
  advance(100);
  EXPECT_EQ(rect->x(), 0);
  EXPECT_EQ(other->x(), 100);
}

TEST_F(TransitionsTest, CallbacksMayStartAndCancelTransitions) {
  TransitionHandle doomed;
  TransitionOptions first = linear(100);
  // `doomed` is captured by reference because it gets its handle only after this callback has been
  // built. The callback changes the set of transitions while a frame is working through it.
  first.onComplete = [this, &doomed] {
    log.push_back("first");
    transitions.cancel(doomed);
    TransitionOptions second = linear(100);
    second.onComplete = [this] { log.push_back("second"); };
    transitions.to(rect, {{Prop::X, 0}}, second);
  };
  TransitionOptions third = linear(500);
  third.onCancel = [this] { log.push_back("third cancelled"); };
  transitions.to(rect, {{Prop::X, 100}}, first);
  doomed = transitions.to(rect, {{Prop::Y, 100}}, third);

  advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third cancelled"}));
  EXPECT_EQ(rect->x(), 100);  // the new one starts at the next frame
  // The third may or may not have been stepped in this frame before it was cancelled, which would
  // leave y at 20 or at 0. So the test reads y and asks only that it stays put.
  const double y = rect->y();
  advance(50);
  EXPECT_DOUBLE_EQ(rect->x(), 50);
  EXPECT_EQ(rect->y(), y);
  advance(50);
  EXPECT_EQ(rect->x(), 0);
  EXPECT_EQ(log.back(), "second");
}

TEST_F(TransitionsTest, ARemovedTargetEndsSilently) {
  TransitionOptions options = linear(100);
  options.onComplete = [this] { log.push_back("done"); };
  options.onCancel = [this] { log.push_back("cancelled"); };
  const TransitionHandle handle = transitions.to(rect, {{Prop::X, 100}}, options);
  advance(50);
  rect->removeSelf();
  // Checked without a frame in between: leaving the stage ends the transition at once, and neither
  // callback is called.
  EXPECT_TRUE(transitions.running().empty());
  advance(100);
  EXPECT_DOUBLE_EQ(rect->x(), 50);  // kept where it stood
  EXPECT_FALSE(transitions.isRunning(handle));
  EXPECT_TRUE(log.empty());

  // A target that is destroyed, and one never on a stage, end the same way.
  auto loose = RectShape::create(1, 1);
  transitions.to(loose, {{Prop::X, 100}}, options);
  {
    auto gone = stage->insert(RectShape::create(1, 1));
    transitions.to(gone, {{Prop::X, 100}}, options);
    gone->removeSelf();
  }
  // Twice the duration, so either transition would have moved its target and logged "done" had it
  // still been running.
  advance(200);
  EXPECT_EQ(loose->x(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(TransitionsTest, WithoutAClockTheLastAdvanceIsNow) {
  // With no clock, to() takes the start from the last advanceTo, 1000, which makes 1050 half way.
  // Counted from 0 the tween would already be over and x would be 100.
  Transitions unclocked;
  unclocked.advanceTo(1000);
  unclocked.to(rect, {{Prop::X, 100}}, linear(100));
  unclocked.advanceTo(1050);
  EXPECT_DOUBLE_EQ(rect->x(), 50);
}

}  // namespace
}  // namespace engine
