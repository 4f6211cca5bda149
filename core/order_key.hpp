#pragma once

#include <string>

namespace core {

// A new random key for one order attempt: 24 characters of A-Z a-z 0-9 - _
// (144 random bits). "createEvent" answers the event an attempt has made
// already when the same key comes again, so a RETRY never books twice.
std::string newOrderKey();

}  // namespace core
