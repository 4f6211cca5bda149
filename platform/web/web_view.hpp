#pragma once

#include <functional>
#include <string>

#include "platform/port/native_controls.hpp"

namespace web {

// A local HTML page in an <iframe> over the canvas (browser_web_view.js),
// placed and clipped where the control stands. A file the app's origin
// serves (the resources) loads by its address; one the app wrote (in the
// documents) loads by its text. The page runs sandboxed: its scripts run,
// but it reaches neither the app's storage nor the app itself.
class IframeWebView final : public port::WebView {
 public:
  // `toPage` maps a rectangle in content units to CSS pixels of the page;
  // `urlOf` a served file to its address ("" when it is not served).
  IframeWebView(std::function<port::Rect(const port::Rect&)> toPage,
                std::function<std::string(const std::filesystem::path&)> urlOf);
  ~IframeWebView() override;
  IframeWebView(const IframeWebView&) = delete;
  IframeWebView& operator=(const IframeWebView&) = delete;

  void place(const port::NativePlacement& placement) override;
  void loadFile(const std::filesystem::path& file) override;

 private:
  int id_;
  std::function<port::Rect(const port::Rect&)> toPage_;
  std::function<std::string(const std::filesystem::path&)> urlOf_;
};

}  // namespace web
