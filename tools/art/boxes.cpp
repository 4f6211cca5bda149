/*
 * Paints the boxes, bars, menu rows, picker wheel parts and gold rules as vector shapes, in units
 * of the given size with the origin at the top left. Each painter fills its ground first and lays
 * hairlines, dots or a pictogram over it, so the order of calls decides what covers what. The
 * painters share no data beyond the QPainter handed in. Several set its pen and brush without
 * restoring them, so a caller that goes on drawing must set its own.
 */
#include "tools/art/boxes.hpp"

#include <QLinearGradient>
#include <QRadialGradient>

#include "tools/art/style.hpp"

namespace art {
namespace {

// Works on a copy, so the shared palette colour stays as it was. The alpha replaces the colour's
// own and runs from 0 (clear) to 255 (opaque).
QColor alpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

}  // namespace

// The height is divided by rows, so rows must be at least 1; with 1 there are no hairlines. The
// pictogram goes into the first row, whatever the number of rows.
void paintEntryBox(QPainter& p, const QSizeF& size, int rows, std::optional<Glyph> glyph, bool solid) {
  // An outline is stroked half to each side of its path. The inset of 0.5 keeps a stroke up to 1
  // unit wide inside the picture instead of cut off at its edge.
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  roundedBox(p, box, 4, goldPen(0.9, alpha(color::gold, 230)),
             solid ? QBrush(QColor(4, 5, 8)) : QBrush(alpha(color::ink, 185)));
  const qreal rowH = box.height() / rows;
  p.setPen(goldPen(0.6, alpha(color::gold, 110)));
  // Draws rows - 1 lines, since the outline closes the first and last row. A size 91 high with 3
  // rows gives rowH 30 and lines at 30.5 and 60.5.
  for (int i = 1; i < rows; ++i) {
    const qreal y = box.top() + rowH * i;
    p.drawLine(QPointF(box.left() + 8, y), QPointF(box.right() - 8, y));
  }
  if (glyph) {
    // At the left, before the field: the right end belongs to the field's
    // text and to the error mark the screens put just past the field.
    const qreal icon = std::min(rowH * 0.5, 16.0);
    // Centred within the first row: with rowH 30 the icon is 15 and starts 7.5 below the top of
    // the box. From rowH 32 on it stays at 16.
    drawGlyph(p, *glyph, QRectF(box.left() + 12, box.top() + (rowH - icon) / 2, icon, icon),
              alpha(color::gold, 210), 1.8);
  }
}

void paintRowBox(QPainter& p, const QSizeF& size, bool pressed, std::optional<Glyph> leading) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  roundedBox(p, box, 4, goldPen(0.9), pressed ? QBrush(alpha(color::gold, 70)) : QBrush(alpha(color::ink, 185)));
  // The chevron stops growing at 14, so a box 30 high gets 12.6 and one 43 high gets 14. Its right
  // edge stays 8 units inside the box.
  const qreal icon = std::min(box.height() * 0.42, 14.0);
  drawGlyph(p, Glyph::chevronRight, QRectF(box.right() - icon - 8, box.center().y() - icon / 2, icon, icon),
            pressed ? color::paper : color::gold, 2.4);
  if (leading) {
    const qreal lead = std::min(box.height() * 0.55, 22.0);
    drawGlyph(p, *leading, QRectF(box.left() + 10, box.center().y() - lead / 2, lead, lead),
              alpha(color::gold, 200), 1.6);
  }
}

// The box is painted in any case; what depends on the position of the text is the size of the
// glyph and whether it appears.
void paintNoticeBox(QPainter& p, const QSizeF& size, Glyph glyph, const QColor& accent, const QRectF& text) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(box.topLeft(), box.topRight());
  // A factor of 300 divides the accent's brightness by three, giving a dark tint at the left that
  // has turned to plain ink by 40% of the width.
  g.setColorAt(0, alpha(accent.darker(300), 230));
  g.setColorAt(0.4, alpha(color::ink, 220));
  g.setColorAt(1, alpha(color::ink, 220));
  roundedBox(p, box, 5, goldPen(1, accent), g);
  constexpr qreal kPad = 8;
  constexpr qreal kGap = 6;
  constexpr qreal kSmallest = 10;
  // With text starting at 30 the room is 30 - 6 - 8.5 = 15.5, which then limits the icon in a box
  // 40 high. With text at 24 it is 9.5, and the glyph is dropped.
  const qreal room = text.left() - kGap - (box.left() + kPad);
  const qreal icon = std::min({box.height() * 0.5, 20.0, room});
  // Also catches a negative room, when the text starts at the left edge, and a box less than 20
  // high, so drawGlyph gets no tiny or inverted rectangle.
  if (icon < kSmallest) return;
  drawGlyph(p, glyph, QRectF(text.left() - kGap - icon, box.center().y() - icon / 2, icon, icon), accent, 2);
}

