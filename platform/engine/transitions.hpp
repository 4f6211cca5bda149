#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/display_object.hpp"
#include "platform/engine/easing.hpp"
#include "platform/port/event_loop.hpp"

namespace engine {

enum class Prop { X, Y, XScale, YScale, Rotation, Alpha };

using PropValues = std::vector<std::pair<Prop, double>>;

struct TransitionOptions {
  port::Millis time = 500;
  port::Millis delay = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete{};  // after the end values are set
  std::function<void()> onCancel{};
};

class TransitionHandle {
 public:
  TransitionHandle() = default;
  bool valid() const { return id_ != 0; }
  friend bool operator==(const TransitionHandle&, const TransitionHandle&) = default;

 private:
  friend class Transitions;
  explicit TransitionHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// Tweens of display properties, advanced by the frame pulse. A transition
// takes its start values when its delay has passed; at its end it sets the
// end values exactly and then calls onComplete. A transition whose object has
// left the stage, or has been destroyed, ends without a call.
class Transitions {
 public:
  struct Running {
    std::shared_ptr<DisplayObject> target;
    PropValues to;
    port::Millis startsAt = 0;
    port::Millis endsAt = 0;
  };

  // Animates from the present values to `to`.
  TransitionHandle to(const std::shared_ptr<DisplayObject>& target, PropValues to,
                      TransitionOptions options);
  // Sets `from` at once and animates back to the present values.
  TransitionHandle from(const std::shared_ptr<DisplayObject>& target, PropValues from,
                        TransitionOptions options);

  // Stops a transition where it stands and calls its onCancel; an ended or
  // unknown handle does nothing.
  void cancel(TransitionHandle handle);
  // Cancels every transition of `target`.
  void cancelAll(const DisplayObject& target);

  bool isRunning(TransitionHandle handle) const;
  std::vector<Running> running() const;

  // Moves every transition to `now`; called once per frame.
  void advanceTo(port::Millis now);
  // Where new transitions read the time; without a clock, the time of the
  // last advanceTo.
  void setClock(const port::EventLoop* loop) { loop_ = loop; }

 private:
  struct Tween {
    std::uint64_t id = 0;
    std::weak_ptr<DisplayObject> target;
    PropValues from;
    PropValues to;
    bool started = false;
    port::Millis createdAt = 0;
    TransitionOptions options;
  };
  port::Millis now() const;

  const port::EventLoop* loop_ = nullptr;
  port::Millis lastAdvance_ = 0;  // the clock when none is set
  std::vector<Tween> tweens_;
  std::uint64_t nextId_ = 1;
};

double getProp(const DisplayObject& object, Prop prop);
void setProp(DisplayObject& object, Prop prop, double value);

}  // namespace engine
