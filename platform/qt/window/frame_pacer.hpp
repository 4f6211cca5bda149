#pragma once

#include <functional>

#include <QTimer>

namespace desktop {

// Runs the window's frame pulse only while the picture can change by
// itself. Anything from outside (input, a task of the app's loop, a resize)
// wakes it; after each pulse it is told whether something is still moving
// (a transition, a playing sprite) and stops once nothing has moved for a
// few frames. A still screen thus costs no frames and no repaints at all.
class FramePacer {
 public:
  static constexpr int kFrameMs = 16;      // with a precise timer: about 60 a second
  static constexpr int kSettleFrames = 3;  // still frames before the pulse stops

  explicit FramePacer(std::function<void()> pulse);

  // While disabled no pulse runs (tests drive frames themselves).
  void setEnabled(bool enabled);
  // Something may have changed: pulse again.
  void wake();
  // Called after each pulse.
  void framed(bool moving);
  bool running() const { return timer_.isActive(); }
  void stop() { timer_.stop(); }

 private:
  QTimer timer_;
  bool enabled_ = true;
  int stillFrames_ = 0;
};

}  // namespace desktop
