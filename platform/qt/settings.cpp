#include "platform/qt/settings.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include <QCoreApplication>

#include "platform/qt/map_tiles.hpp"

namespace desktop {
namespace {

// The value of `--name=value` in the arguments, else of the environment
// variable.
std::optional<std::string> lookup(const std::vector<std::string>& args, const std::string& name,
                                  const char* env) {
  const std::string prefix = "--" + name + "=";
  for (const std::string& arg : args) {
    if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
  }
  if (env != nullptr) {
    if (const char* value = std::getenv(env); value != nullptr && *value != '\0') return value;
  }
  return std::nullopt;
}

bool hasFlag(const std::vector<std::string>& args, const std::string& name) {
  for (const std::string& arg : args) {
    if (arg == "--" + name) return true;
  }
  return false;
}

void fail(std::string* error, std::string message) {
  if (error != nullptr && error->empty()) *error = std::move(message);
}

}  // namespace

Settings parseSettings(const std::vector<std::string>& args, std::string* error) {
  Settings s;
  if (auto size = lookup(args, "window-size", "GUARDAPP_WINDOW_SIZE")) {
    int w = 0;
    int h = 0;
    char x = 0;
    if (std::sscanf(size->c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') &&
        w > 0 && h > 0) {
      s.windowWidth = w;
      s.windowHeight = h;
    } else {
      fail(error, "window size is not WxH: " + *size);
    }
  }
  if (auto v = lookup(args, "resources", "GUARDAPP_RESOURCES")) s.resources = *v;
  if (auto v = lookup(args, "documents", "GUARDAPP_DOCUMENTS")) s.documents = *v;
  if (auto v = lookup(args, "geocoder-url", "GUARDAPP_GEOCODER_URL")) s.geocoderUrl = *v;
  if (auto v = lookup(args, "push-relay", "GUARDAPP_PUSH_RELAY")) s.pushRelayUrl = *v;
  if (auto v = lookup(args, "map-tiles", "GUARDAPP_MAP_TILES")) {
    std::string why;
    if (isUsableTileTemplate(*v, &why)) {
      s.mapTiles = *v;
    } else {
      fail(error, why + ", so the map stays offline: " + *v);
    }
  }
  if (auto v = lookup(args, "simulator", "GUARDAPP_SIMULATOR")) s.isSimulator = *v != "0";
  s.insecureCredentialFallback = hasFlag(args, "insecure-credentials");

  if (auto file = lookup(args, "launch-args", nullptr)) {
    std::ifstream in(*file);
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_object()) {
      s.launchArguments = std::move(parsed);
    } else {
      fail(error, "launch arguments are not a JSON object: " + *file);
    }
  }
  if (auto payload = lookup(args, "push-payload", nullptr)) {
    auto parsed = nlohmann::json::parse(*payload, nullptr, false);
    if (parsed.is_discarded()) {
      fail(error, "push payload is not JSON");
    } else {
      s.launchArguments["notification"] = std::move(parsed);
    }
  }
  if (s.resources.empty()) s.resources = defaultResources();
  return s;
}

std::filesystem::path defaultResources() {
  std::error_code ec;
  std::filesystem::path repo = std::filesystem::path(APP_SOURCE_DIR) / "assets" / "resources";
  if (std::filesystem::is_directory(repo, ec)) return repo;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "resources";
}

}  // namespace desktop
