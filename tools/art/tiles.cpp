/*
 * Paints the form controls: tiles, pills, check boxes, switch segments, dots and a slider thumb.
 * Each painter derives its geometry from the frame size alone and shows its state by swapping
 * fills, gold for on and translucent ink for off, with the marks on top in the opposite colour.
 * Tiles and pills share drawPicture, which draws some pictures as paths on a 24-unit grid and
 * hands the rest to drawGlyph. Labels are fitted with fitSize before they are drawn, with the same
 * face and tracking in both steps, as otherwise they could outgrow their room.
 */
#include "tools/art/tiles.hpp"

#include <algorithm>

#include <QPainterPath>

#include "tools/art/icons.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// A garment outline on the 24 grid: body with sleeves and a neckline.
QPainterPath garment(bool longSleeves) {
  // The outline runs from the left of the neck down the left sleeve, along the hem and up the
  // right side. Both halves mirror about x = 12, so a point changed at x needs its partner at 24 -
  // x. Closing the path draws the straight line between (15, 3.5) and (9, 3.5).
  QPainterPath s;
  const qreal cuff = longSleeves ? 19 : 11;
  s.moveTo(9, 3.5);
  s.lineTo(3, 6.5);
  s.lineTo(longSleeves ? 2 : 1.5, cuff);
  s.lineTo(longSleeves ? 4.8 : 5, cuff + 0.6);
  s.lineTo(6.5, 10.5);
  s.lineTo(6.5, 21.5);
  s.lineTo(17.5, 21.5);
  s.lineTo(17.5, 10.5);
  s.lineTo(longSleeves ? 19.2 : 19, cuff + 0.6);
  s.lineTo(longSleeves ? 22 : 22.5, cuff);
  s.lineTo(21, 6.5);
  s.lineTo(15, 3.5);
  s.closeSubpath();
  return s;
}

// Draws the tile's picture centred in the box in the colour.
void drawPicture(QPainter& p, TilePicture picture, const QRectF& box, const QColor& c) {
  // Pictures with their own paths are drawn in the first switch, under the grid transform, and
  // glyphs in the second, after it is undone. A new picture needs a drawing in one of them, or it
  // stays blank.
  const qreal side = std::min(box.width(), box.height());
  auto glyph = [&](Glyph g) { drawGlyph(p, g, box, c, 1.6); };
  p.save();
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  // The translation comes before the scale so that it is in the box's units. In a box of 48 one
  // grid unit becomes 2, and the pen of 1.4 becomes 2.8.
  p.scale(side / 24.0, side / 24.0);
  p.setPen(goldPen(1.4, c));
  p.setBrush(Qt::NoBrush);
  switch (picture) {
    case TilePicture::polo: {
      p.drawPath(garment(false));
      QPainterPath collar;
      collar.moveTo(9, 3.5); collar.lineTo(12, 8); collar.lineTo(15, 3.5);
      // A second subpath in the same path: the short button strip below the point of the collar.
      collar.moveTo(12, 8); collar.lineTo(12, 11.5);
      p.drawPath(collar);
      // The solid brush is set only after the open lines are drawn, since drawPath would otherwise
      // fill the collar as well. The shirt and the suit keep the same order.
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QPointF(12, 9.6), 0.6, 0.6);
      break;
    }
    case TilePicture::shirt: {
      p.drawPath(garment(true));
      QPainterPath front;
      front.moveTo(9, 3.5); front.lineTo(12, 6.5); front.lineTo(15, 3.5);
      front.moveTo(12, 6.5); front.lineTo(12, 21.5);
      p.drawPath(front);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      // The buttons sit just right of the front line at x = 12.
      for (const qreal y : {9.5, 13.0, 16.5}) p.drawEllipse(QPointF(13.3, y), 0.6, 0.6);
      break;
    }
    case TilePicture::suit: {
      p.drawPath(garment(true));
      QPainterPath lapels;
      lapels.moveTo(9, 3.5); lapels.lineTo(10.5, 9); lapels.lineTo(12, 15);
      lapels.lineTo(13.5, 9); lapels.lineTo(15, 3.5);
      p.drawPath(lapels);
      QPainterPath tie;
      tie.moveTo(11.2, 5.5); tie.lineTo(12.8, 5.5); tie.lineTo(12.5, 7); tie.lineTo(13.2, 12);
      tie.lineTo(12, 13.5); tie.lineTo(10.8, 12); tie.lineTo(11.5, 7); tie.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPath(tie);
      break;
    }
    case TilePicture::provided: {
      // A hanger with a tick: attire the client provides.
      QPainterPath hanger;
      hanger.moveTo(10, 6);
      // The hook starts at the left of a circle of radius 2 about (12, 5), goes clockwise over the
      // top and ends at its lowest point, (12, 7). The next line joins it to the shoulders at (12,
      // 9).
      hanger.arcTo(QRectF(10, 3, 4, 4), 180, -270);
      hanger.lineTo(12, 9);
      hanger.lineTo(2.5, 15.5);
      hanger.lineTo(21.5, 15.5);
      hanger.lineTo(12, 9);
      p.drawPath(hanger);
      QPainterPath tick;
      tick.moveTo(9, 19); tick.lineTo(11.2, 21.2); tick.lineTo(15.5, 17);
      p.drawPath(tick);
      break;
    }
    case TilePicture::male: {
      p.drawEllipse(QPointF(10, 14), 5.5, 5.5);
      QPainterPath arrow;
      // The shaft starts at the circle's edge: the diagonal point is about 10 + 3.9, so (14, 10)
      // touches it without crossing.
      arrow.moveTo(14, 10); arrow.lineTo(20, 4); arrow.moveTo(15, 4); arrow.lineTo(20, 4);
      arrow.lineTo(20, 9);
      p.drawPath(arrow);
      break;
    }
    case TilePicture::female: {
      p.drawEllipse(QPointF(12, 9), 5.5, 5.5);
      QPainterPath cross;
      cross.moveTo(12, 14.5); cross.lineTo(12, 22); cross.moveTo(8.5, 18.5); cross.lineTo(15.5, 18.5);
      p.drawPath(cross);
      break;
    }
    case TilePicture::either: {
      // The centres are about 8.1 apart and the radii add up to 9, so the rings overlap.
      p.drawEllipse(QPointF(8.5, 10), 4.5, 4.5);
      p.drawEllipse(QPointF(15.5, 14), 4.5, 4.5);
      break;
    }
    case TilePicture::access:
    case TilePicture::event:
    case TilePicture::property:
    case TilePicture::privateDetail:
      break;
  }
  p.restore();
  // The box is in the caller's coordinates, so glyphs have to wait until the restore; under the
  // grid transform they would be moved and scaled a second time.
  switch (picture) {
    case TilePicture::access: glyph(Glyph::lock); break;
    case TilePicture::event: glyph(Glyph::ticket); break;
    case TilePicture::property: glyph(Glyph::building); break;
    case TilePicture::privateDetail: glyph(Glyph::shieldCheck); break;
    default: break;
  }
}

