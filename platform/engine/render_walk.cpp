/*
 * Turns a display tree into painter calls, depth first and in stacking order. Each step down
 * carries the alpha so far and the map to the surface being drawn on, and an object is skipped,
 * sent through a mask layer, opened as a group or drawn as a leaf. What can show, and the size and
 * origin of the current surface, are shared state instead: containers and masked objects change
 * them before going down and restore them afterwards, so siblings find them as they were.
 */
#include "platform/engine/render_walk.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/text.hpp"

namespace engine {
namespace {

// A few pixels more around a box for strokes and smoothing at its edges.
constexpr double kEdgePixels = 4;

// Strict comparisons, so a zero-width, inverted or NaN box has no area.
bool hasArea(const port::Rect& r) { return r.xMax > r.xMin && r.yMax > r.yMin; }

// Whether two boxes share some area; one without area shares none.
bool overlaps(const port::Rect& a, const port::Rect& b) {
  return hasArea(a) && hasArea(b) && std::max(a.xMin, b.xMin) < std::min(a.xMax, b.xMax) &&
         std::max(a.yMin, b.yMin) < std::min(a.yMax, b.yMax);
}

port::Rect intersection(const port::Rect& a, const port::Rect& b) {
  // Boxes that lie apart would otherwise give an inverted result: 0..10 and 20..30 would become
  // 20..10.
  if (!overlaps(a, b)) return {};
  return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
          std::min(a.yMax, b.yMax)};
}

// A pixel edge as an index into a surface of `limit` pixels (NaN: 0).
int pixelIndex(double edge, int limit) {
  // Written as a negation so that NaN lands here too. Both limits are checked before the cast
  // because converting a double outside int's range is undefined.
  if (!(edge > 0)) return 0;
  if (edge >= limit) return limit;
  return static_cast<int>(edge);
}

port::Rect grown(const port::Rect& r, double by) {
  return {r.xMin - by, r.yMin - by, r.xMax + by, r.yMax + by};
}

class Walk {
 public:
  Walk(const RenderTarget& target, Painter& painter)
      : painter_(painter),
        contentToSurface_(target.contentToSurface),
        width_(target.width),
        height_(target.height),
        visible_(intersection(target.visible, {0, 0, double(target.width), double(target.height)})) {}

  // Alpha starts at 1 whatever the root hangs under, so the alpha of any ancestors of the root is
  // not counted.
  void draw(const DisplayObject& root) {
    drawObject(root, 1.0, placementInContent(root).then(contentToSurface_), true);
  }

  int drawn() const { return drawn_; }

 private:
  // `parentAlpha` excludes the object's own alpha. `applyMask` is false only when drawMasked calls
  // back for the same object, which keeps the two from calling each other endlessly.
  void drawObject(const DisplayObject& object, double parentAlpha, const Affine& toSurface,
                  bool applyMask) {
    if (!object.isVisible()) return;
    if (dynamic_cast<const NativeNodeBase*>(&object) != nullptr) return;
    const double alpha = parentAlpha * object.alpha();
    if (alpha <= 0) return;
    const auto* group = dynamic_cast<const Group*>(&object);
    const bool clips = group != nullptr && dynamic_cast<const Container*>(&object) != nullptr;
    // A group's bounds would cost a walk of all it holds, so its children
    // are looked at instead.
    port::Rect box;
    if (group == nullptr || clips) {
      box = toSurface.mapRect(object.localBox());
      // Growing also gives a box without width some area: 10..10 becomes 6..14, so its stroke is
      // still drawn.
      if (!overlaps(grown(box, kEdgePixels), visible_)) return;
    }
    if (applyMask && object.mask()) {
      // Passes parentAlpha, not alpha, because the second drawObject call multiplies the object's
      // own alpha in again; 0.5 would otherwise count as 0.25.
      drawMasked(object, parentAlpha, toSurface);
      return;
    }
    if (group != nullptr) {
      const port::Rect outerVisible = visible_;
      if (clips) {
        painter_.pushClip(toSurface, object.localBox());
        // Narrowed by the box as it stands, without the edge pixels, so children wholly outside
        // the container are culled early.
        visible_ = intersection(visible_, box);
      }
      for (const DisplayPtr& child : group->children()) {
        if (child) drawObject(*child, alpha, placementInParent(*child).then(toSurface), true);
      }
      if (clips) {
        painter_.popClip();
        visible_ = outerVisible;
      }
      return;
    }
    ++drawn_;
    drawOwnPixels(object, {toSurface, alpha});
  }

