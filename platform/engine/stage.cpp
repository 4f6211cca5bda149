#include "platform/engine/stage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/native_node.hpp"
#include "platform/engine/sprite.hpp"

namespace engine {

// ContentMapping ----------------------------------------------------------

double ContentMapping::pixelsPerUnit() const {
  if (contentSize.width <= 0 || contentSize.height <= 0 || screen.width <= 0 ||
      screen.height <= 0) {
    return 1;
  }
  return std::min(screen.width / contentSize.width, screen.height / contentSize.height);
}

port::Point ContentMapping::screenOrigin() const {
  const double ppu = pixelsPerUnit();
  // Written so that a side without a margin comes out as +0.
  return {(contentSize.width - screen.width / ppu) / 2,
          (contentSize.height - screen.height / ppu) / 2};
}

port::Point ContentMapping::pixelToContent(double pixelX, double pixelY) const {
  const double ppu = pixelsPerUnit();
  const port::Point origin = screenOrigin();
  return {pixelX / ppu + origin.x, pixelY / ppu + origin.y};
}

port::Point ContentMapping::contentToPixel(port::Point content) const {
  const double ppu = pixelsPerUnit();
  const port::Point origin = screenOrigin();
  return {(content.x - origin.x) * ppu, (content.y - origin.y) * ppu};
}

// Stage -------------------------------------------------------------------

namespace {

// Adds to `out` the objects of the subtree of `object` that would take a
// touch at `p`, front-most first; true when anything in it is hit at all
// (listener or not), which is what lets a group with a listener take it.
bool collect(DisplayObject& object, port::Point p, std::vector<DisplayObject*>& out) {
  if (!object.isVisible() && !object.isHitTestable()) return false;
  if (auto* group = dynamic_cast<Group*>(&object)) {
    if (dynamic_cast<Container*>(group) != nullptr && !group->containsPoint(p)) return false;
    bool hit = false;
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (collect(**it, p, out)) hit = true;
    }
    if (hit && group->hasTouchListener()) out.push_back(group);
    return hit;
  }
  if (object.effectiveAlpha() <= 0 && !object.isHitTestable()) return false;
  if (!object.containsPoint(p)) return false;
  if (object.hasTouchListener()) out.push_back(&object);
  return true;
}

bool endsTouch(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

bool overlaps(const port::Rect& a, const port::Rect& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Walks what is drawn, bottom to top, marking each native control that a
// shown modal layer drawn after it overlaps.
void markUnderModal(DisplayObject& object, double alpha, std::vector<NativeNodeBase*>& below) {
  if (!object.isVisible()) return;
  const double shownAlpha = alpha * object.alpha();
  if (shownAlpha <= 0) return;
  if (object.isModal()) {
    const port::Rect layer = object.contentBounds();
    for (NativeNodeBase* node : below) {
      if (overlaps(node->contentBounds(), layer)) node->setUnderModal(true);
    }
  }
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    for (const DisplayPtr& child : group->children()) markUnderModal(*child, shownAlpha, below);
  } else if (auto* native = dynamic_cast<NativeNodeBase*>(&object)) {
    below.push_back(native);
  }
}

}  // namespace

std::shared_ptr<Stage> Stage::create(ContentMapping mapping) {
  return std::shared_ptr<Stage>(new Stage(mapping));
}

Stage::Stage(ContentMapping mapping) : mapping_(mapping) { stage_ = this; }

Stage::~Stage() {
  // While the lists are still here: sprites and native nodes sign off.
  removeAll();
  natives_.clear();
  sprites_.clear();
}

std::vector<DisplayObject*> Stage::touchCandidates(port::Point content) const {
  std::vector<DisplayObject*> out;
  collect(const_cast<Stage&>(*this), content, out);
  return out;
}

void Stage::offer(const TouchEvent& event) {
  std::vector<std::weak_ptr<DisplayObject>> candidates;
  for (DisplayObject* object : touchCandidates({event.x, event.y})) {
    candidates.push_back(object->weak_from_this());
  }
  for (const auto& weak : candidates) {
    const DisplayPtr candidate = weak.lock();
    // An earlier listener may have taken it off the stage.
    if (!candidate || candidate->stage() != this) continue;
    if (candidate->dispatchTouch(event)) return;
  }
}

void Stage::dispatch(TouchEvent event) {
  const DisplayPtr keep = weak_from_this().lock();
  if (event.phase == TouchPhase::Began) {
    touches_[event.id] = TouchState{{}, event.xStart, event.yStart, event.x, event.y, event.time};
    offer(event);
  } else {
    auto it = touches_.find(event.id);
    if (it == touches_.end()) {
      // A touch we never saw begin: it has no focus.
      it = touches_.emplace(event.id, TouchState{{}, event.xStart, event.yStart}).first;
    }
    it->second.x = event.x;
    it->second.y = event.y;
    it->second.time = event.time;
    const DisplayPtr focused = it->second.focus.lock();
    if (focused && focused->stage() == this) {
      focused->dispatchTouch(event);
    } else {
      it->second.focus.reset();  // gone, or off the stage: dropped silently
      offer(event);
    }
  }
  if (endsTouch(event.phase)) touches_.erase(event.id);
}

void Stage::setFocus(int touchId, DisplayObject* object) {
  TouchState& state = touches_[touchId];
  if (object == nullptr) {
    state.focus.reset();
  } else {
    state.focus = object->weak_from_this();
  }
}

DisplayObject* Stage::focus(int touchId) const {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return nullptr;
  const DisplayPtr focused = it->second.focus.lock();
  return focused && focused->stage() == this ? focused.get() : nullptr;
}

void Stage::handOff(int touchId, DisplayObject& newOwner) {
  const DisplayPtr keepNew = newOwner.weak_from_this().lock();
  TouchState state = touches_[touchId];
  const DisplayPtr old = state.focus.lock();
  if (old && old.get() != &newOwner && old->stage() == this) {
    TouchEvent cancel{TouchPhase::Cancelled, touchId, state.x,    state.y,
                      state.xStart,          state.yStart, state.time, nullptr};
    old->dispatchTouch(cancel);
  }
  // After the old owner's Cancelled, whatever it did about the focus.
  setFocus(touchId, &newOwner);
}

void Stage::onFrame(port::Millis now) {
  time_ = now;
  const DisplayPtr keep = weak_from_this().lock();
  // A sprite or control may leave the stage while others are served.
  const std::vector<Sprite*> sprites = sprites_;
  for (Sprite* sprite : sprites) {
    if (std::find(sprites_.begin(), sprites_.end(), sprite) != sprites_.end()) {
      sprite->advanceTo(now);
    }
  }
  const std::vector<NativeNodeBase*> natives = natives_;
  if (!natives.empty()) {
    for (NativeNodeBase* node : natives) node->setUnderModal(false);
    std::vector<NativeNodeBase*> below;
    markUnderModal(*this, 1, below);
  }
  for (NativeNodeBase* node : natives) {
    if (std::find(natives_.begin(), natives_.end(), node) != natives_.end()) node->syncPlacement();
  }
}

void Stage::attachNative(NativeNodeBase* node) {
  if (node != nullptr && std::find(natives_.begin(), natives_.end(), node) == natives_.end()) {
    natives_.push_back(node);
  }
}

void Stage::detachNative(NativeNodeBase* node) { std::erase(natives_, node); }

void Stage::attachSprite(Sprite* sprite) {
  if (sprite != nullptr && std::find(sprites_.begin(), sprites_.end(), sprite) == sprites_.end()) {
    sprites_.push_back(sprite);
  }
}

void Stage::detachSprite(Sprite* sprite) { std::erase(sprites_, sprite); }

}  // namespace engine
