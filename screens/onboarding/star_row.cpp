/*
 * Splits a clamped rating into whole stars and at most one half star, then names a frame for each
 * position.
 */
#include "screens/onboarding/star_row.hpp"

#include <algorithm>
#include <cmath>

namespace screens {

std::array<const char*, 5> starFrames(double rating) {
  const double r = std::isnan(rating) ? 0 : std::clamp(rating, 0.0, 5.0);
  const int full = static_cast<int>(std::floor(r));
  // For 3.2 this is 4 - 3 = 1, for 3 it is 0.
  const int half = static_cast<int>(std::ceil(r)) - full;
  std::array<const char*, 5> frames{};
  for (int i = 0; i < 5; ++i) {
    frames[static_cast<std::size_t>(i)] = i < full ? "star_3@2x" : i < full + half ? "star_2@2x" : "star_1@2x";
  }
  return frames;
}

}  // namespace screens
