#pragma once

#include <optional>
#include <string>

#include "backend/result.hpp"

namespace screens {

// The service's own words when it refused a call: a failure answered with
// the service's code (not the connection's failure or its time-out) and a
// text, cleaned and cut to 300 bytes for an alert. Nothing for a call lost
// on the way, or a refusal without words.
std::optional<std::string> serviceRefusal(const backend::Result& result);

}  // namespace screens
