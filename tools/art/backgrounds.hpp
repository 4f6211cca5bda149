#pragma once

#include <QPainter>
#include <QSizeF>

namespace art {

// The dark, softly lit grounds behind the screens.
void paintBlurredBackground(QPainter& p, const QSizeF& size);
void paintSplashBackground(QPainter& p, const QSizeF& size);
void paintMenuBackground(QPainter& p, const QSizeF& size);

}  // namespace art
