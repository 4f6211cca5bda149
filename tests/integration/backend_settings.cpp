/*
 * Locates the backend's settings file and parses it into a key-to-text map, which callers receive
 * only if the required keys all have non-empty values.
 */
#include "tests/integration/backend_settings.hpp"

#include <cstdlib>
#include <fstream>

namespace integration {

std::string BackendSettings::get(const std::string& key) const {
  const auto found = values.find(key);
  return found == values.end() ? std::string() : found->second;
}

std::filesystem::path backendSettingsFile() {
  // A variable that is set but empty counts as unset.
  if (const char* given = std::getenv("GUARDAPP_BACKEND_SETTINGS"); given != nullptr && *given != '\0') {
    return given;
  }
  return std::filesystem::path(GUARDAPP_SOURCE_DIR) / ".state" / "backend" / "settings.env";
}

std::optional<BackendSettings> loadBackendSettings(std::string& why) {
  BackendSettings settings;
  settings.file = backendSettingsFile();
  std::ifstream in(settings.file);
  if (!in) {
    why = "cannot read the backend settings " + settings.file.string() +
          " (start the backend with server/scripts/start.sh)";
    return std::nullopt;
  }
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits, so "A=b=c" stores "b=c" under "A"; nothing is trimmed, and a
    // repeated key keeps its last value.
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    settings.values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  // get() returns "" for absent and empty alike, so "PARSE_APP_ID=" is refused too; `why` names
  // the first key lacking.
  for (const char* key : {"PARSE_SERVER_URL", "PARSE_APP_ID", "PARSE_REST_KEY", "PARSE_MASTER_KEY", "PUSH_RELAY_URL"}) {
    if (settings.get(key).empty()) {
      why = std::string("the backend settings ") + settings.file.string() + " lack " + key;
      return std::nullopt;
    }
  }
  return settings;
}

}  // namespace integration
