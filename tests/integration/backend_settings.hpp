#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace integration {

// The local backend's generated settings (KEY=VALUE lines), read from the
// file GUARDAPP_BACKEND_SETTINGS names, else <repo>/.state/backend/settings.env.
struct BackendSettings {
  std::filesystem::path file;
  std::map<std::string, std::string> values;

  // The value of `key`, "" when missing.
  std::string get(const std::string& key) const;
  // The folder of the backend's generated state (outbox/ lies there).
  std::filesystem::path stateDir() const { return file.parent_path(); }
};

std::filesystem::path backendSettingsFile();
// None, with the reason in `why`, when the file cannot be read or lacks a key.
std::optional<BackendSettings> loadBackendSettings(std::string& why);

}  // namespace integration
