/*
 * Looks for a picture that can fill the margins around the content and works out how far to
 * enlarge it. The search goes depth first in child order and stops at the first image that
 * qualifies. The caller passes that image to the second function and applies the resulting
 * transform after its own content map.
 */
#include "platform/qt/window/backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"

namespace desktop {
namespace {

constexpr double kMostOfTheHeight = 0.8;

const engine::Image* search(const engine::DisplayObject& object, double width, double height) {
  if (!object.isVisible() || object.alpha() <= 0) return nullptr;
  if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
    const port::Rect box = image->contentBounds();
    const bool spans = box.xMin <= 0 && box.xMax >= width && box.height() >= height * kMostOfTheHeight;
    return spans && image->effectiveAlpha() >= 1 ? image : nullptr;
  }
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const engine::DisplayPtr& child : group->children()) {
      if (!child) continue;
      if (const engine::Image* found = search(*child, width, height)) return found;
    }
  }
  return nullptr;
}

}  // namespace

const engine::Image* findBackdrop(const engine::DisplayObject& root, double contentWidth,
                                  double contentHeight) {
  return search(root, contentWidth, contentHeight);
}

QTransform backdropCover(const engine::Image& backdrop, const QTransform& contentToTarget,
                         const QRectF& window) {
  const port::Rect b = backdrop.contentBounds();
  const QRectF box = contentToTarget.mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height()));
  if (box.isEmpty() || box.contains(window)) return {};
  const QPointF c = box.center();
  // The scale must bring the box's edges out to the farther window side: with a window from 0 to
  // 1000 and a box from 200 to 800, the centre is 500 and fx is 2 * 500 / 600, about 1.67.
  const double fx = 2 * std::max(c.x() - window.left(), window.right() - c.x()) / box.width();
  const double fy = 2 * std::max(c.y() - window.top(), window.bottom() - c.y()) / box.height();
  const double f = std::max({fx, fy, 1.0});
  return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(f, f) *
         QTransform::fromTranslate(c.x(), c.y());
}

}  // namespace desktop
