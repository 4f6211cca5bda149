#pragma once

#include "platform/port/geometry.hpp"

class QWidget;

namespace desktop {

// Gives a text control its font size (logical pixels), text colour and a
// background or none, keeping its font family.
void styleTextWidget(QWidget& widget, double pixelSize, const port::Color& color,
                     bool hasBackground);

}  // namespace desktop
