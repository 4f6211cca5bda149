/*
 * Makes two stateless decisions from JSON records: a user's first screen, and whether this app
 * version is held back.
 */
#include "core/home_route.hpp"

#include "core/record_fields.hpp"

namespace core {

std::string routeHome(const nlohmann::json& user) {
  if (textOf(user, "UserType") == "Client") return "showevents";
  if (isBool(user, "Approved", true)) return "showjobs";
  if (isBool(user, "answeredQuestions", false) || isBool(user, "uploadedPics", false)) return "thankyou";
  return "approval";
}

bool versionGateHolds(const nlohmann::json& app_config, double softwareverion) {
  if (!app_config.is_object()) return false;
  const auto newest = app_config.find("iosversion");
  if (newest == app_config.end() || !newest->is_number()) return false;
  // The comparison is strict: with iosversion 2.5, version 2.5 passes and 2.4 is held if
  // forceupdate is true.
  return softwareverion < newest->get<double>() && isBool(app_config, "forceupdate", true);
}

}  // namespace core
