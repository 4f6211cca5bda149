#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/port/image_info.hpp"
#include "platform/port/native_ui.hpp"
#include "platform/sim/keyboard.hpp"
#include "platform/sim/sim_control.hpp"
#include "platform/sim/sim_media_controls.hpp"
#include "platform/sim/sim_text_controls.hpp"

namespace sim {

struct AlertRecord {
  enum class State { Open, Pressed, Dismissed };
  port::AlertId id = 0;
  port::AlertSpec spec;
  State state = State::Open;
  int buttonIndex = 0;  // 1-based, once pressed
  bool isOpen() const { return state == State::Open; }
  // The label of the button pressed; empty otherwise.
  std::string pressedLabel() const;
};

struct CaptureRecord {
  port::Rect area;
  std::filesystem::path destination;
  double quality = 0;
  port::PixelSize pixels;  // what was written
  bool ok = false;
};

// The device's own user interface, kept in memory for tests to read and
// drive. What the user does here (pressing an alert button) reaches the app
// at once; answers to the app's requests (camera, capture, an alert it
// dismissed) arrive as tasks on the loop.
class SimNativeUi final : public port::NativeUi {
 public:
  explicit SimNativeUi(port::EventLoop& loop);
  ~SimNativeUi() override;

  // port::NativeUi
  std::unique_ptr<port::TextField> createTextField() override;
  std::unique_ptr<port::TextBox> createTextBox() override;
  std::unique_ptr<port::WebView> createWebView() override;
  std::unique_ptr<port::VideoPlayer> createVideoPlayer() override;
  std::unique_ptr<port::MapView> createMapView() override;
  port::AlertId showAlert(const port::AlertSpec& alert,
                          std::function<void(port::AlertResult)> done) override;
  void dismissAlert(port::AlertId id) override;
  void dropKeyboard() override { keyboard_.drop(); }
  void takePhoto(const std::filesystem::path& destination,
                 std::function<void(port::CameraResult)> done) override;
  void captureArea(const port::Rect& area, const std::filesystem::path& destination,
                   double quality, std::function<void(port::CaptureResult)> done) override;
  void cutPhoto(const port::PhotoCut& cut, std::function<void(port::CaptureResult)> done) override;
  void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
  void setStatusBarVisible(bool visible) override { statusBarVisible_ = visible; }
  void setAmbientAudio() override { ambientAudio_ = true; }

  // Native controls alive now, in creation order.
  const std::vector<SimControl*>& controls() const { return registry_->live; }
  // The live control of that serial, or null.
  SimControl* control(int serial) const { return registry_->find(serial); }
  template <class T>
  std::vector<T*> controlsOf() const {
    std::vector<T*> found;
    for (SimControl* control : registry_->live) {
      if (auto* typed = dynamic_cast<T*>(control)) found.push_back(typed);
    }
    return found;
  }
  // The first live text field with that placeholder, or null.
  SimTextField* textField(const std::string& placeholder) const;
  Keyboard& keyboard() { return keyboard_; }
  // Videos end by themselves after this much playing; 0: only when told.
  void setVideoAutoEnd(port::Millis ms) { registry_->videoAutoEndMs = ms; }
  // A device without maps makes no map view (createMapView gives null).
  void setMapsAvailable(bool available) { mapsAvailable_ = available; }

  // Alerts, in the order they were shown.
  const std::vector<AlertRecord>& alerts() const { return alerts_; }
  std::vector<const AlertRecord*> openAlerts() const;
  // The last shown of the open alerts, or null.
  const AlertRecord* topAlert() const;
  // Presses the button of that label on the top alert; false when there is
  // no open alert or no such button.
  bool pressAlertButton(const std::string& label);
  bool pressAlertButton(int buttonIndex);  // 1-based

  // The camera: each answer serves the photo request waiting, or else the
  // next one. A photo is a JPEG of the given pixel size.
  void queuePhoto(int pixelWidth = 640, int pixelHeight = 480);
  void queueCameraCancel();
  // The user picks a file that holds no picture.
  void queueNotAPicture();
  int photoRequests() const { return photoRequests_; }
  bool photoRequestWaiting() const { return !waitingPhotos_.empty(); }

  // Screen captures write a JPEG of the area at `pixelsPerUnit`, unless a
  // failure is set (empty: succeed).
  void setPixelsPerUnit(double pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }
  double pixelsPerUnit() const { return pixelsPerUnit_; }
  void setCaptureFailure(std::string error) { captureFailure_ = std::move(error); }
  const std::vector<CaptureRecord>& captures() const { return captures_; }
  // Photo cuts write a JPEG of the asked size (the capture failure, if set,
  // fails them too).
  const std::vector<port::PhotoCut>& cuts() const { return cuts_; }

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Unset until the app sets it.
  std::optional<bool> statusBarVisible() const { return statusBarVisible_; }
  bool ambientAudio() const { return ambientAudio_; }

 private:
  struct PhotoRequest {
    std::filesystem::path destination;
    std::function<void(port::CameraResult)> done;
  };
  struct CameraAnswer {
    bool taken = false;
    int width = 0;
    int height = 0;
    bool notAPicture = false;
  };
  void answerPhoto(PhotoRequest request, CameraAnswer answer);
  AlertRecord* findAlert(port::AlertId id);
  void closeAlert(AlertRecord& alert, int buttonIndex);

  port::EventLoop& loop_;
  std::shared_ptr<ControlRegistry> registry_;
  Keyboard keyboard_;
  std::vector<AlertRecord> alerts_;
  std::map<port::AlertId, std::function<void(port::AlertResult)>> alertDone_;
  port::AlertId nextAlert_ = 1;
  std::deque<PhotoRequest> waitingPhotos_;
  std::deque<CameraAnswer> cameraAnswers_;
  int photoRequests_ = 0;
  double pixelsPerUnit_ = 2;
  std::string captureFailure_;
  std::vector<CaptureRecord> captures_;
  std::vector<port::PhotoCut> cuts_;
  std::vector<std::string> openedUrls_;
  std::optional<bool> statusBarVisible_;
  bool ambientAudio_ = false;
  bool mapsAvailable_ = true;
};

}  // namespace sim
