#pragma once

#include <string>

namespace screens {

// A file name from the backend made safe to keep in one of the app's
// directories: its last path part only; empty when nothing usable is left
// ("", ".", "..").
std::string localFileName(const std::string& name);

}  // namespace screens
