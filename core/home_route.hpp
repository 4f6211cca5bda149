#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace core {

// The first screen of a signed-in user, by the rows below in order:
//   UserType "Client"                                   -> showevents
//   Approved is true                                    -> showjobs
//   answeredQuestions is false or uploadedPics is false -> thankyou
//   otherwise                                           -> approval
// Any other UserType counts as a guard; a missing field is not false.
std::string routeHome(const nlohmann::json& user);

// The version gate: the configuration asks for a newer app than this one and
// forces the update. A configuration whose iosversion is not a number cannot
// be compared, so it does not stop the app (a broken setting on the backend
// must not lock every user out).
bool versionGateHolds(const nlohmann::json& app_config, double softwareverion);

}  // namespace core
