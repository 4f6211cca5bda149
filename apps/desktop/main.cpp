// The app on the desktop device.
//
//   guardapp [--settings=FILE] [desktop device options] [--screenshot=FILE.png]
//            [--demo-login=EMAIL [--demo-screen=NAME]]
//            [--print-startup-marks[=SCENE] [--quit-after-marks]]
//            [--journey-agent] [--time-zone=ZONE] [--clock=INSTANT]
//
// The app's options are in apps/desktop/app_options.cpp, the device's in
// platform/qt/settings.cpp; `guardapp --help` prints both; any other, or one given without the value it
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
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "app_options.hpp"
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
// With taps or --screenshot-after: when the first tap (or the picture)
// comes, and the pause between taps.
constexpr int kDefaultScreenshotDelayMs = 1500;
constexpr int kTapPauseMs = 1200;

// The build settings, or nothing when a settings file named on the command
// line cannot be read.
std::optional<core::BuildSettings> buildSettings(const std::optional<std::string>& given) {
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

// What the command line asks for.
struct Launch {
  desktop::Settings device;
  core::BuildSettings settings;
  desktop_app::AppCommandLine app;
};

// The command line read and judged before the window opens; nothing when
// it is refused (the reason told on stderr).
std::optional<Launch> readCommandLine(const std::vector<std::string>& args) {
  std::string error;
  Launch launch;
  launch.device = desktop::parseSettings(args, desktop_app::appOptions(), &error);
  launch.app = desktop_app::parseAppCommandLine(args, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return std::nullopt;
  }
  std::optional<core::BuildSettings> settings = buildSettings(launch.app.settingsFile);
  if (!settings) return std::nullopt;
  launch.settings = std::move(*settings);
  if (const std::string refused = desktop_app::refusedSeams(args, launch.device, launch.settings.productionMode);
      !refused.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, refused.c_str());
    return std::nullopt;
  }
  return launch;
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

// Whether the app takes a tap now: a screen past the splash (`wanted`, when
// given), no transition, no spinner, no frame pulse.
bool isInteractive(core::App& app, engine::Runtime& runtime, desktop::DesktopDevice& device,
                   const std::string& wanted = {}) {
  const std::string scene = app.scenes().currentName();
  return !scene.empty() && scene != "splash" && (wanted.empty() || scene == wanted) && !runtime.wantsFrames() &&
         !device.window().framesRunning();
}

// --print-startup-marks: the moments of the start on stderr.
std::unique_ptr<desktop_app::StartupMarks> startStartupMarks(const desktop_app::AppCommandLine& line, core::App& app,
                                                             engine::Runtime& runtime,
                                                             desktop::DesktopDevice& device) {
  if (!line.printStartupMarks) return nullptr;
  return std::make_unique<desktop_app::StartupMarks>(
      device.window(),
      [&app, &runtime, &device, wanted = line.marksScene] { return isInteractive(app, runtime, device, wanted); },
      [&app] { return app.scenes().currentName().c_str(); },
      [quit = line.quitAfterMarks] {
        if (quit) QApplication::quit();
      });
}

// --screenshot: the window saved, then the program quits; at a set time
// after the taps, or once the app is interactive (polled on `settlePoll`).
void scheduleScreenshot(const desktop_app::AppCommandLine& line, core::App& app, engine::Runtime& runtime,
                        desktop::DesktopDevice& device, QApplication& qtApp, QTimer& settlePoll) {
  if (!line.screenshot) return;
  auto capture = [&device, file = QString::fromStdString(*line.screenshot)] {
    if (!device.window().snapshot().save(file)) std::fprintf(stderr, "%s: cannot write the screenshot\n", kProgram);
    QApplication::quit();
  };
  if (line.screenshotAfterMs || !line.screenshotTaps.empty()) {
    int delayMs = line.screenshotAfterMs.value_or(kDefaultScreenshotDelayMs);
    for (const std::string& id : line.screenshotTaps) {
      QTimer::singleShot(delayMs, &qtApp, [&runtime, &device, id] {
        if (!tapShown(runtime, id)) std::fprintf(stderr, "%s: nothing shown with id %s to tap\n", kProgram, id.c_str());
        // The tap came from no input event: what it set moving needs frames.
        device.window().wake();
      });
      delayMs += kTapPauseMs;
    }
    QTimer::singleShot(delayMs, &qtApp, capture);
    return;
  }
  // Interactive for two polls in a row.
  QObject::connect(&settlePoll, &QTimer::timeout, &qtApp,
                   [&app, &runtime, &device, capture, still = 0, waited = 0]() mutable {
                     waited += kSettlePollMs;
                     still = isInteractive(app, runtime, device) ? still + 1 : 0;
                     if (still < 2 && waited < kInteractiveTimeoutMs) return;
                     if (still < 2) {
                       std::fprintf(stderr, "%s: the app never settled; screenshot taken anyway\n", kProgram);
                     }
                     capture();
                   });
  settlePoll.start(kSettlePollMs);
}

// The device, the app on it and the development seams, until the window
// closes; answers the exit status.
int runApp(const Launch& launch, const std::vector<std::string>& args, QApplication& qtApp) {
  desktop::DesktopDevice device(launch.device);
  if (launch.device.clockStart) {
    std::fprintf(stderr, "%s: the clock starts at %s (%s)\n", kProgram,
                 zones::instantText(*launch.device.clockStart, device.calendar()).c_str(),
                 device.calendar().zoneName().c_str());
  }
  engine::Runtime runtime(device, qx::contentAreaFor(device.screen()));
  device.setHost(&runtime);
  device.setStage(&runtime.stage());
  {
    core::AppOptions options;
    options.settings = launch.settings;
    core::App app(runtime, std::move(options));
    screens::registerScreens(app);
    app.start();
    device.show();
    const std::unique_ptr<desktop_app::DevelopmentSeams> seams =
        desktop_app::startDevelopmentSeams(app, runtime, device, qtApp, args, launch.settings.productionMode);
    const std::unique_ptr<desktop_app::StartupMarks> marks = startStartupMarks(launch.app, app, runtime, device);
    QTimer settlePoll;
    scheduleScreenshot(launch.app, app, runtime, device, qtApp, settlePoll);
    const int status = QApplication::exec();
    device.setStage(nullptr);
    return status;
  }
}

}  // namespace

int main(int argc, char** argv) {
  desktop_app::noteMainStarted();
  // Before Qt: the usage needs no display.
  if (desktop::asksForHelp(std::vector<std::string>(argv, argv + argc))) {
    std::fputs(desktop::usageText(kProgram, desktop_app::appOptions()).c_str(), stdout);
    return 0;
  }
  desktop::prepareQtEnvironment();
  // Takes Qt's own options out of argv; what is left is the app's.
  QApplication qtApp(argc, argv);
  const std::vector<std::string> args(argv, argv + argc);
  const std::optional<Launch> launch = readCommandLine(args);
  if (!launch) return 2;
  return runApp(*launch, args, qtApp);
}
