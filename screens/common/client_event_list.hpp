#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/result.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "screens/common/card_touch.hpp"
#include "screens/common/drawer_screen.hpp"

namespace screens {

// What the two lists of a Client's events share (showevents and
// showrating): the header with the menu button and the title, the scroll
// list of event cards, the "getEvents" fetch with its RETRY, the fade-in of
// the filled list and the touch that opens a card. Each list says what it
// draws from the events and what a fetch's end does to it.
class ClientEventList : public DrawerScreen {
 public:
  void destroy(const engine::SceneEvent& event) override;

  // Removes whatever the list holds; what is gone already is skipped.
  virtual void emptyScroll();

 protected:
  struct Look {
    std::string title;   // spaced title
    std::string listId;  // the scroll view's id
    std::string opens;   // the scene an opened card fades to
  };
  ClientEventList(core::App& app, Look look) : DrawerScreen(app), look_(std::move(look)) {}

  // Makes the container, the header (with what `header` adds to it after
  // the menu button) and the (transparent) list; gives the list's top.
  double createList(const std::function<void(engine::Container&)>& header = {});
  // The wait overlay with the text, then "getEvents".
  void fetchEvents(const char* waitText);
  // The fetched list is in myEventData.
  virtual void eventsStored() = 0;
  // A suspend took the connection error's alert away.
  virtual void fetchAbandoned() = 0;
  // Keeps an object of the list for emptyScroll.
  void keep(const std::shared_ptr<engine::DisplayObject>& object) { listed_.push_back(object); }
  // An empty text under the last object of the list, so that it scrolls
  // clear of the screen's bottom.
  void addTail(double y);
  // After the cards are drawn: the wait overlay goes and the list fades in.
  void fadeListInSoon();
  // The touch handler of card `index` (1-based in myEventData).
  bool tapevent(std::size_t index, const engine::TouchEvent& event);
  engine::ScrollView* scroll() const { return scroll_.get(); }

 private:
  void callGetEvents();
  void onEvents(backend::Result& result);
  void openEvent(std::size_t index);

  Look look_;
  engine::ScrollViewPtr scroll_;
  // Module state, kept between visits: what the list holds. Weak, as the
  // view may be gone.
  std::vector<std::weak_ptr<engine::DisplayObject>> listed_;
  // A touch that closed the side menu does nothing more in its later phases.
  CardTouch cardTouch_;
};

}  // namespace screens
