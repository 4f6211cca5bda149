#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/transitions.hpp"
#include "platform/engine/widgets/widget_support.hpp"

namespace engine {

struct ScrollViewOptions {
  std::string id = "scrollView";
  double x = 0;
  double y = 0;
  double anchorX = 0.5;
  double anchorY = 0.5;
  double width = 320;
  double height = 480;
  // The content's extent; 0 takes it from the bounds of what is inserted.
  double scrollWidth = 0;
  double scrollHeight = 0;
  bool verticalScroll = true;
  bool horizontalScroll = false;
  std::optional<port::Color> backgroundColor{};  // none: a clear background
  bool momentum = true;  // a flick keeps the content going for a moment
  port::Millis bounceTime = 200;  // easing back from past an edge
};

// A clipping viewport over a content group that a drag scrolls. Positions are
// the content's offset in the viewport: (0, 0) shows its top-left corner, and
// scrolling down makes y negative, down to height - scrollHeight.
//
// Touches that begin on the viewport's empty area (or on content without a
// listener) drag it. A child that keeps its touches can hand a drag over with
// takeFocus (or takeFocusIfDragged): the child gets Cancelled and the view
// follows the finger from there, while a plain tap stays the child's.
class ScrollView : public Group {
 public:
  static std::shared_ptr<ScrollView> create(WidgetContext context, ScrollViewOptions options);

  // Inserting into a scroll view puts the object into its content group, in
  // content coordinates (0, 0 is the content's top-left corner).
  template <class T>
  std::shared_ptr<T> insert(std::shared_ptr<T> child) {
    return content_->insert(std::move(child));
  }
  Group& content() const { return *content_; }
  const GroupPtr& contentGroup() const { return content_; }

  // The content's extent (set, or else from its bounds); 0 returns to the bounds.
  double scrollHeight() const;
  double scrollWidth() const;
  void setScrollHeight(double height) { extent_[1] = std::max(0.0, height); }
  void setScrollWidth(double width) { extent_[0] = std::max(0.0, width); }

  port::Point scrollPosition() const;
  // Scrolls to a content offset (clamped to the content) over `time` ms.
  void scrollToPosition(double y, port::Millis time = 400);
  void scrollToPosition(port::Point position, port::Millis time = 400);

  // Takes over a touch that a child has: the child gets Cancelled, the
  // view follows the later moves.
  void takeFocus(const TouchEvent& event);
  // Takes over a touch once it has moved more than `threshold` units along a
  // scrolling direction; true when it did.
  bool takeFocusIfDragged(const TouchEvent& event, double threshold = 10);
  bool isDragging() const { return drag_.has_value(); }

  const char* kind() const override { return "scrollView"; }

 private:
  ScrollView(WidgetContext context, ScrollViewOptions options);
  struct Sample {
    port::Millis time = 0;
    port::Point point;
  };
  struct Drag {
    int touchId = 0;
    port::Point startTouch;
    port::Point startOffset;
    std::vector<Sample> samples;  // recent positions, for the flick speed
  };

  void onStageChanged(Stage* stage) override;
  bool onTouch(const TouchEvent& event);
  void beginDrag(const TouchEvent& event);
  void follow(const TouchEvent& event);
  void release(const TouchEvent& event);
  bool scrolls(int axis) const { return axis == 0 ? options_.horizontalScroll : options_.verticalScroll; }
  double extent(int axis) const;
  // The lowest offset along an axis (the highest is 0).
  double lowest(int axis) const;
  double offset(int axis) const { return axis == 0 ? content_->x() : content_->y(); }
  void moveTo(port::Point target, port::Millis time, Easing easing);

  ScrollViewOptions options_;
  Transitions* transitions_;
  std::array<double, 2> extent_{};  // as set; 0 for the content's bounds
  ContainerPtr viewport_;
  GroupPtr content_;
  std::optional<Drag> drag_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

// A button or switch inside a scroll view hands a touch that moves on to
// the nearest scroll view around it once it has moved more than `threshold`
// units along a direction that view scrolls (as a finger on a phone
// scrolls a list wherever it lands); true when it did.
bool handDragToEnclosingScrollView(const DisplayObject& from, const TouchEvent& event, double threshold = 10);

}  // namespace engine
