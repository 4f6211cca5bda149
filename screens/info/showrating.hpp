#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backend/result.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/card_touch.hpp"
#include "screens/common/drawer_screen_base.hpp"

namespace screens {

// A Client's completed events, waiting for their guards to be rated: one
// card each, and a tap opens the event on the rating screen. The list is
// the one the events list fetched last, fetched here only when
// refresheventdata asks for it.
class ShowRating final : public DrawerScreen {
 public:
  explicit ShowRating(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Fetches the Client's events under "Loading Events" and lists them.
  void LoadEvents();
  // Draws a card for every completed event of myEventData (or the empty
  // notice), then fades the list in.
  void fill_scroll();
  // Removes whatever fill_scroll put into the list; what is gone is skipped.
  void emptyScroll();

 private:
  void callGetEvents();
  void onEvents(backend::Result& result);
  void addCard(std::size_t index, double y);
  // The touch handler of the card of entry `index` (1-based in myEventData).
  bool tapevent(std::size_t index, const engine::TouchEvent& event);
  void openEvent(std::size_t index);

  engine::ScrollViewPtr scroll_;
  engine::ImagePtr noRatings_;
  bool fetching_ = false;
  // Module state, kept between visits: what the list holds.
  std::vector<std::weak_ptr<engine::DisplayObject>> listed_;
  // A touch that closed the side menu does nothing more in its later phases.
  CardTouch cardTouch_;
};

}  // namespace screens
