/*
 * Paints complete small pictures with Qt: a silhouette, a round mask, a lit figure and a drawn
 * instruction. Each painter works in local coordinates from (0, 0) to the given size and layers
 * its shapes from back to front, so the order of the calls decides what covers what. Positions are
 * mostly fractions of the size, while the phone drawing uses fixed widths around the centre. Pen
 * and brush are left changed on the painter, so a caller that goes on drawing must set its own or
 * wrap the call in save and restore.
 */
#include "tools/art/portraits.hpp"

#include <algorithm>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "tools/art/icons.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// Works on its own copy of the colour, so the shared palette constants keep their alpha.
QColor withAlpha(QColor c, int a) {
  c.setAlpha(a);
  return c;
}

}  // namespace

void paintDefaultAvatar(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, QColor(52, 58, 78));
  g.setColorAt(1, QColor(24, 27, 38));
  p.fillRect(box, g);
  const qreal w = size.width(), h = size.height();
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(color::gold, 210));
  // Both radii come from the width, so the head stays round in a box that isn't square. At 100 by
  // 100 it spans y 21 to 59, and the shoulders peak at 64, which leaves a gap of 5 as the neck.
  p.drawEllipse(QPointF(w / 2, h * 0.4), w * 0.19, w * 0.19);
  QPainterPath shoulders;
  shoulders.moveTo(w * 0.14, h);
  // Two mirrored curves rise from the bottom edge to the middle and fall again; closing the path
  // runs along the bottom edge.
  shoulders.cubicTo(w * 0.14, h * 0.7, w * 0.3, h * 0.64, w / 2, h * 0.64);
  shoulders.cubicTo(w * 0.7, h * 0.64, w * 0.86, h * 0.7, w * 0.86, h);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
}

void paintAvatarMask(QPainter& p, const QSizeF& size) {
  p.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // The margin is fixed, not scaled: 100 by 100 gives a circle of 92, and unequal sides give an
  // ellipse.
  p.drawEllipse(QRectF(QPointF(0, 0), size).adjusted(4, 4, -4, -4));
}

void paintAgentPhoto(QPainter& p, const QSizeF& size, AgentKind kind) {
  const qreal w = size.width(), h = size.height();
  QRadialGradient spot(QPointF(w / 2, h * 0.45), h * 0.55);
  spot.setColorAt(0, withAlpha(color::gold, 70));
  spot.setColorAt(0.6, withAlpha(color::gold, 18));
  spot.setColorAt(1, withAlpha(color::gold, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(spot);
  p.drawEllipse(QPointF(w / 2, h * 0.45), h * 0.55, h * 0.55);
  // the floor line the figure stands behind
  QLinearGradient floor(0, 0, w, 0);
  // The gradient spans the full width but the line covers only 10% to 90% of it, so its ends start
  // at an alpha of about 40 rather than at zero.
  floor.setColorAt(0, withAlpha(color::gold, 0));
  floor.setColorAt(0.5, withAlpha(color::gold, 200));
  floor.setColorAt(1, withAlpha(color::gold, 0));
  // The figure's box ends at h - 4, just where the floor line begins. For h = 200 it is 192 high
  // and 128 wide, from y 4 to 196; change one of these numbers and the feet leave the line.
  const qreal figureH = h - 8;
  drawAgent(p, kind, QRectF(w / 2 - figureH / 3, 4, figureH * 2 / 3, figureH));
  p.fillRect(QRectF(w * 0.1, h - 4, w * 0.8, 1.2), floor);
}

void paintPhotoDirections(QPainter& p, const QSizeF& size) {
  const qreal w = size.width(), h = size.height();
  const QRectF phone(w / 2 - 78, 14, 156, h - 28);
  // the phone, upright
  roundedBox(p, phone, 18, goldPen(2.2), withAlpha(color::ink, 230));
  // The screen is 138 wide and h - 88 high, so the height has to be well above 88 for the card and
  // its marks to fit.
  const QRectF screen = phone.adjusted(9, 30, -9, -30);
  p.fillRect(screen, QColor(30, 34, 48));
  p.setPen(goldPen(1.6, withAlpha(color::gold, 200)));
  p.drawLine(QPointF(phone.center().x() - 14, phone.top() + 15), QPointF(phone.center().x() + 14, phone.top() + 15));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(phone.center().x(), phone.bottom() - 15), 7, 7);
  // the document, centred in the view, with the corner marks of a target
  const QRectF doc(screen.center().x() - 48, screen.center().y() - 32, 96, 64);
  roundedBox(p, doc, 5, goldPen(1, color::goldLight), QColor(232, 226, 214));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 140, 126));
  p.drawRoundedRect(QRectF(doc.left() + 8, doc.top() + 10, 24, 30), 3, 3);
  // The text bars shrink by 8 each, with widths of 46, 38, 30 and 22, like the ragged end of a
  // paragraph.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(doc.left() + 40, doc.top() + 13 + i * 8, 46 - i * 8, 3));
  p.setPen(goldPen(2.4, color::gold));
  const QRectF target = doc.adjusted(-12, -12, 12, 12);
  const qreal arm = 12;
  for (const QPointF corner : {target.topLeft(), target.topRight(), target.bottomLeft(), target.bottomRight()}) {
    // The arms point inwards from each corner: +12, +12 at the top left, -12, -12 at the bottom
    // right.
    const qreal dx = corner.x() < target.center().x() ? arm : -arm;
    const qreal dy = corner.y() < target.center().y() ? arm : -arm;
    p.drawLine(corner, corner + QPointF(dx, 0));
    p.drawLine(corner, corner + QPointF(0, dy));
  }
  // a centring cross and a tick
  p.setPen(goldPen(0.8, withAlpha(color::gold, 150)));
  // The lines stop 16 from the card, 4 outside the target frame, which lies 12 from it.
  p.drawLine(QPointF(screen.center().x(), screen.top() + 8), QPointF(screen.center().x(), doc.top() - 16));
  p.drawLine(QPointF(screen.center().x(), doc.bottom() + 16), QPointF(screen.center().x(), screen.bottom() - 8));
  // The seal and the camera come last because they sit on the centring lines and must cover them.
  const QRectF seal(screen.center().x() - 17, screen.bottom() - 54, 34, 34);
  p.setPen(Qt::NoPen);
  p.setBrush(goldFill(seal));
  p.drawEllipse(seal);
  drawGlyph(p, Glyph::check, seal.adjusted(8, 8, -8, -8), color::ink, 3.2);
  drawGlyph(p, Glyph::camera, QRectF(screen.center().x() - 12, screen.top() + 14, 24, 24), color::gold, 1.6);
}

}  // namespace art
