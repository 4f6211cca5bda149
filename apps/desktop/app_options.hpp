#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/qt/settings.hpp"

namespace desktop_app {

// The options guardapp adds to the desktop device's: its settings file,
// the screenshot, the start-up marks and the development seams (their
// values are read where they are used: demo_sign_in.hpp,
// development_seams.hpp).
std::span<const desktop::CommandLineOption> appOptions();

// What the app's own options ask for.
struct AppCommandLine {
  std::optional<std::string> settingsFile;   // --settings
  std::optional<std::string> screenshot;     // --screenshot=FILE.png
  std::optional<int> screenshotAfterMs;      // --screenshot-after=MS
  std::vector<std::string> screenshotTaps;   // --screenshot-taps=ID,ID,...
  bool printStartupMarks = false;            // --print-startup-marks[=SCENE]
  std::string marksScene;                    // its SCENE; empty: any past the splash
  bool quitAfterMarks = false;
};

// Reads the app's options (desktop::parseSettings has checked their form).
// `error` receives the first malformed value, and may be null.
AppCommandLine parseAppCommandLine(const std::vector<std::string>& args, std::string* error = nullptr);

}  // namespace desktop_app
