#pragma once

#include <string>

namespace desktop {

// A part of the desktop device kept in a library of its own and loaded the
// first time it is used (the web engine, the media pipeline), so that a
// start that never needs it neither maps it nor runs what it sets up.
// Looked for beside the program, then in the build's folder of the device.
// Gives the address of `symbol` in the library `name`
// (lib<name>.so), or null, with a word on stderr, when it cannot be loaded.
void* loadedModuleSymbol(const std::string& name, const char* symbol);

}  // namespace desktop
