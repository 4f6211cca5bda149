#pragma once

#include <string_view>

#include <QPainter>
#include <QSizeF>

namespace art {

// Draws the sheet frame of that name into (0, 0, size). False when the
// name is not one the art knows, so that no frame is left blank unnoticed.
bool paintFrame(QPainter& p, std::string_view name, const QSizeF& size);

}  // namespace art
