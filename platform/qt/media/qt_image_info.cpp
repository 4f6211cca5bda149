/*
 * Asks QImageReader for the size alone, with no pixels decoded here; an unreadable file or an
 * empty side gives nullopt.
 */
#include "platform/qt/media/qt_image_info.hpp"

#include <QImageReader>

namespace desktop {

std::optional<port::PixelSize> QtImageInfo::pixelSize(const std::filesystem::path& file) const {
  QImageReader reader(QString::fromStdString(file.string()));
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::nullopt;
  return port::PixelSize{size.width(), size.height()};
}

}  // namespace desktop
