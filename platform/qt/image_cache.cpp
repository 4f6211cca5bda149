/*
 * Decodes image files on first use and keeps them by path, as pictures and as masks made from
 * those pictures. For a sheet's frame it chooses the file that suits the screen's scale and works
 * out the pixels the frame covers. What it returns points into the stored images, so clear puts an
 * end to those references.
 */
#include "platform/qt/image_cache.hpp"

#include <algorithm>
#include <system_error>

#include <QString>

namespace desktop {

const QImage& ImageCache::image(const std::filesystem::path& file) {
  const std::string key = file.string();
  auto found = images_.find(key);
  if (found == images_.end()) {
    QImage decoded(QString::fromStdString(key));
    if (!decoded.isNull()) decoded = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A failed decode is stored too, as a null image, so the file is not tried again until clear.
    found = images_.emplace(key, std::move(decoded)).first;
  }
  return found->second;
}

const QImage& ImageCache::mask(const std::filesystem::path& file) {
  const std::string key = file.string();
  auto found = masks_.find(key);
  if (found == masks_.end()) {
    QImage alpha;
    const QImage& source = image(file);
    if (!source.isNull()) {
      // Luminance over an opaque black ground: transparent parts hide too.
      QImage flat(source.size(), QImage::Format_RGB32);
      flat.fill(Qt::black);
      for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        // White at half alpha is stored premultiplied as 128, 128, 128, so copying it without its
        // alpha gives the mid grey it would show on black.
        for (int x = 0; x < source.width(); ++x) out[x] = in[x];  // premultiplied over black
      }
      const QImage gray = flat.convertToFormat(QImage::Format_Grayscale8);
      alpha = QImage(gray.size(), QImage::Format_Alpha8);
      // Both formats use one byte per pixel, so grey becomes alpha unchanged. The copy goes row by
      // row because rows can end in padding.
      for (int y = 0; y < gray.height(); ++y) {
        std::copy_n(gray.constScanLine(y), gray.width(), alpha.scanLine(y));
      }
    }
    found = masks_.emplace(key, std::move(alpha)).first;
  }
  return found->second;
}

ImageCache::FrameSource ImageCache::frame(const engine::ImageSheet& sheet, int frameNumber,
                                          double pixelsPerUnit) {
  FrameSource source;
  const engine::ImageSheet::Frame* frame = sheet.frame(frameNumber);
  if (frame == nullptr) return source;

  const QImage* picture = nullptr;
  const std::string suffix = engine::resolutionSuffix(pixelsPerUnit);
  if (!suffix.empty()) {
    const auto variant = engine::withSuffix(sheet.file(), suffix);
    std::error_code ec;
    // A variant that is missing or cannot be decoded leaves picture null, and the base file is
    // used. The error code keeps exists from throwing.
    if (std::filesystem::exists(variant, ec)) {
      const QImage& decoded = image(variant);
      if (!decoded.isNull()) picture = &decoded;
    }
  }
  if (picture == nullptr) {
    const QImage& decoded = image(sheet.file());
    if (decoded.isNull()) return source;
    picture = &decoded;
  }
  // The sheet's content size is the base file's; a variant is that many
  // times larger.
  const double scale = sheet.contentWidth() > 0
                           ? static_cast<double>(picture->width()) / sheet.contentWidth()
                           : 1.0;
  source.image = picture;
  // For a sheet 100 units wide and a picture of 200 pixels the scale is 2, so a frame at x 10 with
  // width 30 starts at pixel 20 and is 60 wide.
  source.rect = QRectF(frame->x * scale, frame->y * scale, frame->width * scale,
                       frame->height * scale);
  return source;
}

void ImageCache::clear() {
  images_.clear();
  masks_.clear();
}

}  // namespace desktop
