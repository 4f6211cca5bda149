#pragma once

#include <span>

#include "platform/port/geometry.hpp"

namespace engine {

class DisplayObject;

// An affine map of the plane, as a row vector times a matrix: a point (x, y)
// goes to (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy). The entries are
// those of the usual 2D drawing APIs (a canvas's setTransform(a, b, c, d, e,
// f) takes m11, m12, m21, m22, dx, dy in that order).
struct Affine {
  double m11 = 1;
  double m12 = 0;
  double m21 = 0;
  double m22 = 1;
  double dx = 0;
  double dy = 0;

  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

  // This map, then `after`.
  Affine then(const Affine& after) const;
  port::Point map(port::Point p) const;
  // The axis-aligned box around the mapped corners of `r`.
  port::Rect mapRect(const port::Rect& r) const;

  friend bool operator==(const Affine&, const Affine&) = default;
};

// The smallest axis-aligned box holding all of `points` (at least one).
port::Rect boxAround(std::span<const port::Point> points);

// Sine and cosine of a turn in degrees; quarter turns come out exact, so
// that objects turned by them stay on whole pixels.
void turnSinCos(double degrees, double& s, double& c);

// From an object's own coordinates to its parent's, as the engine places it:
// scale, then rotation (clockwise on a screen whose y axis points down;
// quarter turns exact), then translation.
Affine placementInParent(const DisplayObject& object);

// From an object's own coordinates to content units, through all its
// ancestors (what localToContent does to a point).
Affine placementInContent(const DisplayObject& object);

}  // namespace engine
