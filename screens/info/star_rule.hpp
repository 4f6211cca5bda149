#pragma once

#include <optional>

namespace screens {

// A rating row's five star places, 40 units apart, span 200 units: from 60
// units left of the row's centre to 140 units right of it. A touch at x on
// that span rates ceil((x - left end) / 40), 0 exactly on the left end; a
// touch outside it changes nothing (empty).
inline constexpr int kStarCount = 5;
inline constexpr double kStarPitch = 40;
inline constexpr double kStarSpanLeft = 60;

std::optional<int> starsAt(double x, double rowCentreX);

}  // namespace screens
