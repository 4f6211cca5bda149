#pragma once

#include "platform/port/directories.hpp"
#include "platform/qt/settings.hpp"

namespace desktop {

// The app's folders on the desktop: documents in the user's data folder
// (~/.local/share/guardapp unless set), temporary files in the system's
// temporary folder, resources where the settings say. The writable ones
// are created.
port::Directories appDirectories(const Settings& settings);

}  // namespace desktop