// The bar needs no inset, as it is filled without an outline and should reach the picture's edges.
void paintHeaderBar(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(30, 34, 48));
  g.setColorAt(1, QColor(12, 14, 21));
  p.fillRect(box, g);
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::goldDark, 60));
  line.setColorAt(0.5, color::gold);
  line.setColorAt(1, alpha(color::goldDark, 60));
  p.fillRect(QRectF(0, size.height() - 1.2, size.width(), 1.2), line);
}

// Alpha 235 lets a little of what lies behind show through, and the line along the bottom vanishes
// at both ends.
void paintTitleBar(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(8, 9, 14, 235));
  g.setColorAt(1, QColor(18, 21, 31, 235));
  p.fillRect(box, g);
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::gold, 0));
  line.setColorAt(0.5, alpha(color::gold, 150));
  line.setColorAt(1, alpha(color::gold, 0));
  p.fillRect(QRectF(0, size.height() - 0.8, size.width(), 0.8), line);
}

// The gold line runs along the top edge here, where the bar meets the content above it.
void paintFooterBar(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(26, 30, 43, 245));
  g.setColorAt(1, QColor(9, 10, 16, 250));
  p.fillRect(box, g);
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::goldDark, 60));
  line.setColorAt(0.5, color::gold);
  line.setColorAt(1, alpha(color::goldDark, 60));
  p.fillRect(QRectF(0, 0, size.width(), 1.2), line);
}

// Both the ground and the line fade to nothing at the right, so the box has no visible right edge.
void paintNameBox(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.topRight());
  g.setColorAt(0, alpha(color::slate, 240));
  g.setColorAt(0.7, alpha(color::night, 200));
  g.setColorAt(1, alpha(color::night, 0));
  p.fillRect(box, g);
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, color::gold);
  line.setColorAt(0.8, alpha(color::gold, 120));
  line.setColorAt(1, alpha(color::gold, 0));
  p.fillRect(QRectF(0, size.height() - 1.2, size.width(), 1.2), line);
  // Painted last, so the solid bar at the left covers the start of the ground and of the bottom
  // line.
  p.fillRect(QRectF(0, 0, 3, size.height()), color::gold);
}

// The two states differ in the ground and the bar at the left; the line below is the same in both,
// so rows keep their separation while pressed.
void paintMenuRow(QPainter& p, const QSizeF& size, bool pressed) {
  const QRectF box(QPointF(0, 0), size);
  if (pressed) {
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, alpha(color::gold, 150));
    g.setColorAt(1, alpha(color::gold, 20));
    p.fillRect(box, g);
    p.fillRect(QRectF(0, 0, 3, size.height()), color::goldLight);
  } else {
    p.fillRect(box, alpha(color::ink, 60));
  }
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::gold, 140));
  line.setColorAt(1, alpha(color::gold, 0));
  p.fillRect(QRectF(0, size.height() - 0.8, size.width(), 0.8), line);
}

// The whole picture is the line, so its thickness is the height passed in. The ends keep an alpha
// of 40.
void paintDivider(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::gold, 40));
  line.setColorAt(0.5, color::gold);
  line.setColorAt(1, alpha(color::gold, 40));
  p.fillRect(box, line);
}

void paintOrnament(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  const qreal cy = size.height() / 2;
  QLinearGradient line(box.topLeft(), box.topRight());
  line.setColorAt(0, alpha(color::gold, 0));
  line.setColorAt(0.4, color::gold);
  line.setColorAt(0.6, color::gold);
  line.setColorAt(1, alpha(color::gold, 0));
  // Drawn before the diamond so that it passes beneath it.
  p.fillRect(QRectF(0, cy - 0.5, size.width(), 1), line);
  // Half the diamond's height and width, and the measure for the dots. At a height of 20 it is
  // 7.2: the diamond spans 2.8 to 17.2, and the side dots sit 15.84 from the middle.
  const qreal d = size.height() * 0.36;
  QPainterPath diamond;
  diamond.moveTo(size.width() / 2, cy - d);
  diamond.lineTo(size.width() / 2 + d, cy);
  diamond.lineTo(size.width() / 2, cy + d);
  diamond.lineTo(size.width() / 2 - d, cy);
  diamond.closeSubpath();
  p.setPen(goldPen(1));
  p.setBrush(color::ink);
  p.drawPath(diamond);
  p.setPen(Qt::NoPen);
  p.setBrush(color::gold);
  p.drawEllipse(QPointF(size.width() / 2, cy), d * 0.35, d * 0.35);
  for (const qreal side : {-1.0, 1.0}) {
    p.drawEllipse(QPointF(size.width() / 2 + side * d * 2.2, cy), 1.2, 1.2);
  }
}

