#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/port/device.hpp"
#include "platform/port/event_loop.hpp"
#include "platform/port/native_ui.hpp"
#include "platform/web/page_inputs.hpp"

namespace web {

// The page's own user interface. Alerts are a plain overlay of the page;
// text fields and boxes are <input> and <textarea> elements over the canvas
// (`inputs`); the video player is a <video>, the web view an <iframe>, the
// map an element of its own (browser_map.js); the camera is an image input
// (browser_camera.js); a screen capture draws the area again onto a canvas
// of its own at the screen's full resolution.
class WebNativeUi final : public port::NativeUi {
 public:
  // How a capture draws: device pixels per content unit now, and the
  // drawing of a content area onto the capture canvas begun.
  struct AreaDrawing {
    std::function<double()> pixelsPerUnit;
    std::function<void(const port::Rect& area, double pixelsPerUnit)> draw;
  };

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

  // Captures draw this way, retried on `loop` while a picture loads.
  void drawAreasWith(port::EventLoop& loop, AreaDrawing drawing);

  // A button of alert `id` was pressed (from the page).
  void alertClosed(port::AlertId id, int buttonIndex);
  // The camera's answer to request `id` (0 x 0: no photo).
  void photoChosen(int id, int pixelWidth, int pixelHeight);
  // A capture's JPEG was written (or not).
  void captureSaved(int id, bool ok);

 private:
  struct Photo {
    std::filesystem::path destination;
    std::function<void(port::CameraResult)> done;
  };
  struct Capture {
    port::Rect area;
    std::filesystem::path destination;
    double quality = 0;
    std::function<void(port::CaptureResult)> done;
    int tries = 0;
  };
  void notYet(const std::string& what);
  void drawCapture(int id);
  void endCapture(int id, port::CaptureResult result);

  port::Printer& printer_;
  std::function<port::Rect(const port::Rect&)> toPage_;
  std::function<std::string(const std::filesystem::path&)> urlOf_;
  PageInputs& inputs_;
  std::map<port::AlertId, std::function<void(port::AlertResult)>> alerts_;
  std::map<std::string, bool> said_;
  port::AlertId next_ = 1;
  port::EventLoop* loop_ = nullptr;
  AreaDrawing areaDrawing_;
  std::map<int, Photo> photos_;
  std::map<int, Capture> captures_;
  int nextRequest_ = 1;
};

}  // namespace web
