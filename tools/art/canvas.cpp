/*
 * Renders a Paint callback to image files at three resolutions. writeAllScales goes through
 * kScales, has render draw the same units onto a larger pixel grid each time, and passes the image
 * to writeImage under its suffixed name. It stops at the first failure, so files of smaller scales
 * may already be on disk.
 */
#include "tools/art/canvas.hpp"

#include <cmath>
#include <system_error>

namespace art {

std::string scaleSuffix(int scale) { return scale == 1 ? std::string() : "@" + std::to_string(scale) + "x"; }

std::filesystem::path scaledName(const std::filesystem::path& file, int scale) {
  std::filesystem::path name = file.stem();
  name += scaleSuffix(scale);
  name += file.extension();
  return file.parent_path() / name;
}

QSize pixelSize(const QSizeF& units, int scale) {
  // Each side is rounded on its own, so the pixel sizes need not be exact multiples: 10.5 units
  // give 11, 21 and 42 pixels.
  return {static_cast<int>(std::lround(units.width() * scale)),
          static_cast<int>(std::lround(units.height() * scale))};
}

void preparePainter(QPainter& p, int scale) {
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  p.scale(scale, scale);
}

QImage render(const QSizeF& units, int scale, const Paint& paint, bool opaque) {
  QImage image(pixelSize(units, scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? Qt::black : Qt::transparent);
  QPainter p(&image);
  preparePainter(p, scale);
  paint(p, units);
  p.end();
  return image;
}

bool writeImage(const QImage& image, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // The error code keeps a bare file name, which has no folder, from throwing; a folder that could
  // not be made shows up as a failed save.
  std::filesystem::create_directories(file.parent_path(), ec);
  const bool jpeg = file.extension() == ".jpg";
  const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
  if (!out.save(QString::fromStdString(file.string()), nullptr, jpeg ? 90 : -1)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool writeAllScales(const std::filesystem::path& file, const QSizeF& units, const Paint& paint,
                    std::string& error) {
  const bool opaque = file.extension() == ".jpg";
  for (const int scale : kScales) {
    if (!writeImage(render(units, scale, paint, opaque), scaledName(file, scale), error)) return false;
  }
  return true;
}

}  // namespace art
