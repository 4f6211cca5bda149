#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/port/position.hpp"

namespace desktop {

// How the desktop device is set up. Each setting comes from the command line
// or, failing that, from the environment (the options and their variables
// are listed in settings.cpp, and by the program's --help).
struct Settings {
  int windowWidth = 375;
  int windowHeight = 667;
  std::filesystem::path resources;   // empty: see defaultResources()
  std::filesystem::path documents;   // empty: the platform's app data folder
  std::string geocoderUrl = "https://nominatim.openstreetmap.org";
  std::string pushRelayUrl;
  std::string mapTiles;  // empty, or a usable tile URL template
  bool isSimulator = false;  // a development simulator skips the intro video and similar
  bool insecureCredentialFallback = false;
  // Development and test runs: the device's zone instead of the machine's,
  // and a wall clock that starts at a given instant and runs on in real
  // time (a journey at 13:00 or on 31 December whatever the hour).
  std::string timeZone;  // empty: the machine's own
  std::optional<std::int64_t> clockStart;
  // Development runs: where the device says it is (the system's positioning
  // service otherwise).
  std::optional<port::PositionFix> position;
  nlohmann::json launchArguments = nlohmann::json::object();
};

// One option of a program's command line: `--name`, `--name=VALUE`, or
// either of them.
struct CommandLineOption {
  enum class Value { None, Required, Optional };
  std::string_view name;
  Value value = Value::None;
  std::string_view placeholder;  // the VALUE shown in the usage
  std::string_view environment;  // the variable read when the option is not given; empty: none
  std::string_view help;
};

// A table's entries: `--name`; `--name=VALUE`.
constexpr CommandLineOption flagOption(std::string_view name, std::string_view help) {
  return {name, CommandLineOption::Value::None, "", "", help};
}
constexpr CommandLineOption valuedOption(std::string_view name, std::string_view placeholder, std::string_view help) {
  return {name, CommandLineOption::Value::Required, placeholder, "", help};
}

// The device's own options (--help first). A program on the device adds
// its own table; the parser refuses an option in neither, and the usage
// lists both.
std::span<const CommandLineOption> deviceOptions();

// The usage of `program`: one line per option, its own and the device's,
// what it does and its variable.
std::string usageText(std::string_view program, std::span<const CommandLineOption> programOptions = {});

// Whether the arguments ask for the usage (--help or -h).
bool asksForHelp(const std::vector<std::string>& args);

// The value of `--name=VALUE` in the arguments, if given; of its last copy
// when it is given more than once.
std::optional<std::string> optionValue(const std::vector<std::string>& args, std::string_view name);

// Whether `--name` is given, without a value.
bool hasFlag(const std::vector<std::string>& args, std::string_view name);

// Reads the settings from the command line (a first word that is not an
// option is the program's name). `error` receives a description of the
// first fault: an option in neither the device's table nor
// `programOptions`, one given without the value it needs or with one it
// does not take, a bare word, or a malformed setting (which then keeps its
// default). It may be null. The program reads its own options' values.
Settings parseSettings(const std::vector<std::string>& args, std::span<const CommandLineOption> programOptions,
                       std::string* error = nullptr);
// A program with no options of its own.
Settings parseSettings(const std::vector<std::string>& args, std::string* error = nullptr);

// "LAT,LON[,ACCURACY]": degrees, and metres (10 when not given); nothing
// for a text that is not one, or lies off the globe.
std::optional<port::PositionFix> parsePosition(std::string_view text);

// <repo>/assets/resources when it exists, else "resources" next to the
// executable.
std::filesystem::path defaultResources();

}  // namespace desktop
