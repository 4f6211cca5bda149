/*
 * Turns drags on a clipping viewport into offsets of a content group and lets the content glide on
 * or ease back when the finger lifts. A touch passes through beginDrag, follow and release, with
 * drag_ holding the one touch being followed; takeFocus joins at beginDrag for a touch a child
 * had. Resting offsets on each axis lie between lowest(axis), which is 0 or negative, and 0. A
 * drag may pull the content past that range, and release brings it back through moveTo.
 */
#include "platform/engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/stage.hpp"

namespace engine {

namespace {

constexpr port::Millis kFlickWindow = 100;  // moves this recent set the flick speed
constexpr double kFlickMinSpeed = 0.2;      // units per ms
// A flick at 0.4 units per ms aims 0.4 * 250 = 100 units further on.
constexpr port::Millis kFlickReach = 250;   // the flick goes on as far as this long at its speed
constexpr port::Millis kFlickTime = 500;

// Past an edge the content follows the finger at half its pace.
double elastic(double raw, double low, double high) {
  // With high = 0, a raw offset of 40 shows as 20; with low = -300, a raw -340 shows as -320.
  if (raw > high) return high + (raw - high) / 2;
  if (raw < low) return low + (raw - low) / 2;
  return raw;
}

double along(port::Point p, int axis) { return axis == 0 ? p.x : p.y; }

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(WidgetContext context, ScrollViewOptions options) {
  return std::shared_ptr<ScrollView>(new ScrollView(context, std::move(options)));
}

ScrollView::ScrollView(WidgetContext context, ScrollViewOptions options)
    : options_(std::move(options)), transitions_(context.transitions) {
  setId(options_.id);
  setPosition(options_.x, options_.y);
  extent_ = {std::max(0.0, options_.scrollWidth), std::max(0.0, options_.scrollHeight)};

  const double width = std::max(0.0, options_.width);
  const double height = std::max(0.0, options_.height);
  // Group::insert is named in full because the view's own insert goes to content_, which is still
  // null here.
  viewport_ = Group::insert(Container::create(width, height));
  viewport_->setAnchor(0, 0);
  // The view's origin is its anchor point: a width of 320 with anchorX 0.5 puts the left edge at
  // -160.
  viewport_->setPosition(-options_.anchorX * width, -options_.anchorY * height);

  auto background = viewport_->insert(widget_detail::hitArea(width, height));
  background->setAnchor(0, 0);
  if (options_.backgroundColor) background->setFillColor(*options_.backgroundColor);

  content_ = viewport_->insert(Group::create());
  setTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

// A set extent wins. Otherwise the far corner of the bounds is converted to the content group's
// own coordinates, so it counts from the content's origin and includes a gap before the first
// child.
double ScrollView::extent(int axis) const {
  const auto index = static_cast<std::size_t>(axis);
  if (extent_[index] > 0) return extent_[index];
  if (content_->numChildren() == 0) return 0;
  const port::Rect bounds = content_->contentBounds();
  const port::Point far = content_->contentToLocal({bounds.xMax, bounds.yMax});
  return std::max(0.0, along(far, axis));
}

double ScrollView::scrollWidth() const { return extent(0); }
double ScrollView::scrollHeight() const { return extent(1); }

double ScrollView::lowest(int axis) const {
  if (!scrolls(axis)) return 0;
  const double viewport = axis == 0 ? viewport_->width() : viewport_->height();
  // A viewport of 480 over an extent of 1200 gives -720; content that fits gives 0. The result is
  // never above 0, which std::clamp(value, lowest, 0) relies on.
  return std::min(0.0, viewport - extent(axis));
}

port::Point ScrollView::scrollPosition() const { return {content_->x(), content_->y()}; }

void ScrollView::scrollToPosition(double y, port::Millis time) {
  scrollToPosition({content_->x(), y}, time);
}

void ScrollView::scrollToPosition(port::Point position, port::Millis time) {
  // Ends the current drag, so later moves of that finger are ignored by onTouch and do not fight
  // the scroll.
  drag_.reset();
  moveTo({std::clamp(position.x, lowest(0), 0.0), std::clamp(position.y, lowest(1), 0.0)}, time,
         Easing::OutQuad);
}

void ScrollView::takeFocus(const TouchEvent& event) {
  Stage* stage = this->stage();
  if (stage == nullptr || (drag_ && drag_->touchId == event.id)) return;
  // The child's Cancelled handler may drop the last outside reference to this view, and beginDrag
  // still needs it.
  const auto keep = shared_from_this();
  stage->handOff(event.id, *this);
  beginDrag(event);
}

bool ScrollView::takeFocusIfDragged(const TouchEvent& event, double threshold) {
  if (event.phase != TouchPhase::Moved) return false;
  // The distance counts from where the touch began and must exceed the threshold: exactly 10 units
  // stays with the child.
  const bool far = (scrolls(0) && std::abs(event.x - event.xStart) > threshold) ||
                   (scrolls(1) && std::abs(event.y - event.yStart) > threshold);
  if (far) takeFocus(event);
  return far;
}

void ScrollView::onStageChanged(Stage* stage) {
  Group::onStageChanged(stage);
  drag_.reset();
  // Off the stage no ease back runs: settle inside the content at once.
  if (stage == nullptr) {
    content_->setPosition(std::clamp(content_->x(), lowest(0), 0.0),
                          std::clamp(content_->y(), lowest(1), 0.0));
  }
}

bool ScrollView::onTouch(const TouchEvent& event) {
  const auto keep = shared_from_this();
  if (event.phase == TouchPhase::Began) {
    if (Stage* stage = this->stage()) stage->setFocus(event.id, this);
    beginDrag(event);
    return true;
  }
  // A newer Began replaces drag_, so the latest finger scrolls and events of an earlier one end
  // here.
  if (!drag_ || drag_->touchId != event.id) return true;
  if (event.phase == TouchPhase::Moved) {
    follow(event);
  } else {
    // A Cancelled touch does not move the content to its last position, but it still goes through
    // release.
    if (event.phase == TouchPhase::Ended) follow(event);
    release(event);
  }
  return true;
}

void ScrollView::beginDrag(const TouchEvent& event) {
  // Stops a running glide, so the finger catches the content where it is now.
  transitions_->cancelAll(*content_);
  drag_ = Drag{event.id, {event.x, event.y}, scrollPosition(), {{event.time, {event.x, event.y}}}};
}

void ScrollView::follow(const TouchEvent& event) {
  Drag& drag = *drag_;
  double to[2] = {content_->x(), content_->y()};
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls(axis)) continue;
    // Measured from the start of the drag and not from the last move, so elastic halves the
    // overshoot once and not again at each event.
    const double raw = along(drag.startOffset, axis) +
                       (along({event.x, event.y}, axis) - along(drag.startTouch, axis));
    to[axis] = elastic(raw, lowest(axis), 0);
  }
  content_->setPosition(to[0], to[1]);

