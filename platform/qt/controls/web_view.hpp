#pragma once

#include "platform/port/native_controls.hpp"
#include "platform/qt/controls/placed_control.hpp"

namespace desktop {

// A local HTML file in a QWebEngineView.
class QtWebView final : public port::WebView, public PlacedControl {
 public:
  QtWebView(DeviceWindow& window, port::EventLoop& loop);
  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void loadFile(const std::filesystem::path& file) override;
};

}  // namespace desktop
