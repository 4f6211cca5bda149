#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backend/result.hpp"
#include "core/event_countdown.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/card_touch.hpp"
#include "screens/common/drawer_screen_base.hpp"

namespace screens {

// A Client's home screen: its events as cards with a countdown or their
// state, a reload, a tap that opens an event, and the button that starts a
// new one.
class ShowEvents final : public DrawerScreen, public core::CountdownList {
 public:
  static constexpr const char* kEmptyText = "No Events found, please create an Event";

  explicit ShowEvents(core::App& app) : DrawerScreen(app) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Fetch the list under "Loading Events" / "Updating Events".
  void LoadEvents();
  void UpdateEvents();
  // Draws the cards from myEventData (or the empty list) and the new-event
  // button, then fades the list in.
  void fill_scroll();
  // Removes whatever fill_scroll put into the list; what is gone already is
  // skipped.
  void emptyScroll();
  // Rewrites every card's status line from its diff; the clock calls it.
  void updateEventTime() override;

 private:
  void fetch(const char* waitText);
  void callGetEvents();
  void onEvents(backend::Result& result);
  void redraw();
  // The touch handler of card `index` (1-based in myEventData).
  bool tapevent(std::size_t index, const engine::TouchEvent& event);
  void openEvent(std::size_t index);
  void newEvent();

  engine::ScrollViewPtr scroll_;
  // Module state, kept between visits: what the list holds and each
  // event's status line by index. Weak, as the view may be gone.
  std::vector<std::weak_ptr<engine::DisplayObject>> listed_;
  std::map<std::size_t, std::weak_ptr<engine::Text>> statusLines_;
  CardTouch cardTouch_;
};

}  // namespace screens
