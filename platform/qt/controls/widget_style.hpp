#pragma once

#include "platform/port/geometry.hpp"

class QWidget;

namespace desktop {

// How much of the text's colour a placeholder shows.
constexpr double kPlaceholderOpacity = 0.62;

// Gives a text control its font size (logical pixels), text colour (and its
// placeholder's) and a background or none, keeping its font family.
void styleTextWidget(QWidget& widget, double pixelSize, const port::Color& color,
                     bool hasBackground);

// The look a native text control keeps while the window's scale changes.
struct TextLook {
  double fontSize = 14;      // content units
  double pixelsPerUnit = 1;  // of the control's widget
  port::Color color{0, 0, 0, 1};
  bool hasBackground = true;

  // Styles `widget` with it; nothing for none.
  void applyTo(QWidget* widget) const;
};

// Gives `control` the keyboard focus, or hands the focus back to `window`
// when the control has it.
void setControlFocus(QWidget* control, QWidget* window, bool focused);

}  // namespace desktop
