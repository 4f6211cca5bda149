// A shipped build: none of the development seams, and their options refused.
#include "development_seams.hpp"

namespace desktop_app {

// The refusal comes before a window opens: main.cpp prints the non-empty text refusedSeams returns
// and exits with status 2, so startDevelopmentSeams runs only after an empty answer. Checks stop
// at the first match, and the mode in the settings file changes nothing here.
std::string refusedSeams(const std::vector<std::string>& args, const desktop::Settings& device, bool /*productionMode*/) {
  // Read from the parsed device settings, not from args; given with --demo-login, this message is
  // the one told.
  if (device.clockStart || !device.timeZone.empty()) return "--clock and --time-zone are not in this build";
  if (device.position) return "--position is not in this build";
  for (const char* flag : {"journey-agent"}) {
    if (desktop::hasFlag(args, flag)) return "--" + std::string(flag) + " is not in this build";
  }
  for (const char* option : {"demo-login", "demo-screen"}) {
    if (desktop::optionValue(args, option)) return "--" + std::string(option) + " is not in this build";
  }
  return {};
}

// Starts nothing, yet returns an object rather than null; runApp holds it until the event loop
// ends.
std::unique_ptr<DevelopmentSeams> startDevelopmentSeams(core::App& /*app*/, engine::Runtime& /*runtime*/,
                                                        desktop::DesktopDevice& /*device*/, QObject& /*owner*/,
                                                        const std::vector<std::string>& /*args*/,
                                                        bool /*productionMode*/) {
  return std::make_unique<DevelopmentSeams>();
}

}  // namespace desktop_app
