/*
 * Draws the emblem, rating stars, spinner steps, seals and cards in content units, layering shapes
 * from back to front. The emblem lives on a fixed grid of 100 by 126, which drawLogo and
 * logoOutline each scale and centre in the caller's box; the two must place it alike. The other
 * painters take a size and measure from the origin. Several leave their last pen and brush set on
 * the painter, so code that draws after them has to set its own.
 */
#include "tools/art/emblems.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include "tools/art/star_path.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

QColor withAlpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

// A heater shield on a 100 x 126 grid.
QPainterPath shield(qreal inset) {
  // The inset moves the sides by its full value, the top by 1.1 and the tip by 1.3 times it: 9
  // gives sides at 9 and 91 and a tip at 112.3. The path starts at the top middle and runs down
  // the right side first, which is the way a partial outline grows.
  QPainterPath path;
  const qreal l = inset, r = 100 - inset, t = inset * 1.1;
  path.moveTo(50, t);
  path.cubicTo(62, t + 8, 78, t + 10, r, t + 8);
  path.lineTo(r, 58);
  path.cubicTo(r, 92 - inset * 0.4, 76, 110 - inset * 0.6, 50, 124 - inset * 1.3);
  path.cubicTo(24, 110 - inset * 0.6, l, 92 - inset * 0.4, l, 58);
  path.lineTo(l, t + 8);
  path.cubicTo(22, t + 10, 38, t + 8, 50, t);
  path.closeSubpath();
  return path;
}

// The first part (0 to 1) of the outline's length.
QPainterPath partOf(const QPainterPath& path, qreal part) {
  // A complete path is returned with its true curves. A shorter one becomes straight pieces
  // between points taken by length, 240 to the whole: half gives steps 0 to 120, and zero leaves a
  // lone starting point with no line.
  if (part >= 1) return path;
  QPainterPath out;
  const int steps = 240;
  const int last = static_cast<int>(steps * std::clamp(part, 0.0, 1.0));
  for (int i = 0; i <= last; ++i) {
    const QPointF pt = path.pointAtPercent(static_cast<qreal>(i) / steps);
    if (i == 0) out.moveTo(pt); else out.lineTo(pt);
  }
  return out;
}

}  // namespace

QPainterPath logoOutline(const QRectF& box) {
  // Keep this placement and the inset of 2 the same as in drawLogo. A box of 200 by 126 at the
  // origin gives scale 1 and an offset of 50 to the right.
  const qreal scale = std::min(box.width() / 100.0, box.height() / 126.0);
  QTransform place;
  place.translate(box.center().x() - 50 * scale, box.center().y() - 63 * scale);
  place.scale(scale, scale);
  return place.map(shield(2));
}

