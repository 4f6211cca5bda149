// Compiled with the core's include path only, this must not build: the core
// lies beneath the screens and cannot see their headers.
#include "core/app.hpp"
#include "screens/entry/menu.hpp"
