#pragma once

#include <functional>
#include <string>

#include "platform/engine/runtime.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/transitions.hpp"

namespace qx {

// The black curtain through which screens fade into each other. It starts
// fully opaque and swallows touches while it is not fully transparent (the
// stage passes over fully transparent objects).
//
// One fade runs at a time and the latest call wins: a fade started while
// another runs cancels it and goes on from the present opacity. So a second
// fadeOut before the first has ended replaces the target and the change
// happens once, to the second target; a fadeIn or fadeOutLocal during a
// fadeOut drops its change of screen altogether.
class Curtain {
 public:
  // `runtime` must outlive the curtain.
  Curtain(engine::Runtime& runtime, port::Size content);
  Curtain(const Curtain&) = delete;
  Curtain& operator=(const Curtain&) = delete;
  // Stops a fade under way (its completion never runs) and takes the
  // curtain off the stage.
  ~Curtain();

  // Opaque at once, then transparent over `time` (linear); then `done`.
  void fadeIn(port::Millis time, std::function<void()> done = {});
  // To opaque over `time`, then a plain change to the screen named.
  void fadeOut(port::Millis time, const std::string& sceneName);
  // To opaque over `time`, then `done`.
  void fadeOutLocal(port::Millis time, std::function<void()> done);

  double alpha() const { return rect_->alpha(); }
  bool isFading() const;
  // The screen the fadeOut under way changes to; empty when none.
  const std::string& pendingTarget() const { return pendingTarget_; }
  const engine::RectPtr& rect() const { return rect_; }

 private:
  void fadeTo(double alpha, port::Millis time, std::function<void()> done);
  void stop();

  engine::Runtime& runtime_;
  engine::RectPtr rect_;
  engine::TransitionHandle fade_;
  std::string pendingTarget_;
};

}  // namespace qx
