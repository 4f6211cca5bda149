/*
 * Reads build settings from a JSON file and picks the backend endpoint that fits the build's mode.
 * Loading fails only when the file cannot be opened or parsed; after that, parsing takes each
 * field on its own, so a malformed one keeps its default while the others are still read. All
 * steps report through one optional error text.
 */
#include "core/build_settings.hpp"

#include <fstream>

namespace core {
namespace {

// Keeps the first problem only: later ones are dropped once the text is filled. A caller that
// passes in a text that is not empty therefore gets no report.
void note(std::string* error, const std::string& what) {
  if (error != nullptr && error->empty()) *error = what;
}

// A missing field is no error and leaves the target untouched. The prefix in `where` makes the
// report name the full path, such as "production.restKey is not a text".
void readText(const nlohmann::json& from, const char* field, std::string& into, const std::string& where,
              std::string* error) {
  const auto found = from.find(field);
  if (found == from.end()) return;
  if (found->is_string()) {
    into = found->get<std::string>();
  } else {
    note(error, where + field + " is not a text");
  }
}

void readEndpoint(const nlohmann::json& json, const char* name, BackendEndpoint& into, std::string* error) {
  const auto found = json.find(name);
  if (found == json.end()) return;
  if (!found->is_object()) {
    note(error, std::string(name) + " is not an object");
    return;
  }
  const std::string where = std::string(name) + ".";
  readText(*found, "serverUrl", into.serverUrl, where, error);
  readText(*found, "applicationId", into.applicationId, where, error);
  readText(*found, "restKey", into.restKey, where, error);
}

}  // namespace

BuildSettings parseBuildSettings(const nlohmann::json& json, std::string* error) {
  BuildSettings settings;
  // Anything but an object yields the defaults, which means production mode with empty endpoints.
  // The caller can tell this from a good file only by the error text.
  if (!json.is_object()) {
    note(error, "the settings are not a JSON object");
    return settings;
  }
  if (const auto mode = json.find("productionMode"); mode != json.end()) {
    if (mode->is_boolean()) {
      settings.productionMode = mode->get<bool>();
    } else {
      note(error, "productionMode is not true or false");
    }
  }
  if (const auto version = json.find("softwareverion"); version != json.end()) {
    if (version->is_number()) {
      settings.softwareverion = version->get<double>();
    } else {
      note(error, "softwareverion is not a number");
    }
  }
  readEndpoint(json, "production", settings.production, error);
  readEndpoint(json, "development", settings.development, error);
  if (const auto sender = json.find("pushSenderId"); sender != json.end()) {
    if (sender->is_string()) {
      settings.pushSenderId = sender->get<std::string>();
    } else if (sender->is_number_integer() && sender->get<long long>() >= 0) {
      settings.pushSenderId = std::to_string(sender->get<long long>());
    } else {
      note(error, "pushSenderId is not a number or text");
    }
  }
  return settings;
}

std::optional<BuildSettings> loadBuildSettings(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    note(error, "cannot read " + file.string());
    return std::nullopt;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value, which has
  // to be checked before use.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    note(error, file.string() + " is not JSON");
    return std::nullopt;
  }
  // A malformed field still returns settings here, with the error text set, so a returned value
  // alone does not mean the file was faultless.
  return parseBuildSettings(json, error);
}

backend::BackendConfig backendConfigFor(const BuildSettings& settings, backend::Logger logger) {
  const BackendEndpoint& endpoint = settings.backend();
  backend::BackendConfig config;
  config.serverUrl = endpoint.serverUrl;
  config.applicationId = endpoint.applicationId;
  config.restKey = endpoint.restKey;
  config.logger = std::move(logger);
  return config;
}

}  // namespace core
