/*
 * Measures a touch from the left end of a row's star span: with the centre at 160 the span is 100
 * to 300, so x = 150 gives ceil(50 / 40) = 2.
 */
#include "screens/info/star_rule.hpp"

#include <cmath>

namespace screens {

std::optional<int> starsAt(double x, double rowCentreX) {
  const double left = rowCentreX - kStarSpanLeft;
  const double right = left + kStarCount * kStarPitch;
  if (x < left || x > right) return std::nullopt;
  return static_cast<int>(std::ceil((x - left) / kStarPitch));
}

}  // namespace screens
