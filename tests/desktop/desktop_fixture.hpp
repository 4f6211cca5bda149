#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "qt_test_process.hpp"

class QWebEngineView;
class QWidget;

namespace desktop::testing {

// The widget a native control of the desktop device shows, if any.
QWidget* widgetOf(port::NativeControl& control);

// How loading a page into a web view ended: `view` is the view's widget;
// `crash` tells that the page's render process ended (the web engine
// cannot run here); else `failure` is empty once the page loaded.
struct PageLoad {
  QWebEngineView* view = nullptr;
  std::string failure;
  std::string crash;
};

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
  // Loads `page` into `web` and waits for the end, at most 30 s.
  PageLoad loadPage(engine::WebViewNode& web, const std::filesystem::path& page);

  std::filesystem::path temp() const { return temp_; }

  std::unique_ptr<DesktopDevice> device_;
  std::unique_ptr<engine::Runtime> runtime_;

 private:
  std::filesystem::path temp_;
};

}  // namespace desktop::testing
