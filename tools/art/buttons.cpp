/*
 * Paints labelled buttons, icon buttons, round buttons and status pills in their normal and
 * pressed looks. A ground is drawn first where the look has one, then the label or pictogram in a
 * colour chosen to stand out from it. Text is measured before it is drawn, so that it shrinks to
 * the room it has. No state is kept between calls, and sizes follow from the box height up to
 * fixed caps.
 */
#include "tools/art/buttons.hpp"

#include <algorithm>

#include "tools/art/style.hpp"

namespace art {
namespace {

// Measuring and drawing must use the same tracking, or a label would come out wider or narrower
// than the size was fitted for.
constexpr qreal kTracking = 9;  // per 100 units of size

// The label (with its pictogram) centred in the box in the largest size up
// to maxSize that fits.
void centredLabel(QPainter& p, const QRectF& box, const QString& label, Face face, qreal maxSize,
                  const QColor& color, std::optional<Glyph> glyph) {
  // Room for the pictogram is set aside from maxSize, because the real text size is known only
  // after fitting.
  const qreal iconGap = glyph ? maxSize * 1.5 : 0;
  const qreal size = fitSize(label, face, maxSize, box.width() - iconGap, kTracking);
  if (!glyph) {
    drawCentred(p, box, label, face, size, color, kTracking);
    return;
  }
  // Pictogram, gap and text are centred as one group. At size 12 with text 60 wide the icon is 15
  // and the gap 4.8, so the total is 79.8 and the group starts 39.9 left of the centre.
  const qreal icon = size * 1.25;
  const qreal textW = textWidth(label, face, size, kTracking);
  const qreal total = icon + size * 0.4 + textW;
  const qreal left = box.center().x() - total / 2;
  drawGlyph(p, *glyph, QRectF(left, box.center().y() - icon / 2, icon, icon), color, 2.2);
  drawLeft(p, QRectF(left + icon + size * 0.4, box.top(), textW, box.height()), label, face, size,
           color, kTracking);
}

}  // namespace

void paintButton(QPainter& p, const QSizeF& size, ButtonStyle style, const QString& label,
                 bool pressed, std::optional<Glyph> glyph) {
  const QRectF box(QPointF(0, 0), size);
  const qreal h = size.height();
  // Corners grow with the height up to 6, reached at 30; a button 20 high gets 4.
  const qreal radius = std::min(h * 0.2, 6.0);
  switch (style) {
    case ButtonStyle::primary: {
      const QRectF bar = box.adjusted(0.5, 0.5, -0.5, -0.5);
      roundedBox(p, bar, radius, goldPen(0.8, pressed ? color::goldDark.darker(130) : color::goldLight),
                 goldFill(bar, pressed));
      // The label keeps 0.4 of the height free at both sides, 16 units for a button 40 high. Its
      // size is capped at 14 from a height of 35 on.
      centredLabel(p, bar.adjusted(h * 0.4, 0, -h * 0.4, 0), label, Face::labelBold,
                   std::min(h * 0.4, 14.0), pressed ? color::paper : color::ink, glyph);
      break;
    }
    case ButtonStyle::secondary: {
      const QRectF bar = box.adjusted(0.5, 0.5, -0.5, -0.5);
      // Pressed, it takes the same fill as a pressed primary button, hence the same light label.
      if (pressed) {
        roundedBox(p, bar, radius, goldPen(1), goldFill(bar, true));
      } else {
        roundedBox(p, bar, radius, goldPen(1), panelFill(bar));
      }
      centredLabel(p, bar.adjusted(h * 0.4, 0, -h * 0.4, 0), label, Face::labelBold,
                   std::min(h * 0.4, 14.0), pressed ? color::paper : color::gold, glyph);
      break;
    }
    case ButtonStyle::header: {
      // Uses the middle 60% of the height, so the pressed highlight stays clear of the header's
      // edges. Unpressed, there is no ground at all.
      const QRectF inner = box.adjusted(3, h * 0.2, -3, -h * 0.2);
      if (pressed) {
        QColor glow = color::gold;
        glow.setAlpha(56);
        roundedBox(p, inner, 5, Qt::NoPen, glow);
      }
      centredLabel(p, inner.adjusted(3, 0, -3, 0), label, Face::labelBold, 12,
                   pressed ? color::paper : color::gold, glyph);
      break;
    }
    case ButtonStyle::link: {
      const QRectF pill = box.adjusted(1, 1, -1, -1);
      // Nearly opaque, so that its gold label keeps its contrast on the
      // cream boxes as on the dark screens.
      QColor ground = color::ink;
      ground.setAlpha(235);
      // A radius of half the height makes the ends semicircles. The pressed fill is the unpressed
      // gold, so the label turns dark instead of light.
      roundedBox(p, pill, pill.height() / 2, goldPen(1), pressed ? goldFill(pill, false) : QBrush(ground));
      centredLabel(p, pill.adjusted(pill.height() * 0.6, 0, -pill.height() * 0.6, 0), label,
                   Face::labelBold, std::min(h * 0.38, 11.0), pressed ? color::ink : color::gold, glyph);
      break;
    }
    case ButtonStyle::text: {
      const QColor c = pressed ? color::paper : color::gold;
      // Fitted here and not through centredLabel, because the underline needs the final size. A
      // glyph passed with this style is not drawn.
      const qreal sz = fitSize(label, Face::label, std::min(h * 0.34, 11.0), size.width() - 8, kTracking);
      drawCentred(p, box, label, Face::label, sz, c, kTracking);
      const qreal w = textWidth(label, Face::label, sz, kTracking);
      p.setPen(goldPen(0.6, c));
      // The underline follows the text size: at size 10 it lies 6.2 below the centre, and it is as
      // wide as the measured label.
      const qreal y = box.center().y() + sz * 0.62;
      p.drawLine(QPointF(box.center().x() - w / 2, y), QPointF(box.center().x() + w / 2, y));
      break;
    }
  }
}

// iconSize is used as given and not reduced to the frame, so the caller must choose one that fits.
void paintIconButton(QPainter& p, const QSizeF& size, Glyph glyph, bool pressed, qreal iconSize,
                     qreal stroke) {
  const QRectF box(QPointF(0, 0), size);
  if (pressed && size.width() >= 30) {
    QColor glow = color::gold;
    glow.setAlpha(56);
    // The highlight is a square taken from the shorter side, so it stays centred and undistorted
    // in an oblong frame.
    const qreal side = std::min(size.width(), size.height()) * 0.72;
    roundedBox(p, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), 6,
               Qt::NoPen, glow);
  }
  const QRectF icon(box.center().x() - iconSize / 2, box.center().y() - iconSize / 2, iconSize, iconSize);
  drawGlyph(p, glyph, icon, pressed ? color::paper : color::gold, stroke);
}

