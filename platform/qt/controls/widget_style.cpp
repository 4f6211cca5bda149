#include "platform/qt/controls/widget_style.hpp"

#include <algorithm>

#include <QPalette>
#include <QWidget>

namespace desktop {

void styleTextWidget(QWidget& widget, double pixelSize, const port::Color& color,
                     bool hasBackground) {
  QFont font = widget.font();
  font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
  widget.setFont(font);

  QPalette palette = widget.palette();
  auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  const QColor text = QColor::fromRgbF(unit(color.r), unit(color.g), unit(color.b), unit(color.a));
  palette.setColor(QPalette::Text, text);
  // The placeholder in the text's own colour, faded: it reads as a hint yet
  // keeps at least 3:1 against the field's ground, whatever that ground is
  // (the platform's default grey hint all but vanishes on a dark field).
  QColor hint = text;
  hint.setAlphaF(text.alphaF() * kPlaceholderOpacity);
  palette.setColor(QPalette::PlaceholderText, hint);
  palette.setColor(QPalette::Base, hasBackground ? QColor(Qt::white) : QColor(Qt::transparent));
  widget.setPalette(palette);
  widget.setAutoFillBackground(false);
  widget.setAttribute(Qt::WA_TranslucentBackground, !hasBackground);
}

void TextLook::applyTo(QWidget* widget) const {
  if (widget != nullptr) styleTextWidget(*widget, fontSize * pixelsPerUnit, color, hasBackground);
}

void setControlFocus(QWidget* control, QWidget* window, bool focused) {
  if (control == nullptr) return;
  if (focused) {
    control->setFocus(Qt::OtherFocusReason);
  } else if (control->hasFocus() && window != nullptr) {
    window->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace desktop
