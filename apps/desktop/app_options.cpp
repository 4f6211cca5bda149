/*
 * Holds the table of the app's own command-line options and reads their values into an
 * AppCommandLine. The table gives each option's form and help; parseAppCommandLine looks the
 * values up by the same names, so a name changed in one place must change in the other. The demo
 * and journey options stand in the table but are not read here. A malformed number leaves its
 * field empty and is reported through the error string.
 */
#include "app_options.hpp"

#include <algorithm>
#include <array>

namespace desktop_app {
namespace {

using desktop::CommandLineOption;
using desktop::flagOption;
using desktop::valuedOption;

// Has static storage, so the span appOptions() hands out stays valid for the whole run.
constexpr std::array kOptions = {
    valuedOption("settings", "FILE", "build settings (mode, backend keys, push sender); default .state/app-settings.json"),
    valuedOption("screenshot", "FILE.png", "saves the window once the app is interactive, then quits"),
    valuedOption("screenshot-after", "MS", "takes the screenshot after MS milliseconds instead"),
    valuedOption("screenshot-taps", "ID,ID,...", "taps the shown objects of those ids in turn first, 1200 ms apart"),
    valuedOption("demo-login", "EMAIL", "development runs: signs in that demo account, password in GUARDAPP_DEMO_PASSWORD"),
    valuedOption("demo-screen", "NAME", "with --demo-login: opens that screen after the home screen"),
    CommandLineOption{"print-startup-marks", CommandLineOption::Value::Optional, "SCENE", "",
                      "tells the moments of the start on stderr; =SCENE: interactive once that screen shows"},
    flagOption("quit-after-marks", "with --print-startup-marks: quits after the last"),
    flagOption("journey-agent", "development runs: a journey driver plays on the window (stdin/stdout)"),
};

std::vector<std::string> splitIds(const std::string& list) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  // Empty parts are skipped: "a,,b" gives a and b, and an empty list gives none. The last part
  // ends at the size of the list, which puts start one past it and ends the loop.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) ids.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return ids;
}

// Whole milliseconds, up to nine digits.
std::optional<int> milliseconds(const std::string& text) {
  const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Nine digits reach 999999999, which fits an int, so stoi cannot throw. The empty text needs its
  // own test because all_of is true for it; "-5" and "1.5" fail on their characters.
  if (text.empty() || text.size() > 9 || !digits) return std::nullopt;
  return std::stoi(text);
}

}  // namespace

std::span<const CommandLineOption> appOptions() { return kOptions; }

AppCommandLine parseAppCommandLine(const std::vector<std::string>& args, std::string* error) {
  AppCommandLine line;
  line.settingsFile = desktop::optionValue(args, "settings");
  line.screenshot = desktop::optionValue(args, "screenshot");
  if (std::optional<std::string> after = desktop::optionValue(args, "screenshot-after")) {
    line.screenshotAfterMs = milliseconds(*after);
    // An error already in the string is kept, so the first one is the one reported.
    if (!line.screenshotAfterMs && error != nullptr && error->empty()) {
      *error = "--screenshot-after takes whole milliseconds: " + *after + " (see --help)";
    }
  }
  line.screenshotTaps = splitIds(desktop::optionValue(args, "screenshot-taps").value_or(""));
  const std::optional<std::string> scene = desktop::optionValue(args, "print-startup-marks");
  // The option may come with a scene or bare; either form turns the marks on, and the bare one
  // leaves marksScene empty.
  line.printStartupMarks = scene.has_value() || desktop::hasFlag(args, "print-startup-marks");
  line.marksScene = scene.value_or("");
  line.quitAfterMarks = desktop::hasFlag(args, "quit-after-marks");
  return line;
}

}  // namespace desktop_app
