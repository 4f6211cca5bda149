/*
 * Turns frame references into frame numbers, sizes and images for the widgets, with 0 or an empty
 * size standing for a missing frame.
 */
#include "platform/engine/widgets/widget_support.hpp"

#include "platform/engine/runtime.hpp"

namespace engine {

WidgetContext::WidgetContext(Runtime& runtime)
    : transitions(&runtime.transitions()), measurer(&runtime.device().textMeasurer()) {}

int FrameRef::resolve(const SheetPtr& sheet) const {
  if (!sheet) return 0;
  // A name is looked up first, and an unknown one gives 0 without trying number_.
  if (!name_.empty()) return sheet->frameNumber(name_).value_or(0);
  return sheet->frame(number_) != nullptr ? number_ : 0;
}

namespace widget_detail {

port::Size frameSize(const SheetPtr& sheet, int frame) {
  const ImageSheet::Frame* f = sheet ? sheet->frame(frame) : nullptr;
  // Lets callers measure an absent frame without a check: it adds nothing to a width or a maximum
  // height.
  if (f == nullptr) return {};
  return {static_cast<double>(f->width), static_cast<double>(f->height)};
}

std::shared_ptr<Image> frameImage(const SheetPtr& sheet, int frame) {
  return frameImage(sheet, frame, frameSize(sheet, frame));
}

std::shared_ptr<Image> frameImage(const SheetPtr& sheet, int frame, port::Size size) {
  return Image::create(ImageFill::fromFrame(sheet, frame), size.width, size.height);
}

std::shared_ptr<RectShape> hitArea(double width, double height) {
  auto rect = RectShape::create(width, height);
  rect->setFillColor({0, 0, 0, 0});
  // The alpha of 0 keeps the rectangle unseen while its size still covers the area.
  return rect;
}

bool touchInside(const DisplayObject& object, const TouchEvent& event) {
  return object.contentBounds().contains({event.x, event.y});
}

}  // namespace widget_detail

}  // namespace engine
