#include "platform/web/web_native_ui.hpp"

#include <utility>

#include <emscripten/emscripten.h>

#include "platform/web/browser_calls.hpp"
#include "platform/web/html_text_box.hpp"
#include "platform/web/html_text_field.hpp"
#include "platform/web/html_video_player.hpp"
#include "platform/web/unready_controls.hpp"

namespace web {
namespace {

WebNativeUi* active = nullptr;

}  // namespace

WebNativeUi::WebNativeUi(port::Printer& printer, std::function<port::Rect(const port::Rect&)> toPage,
                         std::function<std::string(const std::filesystem::path&)> urlOf, PageInputs& inputs)
    : printer_(printer), toPage_(std::move(toPage)), urlOf_(std::move(urlOf)), inputs_(inputs) {
  active = this;
}

WebNativeUi::~WebNativeUi() {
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
  notYet("the web view");
  return std::make_unique<UnreadyWebView>();
}

std::unique_ptr<port::VideoPlayer> WebNativeUi::createVideoPlayer() {
  return std::make_unique<HtmlVideoPlayer>(toPage_, urlOf_);
}

std::unique_ptr<port::MapView> WebNativeUi::createMapView() {
  notYet("the map");
  return std::make_unique<UnreadyMapView>();
}

port::AlertId WebNativeUi::showAlert(const port::AlertSpec& alert, std::function<void(port::AlertResult)> done) {
  const port::AlertId id = next_++;
  std::string buttons;
  for (const std::string& label : alert.buttons) buttons += label + "\n";
  alerts_.emplace(id, std::move(done));
  web_show_alert(static_cast<double>(id), alert.title.c_str(), alert.message.c_str(), buttons.c_str());
  return id;
}

void WebNativeUi::dismissAlert(port::AlertId id) {
  if (!alerts_.contains(id)) return;
  web_dismiss_alert(static_cast<double>(id));
  alertClosed(id, 0);
}

void WebNativeUi::alertClosed(port::AlertId id, int buttonIndex) {
  const auto found = alerts_.find(id);
  if (found == alerts_.end()) return;
  std::function<void(port::AlertResult)> done = std::move(found->second);
  alerts_.erase(found);
  if (done) done({.buttonIndex = buttonIndex});
}

void WebNativeUi::takePhoto(const std::filesystem::path& /*destination*/,
                            std::function<void(port::CameraResult)> done) {
  notYet("the camera");
  if (done) done({});
}

void WebNativeUi::captureArea(const port::Rect& /*area*/, const std::filesystem::path& /*destination*/,
                              double /*quality*/, std::function<void(port::CaptureResult)> done) {
  notYet("screen capture");
  if (done) done({.ok = false, .error = "screen capture is not on this device yet"});
}

void WebNativeUi::cutPhoto(const port::PhotoCut& /*cut*/, std::function<void(port::CaptureResult)> done) {
  notYet("photo cuts");
  if (done) done({.ok = false, .error = "photo cuts are not on this device yet"});
}

void WebNativeUi::openUrl(const std::string& url) { web_open_url(url.c_str()); }

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_alert_done(double id, int buttonIndex) {
  if (web::active != nullptr) web::active->alertClosed(static_cast<port::AlertId>(id), buttonIndex);
}
