/*
 * Drives the frame pulses with a precise timer: waking starts it, each frame reports back through
 * framed(), and a run of still frames stops it.
 */
#include "platform/qt/window/frame_pacer.hpp"

namespace desktop {

FramePacer::FramePacer(std::function<void()> pulse) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFrameMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(pulse));
}

void FramePacer::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_) {
    wake();
  } else {
    timer_.stop();
  }
}

void FramePacer::wake() {
  stillFrames_ = 0;
  if (enabled_ && !timer_.isActive()) timer_.start();
}

void FramePacer::framed(bool moving) {
  if (moving) {
    stillFrames_ = 0;
    return;
  }
  // Only still frames in a row count.
  if (++stillFrames_ >= kSettleFrames) timer_.stop();
}

}  // namespace desktop
