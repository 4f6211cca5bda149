#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/display_object.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/port/geometry.hpp"
#include "platform/port/text_measurer.hpp"

// The widgets' option structs give every member an initialiser, so that
// designated initialisers can leave out any of them.

namespace engine {

class Runtime;
class Transitions;

// What widgets need from the engine: the transitions that animate them and
// the measurer their labels are sized with. Made from the runtime in screen
// code; tests pass the two parts directly. Both must outlive the widgets.
struct WidgetContext {
  WidgetContext(Runtime& runtime);  // NOLINT: implicit on purpose, for create(runtime, ...)
  WidgetContext(Transitions& transitionsRef, const port::TextMeasurer& measurerRef)
      : transitions(&transitionsRef), measurer(&measurerRef) {}

  Transitions* transitions;
  const port::TextMeasurer* measurer;
};

// A sheet frame given by number (from 1) or by name; the default is none.
class FrameRef {
 public:
  FrameRef() = default;
  FrameRef(int number) : number_(number) {}  // NOLINT: implicit for option structs
  FrameRef(std::string name) : name_(std::move(name)) {}  // NOLINT
  FrameRef(const char* name) : name_(name) {}  // NOLINT

  bool empty() const { return number_ <= 0 && name_.empty(); }
  // The frame number in `sheet`, or 0 when the sheet has no such frame.
  int resolve(const SheetPtr& sheet) const;

 private:
  int number_ = 0;
  std::string name_{};
};

namespace widget_detail {

// The size of a sheet frame; empty for a missing sheet or frame.
port::Size frameSize(const SheetPtr& sheet, int frame);
// A picture of a sheet frame at the frame's own size (or at `size`).
std::shared_ptr<Image> frameImage(const SheetPtr& sheet, int frame);
std::shared_ptr<Image> frameImage(const SheetPtr& sheet, int frame, port::Size size);
// A rectangle that draws nothing but stands in the tree, so touches on it
// reach its group.
std::shared_ptr<RectShape> hitArea(double width, double height);
// Whether a touch stands on an object's bounds on the stage.
bool touchInside(const DisplayObject& object, const TouchEvent& event);

}  // namespace widget_detail

}  // namespace engine
