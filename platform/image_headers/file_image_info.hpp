#pragma once

#include "platform/port/image_info.hpp"

namespace image_headers {

// Reads the pixel size from the header of a PNG (IHDR) or JPEG (the first
// start-of-frame marker) file.
class FileImageInfo final : public port::ImageInfo {
 public:
  std::optional<port::PixelSize> pixelSize(const std::filesystem::path& file) const override;
};

}  // namespace image_headers
