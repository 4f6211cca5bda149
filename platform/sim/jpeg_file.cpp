/*
 * Fills a one-channel buffer with a single grey value and has stb_image_write encode it; the
 * defines compile that library into this source with internal linkage.
 */
#include "platform/sim/jpeg_file.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sim {

bool writeJpeg(const std::filesystem::path& file, int pixelWidth, int pixelHeight, double quality) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return false;
  const std::vector<unsigned char> grey(
      static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight), 128);
  // 0.9 becomes 90; results outside 1 to 100 are clamped.
  const int stbQuality = std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100);
  return stbi_write_jpg(file.c_str(), pixelWidth, pixelHeight, 1, grey.data(), stbQuality) != 0;
}

}  // namespace sim
