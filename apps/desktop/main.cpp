// The app on the desktop device.
//
//   guardapp [--settings=FILE] [desktop device options] [--screenshot=FILE.png]
//            [--demo-login=EMAIL [--demo-screen=NAME]]
//
// The build settings (mode, backend keys, push sender) are read from FILE,
// by default <repo>/.state/app-settings.json when it exists; the desktop
// device's own options are told in platform/qt/settings.hpp. With
// --screenshot the window is saved after a moment (--screenshot-after=MS,
// 1500 by default) and the program quits. A development run can sign a demo
// account in by itself (apps/desktop/demo_sign_in.hpp).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "demo_sign_in.hpp"
#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/qt_environment.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/screen_registry.hpp"

namespace {

constexpr const char* kProgram = "guardapp";

// The value of --name=VALUE, if given.
std::optional<std::string> option(const std::vector<std::string>& args, const std::string& name) {
  const std::string prefix = "--" + name + "=";
  for (const std::string& arg : args) {
    if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
  }
  return std::nullopt;
}

// The build settings, or nothing when a settings file named on the command
// line cannot be read.
std::optional<core::BuildSettings> buildSettings(const std::vector<std::string>& args) {
  std::optional<std::string> given = option(args, "settings");
  std::filesystem::path file = given ? std::filesystem::path(*given)
                                     : std::filesystem::path(APP_SOURCE_DIR) / ".state" / "app-settings.json";
  std::error_code ignored;
  if (!given && !std::filesystem::exists(file, ignored)) {
    std::fprintf(stderr, "%s: no settings at %s; the backend is not set\n", kProgram, file.c_str());
    return core::BuildSettings{};
  }
  std::string error;
  std::optional<core::BuildSettings> settings = core::loadBuildSettings(file, &error);
  if (!error.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
  if (!settings && !given) return core::BuildSettings{};
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  desktop::prepareQtEnvironment();
  QApplication qtApp(argc, argv);

  const std::vector<std::string> args(argv, argv + argc);
  const std::optional<core::BuildSettings> settings = buildSettings(args);
  if (!settings) return 2;
  std::string error;
  const desktop::Settings deviceSettings = desktop::parseSettings(args, &error);
  if (!error.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());

  desktop::DesktopDevice device(deviceSettings);
  engine::Runtime runtime(device, qx::contentAreaFor(device.screen()));
  device.setHost(&runtime);
  device.setStage(&runtime.stage());
  {
    core::AppOptions options;
    options.settings = *settings;
    core::App app(runtime, std::move(options));
    screens::registerScreens(app);
    app.start();
    device.show();
    std::string demoError;
    if (std::optional<desktop_app::DemoLogin> demo = desktop_app::demoLogin(args, settings->productionMode, &demoError)) {
      desktop_app::startDemoSignIn(app, qtApp, std::move(*demo));
    } else if (!demoError.empty()) {
      std::fprintf(stderr, "%s: %s\n", kProgram, demoError.c_str());
    }

    if (const std::optional<std::string> shot = option(args, "screenshot")) {
      const QString file = QString::fromStdString(*shot);
      int delayMs = 1500;
      if (const std::optional<std::string> after = option(args, "screenshot-after")) {
        delayMs = std::max(0, std::atoi(after->c_str()));
      }
      QTimer::singleShot(delayMs, &qtApp, [&device, file] {
        if (!device.window().grab().save(file)) std::fprintf(stderr, "%s: cannot write the screenshot\n", kProgram);
        QApplication::quit();
      });
    }
    const int status = QApplication::exec();
    device.setStage(nullptr);
    return status;
  }
}
