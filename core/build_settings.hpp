#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/backend_config.hpp"

namespace core {

// The app's own version, compared with `iosversion` of the configuration.
inline constexpr double kSoftwareVersion = 1.52;

// Where one backend lives and the keys the app talks to it with.
struct BackendEndpoint {
  std::string serverUrl;
  std::string applicationId;
  std::string restKey;
};

// What a build fixes: the mode, the version and the backend of each mode.
// The keys are never in the code; they come from a settings file:
//
//   {
//     "productionMode": false,
//     "softwareverion": 1.52,
//     "production":  {"serverUrl": "https://...", "applicationId": "...", "restKey": "..."},
//     "development": {"serverUrl": "http://127.0.0.1:1337/parse", "applicationId": "...",
//                     "restKey": "..."},
//     "pushSenderId": "123456789012"
//   }
//
// Every field may be left out: productionMode is then true (a release
// build), softwareverion kSoftwareVersion and the rest empty.
struct BuildSettings {
  bool productionMode = true;
  double softwareverion = kSoftwareVersion;
  BackendEndpoint production;
  BackendEndpoint development;
  std::string pushSenderId;  // the push service's sender number, as text

  // Diagnostics are printed only in development builds.
  bool debugMode() const { return !productionMode; }
  // The backend of the build's mode.
  const BackendEndpoint& backend() const { return productionMode ? production : development; }
};

// Reads the settings from their JSON form; on a malformed field `error`
// says which (and the field keeps its default). `error` may be null.
BuildSettings parseBuildSettings(const nlohmann::json& json, std::string* error = nullptr);

// Reads a settings file; nothing when it cannot be read or decoded.
std::optional<BuildSettings> loadBuildSettings(const std::filesystem::path& file,
                                               std::string* error = nullptr);

// The backend client's configuration for the build's mode.
backend::BackendConfig backendConfigFor(const BuildSettings& settings, backend::Logger logger);

}  // namespace core
