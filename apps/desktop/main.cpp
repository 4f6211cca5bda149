// The app on the desktop device.
//
//   guardapp [--settings=FILE] [desktop device options] [--screenshot=FILE.png]
//            [--demo-login=EMAIL [--demo-screen=NAME]]
//            [--print-startup-marks[=SCENE] [--quit-after-marks]]
//            [--journey-agent] [--time-zone=ZONE] [--clock=INSTANT]
//
// Every option is in one table (platform/qt/settings.cpp), which
// `guardapp --help` prints; any other, or one given without the value it
// needs, ends the program with status 2 before a window opens. The build
// settings (mode, backend keys, push sender) are read from FILE, by default
// <repo>/.state/app-settings.json when it exists. With --screenshot the
// window, as it shows (video and web pages included), is saved and the
// program quits: when the app first becomes interactive (past the intro,
// nothing moving, the wait overlay gone), or after MS milliseconds with
// --screenshot-after=MS; --screenshot-taps=ID,ID,... first taps the shown
// objects of those ids in turn, 1200 ms apart, so that a screen further in
// can be saved (--screenshot-taps=menu,2,jobCard). A development run can
// sign a demo account in by itself (apps/desktop/demo_sign_in.hpp); such
// test seams are in development builds only (development_seams.hpp).
// --print-startup-marks tells the moments of the start on stderr
// (apps/desktop/startup_marks.hpp); with =SCENE the interactive moment
// waits for that screen (the home list of a saved login);
// --quit-after-marks then ends the program. --journey-agent lets a driver
// play a journey on the window (apps/desktop/journey_agent.hpp).
// --time-zone and --clock set the device's zone and start its wall clock at
// a chosen instant, from which it runs on in real time (development runs
// only: a production build refuses them).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "development_seams.hpp"
#include "startup_marks.hpp"
#include "core/app.hpp"
#include "platform/engine/tree_search.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/calendar/instant_text.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/qt_environment.hpp"
#include "platform/qt/settings.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/screen_registry.hpp"

namespace {

constexpr const char* kProgram = "guardapp";
constexpr int kSettlePollMs = 100;
// A screenshot waiting for the app to become interactive is taken anyway
// after this long, with a word on stderr.
constexpr int kInteractiveTimeoutMs = 20000;

// The build settings, or nothing when a settings file named on the command
// line cannot be read.
std::optional<core::BuildSettings> buildSettings(const std::vector<std::string>& args) {
  std::optional<std::string> given = desktop::optionValue(args, "settings");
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

// A tap at the middle of the shown object of that id; false when none.
bool tapShown(engine::Runtime& runtime, const std::string& id) {
  const engine::DisplayPtr target = engine::findFrontMost(
      runtime.stage().shared_from_this(), [&id](const engine::DisplayObject& object) { return object.id() == id; });
  if (target == nullptr) return false;
  const port::Point at = target->contentBounds().center();
  engine::TouchEvent touch{.phase = engine::TouchPhase::Began, .id = 1, .x = at.x, .y = at.y, .xStart = at.x,
                           .yStart = at.y};
  runtime.stage().dispatch(touch);
  touch.phase = engine::TouchPhase::Ended;
  runtime.stage().dispatch(touch);
  return true;
}

std::vector<std::string> splitIds(const std::string& list) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) ids.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  desktop_app::noteMainStarted();
  // Before Qt: the usage needs no display.
  if (desktop::asksForHelp(std::vector<std::string>(argv, argv + argc))) {
    std::fputs(desktop::usageText().c_str(), stdout);
    return 0;
  }
  desktop::prepareQtEnvironment();
  // Takes Qt's own options out of argv; what is left is the app's.
  QApplication qtApp(argc, argv);

  const std::vector<std::string> args(argv, argv + argc);
  std::string error;
  const desktop::Settings deviceSettings = desktop::parseSettings(args, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 2;
  }
  const std::optional<core::BuildSettings> settings = buildSettings(args);
  if (!settings) return 2;
  if (const std::string refused = desktop_app::refusedSeams(args, deviceSettings, settings->productionMode);
      !refused.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, refused.c_str());
    return 2;
  }

  desktop::DesktopDevice device(deviceSettings);
  if (deviceSettings.clockStart) {
    std::fprintf(stderr, "%s: the clock starts at %s (%s)\n", kProgram,
                 zones::instantText(*deviceSettings.clockStart, device.calendar()).c_str(),
                 device.calendar().zoneName().c_str());
  }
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
    const std::unique_ptr<desktop_app::DevelopmentSeams> seams =
        desktop_app::startDevelopmentSeams(app, runtime, device, qtApp, args, settings->productionMode);

    std::unique_ptr<desktop_app::StartupMarks> marks;
    const bool printMarks = desktop::hasFlag(args, "print-startup-marks");
    const std::optional<std::string> marksScene = desktop::optionValue(args, "print-startup-marks");
    if (printMarks || marksScene) {
      const bool quit = desktop::hasFlag(args, "quit-after-marks");
      marks = std::make_unique<desktop_app::StartupMarks>(
          device.window(),
          [&app, &runtime, &device, wanted = marksScene.value_or("")] {
            const std::string scene = app.scenes().currentName();
            return !scene.empty() && scene != "splash" && (wanted.empty() || scene == wanted) &&
                   !runtime.wantsFrames() && !device.window().framesRunning();
          },
          [&app] { return app.scenes().currentName().c_str(); },
          [quit] {
            if (quit) QApplication::quit();
          });
    }
    QTimer settlePoll;
    if (const std::optional<std::string> shot = desktop::optionValue(args, "screenshot")) {
      const QString file = QString::fromStdString(*shot);
      auto capture = [&device, file] {
        if (!device.window().snapshot().save(file)) {
          std::fprintf(stderr, "%s: cannot write the screenshot\n", kProgram);
        }
        QApplication::quit();
      };
      const std::optional<std::string> after = desktop::optionValue(args, "screenshot-after");
      const std::vector<std::string> taps = splitIds(desktop::optionValue(args, "screenshot-taps").value_or(""));
      if (after || !taps.empty()) {
        // At a set time: the taps first (from --screenshot-after, 1500 ms by
        // default), then the picture.
        int delayMs = after ? std::max(0, std::atoi(after->c_str())) : 1500;
        constexpr int kTapPause = 1200;
        for (std::size_t i = 0; i < taps.size(); ++i) {
          QTimer::singleShot(delayMs + static_cast<int>(i) * kTapPause, &qtApp, [&runtime, &device, id = taps[i]] {
            if (!tapShown(runtime, id)) {
              std::fprintf(stderr, "%s: nothing shown with id %s to tap\n", kProgram, id.c_str());
            }
            // The tap came from no input event: what it set moving needs frames.
            device.window().wake();
          });
        }
        delayMs += static_cast<int>(taps.size()) * kTapPause;
        QTimer::singleShot(delayMs, &qtApp, capture);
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
