#pragma once

// Plain value types shared by the device port and the engine. Positions and
// sizes are in content units unless a name says pixels.

namespace port {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Axis-aligned rectangle given by its edges.
struct Rect {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;

  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  Point center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool empty() const { return xMax < xMin || yMax < yMin; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour channels as fractions from 0 to 1.
struct Color {
  double r = 1;
  double g = 1;
  double b = 1;
  double a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace port
