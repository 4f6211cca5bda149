#pragma once

#include <filesystem>
#include <string>

namespace relay {

// A new device token: 64 random hexadecimal digits.
std::string mintDeviceToken();

// The device token kept in `file`; when the file holds none (missing,
// unreadable, not 64 hex digits), a new one is minted and written there. The
// token is answered even when it cannot be kept; `kept` then says false.
std::string keepDeviceToken(const std::filesystem::path& file, bool* kept = nullptr);

}  // namespace relay
