/*
 * Builds the star's outline from ten corners that alternate between the two radii.
 */
#include "tools/art/star_path.hpp"

#include <cmath>
#include <numbers>

namespace art {

QPainterPath starPath(QPointF c, qreal outer, qreal inner) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const qreal r = i % 2 == 0 ? outer : inner;
    // Corners are 36 degrees apart; y grows downwards, so i = 0 gives (c.x, c.y - outer).
    const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0) {
      path.moveTo(pt);
    } else {
      path.lineTo(pt);
    }
  }
  path.closeSubpath();
  return path;
}

}  // namespace art
