#pragma once

#include <nlohmann/json.hpp>

namespace core {

class App;

// The notifications of attendance. A Client's "checkedin", "ontheway" and
// "noshow" raise their alert and, on OK, open that event's agents; a
// Guard's "stillcoming" asks "Still coming?" and sends the answer; the
// reminders and the release only tell. False for any other notification.
bool onAttendancePush(App& app, const nlohmann::json& payload);

}  // namespace core
