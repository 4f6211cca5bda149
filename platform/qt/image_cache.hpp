#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include <QImage>
#include <QRectF>

#include "platform/engine/image_sheet.hpp"

namespace desktop {

// Decoded pictures for the renderer, each file read once. A file that cannot
// be read is remembered as a null image, so it is not tried at every frame.
class ImageCache {
 public:
  // The picture of a file; null when it cannot be read.
  const QImage& image(const std::filesystem::path& file);

  // A mask made from a file: its luminance as alpha (white shows, black
  // hides). Null when the file cannot be read.
  const QImage& mask(const std::filesystem::path& file);

  // Where a sheet frame's pixels are: the "@2x"/"@4x" variant for the density
  // when that file exists (its frame rectangle scaled to it), else the base
  // file. `image` is null when neither can be read or the frame is unknown.
  struct FrameSource {
    const QImage* image = nullptr;
    QRectF rect;
  };
  FrameSource frame(const engine::ImageSheet& sheet, int frameNumber, double pixelsPerUnit);

  void clear();

 private:
  std::unordered_map<std::string, QImage> images_;
  std::unordered_map<std::string, QImage> masks_;
};

}  // namespace desktop
