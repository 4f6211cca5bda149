/*
 * Drives a counter through raises and sets and records what its listener is told: one call for
 * each real change, carrying the new number, which stops at zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/relay/badge.hpp"

namespace {

TEST(BadgeTest, TheListenerHearsOfEachChangeAndTheNumberNeverGoesBelowZero) {
  std::vector<int> heard;
  relay::Badge badge([&heard](int number) { heard.push_back(number); });
  badge.raise();
  badge.raise();
  badge.set(2);   // no change
  badge.set(-4);  // as low as it goes
  badge.set(0);   // no change
  // Counts on from the clamped 0, so 1 is heard here and not -3.
  badge.raise();
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(badge.number(), 1);
}

TEST(BadgeTest, ALaterListenerHearsOnlyLaterChanges) {
  relay::Badge badge;
  badge.set(3);  // nobody listens yet
  std::vector<int> heard;
  badge.setListener([&heard](int number) { heard.push_back(number); });
  badge.raise();
  EXPECT_EQ(heard, (std::vector<int>{4}));
}

}  // namespace
