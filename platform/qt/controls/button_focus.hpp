#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/port/device.hpp"
#include "platform/port/geometry.hpp"

namespace engine {
class DisplayObject;
class Stage;
}  // namespace engine

namespace desktop {

// The keyboard's way to the screen's buttons, after its fields: Tab goes on
// from the last field to the buttons a tap would reach now (not those an
// overlay covers), in reading order; Return or Space presses the one that
// has the focus, as a tap at its middle. Switches, sliders and objects that
// act on a tap (a list's card) count as buttons; a slider is not pressed
// but stepped, by the arrow keys.
class ButtonFocus {
 public:
  static constexpr int kTouchId = 3;  // the mouse is 1, the wheel's drags 2

  // The buttons a tap reaches, in reading order.
  static std::vector<std::shared_ptr<engine::DisplayObject>> reachable(engine::Stage& stage);

  // Moves to the next (or previous) button; false when it runs past the
  // last (or first) one, and the focus leaves the buttons.
  bool step(engine::Stage& stage, bool forward);
  // Focus on the first (or last) reachable button; false when there is none.
  bool enter(engine::Stage& stage, bool first);
  void clear() { focused_.reset(); }
  // The button with the focus, while it is still reachable.
  std::shared_ptr<engine::DisplayObject> focused(engine::Stage& stage) const;
  // Its bounds in content units, for the focus ring.
  std::optional<port::Rect> ring(engine::Stage& stage) const;
  // A tap on it; false when no button has the focus.
  bool press(engine::Stage& stage, port::DeviceHost& host);
  // One step of the slider with the focus (direction > 0: up); false when
  // no slider has it.
  bool stepSlider(engine::Stage& stage, int direction);

 private:
  std::weak_ptr<engine::DisplayObject> focused_;
};

}  // namespace desktop
