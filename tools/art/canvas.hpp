#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace art {

// Draws one picture in content units into a painter already scaled to the
// target resolution.
using Paint = std::function<void(QPainter& p, const QSizeF& size)>;

// The three resolutions: base, "@2x" and "@4x".
inline constexpr int kScales[] = {1, 2, 4};

// "", "@2x" or "@4x".
std::string scaleSuffix(int scale);

// The file name with the scale's suffix before the extension.
std::filesystem::path scaledName(const std::filesystem::path& file, int scale);

// The pixel size of a picture of the given units at the scale.
QSize pixelSize(const QSizeF& units, int scale);

// An antialiased painter on the image with its unit scale applied.
void preparePainter(QPainter& p, int scale);

// The picture rendered at the scale, on a transparent ground or on black
// when opaque.
QImage render(const QSizeF& units, int scale, const Paint& paint, bool opaque = false);

// Renders and writes the picture at all three resolutions (a ".jpg" file is
// written opaque). False, with a message, when a file cannot be written.
bool writeAllScales(const std::filesystem::path& file, const QSizeF& units, const Paint& paint,
                    std::string& error);

// Writes one image, creating its folder.
bool writeImage(const QImage& image, const std::filesystem::path& file, std::string& error);

}  // namespace art
