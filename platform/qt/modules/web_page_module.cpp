// The web engine's side of the desktop device's web view, a library loaded
// the first time a web view is made (see web_page_module.hpp).

#include "web_page_module.hpp"

#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

extern "C" {

__attribute__((visibility("default"))) QWidget* guardapp_new_web_page_view() {
  // Loaded after the QApplication exists, the web engine sets up its shared
  // OpenGL context only when asked to (it warns that it was asked late,
  // which is the point: no OpenGL before the first page).
  static const bool initialized = [] {
    QtWebEngineQuick::initialize();
    return true;
  }();
  (void)initialized;
  auto* view = new QWebEngineView();
  // The pages are the app's own files; the one of the service area loads
  // its maps library from the network, which a file's page may not do by
  // default.
  view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  return view;
}

__attribute__((visibility("default"))) void guardapp_load_web_page_file(QWidget* view, const QString& file) {
  if (auto* page = qobject_cast<QWebEngineView*>(view)) page->load(QUrl::fromLocalFile(file));
}
}
