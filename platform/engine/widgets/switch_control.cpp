/*
 * Toggles between two sheet frames when a finger that went down on the control lifts over its
 * image. The press just records touchId_ and takes the focus; the lift calls setState, which shows
 * the new frame, turns off radio siblings and then runs the handler.
 */
#include "platform/engine/widgets/switch_control.hpp"

#include "platform/engine/stage.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace engine {

std::shared_ptr<Switch> Switch::create(WidgetContext /*context*/, SwitchOptions options) {
  return std::shared_ptr<Switch>(new Switch(std::move(options)));
}

Switch::Switch(SwitchOptions options) : options_(std::move(options)) {
  setId(options_.id);
  setPosition(options_.x, options_.y);
  offFrame_ = options_.offFrame.resolve(options_.sheet);
  onFrame_ = options_.onFrame.resolve(options_.sheet);

  // The off frame sets the size for both states, since show changes only the fill.
  const port::Size size = widget_detail::frameSize(options_.sheet, offFrame_);
  image_ = insert(widget_detail::frameImage(options_.sheet, offFrame_));
  image_->setPosition((0.5 - options_.anchorX) * size.width, (0.5 - options_.anchorY) * size.height);
  // Calls show and not setState, because shared_from_this cannot be used inside a constructor; no
  // handler runs and no siblings change.
  show(options_.initiallyOn);

  setTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

void Switch::setState(bool on, bool fireHandler) {
  const auto keep = shared_from_this();
  show(on);
  // Done before the handler, so onRelease sees the group in its final state.
  if (on && options_.style == SwitchStyle::Radio) turnOffRadioSiblings();
  if (fireHandler && options_.onRelease) options_.onRelease(*this);
}

void Switch::onStageChanged(Stage* stage) {
  Group::onStageChanged(stage);
  touchId_.reset();
}

bool Switch::onTouch(const TouchEvent& event) {
  const auto keep = shared_from_this();
  switch (event.phase) {
    case TouchPhase::Began:
      touchId_ = event.id;
      if (Stage* stage = this->stage()) stage->setFocus(event.id, this);
      if (options_.onPress) options_.onPress(*this);
      break;
    case TouchPhase::Moved:
      // When a scroll view takes the touch, Cancelled clears touchId_ and the later lift changes
      // nothing.
      if (touchId_ == event.id) handDragToEnclosingScrollView(*this, event);
      break;
    case TouchPhase::Ended:
      if (touchId_ != event.id) break;
      touchId_.reset();
      if (widget_detail::touchInside(*image_, event)) {
        // A tap on a radio that is on leaves it on, but onRelease still runs.
        setState(options_.style == SwitchStyle::Radio || !on_, true);
      }
      break;
    case TouchPhase::Cancelled:
      if (touchId_ == event.id) touchId_.reset();
      break;
  }
  return true;
}

void Switch::show(bool on) {
  on_ = on;
  image_->setFill(ImageFill::fromFrame(options_.sheet, on ? onFrame_ : offFrame_));
}

void Switch::turnOffRadioSiblings() {
  Group* group = parent();
  if (group == nullptr) return;
  for (const DisplayPtr& sibling : group->children()) {
    auto* other = dynamic_cast<Switch*>(sibling.get());
    // show changes a sibling directly, so its onRelease stays silent.
    if (other != nullptr && other != this && other->style() == SwitchStyle::Radio) other->show(false);
  }
}

}  // namespace engine