  drag.samples.push_back({event.time, {event.x, event.y}});
  // The sample just added has age 0, so the list is never empty after this.
  std::erase_if(drag.samples,
                [&](const Sample& s) { return event.time - s.time > kFlickWindow; });
}

void ScrollView::release(const TouchEvent& event) {
  // Copied before the reset because the samples are still needed for the speed below.
  const Drag drag = *drag_;
  drag_.reset();

  double to[2] = {content_->x(), content_->y()};
  bool beyond = false;
  for (int axis = 0; axis < 2; ++axis) {
    const double clamped = std::clamp(to[axis], lowest(axis), 0.0);
    beyond = beyond || clamped != to[axis];
    to[axis] = clamped;
  }
  // Past an edge on either axis the content eases back, and no flick is considered.
  if (beyond) {
    moveTo({to[0], to[1]}, options_.bounceTime, Easing::OutQuad);
    return;
  }
  // On Ended, follow has just added a sample and removed the old ones, so a finger that rested
  // over 100 ms leaves one sample and no flick.
  if (!options_.momentum || drag.samples.size() < 2) return;

  const Sample& first = drag.samples.front();
  const Sample& last = drag.samples.back();
  const auto dt = static_cast<double>(last.time - first.time);
  // Guards the division below; the age check matters for Cancelled, which adds no sample of its
  // own.
  if (dt <= 0 || event.time - last.time > kFlickWindow) return;
  bool flick = false;
  for (int axis = 0; axis < 2; ++axis) {
    if (!scrolls(axis)) continue;
    const double speed = (along(last.point, axis) - along(first.point, axis)) / dt;
    if (std::abs(speed) < kFlickMinSpeed) continue;
    flick = true;
    // Moving from 0 to -60 in 100 ms is -0.6 units per ms, so the target is 150 units lower, cut
    // at the edge.
    to[axis] = std::clamp(to[axis] + speed * kFlickReach, lowest(axis), 0.0);
  }
  if (flick) moveTo({to[0], to[1]}, kFlickTime, Easing::OutCubic);
}

void ScrollView::moveTo(port::Point target, port::Millis time, Easing easing) {
  // An older transition would otherwise keep writing the position after this move.
  transitions_->cancelAll(*content_);
  if (time <= 0 || content_->stage() == nullptr) {
    content_->setPosition(target.x, target.y);
    return;
  }
  TransitionOptions glide;
  glide.time = time;
  glide.easing = easing;
  transitions_->to(content_, {{Prop::X, target.x}, {Prop::Y, target.y}}, std::move(glide));
}

bool handDragToEnclosingScrollView(const DisplayObject& from, const TouchEvent& event, double threshold) {
  if (event.phase != TouchPhase::Moved) return false;
  for (Group* up = from.parent(); up != nullptr; up = up->parent()) {
    // The nearest scroll view alone decides; when it does not scroll that way, the ones further
    // out are not asked.
    if (auto* scroll = dynamic_cast<ScrollView*>(up)) return scroll->takeFocusIfDragged(event, threshold);
  }
  return false;
}

}  // namespace engine