QColor withAlpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

}  // namespace

void paintChoiceTile(QPainter& p, const QSizeF& size, TilePicture picture, const QString& label, bool on) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.6, 0.6, -0.6, -0.6);
  roundedBox(p, box, 6, goldPen(1.1), on ? goldFill(box) : QBrush(withAlpha(color::ink, 200)));
  const QColor c = on ? color::ink : color::gold;
  const qreal pic = box.width() * 0.5;
  // The picture starts at 16% of the height and is half as wide as the box, while the label's band
  // covers 70% to 90%. The two stay apart as long as the box is at least about 0.93 times as high
  // as it is wide.
  drawPicture(p, picture, QRectF(box.center().x() - pic / 2, box.top() + box.height() * 0.16, pic, pic), c);
  // Leaves 5 units free on either side, so the tile has to be wider than that margin.
  const qreal sz = fitSize(label, Face::labelBold, 10, box.width() - 10, 8);
  drawCentred(p, QRectF(box.left(), box.bottom() - box.height() * 0.3, box.width(), box.height() * 0.2),
              label, Face::labelBold, sz, c, 8);
}

void paintChoicePill(QPainter& p, const QSizeF& size, TilePicture picture, const QString& label, bool on) {
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.6, 0.6, -0.6, -0.6);
  roundedBox(p, box, box.height() / 2, goldPen(1.1), on ? goldFill(box) : QBrush(withAlpha(color::ink, 200)));
  const QColor c = on ? color::ink : color::gold;
  const qreal pic = box.height() * 0.6;
  // The 26 units are the gap of 5 plus 21 for the ends. A box of 100 by 30 has a picture of 18 and
  // up to 56 for the label, 79 in all, which leaves 10.5 at each rounded end.
  const qreal sz = fitSize(label, Face::labelBold, 11, box.width() - pic - 26, 8);
  const qreal total = pic + 5 + textWidth(label, Face::labelBold, sz, 8);
  // Picture, gap and label are centred as one group, so the label's size must be settled first.
  const qreal left = box.center().x() - total / 2;
  drawPicture(p, picture, QRectF(left, box.center().y() - pic / 2, pic, pic), c);
  // drawLeft uses only the left edge and the vertical centre, so it doesn't matter that this
  // rectangle reaches past the pill.
  drawLeft(p, QRectF(left + pic + 5, box.top(), box.width(), box.height()), label, Face::labelBold, sz, c, 8);
}

