#pragma once

#include <filesystem>

namespace sim {

// Writes a plain grey JPEG of the given pixel size (replacing the file);
// quality from 0 to 1. False when the file cannot be written.
bool writeJpeg(const std::filesystem::path& file, int pixelWidth, int pixelHeight,
               double quality = 0.9);

}  // namespace sim