// Dark at the top and bottom and lighter in the middle, which makes the flat cell look curved.
void paintWheelCell(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(10, 12, 18));
  g.setColorAt(0.5, QColor(40, 45, 60));
  g.setColorAt(1, QColor(10, 12, 18));
  p.fillRect(box, g);
  p.fillRect(QRectF(0, 0, 0.8, size.height()), alpha(color::gold, 90));
  p.fillRect(QRectF(size.width() - 0.8, 0, 0.8, size.height()), alpha(color::gold, 90));
}

void paintWheelShade(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  const qreal band = 36;
  const qreal mid = size.height() / 2;
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  // Gradient stops are fractions of the height. At 216 high the 36-unit band runs from 90 to 126,
  // so top is 0.417 and bottom 0.583. The height must be above about 40, or the stops no longer
  // rise in order.
  const qreal top = (mid - band / 2) / size.height();
  const qreal bottom = (mid + band / 2) / size.height();
  // The rows beside the chosen one stay readable (gold text keeps 4.5:1
  // under this shade); only the outermost edge goes dark.
  g.setColorAt(0, QColor(10, 12, 18, 230));
  g.setColorAt(0.04, QColor(10, 12, 18, 56));
  g.setColorAt(top * 0.9, QColor(10, 12, 18, 32));
  // Two stops of alpha 0 leave the band between them clear, so the chosen row shows unshaded.
  g.setColorAt(top, QColor(10, 12, 18, 0));
  g.setColorAt(bottom, QColor(10, 12, 18, 0));
  // Mirrors the stop at top * 0.9: in the example above they lie at 0.375 and 0.625.
  g.setColorAt(bottom + (1 - bottom) * 0.1, QColor(10, 12, 18, 32));
  g.setColorAt(0.96, QColor(10, 12, 18, 56));
  g.setColorAt(1, QColor(10, 12, 18, 230));
  p.fillRect(box, g);
  p.fillRect(QRectF(0, mid - band / 2, size.width(), 1), alpha(color::gold, 200));
  // Starts 1 unit before the band's end, so both lines lie inside the 36 units.
  p.fillRect(QRectF(0, mid + band / 2 - 1, size.width(), 1), alpha(color::gold, 200));
  p.setPen(goldPen(1.2));
  // Without this the frame would be filled with the painter's current brush, over the wheel.
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 6, 6);
}

void paintRateBox(QPainter& p, const QSizeF& size) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  roundedBox(p, box, 4, goldPen(1), alpha(color::ink, 210));
}

void paintRateBoxLine(QPainter& p, const QSizeF& size) {
  // The box is always 30 high and stands at the bottom; the leader line takes what is left. At a
  // height of 60 the box starts at 29.5 and the line runs from 4 to there. The height must exceed
  // 34.5 for the line to have any length.
  const QRectF box(0.5, size.height() - 30.5, size.width() - 1, 30);
  roundedBox(p, box, 4, goldPen(1), alpha(color::ink, 210));
  p.setPen(goldPen(1, alpha(color::gold, 200)));
  const qreal x = size.width() / 2;
  p.drawLine(QPointF(x, 4), QPointF(x, box.top()));
  p.setPen(Qt::NoPen);
  p.setBrush(color::gold);
  p.drawEllipse(QPointF(x, 3.5), 2.5, 2.5);
}

// Rises from the lower left to the upper right corner. Ends 3 units inside the edges leave room
// for the dots of radius 2.5.
void paintRateLine(QPainter& p, const QSizeF& size) {
  p.setPen(goldPen(1, alpha(color::gold, 200)));
  p.drawLine(QPointF(3, size.height() - 3), QPointF(size.width() - 3, 3));
  p.setPen(Qt::NoPen);
  p.setBrush(color::gold);
  p.drawEllipse(QPointF(3, size.height() - 3), 2.5, 2.5);
  p.drawEllipse(QPointF(size.width() - 3, 3), 2.5, 2.5);
}

}  // namespace art
