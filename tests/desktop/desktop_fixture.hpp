#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"

namespace desktop::testing {

// Runs Qt's events (and so the device's loop) until `done` or the timeout.
bool processUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// A desktop device with the engine on it, its window shown offscreen. Frames
// are driven by the test (pulse), not by the window's timer.
class DesktopTest : public ::testing::Test {
 protected:
  // Window in logical pixels, content in content units.
  void start(int windowWidth, int windowHeight, port::Size content = {320, 480});
  void TearDown() override;

  // One frame: the engine's pulse (native placements) and a repaint.
  void pulse();
  // The centre of a content point in the window's logical pixels.
  QPoint toWidget(port::Point content) const;

  std::filesystem::path temp() const { return temp_; }

  std::unique_ptr<DesktopDevice> device_;
  std::unique_ptr<engine::Runtime> runtime_;

 private:
  std::filesystem::path temp_;
};

}  // namespace desktop::testing
