/*
 * Answers the resume chain's routing questions by looking the current screen's name up in fixed
 * lists. Two screens also depend on state: eventsetup on the update mode and approval on the
 * user's record.
 */
#include "core/resume_routes.hpp"

#include <algorithm>
#include <array>

#include "core/record_fields.hpp"

namespace core {
namespace {

template <std::size_t N>
bool oneOf(std::string_view screen, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), screen) != names.end();
}

constexpr std::array<std::string_view, 6> kNoUserFetch{"guardquestions", "menu",          "splash",
                                                      "signin",         "registerguard", "registerclient"};
// support and about stand in both home lists, so for them the caller's choice between the client
// and guard function decides the destination.
constexpr std::array<std::string_view, 5> kClientHome{"showevents", "support", "payment", "showrating", "about"};
constexpr std::array<std::string_view, 7> kGuardHome{"showjobs",   "accepted",   "jobdetails", "promotions",
                                                    "documents2", "support",    "about"};

}  // namespace

bool resumeSkipsUserFetch(std::string_view screen) { return oneOf(screen, kNoUserFetch); }

bool clientResumesHome(std::string_view screen, int updateMode) {
  return oneOf(screen, kClientHome) || (screen == "eventsetup" && updateMode == 1);
}

bool guardResumesHome(std::string_view screen, const nlohmann::json& user) {
  // The test is strict: a missing Approved, or the text "true", keeps the guard on approval.
  return oneOf(screen, kGuardHome) || (screen == "approval" && isBool(user, "Approved", true));
}

}  // namespace core
