/*
 * Turns the command line and the environment into a Settings value. The option table drives the
 * argument check, the usage text and the lookup of environment variables, so a new device option
 * starts with an entry there. parseSettings first checks the arguments up to the first fault, then
 * reads each setting whether or not a fault was found, so the caller gets a complete Settings and
 * at most one message. Some steps depend on earlier ones: the clock on the time zone, and the push
 * payload on the launch arguments.
 */
#include "platform/qt/settings.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <QCoreApplication>

#include "platform/calendar/instant_text.hpp"
#include "platform/calendar/zone_calendar.hpp"
#include "platform/qt/services/local_calendar.hpp"
#include "platform/qt/maps/map_tiles.hpp"

namespace desktop {
namespace {

using Value = CommandLineOption::Value;

// A device setting: the option, else its environment variable.
constexpr CommandLineOption setting(std::string_view name, std::string_view placeholder, std::string_view variable,
                                    std::string_view help) {
  return {name, Value::Required, placeholder, variable, help};
}

// The device's options, in the order the usage shows them.
constexpr std::array kOptions = {
    flagOption("help", "prints this and exits (also -h)"),
    setting("window-size", "WxH", "GUARDAPP_WINDOW_SIZE", "the window in logical pixels (375x667)"),
    setting("resources", "DIR", "GUARDAPP_RESOURCES", "the app's shipped files"),
    setting("documents", "DIR", "GUARDAPP_DOCUMENTS", "files kept between runs (default: the app data folder)"),
    setting("geocoder-url", "URL", "GUARDAPP_GEOCODER_URL", "Nominatim-style address lookup"),
    setting("push-relay", "URL", "GUARDAPP_PUSH_RELAY", "the backend's push relay"),
    setting("map-tiles", "TEMPLATE", "GUARDAPP_MAP_TILES", "an http(s) URL with {z}, {x} and {y}; without it the map is drawn offline"),
    setting("simulator", "0|1", "GUARDAPP_SIMULATOR", "the development simulator (skips the intro video and similar)"),
    setting("time-zone", "ZONE", "GUARDAPP_TIME_ZONE", "development runs: the device's zone, such as America/Los_Angeles"),
    setting("clock", "YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]", "GUARDAPP_CLOCK",
            "development runs: the clock starts there (a wall time of the device's zone) and runs on"),
    setting("position", "LAT,LON[,ACCURACY]", "GUARDAPP_POSITION",
            "development runs: the device's position, accuracy in metres (10)"),
    flagOption("insecure-credentials", "the saved password may fall back to a plain settings file"),
    valuedOption("launch-args", "FILE", "launch arguments, a JSON object"),
    valuedOption("push-payload", "JSON", "starts as if launched by that notification"),
};

// The result points into the table itself, so it is valid only as long as the table is; null means
// no such name.
const CommandLineOption* findIn(std::span<const CommandLineOption> table, std::string_view name) {
  auto it = std::find_if(table.begin(), table.end(), [name](const CommandLineOption& o) { return o.name == name; });
  return it == table.end() ? nullptr : &*it;
}

const CommandLineOption* findOption(std::string_view name) { return findIn(kOptions, name); }

// What is wrong with one argument, or empty when one of the tables takes it.
std::string argumentFault(const std::string& arg, std::span<const CommandLineOption> programOptions) {
  if (arg == "-h") return {};
  // A size of 2 is a bare "--", which names no option and is refused like any other stray word.
  if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
    return (arg.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ") + arg + " (see --help)";
  }
  // For "--clock=12:00" equals is 7, so the name is the 5 characters from index 2, "clock".
  // Without an equals sign the rest of the word is the name.
  const std::size_t equals = arg.find('=');
  // Only the name is repeated: a misspelt option's value may be a secret.
  const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  // The device's table is asked first, so its entry decides when a program's option has the same
  // name.
  const CommandLineOption* option = findOption(name);
  if (option == nullptr) option = findIn(programOptions, name);
  if (option == nullptr) return "unknown option --" + name + " (see --help)";
  if (equals == std::string::npos && option->value == Value::Required) {
    return "--" + name + " needs a value: --" + name + "=" + std::string(option->placeholder) + " (see --help)";
  }
  // An option whose value is Optional passes both checks, with or without an equals sign.
  if (equals != std::string::npos && option->value == Value::None) {
    return "--" + name + " takes no value (see --help)";
  }
  return {};
}

// The value of the option, else of its environment variable.
std::optional<std::string> lookup(const std::vector<std::string>& args, std::string_view name) {
  // An option given with an empty value still counts as given: "--push-relay=" yields an empty
  // string and hides the environment variable. An empty variable, by contrast, counts as unset.
  if (std::optional<std::string> given = optionValue(args, name)) return given;
  const CommandLineOption* option = findOption(name);
  if (option != nullptr && !option->environment.empty()) {
    const std::string variable(option->environment);
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') return value;
  }
  return std::nullopt;
}

// Keeps the first message only, so the order of the checks decides which fault is reported. The
// caller's string has to be empty at the start, or nothing is recorded.
void fail(std::string* error, std::string message) {
  if (error != nullptr && error->empty()) *error = std::move(message);
}

}  // namespace

std::span<const CommandLineOption> deviceOptions() { return kOptions; }

std::string usageText(std::string_view program, std::span<const CommandLineOption> programOptions) {
  std::string text = "usage: " + std::string(program) +
                     " [option...]; Qt's own options (-platform NAME, -style NAME, ...) too\n";
  // --help, the program's own options, then the device's.
  std::vector<CommandLineOption> listed{kOptions.front()};
  // Relies on --help being the first entry of kOptions: it was put in front already, and the
  // device's part resumes from the second entry.
  listed.insert(listed.end(), programOptions.begin(), programOptions.end());
  listed.insert(listed.end(), kOptions.begin() + 1, kOptions.end());
  for (const CommandLineOption& option : listed) {
    std::string form = "--" + std::string(option.name);
    if (option.value == Value::Required) form += "=" + std::string(option.placeholder);
    if (option.value == Value::Optional) form += "[=" + std::string(option.placeholder) + "]";
    std::string line = "  " + form;
    // Help texts start at column 34, or two spaces after a longer form. "  --simulator=0|1" is 17
    // characters and is padded to 34; the --clock form takes 41, so its help follows after 43.
    line.resize(std::max<std::size_t>(line.size() + 2, 34), ' ');
    line += option.help;
    if (!option.environment.empty()) line += " [" + std::string(option.environment) + "]";
    text += line + "\n";
  }
  return text;
}

bool asksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

std::optional<std::string> optionValue(const std::vector<std::string>& args, std::string_view name) {
  const std::string prefix = "--" + std::string(name) + "=";
  // The last copy wins, as on any command line: a script's defaults come
  // first and the person's own options after them.
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
    // The prefix ends in the equals sign, so "--name" without a value, or a longer option that
    // begins the same way, does not match.
    if (arg->rfind(prefix, 0) == 0) return arg->substr(prefix.size());
  }
  return std::nullopt;
}

