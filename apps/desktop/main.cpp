// The app on the desktop device.
//
//   guardapp [--settings=FILE] [desktop device options] [--screenshot=FILE.png]
//
// The build settings (mode, backend keys, push sender) are read from FILE,
// by default <repo>/.state/app-settings.json when it exists; the desktop
// device's own options are told in platform/qt/settings.hpp. With
// --screenshot the window, as it shows (video and web pages included), is
// saved and the program quits: when the app first becomes interactive (past
// the intro, nothing moving, the wait overlay gone), or after MS
// milliseconds with --screenshot-after=MS.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/qt_environment.hpp"
#include "qxlibs/content_area.hpp"

namespace {

constexpr const char* kProgram = "guardapp";
constexpr int kSettlePollMs = 100;
// A screenshot waiting for the app to become interactive is taken anyway
// after this long, with a word on stderr.
constexpr int kInteractiveTimeoutMs = 20000;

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
    core::App app(runtime, {.settings = *settings});
    app.start();
    device.show();

    QTimer settlePoll;
    if (const std::optional<std::string> shot = option(args, "screenshot")) {
      const QString file = QString::fromStdString(*shot);
      auto capture = [&device, file] {
        if (!device.window().snapshot().save(file)) {
          std::fprintf(stderr, "%s: cannot write the screenshot\n", kProgram);
        }
        QApplication::quit();
      };
      if (const std::optional<std::string> after = option(args, "screenshot-after")) {
        QTimer::singleShot(std::max(0, std::atoi(after->c_str())), &qtApp, capture);
      } else {
        // Interactive: a screen past the splash, still for two polls in a
        // row (no transition, no spinner, no frame pulse).
        QObject::connect(&settlePoll, &QTimer::timeout, &qtApp, [&app, &runtime, &device, capture, still = 0,
                                                                  waited = 0]() mutable {
          waited += kSettlePollMs;
          const std::string scene = app.scenes().currentName();
          const bool quiet = !scene.empty() && scene != "splash" && !runtime.wantsFrames() &&
                             !device.window().framesRunning();
          still = quiet ? still + 1 : 0;
          if (still < 2 && waited < kInteractiveTimeoutMs) return;
          if (still < 2) std::fprintf(stderr, "%s: the app never settled; screenshot taken anyway\n", kProgram);
          capture();
        });
        settlePoll.start(kSettlePollMs);
      }
    }
    const int status = QApplication::exec();
    device.setStage(nullptr);
    return status;
  }
}
