#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The backend's encodings of values inside records and parameters.
namespace backend {

// ISO 8601 UTC with milliseconds, e.g. "2027-01-05T20:00:00.000Z".
std::string toBackendDate(double epochSeconds);

nlohmann::json pointer(const std::string& className, const std::string& objectId);
nlohmann::json geoPoint(double latitude, double longitude);
nlohmann::json date(double epochSeconds);
nlohmann::json file(const std::string& name, const std::string& url);
bool isFile(const nlohmann::json& value);

}  // namespace backend
