#pragma once

#include <functional>

#include "platform/port/event_loop.hpp"

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One phase of a touch, in content units on the stage.
struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;         // the same for every phase of one touch
  double x = 0;
  double y = 0;
  double xStart = 0;  // where the touch began
  double yStart = 0;
  port::Millis time = 0;
  DisplayObject* target = nullptr;  // the object whose listener is called
};

// Returns true when it handled the touch: propagation to the objects beneath
// stops there.
using TouchListener = std::function<bool(const TouchEvent&)>;

}  // namespace engine
