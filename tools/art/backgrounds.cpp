/*
 * Paints three dark grounds in layers: a gradient over the whole area, then translucent glows,
 * then the details. Glow positions and radii are fractions of the width and height, so the
 * composition follows the size. Each layer blends over those below, so the order matters; two of
 * the grounds end with a vignette that darkens everything before it.
 */
#include "tools/art/backgrounds.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

#include "tools/art/emblems.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// A soft light: a radial gradient from the colour to nothing.
void glow(QPainter& p, QPointF centre, qreal radius, QColor c) {
  QRadialGradient g(centre, radius);
  g.setColorAt(0, c);
  // c is this function's own copy. Ending at alpha 0 lets the light fade out exactly at the
  // ellipse's edge, without a rim.
  c.setAlpha(0);
  g.setColorAt(1, c);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}

void vignette(QPainter& p, const QSizeF& size) {
  // Clear up to 55% of the radius, then darker outwards. At height 568 the radius is about 398, so
  // darkening starts about 219 from the centre.
  QRadialGradient g(QPointF(size.width() / 2, size.height() * 0.45), size.height() * 0.7);
  g.setColorAt(0.55, QColor(0, 0, 0, 0));
  g.setColorAt(1, QColor(0, 0, 0, 170));
  p.fillRect(QRectF(QPointF(0, 0), size), g);
}

}  // namespace

void paintBlurredBackground(QPainter& p, const QSizeF& size) {
  const qreal w = size.width(), h = size.height();
  QLinearGradient base(0, 0, 0, h);
  base.setColorAt(0, QColor(20, 24, 36));
  base.setColorAt(1, QColor(9, 10, 16));
  p.fillRect(QRectF(QPointF(0, 0), size), base);
  glow(p, QPointF(w * 0.2, h * 0.22), w * 0.55, QColor(48, 62, 96, 150));
  glow(p, QPointF(w * 0.85, h * 0.5), w * 0.5, QColor(40, 44, 70, 140));
  glow(p, QPointF(w * 0.35, h * 0.85), w * 0.6, QColor(206, 168, 121, 34));
  glow(p, QPointF(w * 0.75, h * 0.12), w * 0.3, QColor(206, 168, 121, 26));
  vignette(p, size);
}

void paintSplashBackground(QPainter& p, const QSizeF& size) {
  const qreal w = size.width(), h = size.height();
  QLinearGradient base(0, 0, 0, h);
  base.setColorAt(0, QColor(16, 19, 30));
  base.setColorAt(1, QColor(6, 7, 11));
  p.fillRect(QRectF(QPointF(0, 0), size), base);
  glow(p, QPointF(w / 2, h * 0.42), w * 0.62, QColor(206, 168, 121, 60));
  glow(p, QPointF(w / 2, h * 0.42), w * 0.3, QColor(236, 208, 166, 36));
  // fine gold rays behind the logo
  p.save();
  p.translate(w / 2, h * 0.42);
  for (int i = 0; i < 36; ++i) {
    // 36 turns of 10 degrees make the full circle. The turns add up, so restore() is needed before
    // the vignette is painted in the original coordinates.
    p.rotate(10);
    QLinearGradient ray(0, 0, 0, -h * 0.5);
    ray.setColorAt(0, QColor(206, 168, 121, 40));
    ray.setColorAt(1, QColor(206, 168, 121, 0));
    p.fillRect(QRectF(-0.6, 0, 1.2, -h * 0.5), ray);
  }
  p.restore();
  vignette(p, size);
}

void paintMenuBackground(QPainter& p, const QSizeF& size) {
  const qreal w = size.width(), h = size.height();
  QLinearGradient base(0, 0, w, h);
  base.setColorAt(0, QColor(26, 30, 44));
  base.setColorAt(1, QColor(8, 9, 14));
  p.fillRect(QRectF(QPointF(0, 0), size), base);
  glow(p, QPointF(w * 0.15, h * 0.3), w * 0.5, QColor(206, 168, 121, 30));
  // a faint emblem low in the drawer
  p.setOpacity(0.07);
  drawLogo(p, QRectF(w * 0.12, h * 0.62, w * 0.5, h * 0.3));
  // Sets full opacity and does not bring back a value the caller had set before.
  p.setOpacity(1);
}

}  // namespace art
