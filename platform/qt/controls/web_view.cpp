#include "platform/qt/controls/web_view.hpp"

#include <QLabel>
#include <QString>

#include "platform/qt/loaded_module.hpp"
#include "platform/qt/modules/web_page_module.hpp"

namespace desktop {
namespace {

// The web engine's view, from its library; a blank panel when the library
// cannot be loaded (it says why on stderr).
QWidget* newView() {
  if (auto make = reinterpret_cast<NewWebPageView>(loadedModuleSymbol(kWebPageModule, kNewWebPageView))) {
    return make();
  }
  auto* blank = new QLabel();
  blank->setAutoFillBackground(true);
  return blank;
}

}  // namespace

QtWebView::QtWebView(DeviceWindow& window, port::EventLoop& loop) : PlacedControl(window, loop, newView()) {}

void QtWebView::loadFile(const std::filesystem::path& file) {
  auto load = reinterpret_cast<LoadWebPageFile>(loadedModuleSymbol(kWebPageModule, kLoadWebPageFile));
  if (load != nullptr && widget() != nullptr) load(widget(), QString::fromStdString(file.string()));
}

}  // namespace desktop
