/*
 * Turns a time fraction into progress with one closed formula per curve, keeping no state. Both
 * ends are answered before the switch, so the formulas see only values strictly between 0 and 1,
 * and a NaN fails the first test and gives 0.
 */
#include "platform/engine/easing.hpp"

#include <cmath>
#include <numbers>

namespace engine {

double ease(Easing easing, double t) {
  // The ends are exact for every curve (and out-of-range times are clamped).
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  constexpr double pi = std::numbers::pi;
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic: {
      const double u = t - 1;
      return u * u * u + 1;
    }
    case Easing::InOutCubic: {
      if (t < 0.5) return 4 * t * t * t;
      const double u = 2 * t - 2;
      return u * u * u / 2 + 1;
    }
    case Easing::InSine:
      return 1 - std::cos(t * pi / 2);
    case Easing::OutSine:
      return std::sin(t * pi / 2);
    case Easing::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Easing::InExpo:
      // At t = 0 this would give 2^-10, about 0.001, so the exact start depends on the early
      // return above.
      return std::pow(2, 10 * (t - 1));
    case Easing::OutExpo:
      return 1 - std::pow(2, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Easing::OutBack: {
      constexpr double s = 1.70158;
      const double u = t - 1;
      // Halfway, u = -0.5 gives 0.25 * 0.35079 + 1, about 1.088: already past the end.
      return u * u * ((s + 1) * u + s) + 1;
    }
  }
  return t;
}

}  // namespace engine