void drawLogo(QPainter& p, const QRectF& box, qreal reveal) {
  const qreal scale = std::min(box.width() / 100.0, box.height() / 126.0);
  p.save();
  p.translate(box.center().x() - 50 * scale, box.center().y() - 63 * scale);
  p.scale(scale, scale);
  const QRectF grid(0, 0, 100, 126);
  // The outline grows over the first half of reveal and the filling fades in from 0.45, so they
  // overlap briefly. At 0.25 half the outline stands alone; at 0.725 it is whole and the filling
  // is at half strength.
  const qreal fill = std::clamp((reveal - 0.45) / 0.55, 0.0, 1.0);
  const qreal line = std::clamp(reveal / 0.5, 0.0, 1.0);
  if (fill > 0) {
    p.setOpacity(p.opacity() * fill);
    QLinearGradient metal(grid.topLeft(), grid.bottomRight());
    metal.setColorAt(0, color::goldLight);
    metal.setColorAt(0.5, color::gold);
    metal.setColorAt(1, color::goldDark);
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(shield(2).subtracted(shield(9)));
    QLinearGradient inner(grid.topLeft(), grid.bottomLeft());
    inner.setColorAt(0, QColor(32, 38, 56));
    inner.setColorAt(1, QColor(10, 12, 20));
    p.setBrush(inner);
    p.drawPath(shield(9));
    p.setPen(goldPen(1.2, withAlpha(color::gold, 200)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shield(13));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(starPath(QPointF(50, 56), 22, 9));
    // a chevron under the star
    QPainterPath chevron;
    chevron.moveTo(30, 84); chevron.lineTo(50, 96); chevron.lineTo(70, 84);
    chevron.lineTo(70, 90); chevron.lineTo(50, 102); chevron.lineTo(30, 90);
    chevron.closeSubpath();
    p.drawPath(chevron);
    p.setOpacity(1);
  }
  if (line < 1 || fill < 1) {
    p.setPen(goldPen(2.2, color::goldLight));
    p.setBrush(Qt::NoBrush);
    p.drawPath(partOf(shield(2), line));
  }
  p.restore();
}

void paintStar(QPainter& p, const QSizeF& size, int fill) {
  const qreal r = std::min(size.width(), size.height()) / 2 - 1;
  const QPointF c(size.width() / 2, size.height() / 2 + 0.8);
  const QPainterPath shape = starPath(c, r, r * 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(color::ink, 160));
  p.drawPath(shape);
  if (fill > 0) {
    p.save();
    // A half star is the full shape clipped to the left half of the picture. The restore lifts the
    // clip again, so the outline below goes all the way round.
    if (fill == 1) p.setClipRect(QRectF(0, 0, size.width() / 2, size.height()));
    p.setBrush(goldFill(QRectF(QPointF(0, 0), size)));
    p.drawPath(shape);
    p.restore();
  }
  p.setPen(goldPen(1.1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
}

void paintStamp(QPainter& p, const QSizeF& size, const QString& word) {
  p.save();
  p.translate(size.width() / 2, size.height() / 2);
  p.rotate(-8);
  // These margins leave room for the corners after the turn: at 200 by 80 the frame is 176 by 52,
  // and tilted by 8 degrees it reaches about 38 of the 40 units above the middle.
  const QRectF outer(-size.width() / 2 + 12, -size.height() / 2 + 14, size.width() - 24, size.height() - 28);
  const QColor ink = withAlpha(color::alert, 235);
  p.setPen(goldPen(2.6, ink));
  p.setBrush(withAlpha(QColor(40, 10, 10), 90));
  p.drawRoundedRect(outer, 6, 6);
  p.setPen(goldPen(1, ink));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(outer.adjusted(4, 4, -4, -4), 3.5, 3.5);
  const qreal sz = fitSize(word, Face::labelBold, outer.height() * 0.5, outer.width() - 24, 12);
  drawCentred(p, outer, word, Face::labelBold, sz, ink, 12);
  p.restore();
}

void paintSpinner(QPainter& p, const QSizeF& size, int step) {
  const QPointF c(size.width() / 2, size.height() / 2);
  const qreal ring = std::min(size.width(), size.height()) / 2 - 3;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 8; ++i) {
    // Adding 8 keeps the remainder from going negative: at step 0, dot 7 is 1 behind and dot 1 is
    // 7 behind. The last dot of the tail has radius 1.41 and alpha 73.
    const int behind = (step - i + 8) % 8;  // 0 = the leading dot
    const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    const qreal r = 2.6 - behind * 0.17;
    p.setBrush(withAlpha(behind == 0 ? color::goldLight : color::gold, 255 - behind * 26));
    p.drawEllipse(QPointF(c.x() + ring * std::cos(a), c.y() + ring * std::sin(a)), r, r);
  }
}

void paintEmptyState(QPainter& p, const QSizeF& size, Glyph glyph, const QString& title,
                     const QString& line) {
  // The layout follows from the width; the height is not looked at. A width of 200 gives a ring of
  // 124 and text boxes that end at 174, so the picture needs at least that height.
  const qreal d = size.width() * 0.62;
  const QRectF ring(size.width() / 2 - d / 2, 6, d, d);
  QRadialGradient glow(ring.center(), d * 0.7);
  glow.setColorAt(0, withAlpha(color::gold, 60));
  glow.setColorAt(1, withAlpha(color::gold, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(ring.adjusted(-d * 0.1, -d * 0.1, d * 0.1, d * 0.1));
  p.setPen(goldPen(1.6));
  p.setBrush(withAlpha(color::ink, 200));
  p.drawEllipse(ring);
  p.setPen(goldPen(0.6, withAlpha(color::gold, 120)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(ring.adjusted(5, 5, -5, -5));
  drawGlyph(p, glyph, ring.adjusted(d * 0.28, d * 0.28, -d * 0.28, -d * 0.28), color::gold, 1.5);
  const qreal titleSize = fitSize(title, Face::labelBold, 13, size.width() - 6, 8);
  drawCentred(p, QRectF(0, ring.bottom() + 8, size.width(), 18), title, Face::labelBold, titleSize,
              color::gold, 8);
  const qreal lineSize = fitSize(line, Face::text, 10, size.width() - 6);
  drawCentred(p, QRectF(0, ring.bottom() + 28, size.width(), 16), line, Face::text, lineSize,
              color::paper);
}

void paintSeal(QPainter& p, const QSizeF& size, Glyph glyph) {
  const qreal d = std::min(size.width(), size.height()) - 2;
  const QRectF disc(size.width() / 2 - d / 2, size.height() / 2 - d / 2, d, d);
  p.setPen(goldPen(1, color::goldLight));
  p.setBrush(goldFill(disc));
  p.drawEllipse(disc);
  p.setPen(goldPen(0.8, withAlpha(color::ink, 120)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(disc.adjusted(3, 3, -3, -3));
  drawGlyph(p, glyph, disc.adjusted(d * 0.25, d * 0.25, -d * 0.25, -d * 0.25), color::ink, 3);
}

void paintPlaceholder(QPainter& p, const QSizeF& size, Glyph glyph) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  QPen dashed = goldPen(1);
  // Dashes are counted in pen widths, and the flat cap keeps them to that length; a square or
  // round cap would take half a width from the gap at both ends.
  dashed.setDashPattern({3, 2.5});
  dashed.setCapStyle(Qt::FlatCap);
  roundedBox(p, box, 6, dashed, withAlpha(color::slate, 220));
  drawGlyph(p, glyph, box.adjusted(size.width() * 0.22, size.height() * 0.22, -size.width() * 0.22,
                                   -size.height() * 0.22),
            color::gold, 1.5);
}

void paintAvatarFrame(QPainter& p, const QSizeF& size) {
  // The ring takes its size from the width alone, and the tab gets the height left over. At 100 by
  // 110 the ring is 98, the tab 11, and the badge runs from 90.3 to 108.45, over the ring's lower
  // edge and just inside the picture.
  const qreal d = size.width() - 2;
  const QRectF ring(1, 1, d, d);
  p.setPen(goldPen(d * 0.045, color::gold));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(ring.adjusted(d * 0.02, d * 0.02, -d * 0.02, -d * 0.02));
  p.setPen(goldPen(d * 0.012, withAlpha(color::goldLight, 200)));
  p.drawEllipse(ring.adjusted(d * 0.07, d * 0.07, -d * 0.07, -d * 0.07));
  // the tab: a small shield hanging under the ring
  const qreal tab = size.height() - d - 1;
  const qreal w = tab * 1.6;
  QPainterPath badge;
  const qreal top = d - tab * 0.7;
  badge.moveTo(size.width() / 2 - w / 2, top);
  badge.lineTo(size.width() / 2 + w / 2, top);
  badge.lineTo(size.width() / 2 + w / 2, top + tab * 0.9);
  badge.quadTo(size.width() / 2 + w / 2, top + tab * 1.45, size.width() / 2, top + tab * 1.65);
  badge.quadTo(size.width() / 2 - w / 2, top + tab * 1.45, size.width() / 2 - w / 2, top + tab * 0.9);
  badge.closeSubpath();
  p.setPen(goldPen(d * 0.012, color::goldLight));
  p.setBrush(goldFill(badge.boundingRect()));
  p.drawPath(badge);
  drawGlyph(p, Glyph::star, QRectF(size.width() / 2 - tab * 0.45, top + tab * 0.25, tab * 0.9, tab * 0.9),
            color::ink);
}

void paintEventCard(QPainter& p, const QSizeF& size, AgentKind kind, const QString& kindName) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.6, 0.6, -0.6, -0.6);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, withAlpha(color::slate, 235));
  g.setColorAt(1, withAlpha(color::night, 235));
  roundedBox(p, box, 6, goldPen(1), g);
  const QRectF badge(box.left() + 6, box.top() + 6, 58, box.height() - 12);
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(badge, 4, 4);
  p.setClipPath(clip);
  QRadialGradient spot(badge.center(), badge.width());
  spot.setColorAt(0, QColor(60, 66, 86));
  spot.setColorAt(1, QColor(20, 23, 33));
  p.fillRect(badge, spot);
  drawAgent(p, kind, badge.adjusted(2, 2, -2, 6));
  p.restore();
  p.setPen(goldPen(0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(badge, 4, 4);
  QRectF strip(badge.left(), badge.bottom() - 13, badge.width(), 13);
  // Held in by 0.4 so that the strip does not cover the inner half of the 0.8 border.
  p.fillRect(strip.adjusted(0.4, 0, -0.4, -0.4), withAlpha(color::ink, 215));
  drawCentred(p, strip, kindName, Face::labelBold, fitSize(kindName, Face::labelBold, 7.5, 52, 8),
              color::gold, 8);
  // The badge has a fixed width, so this line stands at x = 71.6 whatever the card's size.
  p.fillRect(QRectF(badge.right() + 7, box.top() + 10, 0.7, box.height() - 20), withAlpha(color::gold, 90));
}

}  // namespace art
