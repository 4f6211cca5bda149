#pragma once

#include <string>

namespace desktop {

// The name of the machine's own time zone: TZ when it names a zone, else the
// system's (/etc/localtime); "UTC" when it cannot be told.
std::string systemZoneName();

}  // namespace desktop
