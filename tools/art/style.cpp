/*
 * Supplies the text, pens and fills that the painters share. Text is laid out in a font of 100
 * pixels and its measures or outlines are then multiplied by size / 100, so widths, fitting and
 * drawing agree with one another. The draw functions fill those outlines with a brush instead of
 * calling the painter's text functions, which leaves the painter's font and pen out of play. The
 * fills return gradients in the coordinates of the box they are given.
 */
#include "tools/art/style.hpp"

#include <QFontMetricsF>
#include <QLinearGradient>

#include "tools/art/fonts.hpp"

namespace art {

QFont referenceFont(Face face) {
  const bool gothic = face == Face::label || face == Face::labelBold;
  QFont font(gothic ? fonts::gothicFamily() : fonts::robotoFamily());
  font.setPixelSize(100);
  // Hinting would snap the outlines to the pixel grid at size 100, and the scaled shapes would
  // carry that distortion.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  switch (face) {
    case Face::label: font.setWeight(QFont::Normal); break;
    case Face::labelBold: font.setWeight(QFont::DemiBold); break;
    case Face::text: font.setWeight(QFont::Normal); break;
    case Face::textLight: font.setWeight(QFont::Light); break;
    case Face::textMedium: font.setWeight(QFont::Medium); break;
    case Face::appText: font.setWeight(QFont::Thin); break;
  }
  return font;
}

namespace {

QFont trackedFont(Face face, qreal tracking) {
  // The spacing is absolute at size 100, so a tracking of 8 becomes 0.8 units between letters at
  // size 10.
  QFont font = referenceFont(face);
  // Tracking in units at size 100 per unit of size: scaled with the text.
  if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
  return font;
}

}  // namespace

qreal textWidth(const QString& text, Face face, qreal size, qreal tracking) {
  const QFontMetricsF metrics(trackedFont(face, tracking));
  return metrics.horizontalAdvance(text) * size / 100.0;
}

QPainterPath textPath(const QString& text, Face face, qreal size, qreal tracking) {
  QPainterPath path;
  path.addText(QPointF(0, 0), trackedFont(face, tracking), text);
  QTransform scale;
  scale.scale(size / 100.0, size / 100.0);
  return scale.map(path);
}

qreal fitSize(const QString& text, Face face, qreal maxSize, qreal maxWidth, qreal tracking) {
  const qreal width = textWidth(text, face, maxSize, tracking);
  // Text without width, such as an empty string, keeps maxSize, which also avoids a division by
  // zero.
  if (width <= maxWidth || width <= 0) return maxSize;
  // Width grows in proportion to size, tracking included, so one division is enough: 150 wide at
  // size 10 with room for 100 gives 6.67. maxWidth must be positive for the result to be a usable
  // size.
  return maxSize * maxWidth / width;
}

namespace {

qreal capHeight(Face face, qreal size) {
  const QFontMetricsF metrics(referenceFont(face));
  return metrics.capHeight() * size / 100.0;
}

}  // namespace

void drawCentred(QPainter& p, const QRectF& box, const QString& text, Face face, qreal size,
                 const QBrush& brush, qreal tracking) {
  // The advance includes the spacing after the last letter. Taking it off once centres the visible
  // letters; at tracking 8 and size 10 that is 0.8 units.
  const qreal width = textWidth(text, face, size, tracking) - tracking * size / 100.0;
  // The outline's baseline is at y = 0, so it is moved half a cap height below the centre: 3.5
  // units for capitals 7 high. Descenders don't count, so labels with and without them share a
  // baseline.
  const QPointF origin(box.center().x() - width / 2, box.center().y() + capHeight(face, size) / 2);
  p.fillPath(textPath(text, face, size, tracking).translated(origin), brush);
}

void drawLeft(QPainter& p, const QRectF& box, const QString& text, Face face, qreal size,
              const QBrush& brush, qreal tracking) {
  const QPointF origin(box.left(), box.center().y() + capHeight(face, size) / 2);
  p.fillPath(textPath(text, face, size, tracking).translated(origin), brush);
}

QPen goldPen(qreal width, const QColor& c) {
  QPen pen(c);
  pen.setWidthF(width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QBrush goldFill(const QRectF& box, bool pressed) {
  // The gradient is tied to this box's position, so the shape it fills has to be drawn in the same
  // coordinates.
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  if (pressed) {
    g.setColorAt(0, color::goldDark);
    g.setColorAt(1, color::gold.darker(125));
  } else {
    g.setColorAt(0, color::goldLight);
    g.setColorAt(0.55, color::gold);
    g.setColorAt(1, color::goldDark);
  }
  return g;
}

QBrush panelFill(const QRectF& box, bool pressed) {
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  if (pressed) {
    g.setColorAt(0, color::slate.lighter(125));
    g.setColorAt(1, color::slate);
  } else {
    g.setColorAt(0, color::slate);
    g.setColorAt(1, color::night);
  }
  return g;
}

void roundedBox(QPainter& p, const QRectF& box, qreal radius, const QPen& pen, const QBrush& brush) {
  // A pen of 2 moves the edge in by 1 on each side; with NoPen the box is filled to its full
  // extent.
  const qreal half = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
  p.save();
  p.setPen(pen);
  p.setBrush(brush);
  p.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
  p.restore();
}

}  // namespace art
