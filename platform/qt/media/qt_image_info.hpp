#pragma once

#include "platform/port/image_info.hpp"

namespace desktop {

// Image sizes from the file's header, through QImageReader.
class QtImageInfo final : public port::ImageInfo {
 public:
  std::optional<port::PixelSize> pixelSize(const std::filesystem::path& file) const override;
};

}  // namespace desktop
