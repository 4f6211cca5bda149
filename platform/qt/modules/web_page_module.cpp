// The web engine's side of the desktop device's web view, a library loaded
// the first time a web view is made (see web_page_module.hpp).

#include "web_page_module.hpp"

#include <QUrl>
#include <QWebEngineView>

extern "C" {

__attribute__((visibility("default"))) QWidget* guardapp_new_web_page_view() { return new QWebEngineView(); }

__attribute__((visibility("default"))) void guardapp_load_web_page_file(QWidget* view, const QString& file) {
  if (auto* page = qobject_cast<QWebEngineView*>(view)) page->load(QUrl::fromLocalFile(file));
}
}
