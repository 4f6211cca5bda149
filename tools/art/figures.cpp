/*
 * Draws three half-length figures from flat shapes on a grid of 100 by 150, with the middle at x =
 * 50. drawAgent fits that grid into the caller's box and picks the figure. guard, executive and
 * armed start with the same torso, add clothing over it and call head late, so that the neck lies
 * over the collar. They change pen and brush freely, because drawAgent saves the painter's state
 * first and restores it at the end.
 */
#include "tools/art/figures.hpp"

#include <algorithm>

#include <QLinearGradient>
#include <QPainterPath>

#include "tools/art/style.hpp"

namespace art {
namespace {

const QColor kSkin{196, 154, 122};
const QColor kSkinShade{170, 128, 98};
const QColor kHair{34, 28, 26};
const QColor kNavy{28, 38, 66};
const QColor kNavyLight{44, 56, 92};
const QColor kBlack{16, 17, 22};
const QColor kShirt{232, 230, 224};
const QColor kOlive{58, 62, 50};

// The body is 8 units wider on each side at the bottom than at the shoulders: 18 and 82 end at 10
// and 90. With shoulderY 58 the neckline peaks at 56, above the end of the neck at 58, so no gap
// opens between them.
QPainterPath torso(qreal shoulderY, qreal left, qreal right) {
  QPainterPath path;
  path.moveTo(left + 6, shoulderY + 2);
  path.cubicTo(left - 2, shoulderY + 6, left - 6, shoulderY + 22, left - 8, 150);
  path.lineTo(right + 8, 150);
  path.cubicTo(right + 6, shoulderY + 22, right + 2, shoulderY + 6, right - 6, shoulderY + 2);
  path.quadTo(50, shoulderY - 6, left + 6, shoulderY + 2);
  path.closeSubpath();
  return path;
}

void head(QPainter& p, bool cap, bool glasses) {
  p.setPen(Qt::NoPen);
  // neck
  p.setBrush(kSkinShade);
  p.drawRect(QRectF(43, 42, 14, 16));
  // face
  p.setBrush(kSkin);
  p.drawEllipse(QRectF(35, 13, 30, 36));
  // ears
  p.drawEllipse(QRectF(32, 28, 6, 9));
  p.drawEllipse(QRectF(62, 28, 6, 9));
  if (cap) {
    QPainterPath crown;
    crown.moveTo(34, 25);
    crown.cubicTo(34, 8, 66, 8, 66, 25);
    crown.closeSubpath();
    p.setBrush(kNavy);
    p.drawPath(crown);
    QPainterPath brim;
    // The brim starts where the crown closes flat, at 25, and runs on to 72, past the face's edge
    // at 65, so the cap points to the right.
    brim.moveTo(33, 25);
    brim.lineTo(72, 25);
    brim.quadTo(70, 29, 60, 28.5);
    brim.lineTo(33, 27.5);
    brim.closeSubpath();
    p.setBrush(kBlack);
    p.drawPath(brim);
    p.setBrush(color::gold);
    p.drawEllipse(QRectF(47, 15, 6, 6));
  } else {
    QPainterPath hair;
    hair.moveTo(35, 27);
    hair.cubicTo(33, 9, 67, 9, 65, 27);
    // The way back arches less, so what gets filled is a band of hair, from about 13.5 to 21 in
    // the middle, and the forehead stays free.
    hair.cubicTo(62, 19, 40, 19, 35, 27);
    p.setBrush(kHair);
    p.drawPath(hair);
  }
  if (glasses) {
    p.setBrush(kBlack);
    p.drawRoundedRect(QRectF(38, 28, 10.5, 6), 2, 2);
    p.drawRoundedRect(QRectF(51.5, 28, 10.5, 6), 2, 2);
    // The bridge overlaps each lens by half a unit, which hides the joint.
    p.drawRect(QRectF(48, 29, 4, 1.5));
  } else {
    p.setBrush(kHair);
    p.drawEllipse(QRectF(42, 30, 3, 3));
    p.drawEllipse(QRectF(55, 30, 3, 3));
  }
  p.setBrush(kSkinShade);
  p.drawRoundedRect(QRectF(45, 41, 10, 1.8), 1, 1);
}

void guard(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  p.drawPath(torso(58, 18, 82));
  // collar
  QPainterPath collar;
  collar.moveTo(40, 54); collar.lineTo(50, 66); collar.lineTo(60, 54); collar.lineTo(64, 60);
  collar.lineTo(50, 72); collar.lineTo(36, 60); collar.closeSubpath();
  p.setBrush(kNavyLight);
  p.drawPath(collar);
  p.setBrush(kBlack);
  p.drawRect(QRectF(49, 70, 2, 18));
  // badge and lettering
  p.setBrush(color::gold);
  QPainterPath shield;
  shield.moveTo(28, 78); shield.lineTo(36, 75); shield.lineTo(44, 78); shield.lineTo(44, 86);
  shield.quadTo(44, 93, 36, 97); shield.quadTo(28, 93, 28, 86); shield.closeSubpath();
  p.drawPath(shield);
  drawCentred(p, QRectF(52, 102, 34, 10), "SECURITY", Face::labelBold, 5.5, color::gold, 6);
  // shoulder patches
  p.drawRoundedRect(QRectF(14, 72, 8, 10), 2, 2);
  p.drawRoundedRect(QRectF(78, 72, 8, 10), 2, 2);
  head(p, true, false);
}

void executive(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlack);
  p.drawPath(torso(58, 18, 82));
  // shirt and tie
  QPainterPath shirt;
  shirt.moveTo(40, 55); shirt.lineTo(60, 55); shirt.lineTo(54, 110); shirt.lineTo(46, 110);
  shirt.closeSubpath();
  p.setBrush(kShirt);
  p.drawPath(shirt);
  QPainterPath tie;
  tie.moveTo(47, 60); tie.lineTo(53, 60); tie.lineTo(52, 64); tie.lineTo(55, 100);
  tie.lineTo(50, 106); tie.lineTo(45, 100); tie.lineTo(48, 64); tie.closeSubpath();
  p.setBrush(color::goldDark);
  p.drawPath(tie);
  // lapels
  p.setBrush(QColor(32, 34, 42));
  QPainterPath lapel;
  lapel.moveTo(40, 55); lapel.lineTo(30, 66); lapel.lineTo(37, 70); lapel.lineTo(33, 76);
  lapel.lineTo(46, 112); lapel.closeSubpath();
  p.drawPath(lapel);
  QTransform mirror;
  // Together the two steps map x to 100 - x: the lapel point at 46 lands on 54, and both sides
  // stay equal when the one path is edited.
  mirror.translate(100, 0);
  mirror.scale(-1, 1);
  p.drawPath(mirror.map(lapel));
  // pocket square and earpiece
  p.setBrush(color::gold);
  p.drawPolygon(QPolygonF({QPointF(64, 84), QPointF(72, 84), QPointF(70, 80)}));
  head(p, false, true);
  // The cord comes after head, which sets no pen and would paint its ear over the start of the
  // cord.
  p.setPen(goldPen(1, kShirt));
  p.setBrush(Qt::NoBrush);
  QPainterPath cord;
  cord.moveTo(64, 35); cord.cubicTo(70, 40, 66, 52, 70, 62);
  p.drawPath(cord);
}

void armed(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlack);
  p.drawPath(torso(58, 18, 82));
  // tactical vest
  QPainterPath vest;
  vest.moveTo(27, 62); vest.lineTo(40, 56); vest.lineTo(50, 70); vest.lineTo(60, 56);
  vest.lineTo(73, 62); vest.lineTo(77, 150); vest.lineTo(23, 150); vest.closeSubpath();
  p.setBrush(kOlive);
  p.drawPath(vest);
  p.setBrush(kOlive.darker(130));
  for (const qreal x : {30.0, 41.0, 52.0, 63.0}) p.drawRoundedRect(QRectF(x, 112, 8, 14), 1.5, 1.5);
  p.setBrush(QColor(20, 22, 18));
  p.drawRect(QRectF(23, 132, 54, 5));
  // chest plate lettering
  p.setBrush(kBlack);
  p.drawRoundedRect(QRectF(33, 84, 34, 12), 2, 2);
  drawCentred(p, QRectF(33, 84, 34, 12), "SECURITY", Face::labelBold, 5.5, color::gold, 6);
  // holster on the right hip
  p.setBrush(QColor(20, 20, 20));
  p.drawRoundedRect(QRectF(78, 118, 10, 22), 2, 2);
  // This part starts above the holster and overlaps its top by 3 units, so it must be drawn after
  // it.
  p.setBrush(QColor(60, 60, 64));
  p.drawRoundedRect(QRectF(79, 112, 8, 9), 1.5, 1.5);
  // radio on the shoulder
  p.setBrush(QColor(30, 30, 34));
  p.drawRoundedRect(QRectF(24, 64, 6, 12), 1.5, 1.5);
  head(p, true, false);
}

}  // namespace

void drawAgent(QPainter& p, AgentKind kind, const QRectF& box) {
  // One scale for both directions keeps the proportions, and the figure stands on the bottom edge:
  // a box of 50 by 90 gives 0.5, a figure 75 high and 15 free units above it.
  const qreal scale = std::min(box.width() / 100.0, box.height() / 150.0);
  p.save();
  p.translate(box.center().x() - 50 * scale, box.bottom() - 150 * scale);
  p.scale(scale, scale);
  p.setClipRect(QRectF(-10, 0, 120, 150));
  switch (kind) {
    case AgentKind::guard: guard(p); break;
    case AgentKind::executive: executive(p); break;
    case AgentKind::armed: armed(p); break;
  }
  p.restore();
}

}  // namespace art