  void drawOwnPixels(const DisplayObject& object, const Placement& at) {
    const port::Rect box = object.localBox();
    if (const auto* rect = dynamic_cast<const RectShape*>(&object)) {
      // A fully transparent stroke is passed as width 0, so the painter strokes nothing.
      const bool stroked = rect->strokeWidth() > 0 && rect->strokeColor().a > 0;
      painter_.drawRect(at, box, rect->fillColor(), rect->strokeColor(),
                        stroked ? rect->strokeWidth() : 0);
    } else if (const auto* image = dynamic_cast<const Image*>(&object)) {
      const ImageFill& fill = image->fill();
      if (fill.sheet) {
        painter_.drawFrame(at, box, fill.sheet.get(), fill.frame);
      } else {
        painter_.drawPicture(at, box, fill.file);
      }
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
      painter_.drawFrame(at, box, sprite->sheet().get(), sprite->sheetFrame());
    } else if (const auto* text = dynamic_cast<const Text*>(&object)) {
      painter_.drawText(at, box, text->text(), text->style());
    }
  }

  // The object goes into a layer of its bounds on the surface, which the
  // mask cuts before it goes onto the surface.
  void drawMasked(const DisplayObject& object, double parentAlpha, const Affine& toSurface) {
    // contentBounds is in content units, so it is mapped to the target and then shifted by the
    // current layer's origin. In a layer starting at x 100, target pixel 130 is 30.
    const Affine contentToHere =
        contentToSurface_.then(Affine::translation(-surfaceX_, -surfaceY_));
    const port::Rect bounds = contentToHere.mapRect(object.contentBounds());
    // Rounded outwards to cover partly touched pixels, then cut to the surface: 10.3..20.2 becomes
    // 10..21, 11 pixels wide.
    const int x0 = pixelIndex(std::floor(bounds.xMin), width_);
    const int y0 = pixelIndex(std::floor(bounds.yMin), height_);
    const int x1 = pixelIndex(std::ceil(bounds.xMax), width_);
    const int y1 = pixelIndex(std::ceil(bounds.yMax), height_);
    // Returns before anything is pushed or changed, so there is nothing to undo.
    if (x1 <= x0 || y1 <= y0) return;
    const PixelArea area{x0, y0, x1 - x0, y1 - y0};

    const Affine toLayer = toSurface.then(Affine::translation(-area.x, -area.y));
    const port::Rect outerVisible = visible_;
    const int outerWidth = width_;
    const int outerHeight = height_;
    visible_ = {0, 0, double(area.width), double(area.height)};
    width_ = area.width;
    height_ = area.height;
    // Origins add up through nested masks: a layer at 20 inside one at 100 starts at 120 on the
    // target.
    surfaceX_ += area.x;
    surfaceY_ += area.y;
    painter_.pushMask(area);
    drawObject(object, parentAlpha, toLayer, false);
    // The mask is known to be set, since drawObject comes here only then. It gets the same map as
    // the object because its offsets and scales are in the object's units.
    painter_.popMask(*object.mask(), toLayer);
    surfaceX_ -= area.x;
    surfaceY_ -= area.y;
    width_ = outerWidth;
    height_ = outerHeight;
    visible_ = outerVisible;
  }

  Painter& painter_;
  const Affine contentToSurface_;
  int width_;             // of the surface drawn on now
  int height_;
  double surfaceX_ = 0;   // where that surface's origin lies on the target
  double surfaceY_ = 0;
  port::Rect visible_;    // on that surface: what the clips let show
  int drawn_ = 0;
};

}  // namespace

int renderTree(const DisplayObject& root, const RenderTarget& target, Painter& painter) {
  Walk walk(target, painter);
  walk.draw(root);
  return walk.drawn();
}

}  // namespace engine
