/*
 * Turns the touch phases on a list's cards into closing the drawer, scrolling or opening a card,
 * by remembering touch ids from one call to the next.
 */
#include "screens/common/card_touch.hpp"

#include <cmath>

#include "screens/common/drawer_screen.hpp"

namespace screens {
namespace {

constexpr double kDragToScroll = 10;

}  // namespace

bool CardTouch::handle(core::App& app, engine::DisplayObject& container, engine::ScrollView* scroll,
                       std::size_t index, const engine::TouchEvent& event,
                       const std::function<void(std::size_t)>& open) {
  // Must come before the drawer check: process_list sets list_offset to 0 at once, so the rest of
  // the closing touch would otherwise count as a touch on the card.
  if (menuClosingTouch_ && *menuClosingTouch_ == event.id) {
    if (event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled) {
      menuClosingTouch_.reset();
    }
    return true;
  }
  if (app.session().list_offset > 0) {
    menuClosingTouch_ = event.id;
    process_list(app, container.shared_from_this());
    return true;
  }
  switch (event.phase) {
    case engine::TouchPhase::Began:
      pressed_ = std::pair{event.id, index};
      break;
    case engine::TouchPhase::Moved:
      // Only vertical travel counts: from y 100, a move to 110 is still a press and 111 scrolls.
      // Forgetting the press keeps the release from opening the card.
      if (std::abs(event.y - event.yStart) > kDragToScroll && scroll != nullptr) {
        pressed_.reset();
        scroll->takeFocus(event);
      }
      break;
    case engine::TouchPhase::Ended:
      if (pressed_ && *pressed_ == std::pair{event.id, index}) {
        pressed_.reset();
        if (open) open(index);
      }
      break;
    case engine::TouchPhase::Cancelled:
      pressed_.reset();
      break;
  }
  return true;
}

}  // namespace screens