void paintRoundButton(QPainter& p, const QSizeF& size, Glyph glyph, bool pressed) {
  // Leaves 1 unit around the ring, enough for the outer half of its 1.2 stroke.
  const qreal side = std::min(size.width(), size.height()) - 2;
  const QRectF ring(size.width() / 2 - side / 2, size.height() / 2 - side / 2, side, side);
  // The ring's pen and brush are undone before the pictogram is drawn, so they do not reach the
  // caller.
  p.save();
  p.setPen(goldPen(1.2));
  QColor ground = color::ink;
  ground.setAlpha(170);
  p.setBrush(pressed ? goldFill(ring, false) : QBrush(ground));
  p.drawEllipse(ring);
  p.restore();
  // Insets of 0.24 leave the pictogram 52% of the ring's diameter, about 19.8 of 38.
  drawGlyph(p, glyph, ring.adjusted(side * 0.24, side * 0.24, -side * 0.24, -side * 0.24),
            pressed ? color::ink : color::gold, 2.2);
}

void paintPill(QPainter& p, const QSizeF& size, const QString& label, Glyph glyph, bool filled) {
  const QRectF pill = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal h = pill.height();
  QColor ground = color::ink;
  ground.setAlpha(200);
  roundedBox(p, pill, h / 2, goldPen(0.8), filled ? goldFill(pill) : QBrush(ground));
  const QColor c = filled ? color::ink : color::gold;
  const qreal icon = h * 0.62;
  drawGlyph(p, glyph, QRectF(h * 0.45, (size.height() - icon) / 2, icon, icon), c, 2.4);
  // The text takes the rest of the pill and ends 0.6 of h before the right edge. For a picture of
  // 100 by 21, h is 20: the icon spans 9 to 21.4 and the text 26.4 to 88.
  const QRectF text(h * 0.45 + icon + h * 0.25, 0, size.width() - h * 1.3 - icon, size.height());
  const qreal sz = fitSize(label, Face::labelBold, h * 0.52, text.width(), kTracking);
  drawCentred(p, text, label, Face::labelBold, sz, c, kTracking);
}

}  // namespace art
