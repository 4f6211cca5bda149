/*
 * Puts a web engine view in the window as a placed control and loads local pages into it by file
 * URL.
 */
#include "platform/qt/web_view.hpp"

#include <QUrl>
#include <QWebEngineView>

namespace desktop {

QtWebView::QtWebView(DeviceWindow& window, port::EventLoop& loop)
    : PlacedControl(window, loop, new QWebEngineView()) {}

void QtWebView::loadFile(const std::filesystem::path& file) {
  if (auto* view = static_cast<QWebEngineView*>(widget())) {
    view->load(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  }
}

}  // namespace desktop
