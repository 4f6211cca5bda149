/*
 * Changes display properties over time through a list of tweens, which advanceTo walks in the
 * order they were added. to() only queues a tween; its start values are read in the first advance
 * at or after the end of its delay, so they include whatever moved the object in the meantime.
 * Objects are held weakly, and a tween whose object is gone or off the stage is dropped. Callbacks
 * run only after their tween has been erased, since they may change the list themselves.
 */
#include "platform/engine/transitions.hpp"

#include <algorithm>

namespace engine {

double getProp(const DisplayObject& object, Prop prop) {
  switch (prop) {
    case Prop::X: return object.x();
    case Prop::Y: return object.y();
    case Prop::XScale: return object.xScale();
    case Prop::YScale: return object.yScale();
    case Prop::Rotation: return object.rotation();
    case Prop::Alpha: return object.alpha();
  }
  return 0;
}

void setProp(DisplayObject& object, Prop prop, double value) {
  switch (prop) {
    case Prop::X: object.setX(value); break;
    case Prop::Y: object.setY(value); break;
    case Prop::XScale: object.setXScale(value); break;
    case Prop::YScale: object.setYScale(value); break;
    case Prop::Rotation: object.setRotation(value); break;
    case Prop::Alpha: object.setAlpha(value); break;
  }
}

namespace {

bool onStage(const std::shared_ptr<DisplayObject>& target) {
  return target && target->stage() != nullptr;
}

}  // namespace

port::Millis Transitions::now() const { return loop_ != nullptr ? loop_->uptimeMs() : lastAdvance_; }

TransitionHandle Transitions::to(const std::shared_ptr<DisplayObject>& target, PropValues to,
                                 TransitionOptions options) {
  if (!target) return {};
  Tween tween;
  tween.id = nextId_++;
  tween.target = target;
  tween.to = std::move(to);
  tween.createdAt = now();
  tween.options = std::move(options);
  // Negative times become 0. Such a tween ends in the first advance that reaches its start, before
  // the division by its time.
  tween.options.time = std::max<port::Millis>(tween.options.time, 0);
  tween.options.delay = std::max<port::Millis>(tween.options.delay, 0);
  tweens_.push_back(std::move(tween));
  return TransitionHandle(tweens_.back().id);
}

TransitionHandle Transitions::from(const std::shared_ptr<DisplayObject>& target, PropValues from,
                                   TransitionOptions options) {
  if (!target) return {};
  PropValues back;
  back.reserve(from.size());
  // All present values are read before the first write, so a property listed twice still gets its
  // true value back. With a delay, the object waits at the `from` values.
  for (const auto& [prop, value] : from) back.emplace_back(prop, getProp(*target, prop));
  for (const auto& [prop, value] : from) setProp(*target, prop, value);
  return to(target, std::move(back), std::move(options));
}

void Transitions::cancel(TransitionHandle handle) {
  auto it = std::find_if(tweens_.begin(), tweens_.end(),
                         [&](const Tween& t) { return t.id == handle.id_; });
  if (it == tweens_.end()) return;
  // Read before the erase, which destroys the tween. An invalid handle has already returned above,
  // since ids start at 1.
  const bool alive = onStage(it->target.lock());
  std::function<void()> onCancel = std::move(it->options.onCancel);
  tweens_.erase(it);
  // One whose object is gone or off the stage has ended already, silently.
  if (alive && onCancel) onCancel();
}

void Transitions::cancelAll(const DisplayObject& target) {
  // Gathered first because cancel erases from the list and runs onCancel, which may change it
  // again. A handle that is gone by its turn does nothing.
  std::vector<TransitionHandle> handles;
  for (const Tween& t : tweens_) {
    if (t.target.lock().get() == &target) handles.push_back(TransitionHandle(t.id));
  }
  for (TransitionHandle handle : handles) cancel(handle);
}

bool Transitions::isRunning(TransitionHandle handle) const {
  return handle.valid() && std::any_of(tweens_.begin(), tweens_.end(),
                                       [&](const Tween& t) { return t.id == handle.id_; });
}

std::vector<Transitions::Running> Transitions::running() const {
  std::vector<Running> out;
  for (const Tween& t : tweens_) {
    auto target = t.target.lock();
    if (!onStage(target)) continue;  // ends at the next advance, without a call
    const port::Millis startsAt = t.createdAt + t.options.delay;
    out.push_back(Running{std::move(target), t.to, startsAt, startsAt + t.options.time});
  }
  return out;
}

void Transitions::advanceTo(port::Millis now) {
  lastAdvance_ = now;
  // Callbacks may start and cancel transitions: walk the ones there now, by id.
  std::vector<std::uint64_t> ids;
  ids.reserve(tweens_.size());
  for (const Tween& t : tweens_) ids.push_back(t.id);

  for (std::uint64_t id : ids) {
    // Looked up anew for each id, as a callback may have moved the list's storage. Tweens added
    // during the walk wait for the next advance.
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
    if (it == tweens_.end()) continue;  // cancelled by a callback
    Tween& tween = *it;
    const std::shared_ptr<DisplayObject> target = tween.target.lock();
    if (!onStage(target)) {
      tweens_.erase(it);
      continue;
    }
    const port::Millis startsAt = tween.createdAt + tween.options.delay;
    if (now < startsAt) continue;
    // Taken once and in the order of `to`, so that index i below pairs each start value with its
    // end value.
    if (!tween.started) {
      tween.started = true;
      tween.from.clear();
      for (const auto& [prop, value] : tween.to) tween.from.emplace_back(prop, getProp(*target, prop));
    }
    const port::Millis endsAt = startsAt + tween.options.time;
    if (now >= endsAt) {
      for (const auto& [prop, value] : tween.to) setProp(*target, prop, value);
      std::function<void()> onComplete = std::move(tween.options.onComplete);
      tweens_.erase(it);
      if (onComplete) onComplete();
      continue;
    }
    // Created at 1000 with delay 200 and time 500, a tween starts at 1200. At 1325 progress is 125
    // / 500 = 0.25, and a linear one from 10 to 50 stands at 20.
    const double progress =
        static_cast<double>(now - startsAt) / static_cast<double>(tween.options.time);
    const double eased = ease(tween.options.easing, progress);
    for (std::size_t i = 0; i < tween.to.size(); ++i) {
      const double from = tween.from[i].second;
      setProp(*target, tween.to[i].first, from + (tween.to[i].second - from) * eased);
    }
  }
}

}  // namespace engine
