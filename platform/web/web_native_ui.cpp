/*
 * Connects the app's calls for alerts, photos, screen captures and embedded controls to the page.
 * An alert, photo or capture stores its callback under a number and passes that number to
 * JavaScript; the page answers later through the exported C functions at the end, which find the
 * object through one global pointer. The entry is removed before its callback runs, so a late or
 * repeated answer finds nothing and is ignored. Captures need drawAreasWith called first, and go
 * through the event loop before they draw.
 */
#include "platform/web/web_native_ui.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include <emscripten/emscripten.h>

#include "platform/web/browser_calls.hpp"
#include "platform/web/browser_camera_calls.hpp"
#include "platform/web/html_text_box.hpp"
#include "platform/web/html_text_field.hpp"
#include "platform/web/html_video_player.hpp"
#include "platform/web/web_map_view.hpp"
#include "platform/web/web_view.hpp"

namespace web {
namespace {

// The exported C functions are given no object, so they reach the interface through this pointer;
// the last one constructed takes it.
WebNativeUi* active = nullptr;
// A capture waits this long at most for the pictures it shows to load.
constexpr int kCaptureTries = 30;
// The count includes the first drawing, so 30 tries leave 29 waits of 100 ms, about 2.9 seconds in
// all.
constexpr port::Millis kCaptureRetryMs = 100;

}  // namespace

WebNativeUi::WebNativeUi(port::Printer& printer, std::function<port::Rect(const port::Rect&)> toPage,
                         std::function<std::string(const std::filesystem::path&)> urlOf, PageInputs& inputs)
    : printer_(printer), toPage_(std::move(toPage)), urlOf_(std::move(urlOf)), inputs_(inputs) {
  active = this;
}

WebNativeUi::~WebNativeUi() {
  // A newer object may have taken over the pointer, so only its current holder clears it.
  if (active == this) active = nullptr;
}

void WebNativeUi::notYet(const std::string& what) {
  if (said_[what]) return;
  said_[what] = true;
  printer_.print("web device: " + what + ": not on this device yet");
}

std::unique_ptr<port::TextField> WebNativeUi::createTextField() {
  return std::make_unique<HtmlTextField>(inputs_);
}

std::unique_ptr<port::TextBox> WebNativeUi::createTextBox() { return std::make_unique<HtmlTextBox>(inputs_); }

std::unique_ptr<port::WebView> WebNativeUi::createWebView() {
  return std::make_unique<IframeWebView>(toPage_, urlOf_);
}

std::unique_ptr<port::VideoPlayer> WebNativeUi::createVideoPlayer() {
  return std::make_unique<HtmlVideoPlayer>(toPage_, urlOf_);
}

std::unique_ptr<port::MapView> WebNativeUi::createMapView() { return std::make_unique<WebMapView>(toPage_); }

port::AlertId WebNativeUi::showAlert(const port::AlertSpec& alert, std::function<void(port::AlertResult)> done) {
  const port::AlertId id = next_++;
  std::string buttons;
  // Each label ends with a newline, the last one too: OK and Cancel become two lines in one
  // string.
  for (const std::string& label : alert.buttons) buttons += label + "\n";
  alerts_.emplace(id, std::move(done));
  web_show_alert(static_cast<double>(id), alert.title.c_str(), alert.message.c_str(), buttons.c_str());
  return id;
}

void WebNativeUi::dismissAlert(port::AlertId id) {
  if (!alerts_.contains(id)) return;
  web_dismiss_alert(static_cast<double>(id));
  // Dismissing counts as an answer: the callback runs with button index 0, before this returns.
  alertClosed(id, 0);
}

void WebNativeUi::alertClosed(port::AlertId id, int buttonIndex) {
  const auto found = alerts_.find(id);
  if (found == alerts_.end()) return;
  // Moved out and erased first, so the callback may show or dismiss alerts without disturbing the
  // entry being closed.
  std::function<void(port::AlertResult)> done = std::move(found->second);
  alerts_.erase(found);
  if (done) done({.buttonIndex = buttonIndex});
}

void WebNativeUi::takePhoto(const std::filesystem::path& destination,
                            std::function<void(port::CameraResult)> done) {
  // Photos and captures draw from one counter, so a number is never in both maps.
  const int id = nextRequest_++;
  photos_.emplace(id, Photo{destination, std::move(done)});
  web_camera_take(static_cast<double>(id), destination.c_str());
}

void WebNativeUi::photoChosen(int id, int pixelWidth, int pixelHeight) {
  const auto found = photos_.find(id);
  if (found == photos_.end()) return;
  Photo photo = std::move(found->second);
  photos_.erase(found);
  port::CameraResult result;
  std::error_code error;
  // A size from the page is not enough: the file must also be at the destination. With the
  // error_code overload a failed check counts as no photo instead of throwing.
  if (pixelWidth > 0 && pixelHeight > 0 && std::filesystem::is_regular_file(photo.destination, error)) {
    result = {.taken = true, .file = photo.destination, .pixelWidth = pixelWidth, .pixelHeight = pixelHeight};
  }
  if (photo.done) photo.done(result);
}

void WebNativeUi::drawAreasWith(port::EventLoop& loop, AreaDrawing drawing) {
  loop_ = &loop;
  areaDrawing_ = std::move(drawing);
}

void WebNativeUi::captureArea(const port::Rect& area, const std::filesystem::path& destination, double quality,
                              std::function<void(port::CaptureResult)> done) {
  const int id = nextRequest_++;
  captures_.emplace(id, Capture{area, destination, std::clamp(quality, 0.0, 1.0), std::move(done)});
  // Without a drawing set, or with an empty area, the callback runs before this returns; otherwise
  // it comes later.
  if (loop_ == nullptr || !areaDrawing_.draw || area.width() <= 0 || area.height() <= 0) {
    return endCapture(id, {.ok = false, .error = "empty area"});
  }
  // After what is on its way now (the picture just laid down) has run.
  loop_->post([this, id] { drawCapture(id); });
}

void WebNativeUi::drawCapture(int id) {
  const auto found = captures_.find(id);
  if (found == captures_.end()) return;
  Capture& capture = found->second;
  const double ppu = areaDrawing_.pixelsPerUnit();
  const int width = static_cast<int>(std::lround(capture.area.width() * ppu));
  const int height = static_cast<int>(std::lround(capture.area.height() * ppu));
  // Rounding can leave nothing of a thin area: 0.2 units at 2 pixels per unit is 0.4, which rounds
  // to 0.
  if (width <= 0 || height <= 0) return endCapture(id, {.ok = false, .error = "empty area"});
  web_capture_begin(width, height);
  areaDrawing_.draw(capture.area, ppu);
  // A picture the area shows may still be loading (a photo just written):
  // drawn again once it has come, or as it is after a few seconds.
  if (web_capture_loading() != 0 && ++capture.tries < kCaptureTries) {
    // This drawing is given up, since the next try begins a canvas again, at the scale of that
    // moment.
    web_capture_cancel();
    loop_->postAt(loop_->uptimeMs() + kCaptureRetryMs, [this, id] { drawCapture(id); });
    return;
  }
  web_capture_save(static_cast<double>(id), capture.destination.c_str(), capture.quality);
}

void WebNativeUi::captureSaved(int id, bool ok) {
  const auto found = captures_.find(id);
  if (found == captures_.end()) return;
  // The message takes the path from the entry before endCapture erases it.
  endCapture(id, ok ? port::CaptureResult{.ok = true}
                    : port::CaptureResult{.ok = false, .error = "cannot write " + found->second.destination.string()});
}

void WebNativeUi::endCapture(int id, port::CaptureResult result) {
  const auto found = captures_.find(id);
  if (found == captures_.end()) return;
  std::function<void(port::CaptureResult)> done = std::move(found->second.done);
  captures_.erase(found);
  if (done) done(result);
}

void WebNativeUi::cutPhoto(const port::PhotoCut& /*cut*/, std::function<void(port::CaptureResult)> done) {
  notYet("photo cuts");
  if (done) done({.ok = false, .error = "photo cuts are not on this device yet"});
}

void WebNativeUi::openUrl(const std::string& url) { web_open_url(url.c_str()); }

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_alert_done(double id, int buttonIndex) {
  if (web::active != nullptr) web::active->alertClosed(static_cast<port::AlertId>(id), buttonIndex);
}

EMSCRIPTEN_KEEPALIVE void web_camera_done(double id, int pixelWidth, int pixelHeight) {
  if (web::active != nullptr) web::active->photoChosen(static_cast<int>(id), pixelWidth, pixelHeight);
}

EMSCRIPTEN_KEEPALIVE void web_capture_done(double id, int ok) {
  if (web::active != nullptr) web::active->captureSaved(static_cast<int>(id), ok != 0);
}
}
