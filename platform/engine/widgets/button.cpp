/*
 * Builds a button from an image and an optional label, and turns one finger's touch into presses,
 * releases and a changed look. A Began phase records the touch id and takes the stage's focus;
 * later phases go through onEvent, then the scroll view check, and only then to the press
 * tracking. Callbacks, disabling and stage changes can clear the recorded id, so it is checked
 * again after a callback has run.
 */
#include "platform/engine/widgets/button.hpp"

#include "platform/engine/stage.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace engine {

using widget_detail::frameImage;
using widget_detail::frameSize;

std::shared_ptr<Button> Button::create(WidgetContext context, ButtonOptions options) {
  return std::shared_ptr<Button>(new Button(context, std::move(options)));
}

Button::Button(WidgetContext context, ButtonOptions options) : options_(std::move(options)) {
  setId(options_.id);
  setPosition(options_.x, options_.y);

  normalFrame_ = options_.normalFrame.resolve(options_.sheet);
  pressedFrame_ = options_.pressedFrame.resolve(options_.sheet);
  if (pressedFrame_ == 0) pressedFrame_ = normalFrame_;

  const port::Size size = frameSize(options_.sheet, normalFrame_);
  // With anchorX 0 and a width of 80, cx is 40, so the box starts at the button's own position.
  const double cx = (0.5 - options_.anchorX) * size.width;
  const double cy = (0.5 - options_.anchorY) * size.height;
  image_ = insert(frameImage(options_.sheet, normalFrame_));
  image_->setPosition(cx, cy);

  const ButtonLabel& spec = options_.label;
  if (!spec.text.empty()) {
    TextStyle style;
    style.font = spec.font;
    style.fontSize = spec.fontSize;
    style.align = spec.align;
    style.color = spec.color;
    label_ = insert(Text::create(*context.measurer, spec.text, style));
    double lx = cx;
    // For a button 80 wide with cx 0 and an inset of 10, a left label starts at -30 and a right
    // label ends at 30, before the offsets.
    switch (spec.align) {
      case TextAlign::Left:
        label_->setAnchor(0, 0.5);
        lx = cx - size.width / 2 + spec.inset;
        break;
      case TextAlign::Right:
        label_->setAnchor(1, 0.5);
        lx = cx + size.width / 2 - spec.inset;
        break;
      case TextAlign::Center:
        break;
    }
    label_->setPosition(lx + spec.xOffset, cy + spec.yOffset);
  }

  setTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    // Forgetting the touch keeps a press from coming back if the button is enabled again before
    // the finger lifts.
    touchId_.reset();
    setPressed(false);
  }
}

void Button::setLabel(std::string text) {
  if (label_) label_->setText(std::move(text));
}

void Button::onStageChanged(Stage* stage) {
  Group::onStageChanged(stage);
  // A touch under way ends with the button's time on the stage.
  touchId_.reset();
  setPressed(false);
}

// An empty touchId_ equals no id, not even 0, so this is false while no touch is followed.
bool Button::follows(const TouchEvent& event) const { return touchId_ == event.id; }

bool Button::onTouch(const TouchEvent& event) {
  if (!enabled_) return false;
  const auto keep = shared_from_this();  // handlers may drop the last reference

  if (event.phase == TouchPhase::Began) {
    Stage* stage = this->stage();
    // One finger at a time; a touch the stage no longer gives us is over.
    if (touchId_ && stage != nullptr && stage->focus(*touchId_) == this) return true;
    touchId_ = event.id;
    if (stage != nullptr) stage->setFocus(event.id, this);
    setPressed(true);
    if (options_.onPress) options_.onPress(*this);
    // onPress may have disabled the button, which clears touchId_; the check then keeps onEvent
    // from running.
    if (options_.onEvent && follows(event)) options_.onEvent(*this, event);
    return true;
  }

  // Phases of a touch that is no longer followed are consumed without effect.
  if (!follows(event)) return true;
  if (options_.onEvent) {
    options_.onEvent(*this, event);
    if (!follows(event)) return true;  // handed to someone else
  }
  if (handDragToEnclosingScrollView(*this, event)) return true;
  track(event);
  return true;
}

void Button::track(const TouchEvent& event) {
  switch (event.phase) {
    case TouchPhase::Moved:
      setPressed(widget_detail::touchInside(*image_, event));
      break;
    case TouchPhase::Ended: {
      const bool inside = widget_detail::touchInside(*image_, event);
      // The touch and the pressed look are cleared before onRelease, so the handler finds the
      // button at rest and may disable it or take it off the stage.
      touchId_.reset();
      setPressed(false);
      if (inside && options_.onRelease) options_.onRelease(*this);
      break;
    }
    case TouchPhase::Cancelled:
      touchId_.reset();
      setPressed(false);
      break;
    case TouchPhase::Began:
      break;
  }
}

void Button::setPressed(bool pressed) {
  // Moved phases call this again and again; only a real change sets the frame and label colour.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  if (image_) image_->setFill(ImageFill::fromFrame(options_.sheet, pressed ? pressedFrame_ : normalFrame_));
  if (label_) label_->setColor(pressed ? options_.label.pressedColor : options_.label.color);
}

}  // namespace engine
