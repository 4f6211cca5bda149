/*
 * Shows a horizontal track with a handle and turns touches and single steps into a whole value
 * from 0 to 100. followFinger and step both go through setValue, which keeps value_ and the
 * handle's position together, and the listener is called after that. touchId_ names the touch
 * being followed; while it is set, step does nothing and events of other touches are swallowed.
 */
#include "platform/engine/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/stage.hpp"

namespace engine {

using widget_detail::frameImage;
using widget_detail::frameSize;

std::shared_ptr<Slider> Slider::create(WidgetContext /*context*/, SliderOptions options) {
  return std::shared_ptr<Slider>(new Slider(std::move(options)));
}

Slider::Slider(SliderOptions options) : options_(std::move(options)) {
  setId(options_.id);
  setPosition(options_.x, options_.y);

  const SheetPtr& sheet = options_.sheet;
  const int handleFrame = options_.handleFrame.resolve(sheet);
  const int leftFrame = options_.leftFrame.resolve(sheet);
  const int middleFrame = options_.middleFrame.resolve(sheet);
  const int rightFrame = options_.rightFrame.resolve(sheet);
  const port::Size handleSize = frameSize(sheet, handleFrame);
  const port::Size leftSize = frameSize(sheet, leftFrame);
  const port::Size middleSize = frameSize(sheet, middleFrame);
  const port::Size rightSize = frameSize(sheet, rightFrame);

  // Stored back, since setValue and followFinger read the width from options_.
  options_.width = std::max(0.0, options_.width);
  const double width = options_.width;
  const double height =
      std::max({handleSize.height, leftSize.height, middleSize.height, rightSize.height});
  left_ = -options_.anchorX * width;
  // With anchorY 0 and a height of 40 the centre line lies at 20, below the origin.
  centreY_ = (0.5 - options_.anchorY) * height;

  // Touches anywhere along the track, also where its frames leave gaps.
  auto area = insert(widget_detail::hitArea(width, height));
  area->setPosition(left_ + width / 2, centreY_);

  auto addPiece = [&](int frame, port::Size size, double x) {
    // Frame 0 means that the sheet has no such frame, so this part of the track is left out.
    if (frame == 0) return;
    auto piece = insert(frameImage(sheet, frame, size));
    piece->setAnchor(0, 0.5);
    piece->setPosition(x, centreY_);
  };
  addPiece(leftFrame, leftSize, left_);
  // A track of 200 with caps of 20 each leaves 160; caps wider than the track leave 0 and not a
  // negative width.
  const double middleWidth = std::max(0.0, width - leftSize.width - rightSize.width);
  addPiece(middleFrame, {middleWidth, middleSize.height}, left_ + leftSize.width);
  addPiece(rightFrame, rightSize, left_ + width - rightSize.width);

  handle_ = insert(frameImage(sheet, handleFrame));
  // Needs handle_, left_ and centreY_, so it comes after all three.
  setValue(options_.value);

  setTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

void Slider::setValue(int value) {
  value_ = std::clamp(value, 0, 100);
  // With a width of 200 and left_ at -100, value 25 puts the handle at -50.
  handle_->setPosition(left_ + options_.width * value_ / 100.0, centreY_);
}

void Slider::step(int direction) {
  if (direction == 0 || touchId_) return;
  const int way = direction > 0 ? 1 : -1;
  int next = value_;
  if (!options_.stands) {
    next = std::clamp(value_ + 5 * way, 0, 100);
  } else {
    // If value / 25 in whole numbers is the meaning, 60 stands for 2. Up stops at 75; down first
    // stops at 49 and then runs on to 25, the lowest value that stands for 1.
    const int now = options_.stands(value_);
    while (next + way >= 0 && next + way <= 100 && options_.stands(next) == now) next += way;
    // The walk reached 0 or 100 without finding another meaning.
    if (options_.stands(next) == now) return;
    // Down: the lowest value that stands for the new meaning.
    if (way < 0) {
      const int meant = options_.stands(next);
      while (next > 0 && options_.stands(next - 1) == meant) --next;
    }
  }
  if (next == value_) return;
  // A listener may release the slider during Began, and Ended still has to be reported.
  const auto keep = shared_from_this();
  setValue(next);
  if (options_.listener) options_.listener(*this, SliderPhase::Began, value_);
  if (options_.listener) options_.listener(*this, SliderPhase::Ended, value_);
}

void Slider::onStageChanged(Stage* stage) {
  Group::onStageChanged(stage);
  // Without this a touch lost with the stage would block step for good.
  touchId_.reset();
}

bool Slider::onTouch(const TouchEvent& event) {
  const auto keep = shared_from_this();
  auto notify = [this](SliderPhase phase) {
    if (options_.listener) options_.listener(*this, phase, value_);
  };
  if (event.phase == TouchPhase::Began) {
    touchId_ = event.id;
    if (Stage* stage = this->stage()) stage->setFocus(event.id, this);
    // The handle moves first, so the listener gets the new value with Began.
    followFinger(event);
    notify(SliderPhase::Began);
    return true;
  }
  if (touchId_ != event.id) return true;
  if (event.phase == TouchPhase::Moved) {
    followFinger(event);
    notify(SliderPhase::Moved);
  } else {
    // A cancelled touch keeps the value of its last move; the listener hears Ended either way.
    if (event.phase == TouchPhase::Ended) followFinger(event);
    // Cleared before the call, so the listener can already use step.
    touchId_.reset();
    notify(SliderPhase::Ended);
  }
  return true;
}

void Slider::followFinger(const TouchEvent& event) {
  if (options_.width <= 0) return;
  const double localX = contentToLocal({event.x, event.y}).x;
  // With left_ at -100 and a width of 200, a finger at 20 gives 60. Beyond the ends the result
  // leaves 0..100 and setValue clamps it.
  setValue(static_cast<int>(std::lround((localX - left_) / options_.width * 100)));
}

}  // namespace engine
