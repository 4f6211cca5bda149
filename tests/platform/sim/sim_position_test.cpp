// The simulated position as tests script it: queued readings before the
// standing one, each answered later on the loop, a slow or timed-out
// reading only once the app's limit has passed.

#include "platform/sim/sim_position.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sim/sim_loop.hpp"

namespace {

using port::PositionFailure;

TEST(SimPosition, AnswersScriptedReadingsOnTheLoopWithinTheLimit) {
  sim::SimLoop loop(sim::SimLoop::Mode::Virtual, 0);
  sim::SimPosition position(loop);
  std::optional<port::PositionReading> got;
  const auto read = [&](port::Millis limit) {
    got.reset();
    position.readOnce(limit, [&](const port::PositionReading& reading) { got = reading; });
  };

  read(1000);  // nothing scripted: no positioning
  EXPECT_FALSE(got);
  loop.advance(200);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure, PositionFailure::Unavailable);

  position.setFix({34.05, -118.24, 8});
  position.queue({PositionFailure::Denied, {}});
  read(1000);
  loop.advance(200);
  EXPECT_EQ(got->failure, PositionFailure::Denied);
  read(1000);
  loop.advance(200);
  ASSERT_TRUE(got->ok());
  EXPECT_EQ(got->fix.accuracyMetres, 8);

  // A timed-out reading, or one slower than the limit, ends at the limit.
  position.queue({PositionFailure::TimedOut, {}});
  read(5000);
  loop.advance(4999);
  EXPECT_FALSE(got);
  loop.advance(1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure, PositionFailure::TimedOut);
  position.setDelay(3000);
  read(1000);
  loop.advance(1000);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->failure, PositionFailure::TimedOut);

  EXPECT_EQ(position.readings(), 5);
  EXPECT_EQ(position.lastTimeout(), 1000);
}

}  // namespace
