/*
 * Builds the whole app on a desktop device, drives it to a signed-in screen and takes it apart
 * again. The runtime is built on the device and the app on the runtime, so they are made in that
 * order and released in reverse.
 */
#include "app_on_desktop.hpp"

#include <unistd.h>

#include <QCoreApplication>
#include <QTest>

#include "qxlibs/content_area.hpp"
#include "qt_test_process.hpp"
#include "screens/screen_registry.hpp"

namespace desktop::testing {

void AppOnDesktop::assemble(const std::string& name, Settings settings, core::AppOptions options) {
  // The process id keeps test programs running at once out of each other's folders; leftovers
  // under the same name are cleared first.
  temp_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(temp_);
  settings.documents = temp_ / "documents";
  device_ = std::make_unique<DesktopDevice>(settings);
  runtime_ = std::make_unique<engine::Runtime>(*device_, qx::contentAreaFor(device_->screen()));
  device_->setHost(runtime_.get());
  device_->setStage(&runtime_->stage());
  app_ = std::make_unique<core::App>(*runtime_, std::move(options));
  screens::registerScreens(*app_);
}

// Also works when nothing was assembled, as after a skipped test: the device and the folder are
// checked before use.
void AppOnDesktop::takeDown() {
  app_.reset();
  if (device_) device_->setStage(nullptr);
  runtime_.reset();
  device_.reset();
  QCoreApplication::processEvents();
  std::error_code ec;
  if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

bool AppOnDesktop::startAndSignIn(const std::string& email, const std::string& home) {
  app_->start();
  device_->show();
  if (!QTest::qWaitForWindowExposed(&device_->window())) return false;
  if (!processUntil([&] { return app_->scenes().currentName() == "menu"; }, 20000)) return false;
  app_->gLoginUser(email, "pw 1", [&](const backend::Result& result) {
    if (app_->completeSignIn(result, std::nullopt).ok) app_->gotoScene(app_->routeHome(app_->session().myData));
  });
  // A refused sign-in changes no scene here, so it shows as false once the 5 seconds run out.
  return processUntil([&] { return app_->scenes().currentName() == home; }, 5000);
}

}  // namespace desktop::testing