bool hasFlag(const std::vector<std::string>& args, std::string_view name) {
  const std::string flag = "--" + std::string(name);
  // Compares the whole word, so "--name=1" does not count as the flag.
  return std::find(args.begin(), args.end(), flag) != args.end();
}

Settings parseSettings(const std::vector<std::string>& args, std::string* error) {
  return parseSettings(args, {}, error);
}

Settings parseSettings(const std::vector<std::string>& args, std::span<const CommandLineOption> programOptions,
                       std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Only the first word may lack a dash; a later bare word is a fault.
    if (i == 0 && args[i].rfind('-', 0) != 0) continue;  // the program's name
    if (std::string fault = argumentFault(args[i], programOptions); !fault.empty()) {
      fail(error, std::move(fault));
      // Leaves only this check. The settings below are still read, though their faults can no
      // longer replace this message.
      break;
    }
  }
  Settings s;
  if (auto size = lookup(args, "window-size")) {
    int w = 0;
    int h = 0;
    char x = 0;
    // "375x667" gives 375, 'x' and 667, three conversions. Both sizes must be above zero, else the
    // default window size stays.
    if (std::sscanf(size->c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') &&
        w > 0 && h > 0) {
      s.windowWidth = w;
      s.windowHeight = h;
    } else {
      fail(error, "window size is not WxH: " + *size);
    }
  }
  if (auto v = lookup(args, "resources")) s.resources = *v;
  if (auto v = lookup(args, "documents")) s.documents = *v;
  if (auto v = lookup(args, "geocoder-url")) s.geocoderUrl = *v;
  if (auto v = lookup(args, "push-relay")) s.pushRelayUrl = *v;
  if (auto v = lookup(args, "map-tiles")) {
    std::string why;
    if (isUsableTileTemplate(*v, &why)) {
      s.mapTiles = *v;
    } else {
      // The template itself is not echoed: a tile service's key may be in it.
      fail(error, "--map-tiles: " + why + " (see --help)");
    }
  }
  // Any value but "0" turns the simulator on, whether from the option or the variable.
  if (auto v = lookup(args, "simulator")) s.isSimulator = *v != "0";
  s.insecureCredentialFallback = hasFlag(args, "insecure-credentials");
  if (auto v = lookup(args, "time-zone")) {
    if (zones::ZoneCalendar::zoneExists(*v)) {
      s.timeZone = *v;
    } else {
      fail(error, "--time-zone: no such zone: " + *v + " (see --help)");
    }
  }
  if (auto v = lookup(args, "clock")) {
    // Needs the time zone settled above, because a clock text without an offset is a wall time of
    // that zone. A refused zone has left timeZone empty, so the machine's own is used.
    const zones::ZoneCalendar zone(s.timeZone.empty() ? systemZoneName() : s.timeZone);
    s.clockStart = zones::parseInstant(*v, zone);
    if (!s.clockStart) fail(error, "--clock is not YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]: " + *v + " (see --help)");
  }
  if (auto v = lookup(args, "position")) {
    s.position = parsePosition(*v);
    if (!s.position) fail(error, "--position is not LAT,LON[,ACCURACY]: " + *v + " (see --help)");
  }

  if (auto file = lookup(args, "launch-args")) {
    std::ifstream in(*file);
    // With exceptions off, bad JSON comes back as a discarded value, which is not an object. A
    // file that cannot be opened reads as empty input and ends in the same fault.
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_object()) {
      s.launchArguments = std::move(parsed);
    } else {
      fail(error, "launch arguments are not a JSON object: " + *file);
    }
  }
  // Read after the launch arguments, so this payload replaces a "notification" entry from the
  // file. Any valid JSON value is accepted here, not only an object.
  if (auto payload = lookup(args, "push-payload")) {
    auto parsed = nlohmann::json::parse(*payload, nullptr, false);
    if (parsed.is_discarded()) {
      fail(error, "push payload is not JSON");
    } else {
      s.launchArguments["notification"] = std::move(parsed);
    }
  }
  // Also covers a resources option given with an empty value.
  if (s.resources.empty()) s.resources = defaultResources();
  return s;
}

