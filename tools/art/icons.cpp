/*
 * Draws pictograms from paths laid out on a square of 24 units. glyphPaths fills two empty paths,
 * one to be stroked and one to be filled, and drawGlyph maps the grid onto the target box and
 * paints both in one colour. Arcs follow Qt's convention: angles are in degrees from three
 * o'clock, positive sweeps run counterclockwise, and y grows downwards.
 */
#include "tools/art/icons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainterPath>

#include "tools/art/star_path.hpp"
#include "tools/art/style.hpp"

namespace art {
namespace {

// Joins the points with straight lines and leaves the path open, so outlines that must meet at a
// corner need closeSubpath or a repeated first point. An empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : points) {
    if (first) path.moveTo(pt); else path.lineTo(pt);
    first = false;
  }
  return path;
}

// The pictogram's strokes (outline) and fills on the 24 grid.
void glyphPaths(Glyph g, QPainterPath& s, QPainterPath& f) {
  // Assigning to s or f replaces the whole path, so in a case the assignment has to come first and
  // later parts are appended with moveTo or addPath. Each Glyph value has a case; a new one
  // without a case would draw nothing.
  switch (g) {
    case Glyph::chevronLeft: s = polyline({{15, 4}, {7, 12}, {15, 20}}); break;
    case Glyph::chevronRight: s = polyline({{9, 4}, {17, 12}, {9, 20}}); break;
    case Glyph::menu:
      for (const qreal y : {6.0, 12.0, 18.0}) { s.moveTo(4, y); s.lineTo(20, y); }
      break;
    case Glyph::reload:
      // arcTo alone would first draw a line from the current point, so arcMoveTo puts the pen on
      // the arc's start. The sweep runs from 60 to 350 degrees and leaves a gap of 70 at the upper
      // right, with the arrowhead over the start near (16, 5).
      s.arcMoveTo(QRectF(4, 4, 16, 16), 60);
      s.arcTo(QRectF(4, 4, 16, 16), 60, 290);
      f = polyline({{13.5, 1.8}, {19.8, 5.2}, {13.8, 9.6}});
      f.closeSubpath();
      break;
    case Glyph::list:
      for (const qreal y : {6.0, 12.0, 18.0}) {
        s.moveTo(9, y); s.lineTo(20, y);
        f.addEllipse(QPointF(5, y), 1.6, 1.6);
      }
      break;
    case Glyph::check: s = polyline({{4.5, 12.5}, {10, 18}, {19.5, 6.5}}); break;
    case Glyph::paperclip:
      // The half circle starts at (15, 16), where the line ended, and runs clockwise through the
      // bottom to (9, 16). Moving the rectangle without the lines would add a connecting stroke.
      s.moveTo(15, 7); s.lineTo(15, 16); s.arcTo(QRectF(9, 13, 6, 6), 0, -180);
      s.lineTo(9, 5); s.arcTo(QRectF(9, 2, 8, 6), 180, -180); s.lineTo(17, 16);
      break;
    case Glyph::details:
      s.addRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
      for (const qreal y : {8.0, 12.0, 16.0}) { s.moveTo(8.5, y); s.lineTo(15.5, y); }
      break;
    case Glyph::calendar:
      s.addRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
      s.moveTo(3.5, 10); s.lineTo(20.5, 10);
      s.moveTo(8, 3); s.lineTo(8, 7); s.moveTo(16, 3); s.lineTo(16, 7);
      f.addRect(QRectF(12.5, 13.5, 4, 4));
      break;
    case Glyph::info:
      s.addEllipse(QPointF(12, 12), 9, 9);
      s.moveTo(12, 11); s.lineTo(12, 17);
      f.addEllipse(QPointF(12, 7.6), 1.3, 1.3);
      break;
    case Glyph::logout:
      s = polyline({{12, 4}, {5, 4}, {5, 20}, {12, 20}});
      s.moveTo(9.5, 12); s.lineTo(20, 12);
      s.addPath(polyline({{16.5, 8.5}, {20, 12}, {16.5, 15.5}}));
      break;
    case Glyph::card:
      s.addRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
      f.addRect(QRectF(2.5, 8.5, 19, 2.6));
      s.moveTo(6, 15); s.lineTo(10, 15);
      break;
    case Glyph::pin:
      s.moveTo(12, 21.5);
      s.cubicTo(7, 15.5, 5, 12.5, 5, 9.5);
      // The arc goes over the top from (5, 9.5) to (19, 9.5), exactly where the two curves to the
      // tip end and begin.
      s.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
      s.cubicTo(19, 12.5, 17, 15.5, 12, 21.5);
      s.addEllipse(QPointF(12, 9.5), 2.6, 2.6);
      break;
    case Glyph::tag:
      s = polyline({{3.5, 3.5}, {11.5, 3.5}, {20.5, 12.5}, {12.5, 20.5}, {3.5, 11.5}});
      s.closeSubpath();
      f.addEllipse(QPointF(8, 8), 1.6, 1.6);
      break;
    case Glyph::chat:
      s.addRoundedRect(QRectF(3, 4, 18, 12.5), 3, 3);
      // The tail starts and ends at y 16.5, the bubble's lower edge (4 + 12.5).
      s.addPath(polyline({{8, 16.5}, {7, 21}, {12.5, 16.5}}));
      for (const qreal x : {8.0, 12.0, 16.0}) f.addEllipse(QPointF(x, 10.3), 1.2, 1.2);
      break;
    case Glyph::search:
      s.addEllipse(QPointF(10.5, 10.5), 6, 6);
      // The handle starts about 6.4 units from the lens centre, just outside the radius of 6; the
      // width of the default stroke closes the gap.
      s.moveTo(15, 15); s.lineTo(20.5, 20.5);
      break;
    case Glyph::plus:
      s.moveTo(12, 5); s.lineTo(12, 19); s.moveTo(5, 12); s.lineTo(19, 12);
      break;
    case Glyph::camera:
      s.addRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
      s.addPath(polyline({{8, 7}, {9.5, 4.5}, {14.5, 4.5}, {16, 7}}));
      s.addEllipse(QPointF(12, 13.5), 3.8, 3.8);
      break;
    case Glyph::cameraSwitch:
      s.addRoundedRect(QRectF(2.5, 7, 19, 13), 2.5, 2.5);
      s.addPath(polyline({{8, 7}, {9.5, 4.5}, {14.5, 4.5}, {16, 7}}));
      // Two arcs, 20 to 160 and 200 to 340 degrees, leave gaps of 40 degrees on the left and
      // right.
      s.arcMoveTo(QRectF(8, 9.5, 8, 8), 20);
      s.arcTo(QRectF(8, 9.5, 8, 8), 20, 140);
      s.arcMoveTo(QRectF(8, 9.5, 8, 8), 200);
      s.arcTo(QRectF(8, 9.5, 8, 8), 200, 140);
      break;
    case Glyph::arrowLeft:
      s.moveTo(19, 12); s.lineTo(5, 12);
      s.addPath(polyline({{11, 6}, {5, 12}, {11, 18}}));
      break;
    case Glyph::arrowRight:
      s.moveTo(5, 12); s.lineTo(19, 12);
      s.addPath(polyline({{13, 6}, {19, 12}, {13, 18}}));
      break;
    case Glyph::envelope:
      s.addRoundedRect(QRectF(2.5, 5.5, 19, 13), 1.5, 1.5);
      s.addPath(polyline({{3, 6.5}, {12, 13}, {21, 6.5}}));
      break;
    case Glyph::lock:
      s.addRoundedRect(QRectF(5, 10.5, 14, 10), 1.8, 1.8);
      s.moveTo(8, 10.5); s.lineTo(8, 7.5); s.arcTo(QRectF(8, 3.5, 8, 8), 180, -180);
      s.lineTo(16, 10.5);
      f.addEllipse(QPointF(12, 15.5), 1.5, 1.5);
      break;
    case Glyph::person:
      s.addEllipse(QPointF(12, 8), 4, 4);
      // The control points on both sides of (12, 13.5) share its height, so the shoulders join
      // without a kink.
      s.moveTo(4.5, 21); s.cubicTo(4.5, 15, 8, 13.5, 12, 13.5); s.cubicTo(16, 13.5, 19.5, 15, 19.5, 21);
      break;
    case Glyph::phone:
      s.addRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
      f.addEllipse(QPointF(12, 18.3), 1.1, 1.1);
      s.moveTo(10.5, 5); s.lineTo(13.5, 5);
      break;
    case Glyph::document:
      // One stroke draws the sheet and then, from (14, 2.5) on, the folded corner.
      s = polyline({{14, 2.5}, {5.5, 2.5}, {5.5, 21.5}, {18.5, 21.5}, {18.5, 7}, {14, 2.5}, {14, 7}, {18.5, 7}});
      for (const qreal y : {11.5, 14.5, 17.5}) { s.moveTo(8.5, y); s.lineTo(15.5, y); }
      break;
    case Glyph::badge:
      s.moveTo(12, 2.5);
      // The same outline is written out again for shieldCheck; change both to keep the two shields
      // alike.
      s.lineTo(19.5, 5.5); s.lineTo(19.5, 11); s.cubicTo(19.5, 16, 16, 19.5, 12, 21.5);
      s.cubicTo(8, 19.5, 4.5, 16, 4.5, 11); s.lineTo(4.5, 5.5); s.closeSubpath();
      f = starPath(QPointF(12, 11.5), 4.5, 1.9);
      break;
    case Glyph::picture:
      s.addRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
      s.addPath(polyline({{4, 18}, {9.5, 11.5}, {13.5, 15.5}, {16, 13}, {20.5, 17.5}}));
      f.addEllipse(QPointF(16, 8.8), 1.8, 1.8);
      break;
    case Glyph::hourglass:
      s = polyline({{6, 3}, {18, 3}});
      s.addPath(polyline({{6, 21}, {18, 21}}));
      // The sides come as close as x 11 and 13 at y 12, leaving a neck 2 units wide.
      s.moveTo(7.5, 3); s.cubicTo(7.5, 9, 11, 10, 11, 12); s.cubicTo(11, 14, 7.5, 15, 7.5, 21);
      s.moveTo(16.5, 3); s.cubicTo(16.5, 9, 13, 10, 13, 12); s.cubicTo(13, 14, 16.5, 15, 16.5, 21);
      f = polyline({{9, 19.8}, {15, 19.8}, {12, 15.5}});
      f.closeSubpath();
      break;
    case Glyph::sent:
      s = polyline({{2.5, 11}, {21.5, 3}, {15, 21}, {11, 13.5}, {2.5, 11}});
      s.moveTo(11, 13.5); s.lineTo(21.5, 3);
      break;
    case Glyph::shieldCheck:
      s.moveTo(12, 2.5);
      s.lineTo(19.5, 5.5); s.lineTo(19.5, 11); s.cubicTo(19.5, 16, 16, 19.5, 12, 21.5);
      s.cubicTo(8, 19.5, 4.5, 16, 4.5, 11); s.lineTo(4.5, 5.5); s.closeSubpath();
      s.addPath(polyline({{8.5, 12}, {11, 14.5}, {15.8, 9}}));
      break;
    case Glyph::warning:
      s = polyline({{12, 3}, {22, 20.5}, {2, 20.5}});
      s.closeSubpath();
      s.moveTo(12, 9); s.lineTo(12, 14.5);
      f.addEllipse(QPointF(12, 17.5), 1.2, 1.2);
      break;
    case Glyph::ticket:
      // This arc sweeps from (21, 10) through (19, 12) to (21, 14), so the notch bites into the
      // ticket. The left one mirrors it, from (3, 14) through (5, 12) to (3, 10).
      s.moveTo(3, 6); s.lineTo(21, 6); s.lineTo(21, 10); s.arcTo(QRectF(19, 10, 4, 4), 90, 180);
      s.lineTo(21, 18); s.lineTo(3, 18); s.lineTo(3, 14); s.arcTo(QRectF(1, 10, 4, 4), 270, 180);
      s.closeSubpath();
      s.moveTo(15, 7.5); s.lineTo(15, 16.5);
      break;
    case Glyph::building:
      s.addRect(QRectF(5, 3, 14, 18));
      for (const qreal y : {6.5, 10.5, 14.5}) {
        f.addRect(QRectF(8, y, 2.2, 2.2));
        f.addRect(QRectF(13.8, y, 2.2, 2.2));
      }
      s.addRect(QRectF(10.5, 17.5, 3, 3.5));
      break;
    case Glyph::glass:
      s = polyline({{5, 4}, {19, 4}, {12, 12.5}, {5, 4}});
      s.moveTo(12, 12.5); s.lineTo(12, 20); s.moveTo(8, 20.5); s.lineTo(16, 20.5);
      break;
    // Has a fill and no strokes, so the stroke width makes no difference here.
    case Glyph::star: f = starPath(QPointF(12, 12.8), 10, 4.2); break;
  }
}

}  // namespace

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color, qreal stroke) {
  QPainterPath strokes;
  QPainterPath fills;
  glyphPaths(glyph, strokes, fills);
  // A box of 60 by 30 gives a side of 30: the grid starts 15 units in from the left, the scale is
  // 1.25 and a stroke of 1.8 comes out 2.25 wide.
  const qreal side = std::min(box.width(), box.height());
  p.save();
  // Translate before scale, so that the offset is measured in the box's units and not in grid
  // units.
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side / 24.0, side / 24.0);
  p.setPen(goldPen(stroke, color));
  p.setBrush(Qt::NoBrush);
  p.drawPath(strokes);
  // Without a pen the fills keep their exact size; an outline would widen each dot by half the
  // stroke on every side.
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(fills);
  p.restore();
}

}  // namespace art
