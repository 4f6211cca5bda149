/*
 * Plays the device's native side for a test: controls are created on one shared registry, alerts
 * stay open until dismissed or pressed, and camera, capture and cut requests write JPEG files of
 * the wanted size. An alert's record stays in alerts_ after it closes, while its callback waits in
 * alertDone_ under the same id and is used up on closing. Photo requests and camera answers may
 * come in either order, each side queueing until the other arrives. Results are posted on the
 * loop, except that a button press calls back before it returns.
 */
#include "platform/sim/sim_native_ui.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sim/jpeg_file.hpp"

namespace sim {

// Button indexes count from 1, as 0 means dismissed: with buttons "Yes" and "No", index 2 gives
// "No". Anything but a press within range gives an empty string.
std::string AlertRecord::pressedLabel() const {
  if (state != State::Pressed || buttonIndex < 1 ||
      buttonIndex > static_cast<int>(spec.buttons.size())) {
    return {};
  }
  return spec.buttons[static_cast<std::size_t>(buttonIndex - 1)];
}

SimNativeUi::SimNativeUi(port::EventLoop& loop)
    : loop_(loop), registry_(std::make_shared<ControlRegistry>(loop)), keyboard_(registry_) {}

SimNativeUi::~SimNativeUi() = default;

std::unique_ptr<port::TextField> SimNativeUi::createTextField() {
  return std::make_unique<SimTextField>(registry_);
}
std::unique_ptr<port::TextBox> SimNativeUi::createTextBox() {
  return std::make_unique<SimTextBox>(registry_);
}
std::unique_ptr<port::WebView> SimNativeUi::createWebView() {
  return std::make_unique<SimWebView>(registry_);
}
std::unique_ptr<port::VideoPlayer> SimNativeUi::createVideoPlayer() {
  return std::make_unique<SimVideoPlayer>(registry_);
}
// Null while maps are unavailable, so the caller has to check.
std::unique_ptr<port::MapView> SimNativeUi::createMapView() {
  if (!mapsAvailable_) return nullptr;
  return std::make_unique<SimMapView>(registry_);
}

// When several fields share a placeholder, the first in the order of controlsOf wins.
SimTextField* SimNativeUi::textField(const std::string& placeholder) const {
  for (SimTextField* field : controlsOf<SimTextField>()) {
    if (field->placeholder() == placeholder) return field;
  }
  return nullptr;
}

port::AlertId SimNativeUi::showAlert(const port::AlertSpec& alert,
                                     std::function<void(port::AlertResult)> done) {
  const port::AlertId id = nextAlert_++;
  // New alerts go at the end, which is what lets topAlert() find the newest by searching
  // backwards.
  alerts_.push_back({id, alert, AlertRecord::State::Open, 0});
  alertDone_.emplace(id, std::move(done));
  return id;
}

AlertRecord* SimNativeUi::findAlert(port::AlertId id) {
  const auto found = std::find_if(alerts_.begin(), alerts_.end(),
                                  [id](const AlertRecord& alert) { return alert.id == id; });
  return found == alerts_.end() ? nullptr : &*found;
}

void SimNativeUi::closeAlert(AlertRecord& alert, int buttonIndex) {
  alert.state = buttonIndex == 0 ? AlertRecord::State::Dismissed : AlertRecord::State::Pressed;
  alert.buttonIndex = buttonIndex;
}

void SimNativeUi::dismissAlert(port::AlertId id) {
  AlertRecord* alert = findAlert(id);
  // An unknown or already closed alert is ignored, so its callback cannot run a second time.
  if (alert == nullptr || !alert->isOpen()) return;
  closeAlert(*alert, 0);
  auto done = std::move(alertDone_[id]);
  alertDone_.erase(id);
  // Result 0 tells the app that no button was pressed. It is posted, so the caller of dismissAlert
  // gets control back before its callback runs.
  if (done) loop_.post([done = std::move(done)] { done(port::AlertResult{0}); });
}

std::vector<const AlertRecord*> SimNativeUi::openAlerts() const {
  std::vector<const AlertRecord*> open;
  for (const AlertRecord& alert : alerts_) {
    if (alert.isOpen()) open.push_back(&alert);
  }
  return open;
}

// The newest alert still open: with 1, 2 and 3 shown and 3 closed, this is 2.
const AlertRecord* SimNativeUi::topAlert() const {
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it) {
    if (it->isOpen()) return &*it;
  }
  return nullptr;
}

bool SimNativeUi::pressAlertButton(const std::string& label) {
  const AlertRecord* top = topAlert();
  if (top == nullptr) return false;
  const auto& buttons = top->spec.buttons;
  const auto found = std::find(buttons.begin(), buttons.end(), label);
  if (found == buttons.end()) return false;
  // The position counts from 0 and the index from 1, so "No" in "Yes", "No" is pressed as 2. Of
  // two equal labels the first is pressed.
  return pressAlertButton(static_cast<int>(found - buttons.begin()) + 1);
}

