// Compiled with the shared screen parts' include path only, this must not
// build: they lie beneath the screens of each part and cannot see them.
#include "screens/common/screen_chrome.hpp"
#include "screens/entry/menu.hpp"
