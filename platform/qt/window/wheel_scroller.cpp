#include "platform/qt/window/wheel_scroller.hpp"

#include <cmath>

#include "platform/engine/stage.hpp"
#include "platform/engine/widgets/picker_wheel.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/engine/widgets/slider.hpp"

namespace desktop {
namespace {

template <class Widget>
Widget* enclosing(engine::DisplayObject* object) {
  for (engine::DisplayObject* o = object; o != nullptr; o = o->parent()) {
    if (auto* widget = dynamic_cast<Widget*>(o)) return widget;
  }
  return nullptr;
}

}  // namespace

void WheelScroller::scroll(engine::Stage& stage, port::DeviceHost& host, port::Point at,
                           port::Point delta) {
  const std::vector<engine::DisplayObject*> candidates = stage.touchCandidates(at);
  if (candidates.empty()) return;
  engine::DisplayObject* front = candidates.front();

  if (engine::Slider* slider = enclosing<engine::Slider>(front)) {
    // A step a notch, up (or right) for more; small steps add up as below.
    const double travel = std::abs(delta.y) >= std::abs(delta.x) ? delta.y : delta.x;
    if (sliderRest_ * travel < 0) sliderRest_ = 0;
    sliderRest_ += travel;
    const double steps = std::trunc(sliderRest_ / kUnitsPerNotch);
    if (steps == 0) return;
    sliderRest_ -= steps * kUnitsPerNotch;
    for (int i = 0; i < static_cast<int>(std::abs(steps)); ++i) slider->step(steps > 0 ? 1 : -1);
    return;
  }
  if (const engine::PickerWheel* picker = enclosing<engine::PickerWheel>(front)) {
    // A row a notch; a touchpad's small steps add up to one, and turning
    // back starts afresh.
    if (pickerRest_ * delta.y < 0) pickerRest_ = 0;
    pickerRest_ += delta.y;
    const double rows = std::trunc(pickerRest_ / kUnitsPerNotch);
    if (rows == 0) return;
    pickerRest_ -= rows * kUnitsPerNotch;
    // A drag of that many rows from the pointer, then let go: the column
    // settles on its row and tells the app, as after a finger's flick.
    const engine::ContentMapping& mapping = stage.mapping();
    const port::Point from = mapping.contentToPixel(at);
    const port::Point to = mapping.contentToPixel({at.x, at.y + rows * picker->rowHeight()});
    using Phase = port::RawTouch::Phase;
    host.onTouch({Phase::Began, kTouchId, from.x, from.y});
    host.onTouch({Phase::Moved, kTouchId, to.x, to.y});
    host.onTouch({Phase::Cancelled, kTouchId, to.x, to.y});
    return;
  }
  if (engine::ScrollView* view = enclosing<engine::ScrollView>(front)) {
    const port::Point now = view->scrollPosition();
    view->scrollToPosition({now.x + delta.x, now.y + delta.y}, 0);
  }
}

}  // namespace desktop
