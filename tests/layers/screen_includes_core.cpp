// Compiled with the screens' include path, this builds: a screen sees the
// core and every layer beneath it.
#include "core/app.hpp"
#include "screens/entry/menu.hpp"
