/*
 * Finds the objects on the stage that a tap would work and moves a keyboard focus among them. The
 * list is gathered anew from the display tree for each request, filtered by hit testing and
 * sorted, so no index is kept between calls; the state is one weak reference to the focused
 * object. Stepping, ring, press and slider step look that object up in the new list, so one that
 * has been hidden, covered or destroyed no longer counts as focused.
 */
#include "platform/qt/controls/button_focus.hpp"

#include <algorithm>

#include "platform/engine/stage.hpp"
#include "platform/engine/widgets/button.hpp"
#include "platform/engine/widgets/slider.hpp"
#include "platform/engine/widgets/switch_control.hpp"

namespace desktop {
namespace {

using ObjectPtr = std::shared_ptr<engine::DisplayObject>;

// The buttons, switches, sliders and other objects a tap works.
void collectButtons(engine::DisplayObject& object, std::vector<engine::DisplayObject*>& out) {
  // Leaving here skips the children too, so a hidden group hides its whole subtree from the
  // keyboard.
  if (!object.isVisible() || object.alpha() <= 0) return;
  if (auto* button = dynamic_cast<engine::Button*>(&object)) {
    if (button->isEnabled()) out.push_back(button);
    // A disabled button ends the walk as well: what lies inside a button is not a stop of its own.
    return;
  }
  if (dynamic_cast<engine::Switch*>(&object) != nullptr || dynamic_cast<engine::Slider*>(&object) != nullptr ||
      (object.actsOnTap() && object.hasTouchListener())) {
    out.push_back(&object);
    return;
  }
  if (auto* group = dynamic_cast<engine::Group*>(&object)) {
    for (const engine::DisplayPtr& child : group->children()) {
      if (child) collectButtons(*child, out);
    }
  }
}

bool inside(const engine::DisplayObject* object, const engine::DisplayObject* ancestor) {
  for (const engine::DisplayObject* o = object; o != nullptr; o = o->parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

std::vector<ObjectPtr> ButtonFocus::reachable(engine::Stage& stage) {
  std::vector<engine::DisplayObject*> buttons;
  collectButtons(stage, buttons);
  const port::Size screen = stage.contentSize();
  std::vector<ObjectPtr> out;
  for (engine::DisplayObject* button : buttons) {
    const port::Rect box = button->contentBounds();
    const port::Point middle = box.center();
    if (middle.x < 0 || middle.y < 0 || middle.x > screen.width || middle.y > screen.height) continue;
    // Reached only where a tap at its middle would land on it.
    const std::vector<engine::DisplayObject*> under = stage.touchCandidates(middle);
    // The first candidate may be a part inside the button, so its parents are followed up until
    // the button is met.
    if (under.empty() || !inside(under.front(), button)) continue;
    out.push_back(button->shared_from_this());
  }
  std::stable_sort(out.begin(), out.end(), [](const ObjectPtr& a, const ObjectPtr& b) {
    const port::Rect ra = a->contentBounds();
    const port::Rect rb = b->contentBounds();
    if (ra.center().y < rb.yMin) return true;
    if (rb.center().y < ra.yMin) return false;
    return ra.xMin < rb.xMin;
  });
  return out;
}

bool ButtonFocus::enter(engine::Stage& stage, bool first) {
  const std::vector<ObjectPtr> buttons = reachable(stage);
  if (buttons.empty()) return false;
  focused_ = first ? buttons.front() : buttons.back();
  return true;
}

bool ButtonFocus::step(engine::Stage& stage, bool forward) {
  const std::vector<ObjectPtr> buttons = reachable(stage);
  const ObjectPtr now = focused_.lock();
  const auto at = std::find(buttons.begin(), buttons.end(), now);
  // Without a focus that is still reachable, stepping starts over: at the first button going
  // forward, at the last going back.
  if (at == buttons.end()) return enter(stage, forward);
  if (forward ? std::next(at) == buttons.end() : at == buttons.begin()) {
    // With three buttons, a forward step from the third clears the focus and returns false;
    // another forward step would enter at the first again.
    focused_.reset();
    return false;
  }
  focused_ = forward ? *std::next(at) : *std::prev(at);
  return true;
}

ObjectPtr ButtonFocus::focused(engine::Stage& stage) const {
  const ObjectPtr now = focused_.lock();
  if (!now) return nullptr;
  const std::vector<ObjectPtr> buttons = reachable(stage);
  return std::find(buttons.begin(), buttons.end(), now) != buttons.end() ? now : nullptr;
}

std::optional<port::Rect> ButtonFocus::ring(engine::Stage& stage) const {
  if (const ObjectPtr button = focused(stage)) return button->contentBounds();
  return std::nullopt;
}

bool ButtonFocus::press(engine::Stage& stage, port::DeviceHost& host) {
  const ObjectPtr button = focused(stage);
  if (!button) return false;
  // A tap would put a slider's handle at its middle: the arrows move it.
  if (dynamic_cast<engine::Slider*>(button.get()) != nullptr) return true;
  // Bounds are in content units but raw touches are in pixels, hence the mapping.
  const port::Point middle = stage.mapping().contentToPixel(button->contentBounds().center());
  host.onTouch({port::RawTouch::Phase::Began, kTouchId, middle.x, middle.y});
  // Same id and same point as the Began, so the pair makes a tap without movement.
  host.onTouch({port::RawTouch::Phase::Ended, kTouchId, middle.x, middle.y});
  return true;
}

bool ButtonFocus::stepSlider(engine::Stage& stage, int direction) {
  const ObjectPtr focusedNow = focused(stage);
  // With no focus the cast gets null and gives null, so that case and a focused non-slider both
  // return false below.
  auto* slider = dynamic_cast<engine::Slider*>(focusedNow.get());
  if (slider == nullptr) return false;
  slider->step(direction);
  return true;
}

}  // namespace desktop
