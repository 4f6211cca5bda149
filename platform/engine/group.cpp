#include "platform/engine/group.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/stage.hpp"

namespace engine {
namespace {

// No area at all, standing at `p`: its far edges lie just before its near ones.
port::Rect emptyAt(port::Point p) {
  constexpr double kDown = -std::numeric_limits<double>::infinity();
  return {p.x, p.y, std::nextafter(p.x, kDown), std::nextafter(p.y, kDown)};
}

}  // namespace

Group::~Group() {
  for (const DisplayPtr& child : children_) {
    child->parent_ = nullptr;
    if (child->stage_ != nullptr) child->notifyStage(nullptr);
  }
}

void Group::insertAt(std::size_t index, DisplayPtr child) {
  if (!child) return;
  // A stage is a root, and nothing goes into itself or its own descendants.
  if (child->stage_ == child.get()) return;
  for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
    if (o == child.get()) return;
  }

  if (child->parent_ == this) {
    // Restacking among the same children: nothing joins or leaves a stage.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    return;
  }

  if (Group* old = child->parent_) {
    auto it = std::find(old->children_.begin(), old->children_.end(), child);
    if (it != old->children_.end()) old->children_.erase(it);
  }
  index = std::min(index, children_.size());
  child->parent_ = this;
  DisplayObject& added = *child;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  // Told only when it changes stage: moving between groups of one stage
  // keeps sprites playing and native controls placed.
  added.notifyStage(stage_);
}

void Group::remove(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&child](const DisplayPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  const DisplayPtr keep = *it;  // alive until it has been told
  children_.erase(it);
  keep->parent_ = nullptr;
  keep->notifyStage(nullptr);
}

void Group::removeAll() {
  std::vector<DisplayPtr> old;
  old.swap(children_);
  for (const DisplayPtr& child : old) {
    if (child->parent_ != this || indexOf(*child) >= 0) continue;  // a handler took it elsewhere
    child->parent_ = nullptr;
    child->notifyStage(nullptr);
  }
}

int Group::indexOf(const DisplayObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

port::Rect Group::contentBounds() const {
  bool any = false;
  port::Rect bounds;
  for (const DisplayPtr& child : children_) {
    const port::Rect b = child->contentBounds();
    if (b.empty()) continue;
    if (!any) {
      bounds = b;
      any = true;
      continue;
    }
    bounds.xMin = std::min(bounds.xMin, b.xMin);
    bounds.yMin = std::min(bounds.yMin, b.yMin);
    bounds.xMax = std::max(bounds.xMax, b.xMax);
    bounds.yMax = std::max(bounds.yMax, b.yMax);
  }
  return any ? bounds : emptyAt(localToContent({0, 0}));
}

bool Group::containsPoint(port::Point content) const {
  return std::any_of(children_.begin(), children_.end(),
                     [content](const DisplayPtr& c) { return c->containsPoint(content); });
}

void Group::onStageChanged(Stage* /*stage*/) {}

port::Rect Container::contentBounds() const { return DisplayObject::contentBounds(); }

bool Container::containsPoint(port::Point content) const {
  return DisplayObject::containsPoint(content);
}

}  // namespace engine
