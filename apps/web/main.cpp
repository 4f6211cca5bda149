// The app on the web device, in a browser page (index.html beside it).
//
// The page puts the build settings (app-settings.json, served beside the
// app, written by tools/web.sh from the local backend's settings) and the
// table of image sizes into the page's file system before this starts; the
// resources themselves are served under resources/. The app then lives as
// long as the page: main returns and the browser's loop runs it.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/app.hpp"
#include "development_hook.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/web/web_device.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/screen_registry.hpp"

namespace {

constexpr const char* kSettingsFile = "/settings/app-settings.json";

core::BuildSettings buildSettings() {
  std::error_code ignored;
  if (!std::filesystem::exists(kSettingsFile, ignored)) {
    std::puts("guardapp: no app-settings.json beside the page; the backend is not set");
    return {};
  }
  std::string error;
  std::optional<core::BuildSettings> settings = core::loadBuildSettings(kSettingsFile, &error);
  if (!error.empty()) std::printf("guardapp: %s\n", error.c_str());
  return settings.value_or(core::BuildSettings{});
}

// Everything lives as long as the page.
struct WebApp {
  web::WebDevice device;
  engine::Runtime runtime;
  core::App app;

  explicit WebApp(core::AppOptions options)
      : runtime(device, qx::contentAreaFor(device.screen())), app(runtime, std::move(options)) {}
};

}  // namespace

int main() {
  core::AppOptions options;
  options.settings = buildSettings();
  const bool production = options.settings.productionMode;
  auto* page = new WebApp(std::move(options));  // never freed: the page's life
  page->device.setHost(&page->runtime);
  page->device.setStage(&page->runtime.stage());
  screens::registerScreens(page->app);
  page->app.start();
  page->device.start();
  web_app::startDevelopmentHook(page->app, page->runtime, production);
  return 0;
}
