/*
 * Creates the native controls for one window and carries out its other requests: alerts, photos,
 * screen capture, links. Each control is built over the same window and loop and handed to the
 * caller, who owns it. Captures and cuts do their work during the call, but their answer is posted
 * to the loop, so the callback runs after the call has returned. A map view takes the tile
 * settings as they stand when it is made.
 */
#include "platform/qt/controls/qt_native_ui.hpp"

#include "platform/qt/maps/map_tiles.hpp"

#include <algorithm>
#include <cmath>

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/maps/map_view.hpp"
#include "platform/qt/controls/text_box.hpp"
#include "platform/qt/controls/text_field.hpp"
#include "platform/qt/media/video_player.hpp"
#include "platform/qt/controls/web_view.hpp"

namespace desktop {

QtNativeUi::QtNativeUi(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts)
    : window_(window), loop_(loop), fonts_(fonts), alerts_(window, loop), photos_(window, loop) {}

std::unique_ptr<port::TextField> QtNativeUi::createTextField() {
  return std::make_unique<QtTextField>(window_, loop_, fonts_);
}

std::unique_ptr<port::TextBox> QtNativeUi::createTextBox() {
  return std::make_unique<QtTextBox>(window_, loop_, fonts_);
}

std::unique_ptr<port::WebView> QtNativeUi::createWebView() {
  return std::make_unique<QtWebView>(window_, loop_);
}

std::unique_ptr<port::VideoPlayer> QtNativeUi::createVideoPlayer() {
  return std::make_unique<QtVideoPlayer>(window_, loop_);
}

void QtNativeUi::useMapTiles(port::HttpClient& http, std::string urlTemplate,
                             std::filesystem::path folder) {
  tileHttp_ = &http;
  tileTemplate_ = std::move(urlTemplate);
  tileFolder_ = std::move(folder);
}

std::unique_ptr<port::MapView> QtNativeUi::createMapView() {
  std::unique_ptr<TileCache> tiles;
  // Without a client or a template the cache stays null, and the view is made with no tile source.
  if (tileHttp_ != nullptr && !tileTemplate_.empty()) {
    tiles = TileCache::create(*tileHttp_, {.urlTemplate = tileTemplate_, .folder = tileFolder_});
  }
  return std::make_unique<QtMapView>(window_, loop_, std::move(tiles));
}

port::AlertId QtNativeUi::showAlert(const port::AlertSpec& alert,
                                    std::function<void(port::AlertResult)> done) {
  return alerts_.show(alert, std::move(done));
}

void QtNativeUi::dropKeyboard() { window_.dropKeyboard(); }

void QtNativeUi::takePhoto(const std::filesystem::path& destination,
                           std::function<void(port::CameraResult)> done) {
  photos_.take(destination, std::move(done));
}

void QtNativeUi::captureArea(const port::Rect& area, const std::filesystem::path& destination,
                             double quality, std::function<void(port::CaptureResult)> done) {
  port::CaptureResult result;
  const QImage image = window_.renderArea(area, window_.mapping().pixelsPerUnit());
  if (image.isNull()) {
    result.error = "empty area";
  } else {
    // JPEG quality runs from 0 to 100: 0.85 gives 85, and 1.7 is clamped to 100.
    const int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    // JPEG stores no alpha, hence the conversion to a format without it.
    if (image.convertToFormat(QImage::Format_RGB32)
            .save(QString::fromStdString(destination.string()), "JPG", q)) {
      result.ok = true;
    } else {
      result.error = "cannot write " + destination.string();
    }
  }
  // The callback and the result move into the task, since both locals are gone by the time it
  // runs.
  loop_.post([done = std::move(done), result] {
    if (done) done(result);
  });
}

void QtNativeUi::cutPhoto(const port::PhotoCut& cut, std::function<void(port::CaptureResult)> done) {
  // The qualified name picks the free function; without it the lookup would stop at this member.
  // The capture is evaluated here, so the cut is finished before the task is posted.
  loop_.post([done = std::move(done), result = desktop::cutPhoto(cut)] {
    if (done) done(result);
  });
}

void QtNativeUi::openUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace desktop
