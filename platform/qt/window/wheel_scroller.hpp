#pragma once

#include "platform/port/device.hpp"
#include "platform/port/geometry.hpp"

namespace engine {
class Stage;
}

namespace desktop {

// Turns the mouse wheel (or a touchpad's two-finger scroll) into what a
// finger would do on a phone: the scroll view under the pointer scrolls, the
// picker wheel under it turns a row at a time, the slider under it steps as
// its arrow keys step it. What lies in front of them (an overlay that takes
// every touch, a button outside them) stops the wheel, as it would stop a
// finger; elsewhere the wheel does nothing, so it never taps anything.
class WheelScroller {
 public:
  static constexpr double kUnitsPerNotch = 40;  // a notch is 15 degrees
  static constexpr int kTouchId = 2;            // the picker's drags; the mouse is 1

  // `at` in content units; `delta` in content units the content should
  // follow (positive: the content moves down or right, as under a finger
  // dragged that way). Picker turns go to `host` as a drag of touch kTouchId.
  void scroll(engine::Stage& stage, port::DeviceHost& host, port::Point at, port::Point delta);

 private:
  double pickerRest_ = 0;  // wheel travel short of a whole row, kept for the next event
  double sliderRest_ = 0;  // and short of a slider's step
};

}  // namespace desktop
