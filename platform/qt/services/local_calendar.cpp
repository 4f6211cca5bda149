#include "platform/qt/services/local_calendar.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <date/tz.h>

namespace desktop {

std::string systemZoneName() {
  try {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
      const char* name = *tz == ':' ? tz + 1 : tz;
      try {
        return std::string(date::locate_zone(name)->name());
      } catch (const std::exception&) {
        // Not a zone name (a POSIX rule, say): ask the system.
      }
    }
    return std::string(date::current_zone()->name());
  } catch (const std::exception&) {
  }
  std::fprintf(stderr, "desktop: cannot tell the local time zone, using UTC\n");
  return "UTC";
}

}  // namespace desktop
