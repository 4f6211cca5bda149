#pragma once

#include <filesystem>
#include <string_view>

namespace port {

// Writes `bytes` as the file's whole content, or leaves it as it was: the
// bytes go to a file beside it first, which then takes its place. A
// download's body goes to its file this way (no partial file on failure).
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace port
