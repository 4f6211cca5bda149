#pragma once

namespace engine {

enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  OutBack,  // overshoots the end slightly, then settles on it
};

// Progress along the curve for a time fraction t in 0..1; 0 maps to 0 and 1
// to 1 for every curve.
double ease(Easing easing, double t);

}  // namespace engine
