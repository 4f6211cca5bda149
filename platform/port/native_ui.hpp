#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/port/geometry.hpp"
#include "platform/port/image_info.hpp"
#include "platform/port/native_controls.hpp"

namespace port {

using AlertId = std::uint64_t;

struct AlertSpec {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

// How an alert closed: the 1-based index of the pressed button, or 0 when it
// was dismissed by the app.
struct AlertResult {
  int buttonIndex = 0;
  bool dismissed() const { return buttonIndex == 0; }
};

struct CameraResult {
  bool taken = false;  // false: the user cancelled or there is no camera
  std::filesystem::path file;
  int pixelWidth = 0;
  int pixelHeight = 0;
  // A file was chosen for the photo that holds no picture the device can
  // read (taken stays false and nothing was written).
  bool notAPicture = false;
};

// A part of a photo file written as a JPEG of its own: the photo turned
// by `rotation` degrees clockwise (0 or 90), then `area` of it (in the
// turned photo's pixels) scaled to `pixels`.
struct PhotoCut {
  std::filesystem::path source;
  double rotation = 0;
  Rect area;
  PixelSize pixels;
  double quality = 0.8;  // 0 to 1
  std::filesystem::path destination;
};

struct CaptureResult {
  bool ok = false;
  std::string error;
};

// The device's own user interface: native controls, alerts, the keyboard,
// the camera, screen capture and the browser. A seam because these are drawn
// and run by the platform, not the engine: tests press alert buttons and type
// into fields by hand, the desktop shows Qt widgets.
class NativeUi {
 public:
  virtual ~NativeUi() = default;

  virtual std::unique_ptr<TextField> createTextField() = 0;
  virtual std::unique_ptr<TextBox> createTextBox() = 0;
  virtual std::unique_ptr<WebView> createWebView() = 0;
  virtual std::unique_ptr<VideoPlayer> createVideoPlayer() = 0;
  virtual std::unique_ptr<MapView> createMapView() = 0;

  // Shows a modal alert; `done` runs once, when a button is pressed or the
  // alert is dismissed.
  virtual AlertId showAlert(const AlertSpec& alert, std::function<void(AlertResult)> done) = 0;
  virtual void dismissAlert(AlertId id) = 0;

  // Takes the keyboard focus from whichever field has it.
  virtual void dropKeyboard() = 0;

  // Opens the camera; the photo is written as a JPEG file at `destination`.
  virtual void takePhoto(const std::filesystem::path& destination,
                         std::function<void(CameraResult)> done) = 0;

  // Writes the drawn screen inside `area` (content units) as a JPEG file of
  // the given quality (0 to 1), at the device's full pixel resolution.
  virtual void captureArea(const Rect& area, const std::filesystem::path& destination,
                           double quality, std::function<void(CaptureResult)> done) = 0;

  // Writes the part of a photo that `cut` names, at its own resolution
  // (never that of the screen).
  virtual void cutPhoto(const PhotoCut& cut, std::function<void(CaptureResult)> done) = 0;

  virtual void openUrl(const std::string& url) = 0;

  virtual void setStatusBarVisible(bool visible) = 0;

  // Lets the app's sound mix with other audio, where the device has a say.
  virtual void setAmbientAudio() = 0;
};

}  // namespace port
