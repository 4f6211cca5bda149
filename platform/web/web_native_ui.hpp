#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/port/device.hpp"
#include "platform/port/native_ui.hpp"
#include "platform/web/page_inputs.hpp"

namespace web {

// The page's own user interface. Alerts are a plain overlay of the page;
// text fields and boxes are <input> and <textarea> elements over the canvas
// (`inputs`); the video player is a <video>; the web view, the map, the
// camera and screen capture are not on this device yet (said once each on
// the printer when first asked for).
class WebNativeUi final : public port::NativeUi {
 public:
  WebNativeUi(port::Printer& printer, std::function<port::Rect(const port::Rect&)> toPage,
              std::function<std::string(const std::filesystem::path&)> urlOf, PageInputs& inputs);
  ~WebNativeUi() override;

  std::unique_ptr<port::TextField> createTextField() override;
  std::unique_ptr<port::TextBox> createTextBox() override;
  std::unique_ptr<port::WebView> createWebView() override;
  std::unique_ptr<port::VideoPlayer> createVideoPlayer() override;
  std::unique_ptr<port::MapView> createMapView() override;

  port::AlertId showAlert(const port::AlertSpec& alert, std::function<void(port::AlertResult)> done) override;
  void dismissAlert(port::AlertId id) override;
  void dropKeyboard() override { inputs_.dropKeyboard(); }
  void takePhoto(const std::filesystem::path& destination, std::function<void(port::CameraResult)> done) override;
  void captureArea(const port::Rect& area, const std::filesystem::path& destination, double quality,
                   std::function<void(port::CaptureResult)> done) override;
  void cutPhoto(const port::PhotoCut& cut, std::function<void(port::CaptureResult)> done) override;
  void openUrl(const std::string& url) override;
  void setStatusBarVisible(bool) override {}
  void setAmbientAudio() override {}

  // A button of alert `id` was pressed (from the page).
  void alertClosed(port::AlertId id, int buttonIndex);

 private:
  void notYet(const std::string& what);

  port::Printer& printer_;
  std::function<port::Rect(const port::Rect&)> toPage_;
  std::function<std::string(const std::filesystem::path&)> urlOf_;
  PageInputs& inputs_;
  std::map<port::AlertId, std::function<void(port::AlertResult)>> alerts_;
  std::map<std::string, bool> said_;
  port::AlertId next_ = 1;
};

}  // namespace web