std::optional<port::PositionFix> parsePosition(std::string_view text) {
  // from_chars reads the C locale's numbers whatever the machine's locale.
  double numbers[3] = {0, 0, 10};
  // Both the count of numbers read and the index of the next. "48.1,11.5" ends with read at 2, and
  // the third number keeps its preset accuracy of 10.
  int read = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    const auto [next, fault] = std::from_chars(at, end, numbers[read]);
    // from_chars skips no spaces and takes no leading plus, so "48.1, 11.5" is refused. So is a
    // trailing comma, which leaves nothing to read.
    if (fault != std::errc{} || next == at) return std::nullopt;
    ++read;
    at = next;
    if (at == end) break;
    // A comma after the third number must stop here: another round would write past the end of the
    // array.
    if (*at != ',' || read == 3) return std::nullopt;
    ++at;
  }
  if (read < 2) return std::nullopt;
  for (double v : numbers) {
    // from_chars also reads "inf" and "nan". A NaN would pass the range test below, where every
    // comparison with it is false.
    if (!std::isfinite(v)) return std::nullopt;
  }
  // The limits themselves are allowed, so latitude 90 and longitude -180 pass; an accuracy of zero
  // does not.
  if (numbers[0] < -90 || numbers[0] > 90 || numbers[1] < -180 || numbers[1] > 180 || numbers[2] <= 0) {
    return std::nullopt;
  }
  return port::PositionFix{numbers[0], numbers[1], numbers[2]};
}

std::filesystem::path defaultResources() {
  std::error_code ignored;
  std::filesystem::path repo = std::filesystem::path(APP_SOURCE_DIR) / "assets" / "resources";
  // With the error code given, a path that cannot be examined counts as no directory instead of
  // throwing.
  if (std::filesystem::is_directory(repo, ignored)) return repo;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "resources";
}

}  // namespace desktop
