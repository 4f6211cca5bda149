#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "core/app.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/scroll_view.hpp"

namespace screens {

// How a card of a drawer screen's list takes a touch: while the side menu
// is open the touch only closes it (and its later phases do nothing more);
// a drag of more than 10 units hands the touch to the list's scroll view;
// a release on the card the touch began on opens that card. One per list.
class CardTouch {
 public:
  // A touch on card `index`; true: taken.
  bool handle(core::App& app, engine::DisplayObject& container, engine::ScrollView* scroll, std::size_t index,
              const engine::TouchEvent& event, const std::function<void(std::size_t)>& open);
  // Forgets the touches under way (the view has gone).
  void reset() {
    menuClosingTouch_.reset();
    pressed_.reset();
  }

 private:
  std::optional<int> menuClosingTouch_;
  std::optional<std::pair<int, std::size_t>> pressed_;  // the touch that began on a card, and that card
};

}  // namespace screens
