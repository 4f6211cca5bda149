#include "platform/engine/display_object.hpp"

#include <algorithm>

#include "platform/engine/affine.hpp"
#include "platform/engine/group.hpp"

namespace engine {
namespace {

// From the object's own coordinates to its parent's: scale, then rotation
// (clockwise on a screen whose y axis points down), then translation.
port::Point toParent(const DisplayObject& o, port::Point p) {
  double x = p.x * o.xScale();
  double y = p.y * o.yScale();
  if (o.rotation() != 0) {
    double s = 0;
    double c = 1;
    turnSinCos(o.rotation(), s, c);
    const double rx = x * c - y * s;
    const double ry = x * s + y * c;
    x = rx;
    y = ry;
  }
  return {x + o.x(), y + o.y()};
}

// The inverse of toParent; a zero scale maps everything onto 0.
port::Point fromParent(const DisplayObject& o, port::Point p) {
  double x = p.x - o.x();
  double y = p.y - o.y();
  if (o.rotation() != 0) {
    double s = 0;
    double c = 1;
    turnSinCos(o.rotation(), s, c);
    const double rx = x * c + y * s;
    const double ry = -x * s + y * c;
    x = rx;
    y = ry;
  }
  return {o.xScale() == 0 ? 0 : x / o.xScale(), o.yScale() == 0 ? 0 : y / o.yScale()};
}

}  // namespace

DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(double alpha) {
  alpha_ = alpha >= 0 ? std::min(alpha, 1.0) : 0.0;  // NaN too becomes 0
}

port::Rect DisplayObject::localBox() const {
  const port::Size s = size();
  const double xMin = -anchorX_ * s.width;
  const double yMin = -anchorY_ * s.height;
  return {xMin, yMin, xMin + s.width, yMin + s.height};
}

Stage* DisplayObject::stage() const { return stage_; }

void DisplayObject::removeSelf() {
  if (parent_ != nullptr) parent_->remove(*this);
}

void DisplayObject::toFront() {
  if (parent_ == nullptr) return;
  if (DisplayPtr self = weak_from_this().lock()) parent_->insertAt(parent_->children_.size(), self);
}

void DisplayObject::toBack() {
  if (parent_ == nullptr) return;
  if (DisplayPtr self = weak_from_this().lock()) parent_->insertAt(0, self);
}

port::Rect DisplayObject::contentBounds() const {
  const port::Rect box = localBox();
  const port::Point corners[] = {localToContent({box.xMin, box.yMin}),
                                 localToContent({box.xMax, box.yMin}),
                                 localToContent({box.xMin, box.yMax}),
                                 localToContent({box.xMax, box.yMax})};
  return boxAround(corners);
}

port::Point DisplayObject::localToContent(port::Point local) const {
  port::Point p = local;
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) p = toParent(*o, p);
  return p;
}

port::Point DisplayObject::contentToLocal(port::Point content) const {
  const port::Point inParent = parent_ != nullptr ? parent_->contentToLocal(content) : content;
  return fromParent(*this, inParent);
}

double DisplayObject::effectiveAlpha() const {
  double alpha = 1;
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) alpha *= o->alpha_;
  return alpha;
}

bool DisplayObject::isShown() const {
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->visible_) return false;
  }
  return stage_ != nullptr;
}

bool DisplayObject::dispatchTouch(TouchEvent event) {
  if (!touchListener_) return false;
  // The listener may drop the last reference to this object or replace
  // itself: both must outlive the call.
  const DisplayPtr keep = weak_from_this().lock();
  const TouchListener listener = touchListener_;
  event.target = this;
  return listener(event);
}

bool DisplayObject::containsPoint(port::Point content) const {
  return localBox().contains(contentToLocal(content));
}

void DisplayObject::notifyStage(Stage* stage) {
  if (stage_ == stage) return;
  stage_ = stage;
  if (auto* group = dynamic_cast<Group*>(this)) {
    // Handlers may change the tree: walk a copy, skip children that left,
    // and pass on the group's stage as it stands now.
    const std::vector<DisplayPtr> children = group->children_;
    for (const DisplayPtr& child : children) {
      if (child->parent_ == group) child->notifyStage(stage_);
    }
  }
  // Unless a handler below moved it again (and told it then).
  if (stage_ == stage) onStageChanged(stage);
}

}  // namespace engine
