/*
 * Builds and applies 2D affine maps, and derives them from where display objects stand.
 * placementInParent writes the matrix straight from an object's position, scale and rotation,
 * while placementInContent samples localToContent, which walks up the ancestors. Both get their
 * angles from turnSinCos, so quarter turns are exact either way.
 */
#include "platform/engine/affine.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/display_object.hpp"

namespace engine {

// Order matters, since this map's translation also passes through b: a shift by 10 and then a
// scaling by 2 shifts by 20, the reverse by 10.
Affine Affine::then(const Affine& b) const {
  return {m11 * b.m11 + m12 * b.m21,
          m11 * b.m12 + m12 * b.m22,
          m21 * b.m11 + m22 * b.m21,
          m21 * b.m12 + m22 * b.m22,
          dx * b.m11 + dy * b.m21 + b.dx,
          dx * b.m12 + dy * b.m22 + b.dy};
}

port::Point Affine::map(port::Point p) const {
  return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
}

port::Rect Affine::mapRect(const port::Rect& r) const {
  const double w = r.width();
  const double h = r.height();
  if (m12 == 0 && m21 == 0) {
    // Scale and translation: the box stays a box.
    double x = m11 * r.xMin + dx;
    double y = m22 * r.yMin + dy;
    double mw = m11 * w;
    double mh = m22 * h;
    // A negative scale mirrors the box, so its edges swap to keep xMin below xMax: 0..10 scaled by
    // -1 becomes -10..0.
    if (mw < 0) {
      mw = -mw;
      x -= mw;
    }
    if (mh < 0) {
      mh = -mh;
      y -= mh;
    }
    return {x, y, x + mw, y + mh};
  }
  const port::Point corners[] = {map({r.xMin, r.yMin}), map({r.xMin + w, r.yMin}),
                                 map({r.xMin + w, r.yMin + h}), map({r.xMin, r.yMin + h})};
  return boxAround(corners);
}

port::Rect boxAround(std::span<const port::Point> points) {
  // Starts from the first point, not from zero, which would pull the origin into the box.
  port::Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const port::Point& p : points) {
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
  }
  return box;
}

void turnSinCos(double degrees, double& s, double& c) {
  double turn = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its argument, so -90 has to become 270 to meet the exact cases below.
  if (turn < 0) turn += 360.0;
  s = 0;
  c = 1;
  if (turn == 90) {
    s = 1;
    c = 0;
  } else if (turn == 180) {
    c = -1;
  } else if (turn == 270) {
    s = -1;
    c = 0;
  } else if (turn != 0) {
    const double radians = turn * std::numbers::pi / 180.0;
    s = std::sin(radians);
    c = std::cos(radians);
  }
}

Affine placementInParent(const DisplayObject& object) {
  double s = 0;
  double c = 1;
  turnSinCos(object.rotation(), s, c);
  const double sx = object.xScale();
  const double sy = object.yScale();
  return {sx * c, sx * s, -sy * s, sy * c, object.x(), object.y()};
}

Affine placementInContent(const DisplayObject& object) {
  // The images of the origin and of the two unit points fix the whole map: the origin's is the
  // translation, and the differences from it are the matrix rows.
  const port::Point o = object.localToContent({0, 0});
  const port::Point ex = object.localToContent({1, 0});
  const port::Point ey = object.localToContent({0, 1});
  return {ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
}

}  // namespace engine
