#pragma once

#include <filesystem>
#include <string>

namespace art {

// Draws the nine image sheets at their three resolutions into
// resources/gfx, every frame in its rectangle of the sheet's descriptor.
bool writeSheets(const std::filesystem::path& resources, std::string& error);

}  // namespace art
