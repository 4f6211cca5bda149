#pragma once

#include <filesystem>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"
#include "platform/port/native_ui.hpp"
#include "platform/qt/controls/alerts.hpp"
#include "platform/qt/window/device_window.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/media/photo_taker.hpp"

namespace desktop {

// The device's own interface on the window: native controls as child
// widgets, alerts, the camera, screen capture and the browser.
class QtNativeUi final : public port::NativeUi {
 public:
  QtNativeUi(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts);

  // Map views made from now on draw tiles from `urlTemplate` ({z}, {x}, {y}),
  // fetched over `http` (which must outlive them) and kept in `folder`; an
  // empty template keeps the offline drawing.
  void useMapTiles(port::HttpClient& http, std::string urlTemplate, std::filesystem::path folder);

  std::unique_ptr<port::TextField> createTextField() override;
  std::unique_ptr<port::TextBox> createTextBox() override;
  std::unique_ptr<port::WebView> createWebView() override;
  std::unique_ptr<port::VideoPlayer> createVideoPlayer() override;
  std::unique_ptr<port::MapView> createMapView() override;

  port::AlertId showAlert(const port::AlertSpec& alert,
                          std::function<void(port::AlertResult)> done) override;
  void dismissAlert(port::AlertId id) override { alerts_.dismiss(id); }
  void dropKeyboard() override;
  void takePhoto(const std::filesystem::path& destination,
                 std::function<void(port::CameraResult)> done) override;
  void captureArea(const port::Rect& area, const std::filesystem::path& destination,
                   double quality, std::function<void(port::CaptureResult)> done) override;
  void cutPhoto(const port::PhotoCut& cut, std::function<void(port::CaptureResult)> done) override;
  void openUrl(const std::string& url) override;
  // A desktop window has no status bar, nor a say in the audio mix.
  void setStatusBarVisible(bool /*visible*/) override {}
  void setAmbientAudio() override {}

  Alerts& alerts() { return alerts_; }
  PhotoTaker& photoTaker() { return photos_; }

 private:
  port::HttpClient* tileHttp_ = nullptr;
  std::string tileTemplate_;
  std::filesystem::path tileFolder_;
  DeviceWindow& window_;
  port::EventLoop& loop_;
  const FontBook& fonts_;
  Alerts alerts_;
  PhotoTaker photos_;
};

}  // namespace desktop
