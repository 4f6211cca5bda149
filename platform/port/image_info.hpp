#pragma once

#include <filesystem>
#include <optional>

namespace port {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Reads what the app needs to know of an image file without drawing it. A
// seam because decoding images is the device's: tests read the simulated
// device's own image files.
class ImageInfo {
 public:
  virtual ~ImageInfo() = default;
  // The picture's size in pixels; none when the file is missing or not an
  // image the device can decode.
  virtual std::optional<PixelSize> pixelSize(const std::filesystem::path& file) const = 0;
};

}  // namespace port
