#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

// Where a resume takes the user, by the screen current at the time.
namespace core {

// The screens on which a resume only refreshes the switches and the
// configuration: nobody is signed in there yet, or signing in is under way.
bool resumeSkipsUserFetch(std::string_view screen);

// A Client on one of these goes back to a freshly loaded showevents;
// eventsetup only while an existing event is open (updateMode 1).
bool clientResumesHome(std::string_view screen, int updateMode);

// A Guard on one of these goes back to a freshly loaded showjobs; approval
// only once the refreshed record says Approved.
bool guardResumesHome(std::string_view screen, const nlohmann::json& user);

}  // namespace core