void paintCheck(QPainter& p, const QSizeF& size, bool on) {
  // The box keeps 3 units clear above and below until it reaches 18: a height of 20 gives 14, a
  // height of 30 gives 18 with 6 to spare.
  const qreal side = std::min(size.height() - 6, 18.0);
  // The same inset serves as the left margin, so the box stands equally far from the left, top and
  // bottom edges.
  const qreal inset = (size.height() - side) / 2;
  const QRectF box(inset, size.height() / 2 - side / 2, side, side);
  roundedBox(p, box, 3.5, goldPen(1.3), on ? goldFill(box) : QBrush(withAlpha(color::ink, 200)));
  if (on) drawGlyph(p, Glyph::check, box.adjusted(2, 2, -2, -2), color::ink, 3.2);
}

void paintSegment(QPainter& p, const QSizeF& size, SegmentPlace place, bool selected) {
  // Here the path is stroked on the box itself, so the inset of 0.6 has to hold half the pen,
  // 0.55; a wider pen needs a larger inset.
  const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.6, 0.6, -0.6, -0.6);
  const qreal r = 5;
  QPainterPath shape;
  const bool roundLeft = place == SegmentPlace::left;
  const bool roundRight = place == SegmentPlace::right;
  // The outline runs clockwise from the top left. Only the outer corners of the end segments are
  // rounded, and a middle segment has none, so neighbours meet in straight edges.
  shape.moveTo(box.left() + (roundLeft ? r : 0), box.top());
  shape.lineTo(box.right() - (roundRight ? r : 0), box.top());
  if (roundRight) shape.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
  shape.lineTo(box.right(), box.bottom() - (roundRight ? r : 0));
  if (roundRight) shape.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
  shape.lineTo(box.left() + (roundLeft ? r : 0), box.bottom());
  if (roundLeft) shape.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
  shape.lineTo(box.left(), box.top() + (roundLeft ? r : 0));
  if (roundLeft) shape.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
  shape.closeSubpath();
  p.setPen(goldPen(1.1));
  p.setBrush(selected ? goldFill(box) : QBrush(withAlpha(color::ink, 200)));
  p.drawPath(shape);
}

void paintDot(QPainter& p, const QSizeF& size, bool current) {
  // Half a unit stays free on each side, enough for the 0.4 that the outline reaches outwards.
  const qreal d = std::min(size.width(), size.height()) - 1;
  const QRectF dot(size.width() / 2 - d / 2, size.height() / 2 - d / 2, d, d);
  p.setPen(current ? Qt::NoPen : goldPen(0.8));
  p.setBrush(current ? QBrush(color::gold) : QBrush(withAlpha(color::gold, 60)));
  p.drawEllipse(dot);
}

void paintSliderThumb(QPainter& p, const QSizeF& size) {
  const qreal w = size.width();
  const qreal r = w / 2 - 2;
  QPainterPath drop;
  // The drop starts at its tip, bottom centre. For a width of 30, r is 13 and the circle's centre
  // is (15, 15). The frame should be at least as high as it is wide, or the tip doesn't come out
  // below the circle.
  drop.moveTo(w / 2, size.height() - 1);
  drop.lineTo(w / 2 - r * 0.55, r * 2 - 1);
  // Goes clockwise from the lower left, 235 degrees, over the top to -55 degrees, its mirror point
  // on the right. Start angle and sweep belong together; changing one alone tilts the drop.
  drop.arcTo(QRectF(2, 2, r * 2, r * 2), 235, -290);
  drop.closeSubpath();
  p.setPen(goldPen(1, color::goldLight));
  p.setBrush(goldFill(QRectF(QPointF(0, 0), size)));
  p.drawPath(drop);
  p.setPen(goldPen(1.6, color::ink));
  p.setBrush(color::night);
  p.drawEllipse(QPointF(w / 2, 2 + r), r * 0.42, r * 0.42);
}

}  // namespace art