bool SimNativeUi::pressAlertButton(int buttonIndex) {
  const AlertRecord* top = topAlert();
  if (top == nullptr || buttonIndex < 1 ||
      buttonIndex > static_cast<int>(top->spec.buttons.size())) {
    return false;
  }
  // The id is copied and the alert closed before the callback runs, because the callback may
  // itself show an alert, which adds to alerts_, or press a button, which must then reach the next
  // alert down.
  const port::AlertId id = top->id;
  closeAlert(*findAlert(id), buttonIndex);
  auto done = std::move(alertDone_[id]);
  alertDone_.erase(id);
  if (done) done(port::AlertResult{buttonIndex});
  return true;
}

// Answers queued beforehand are used up oldest first; with none, the request waits for the next
// queue call. As those calls store an answer only when no request waits, requests and answers do
// not pile up at the same time.
void SimNativeUi::takePhoto(const std::filesystem::path& destination,
                            std::function<void(port::CameraResult)> done) {
  ++photoRequests_;
  PhotoRequest request{destination, std::move(done)};
  if (cameraAnswers_.empty()) {
    waitingPhotos_.push_back(std::move(request));
    return;
  }
  const CameraAnswer answer = cameraAnswers_.front();
  cameraAnswers_.pop_front();
  answerPhoto(std::move(request), answer);
}

void SimNativeUi::queuePhoto(int pixelWidth, int pixelHeight) {
  const CameraAnswer answer{true, pixelWidth, pixelHeight};
  if (waitingPhotos_.empty()) {
    cameraAnswers_.push_back(answer);
    return;
  }
  PhotoRequest request = std::move(waitingPhotos_.front());
  waitingPhotos_.pop_front();
  answerPhoto(std::move(request), answer);
}

void SimNativeUi::queueCameraCancel() {
  if (waitingPhotos_.empty()) {
    cameraAnswers_.push_back({});
    // An answer with nothing filled in stands for the cancel: no file is written and the app gets
    // an empty result.
    return;
  }
  PhotoRequest request = std::move(waitingPhotos_.front());
  waitingPhotos_.pop_front();
  answerPhoto(std::move(request), {});
}

void SimNativeUi::queueNotAPicture() {
  // Also leaves taken unset, so no file is written; only the flag sets this result apart from a
  // cancel.
  const CameraAnswer answer{.notAPicture = true};
  if (waitingPhotos_.empty()) {
    cameraAnswers_.push_back(answer);
    return;
  }
  PhotoRequest request = std::move(waitingPhotos_.front());
  waitingPhotos_.pop_front();
  answerPhoto(std::move(request), answer);
}

void SimNativeUi::answerPhoto(PhotoRequest request, CameraAnswer answer) {
  // The file is written inside the task, so it does not exist until the loop has run. If writing
  // fails, the app gets the same result as for a cancel.
  loop_.post([request = std::move(request), answer] {
    port::CameraResult result;
    if (answer.taken && writeJpeg(request.destination, answer.width, answer.height)) {
      result = {true, request.destination, answer.width, answer.height};
    }
    result.notAPicture = answer.notAPicture;
    if (request.done) request.done(result);
  });
}

void SimNativeUi::captureArea(const port::Rect& area, const std::filesystem::path& destination,
                              double quality, std::function<void(port::CaptureResult)> done) {
  CaptureRecord record{area, destination, quality, {}, false};
  // Layout units become whole pixels, rounded to nearest: at 2 pixels per unit, a width of 100.4
  // gives 201, while 0.2 gives 0 and fails below as an empty area.
  record.pixels = {static_cast<int>(std::lround(area.width() * pixelsPerUnit_)),
                   static_cast<int>(std::lround(area.height() * pixelsPerUnit_))};
  port::CaptureResult result;
  // A set failure comes before the other checks, so nothing is written then.
  if (!captureFailure_.empty()) {
    result.error = captureFailure_;
  } else if (record.pixels.width <= 0 || record.pixels.height <= 0) {
    result.error = "empty area";
  } else if (!writeJpeg(destination, record.pixels.width, record.pixels.height, quality)) {
    result.error = "cannot write " + destination.string();
  } else {
    result.ok = true;
  }
  record.ok = result.ok;
  // Failed captures are recorded too, with ok false. The file is already written at this point;
  // only the callback waits for the loop.
  captures_.push_back(record);
  loop_.post([done = std::move(done), result] {
    if (done) done(result);
  });
}

// The source only has to exist: its content is not read, and the output depends on the pixel size
// and quality asked for. The cut is logged first, whatever its outcome, and a failure set for
// captures applies here as well.
void SimNativeUi::cutPhoto(const port::PhotoCut& cut, std::function<void(port::CaptureResult)> done) {
  cuts_.push_back(cut);
  port::CaptureResult result;
  if (!captureFailure_.empty()) {
    result.error = captureFailure_;
  } else if (cut.pixels.width <= 0 || cut.pixels.height <= 0 || !std::filesystem::exists(cut.source)) {
    result.error = "nothing to cut";
  } else if (!writeJpeg(cut.destination, cut.pixels.width, cut.pixels.height, cut.quality)) {
    result.error = "cannot write " + cut.destination.string();
  } else {
    result.ok = true;
  }
  loop_.post([done = std::move(done), result] {
    if (done) done(result);
  });
}

}  // namespace sim
