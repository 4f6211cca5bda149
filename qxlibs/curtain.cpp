/*
 * Covers and uncovers the screens by animating the alpha of one black rectangle. The three public
 * fades first settle pendingTarget_, then share fadeTo, which cancels the running transition and
 * keeps the handle of the new one in fade_.
 */
#include "qxlibs/curtain.hpp"

#include <utility>

namespace qx {
namespace {

constexpr double kWidth = 840;
constexpr double kHeight = 1220;

}  // namespace

Curtain::Curtain(engine::Runtime& runtime, port::Size content)
    : runtime_(runtime),
      rect_(runtime.display().newRect(content.width / 2, content.height / 2, kWidth, kHeight)) {
  rect_->setFillColor({0, 0, 0, 1});
  rect_->setTouchListener([](const engine::TouchEvent&) { return true; });
}

Curtain::~Curtain() {
  stop();
  rect_->removeSelf();
}

bool Curtain::isFading() const { return runtime_.transitions().isRunning(fade_); }

void Curtain::stop() {
  runtime_.transitions().cancel(fade_);
  fade_ = {};
}

void Curtain::fadeIn(port::Millis time, std::function<void()> done) {
  pendingTarget_.clear();
  stop();
  rect_->setAlpha(1);
  fadeTo(0, time, std::move(done));
}

void Curtain::fadeOut(port::Millis time, const std::string& sceneName) {
  pendingTarget_ = sceneName;
  fadeTo(1, time, [this] {
    // Empties the slot before the change of scene, so a fadeOut started from within gotoScene
    // keeps the target it sets.
    const std::string target = std::exchange(pendingTarget_, {});
    if (!target.empty()) runtime_.scenes().gotoScene(target);
  });
}

void Curtain::fadeOutLocal(port::Millis time, std::function<void()> done) {
  pendingTarget_.clear();
  fadeTo(1, time, std::move(done));
}

void Curtain::fadeTo(double alpha, port::Millis time, std::function<void()> done) {
  stop();
  fade_ = runtime_.transitions().to(
      rect_, {{engine::Prop::Alpha, alpha}},
      {.time = time,
       .easing = engine::Easing::Linear,
       .onComplete = [this, done = std::move(done)] {
         // Cleared before `done` runs: `done` may start another fade, whose fresh handle would
         // otherwise be wiped.
         fade_ = {};
         if (done) done();
       }});
}

}  // namespace qx
