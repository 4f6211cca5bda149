#pragma once

#include <map>
#include <memory>

#include "core/event_countdown.hpp"
#include "platform/engine/text.hpp"
#include "screens/common/client_event_list.hpp"

namespace screens {

// A Client's home screen: its events as cards with a countdown or their
// state, a reload, a tap that opens an event, and the button that starts a
// new one.
class ShowEvents final : public ClientEventList, public core::CountdownList {
 public:
  static constexpr const char* kEmptyText = "No Events found, please create an Event";
  static constexpr const char* kPastHeading = "PAST AND CANCELLED";

  explicit ShowEvents(core::App& app)
      : ClientEventList(app, {.title = "E |2| V |2| E |2| N |2| T |2| S", .listId = "eventList", .opens = "eventsetup"}) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;

  // Fetch the list under "Loading Events" / "Updating Events".
  void LoadEvents();
  void UpdateEvents();
  // Draws the cards from myEventData (or the empty list) and the new-event
  // button, then fades the list in.
  void fill_scroll();
  // Removes whatever fill_scroll put into the list.
  void emptyScroll() override;
  // Rewrites every card's status line from its diff; the clock calls it.
  void updateEventTime() override;

 private:
  void eventsStored() override;
  void fetchAbandoned() override;
  void redraw();
  void newEvent();

  // Module state, kept between visits: each event's status line by index.
  // Weak, as the view may be gone.
  std::map<std::size_t, std::weak_ptr<engine::Text>> statusLines_;
};

}  // namespace screens
