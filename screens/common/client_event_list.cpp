/*
 * Fetches a client's events and runs the scrolling list that shows them, leaving the drawing to
 * the derived class. fetchEvents raises the wait overlay and calls the backend; onEvents stores
 * the answer and hands over to eventsStored. The derived class passes what it draws to keep and
 * finishes with fadeListInSoon, which takes the overlay off. listed_ holds those objects weakly,
 * so emptyScroll copes with ones that went with the view.
 */
#include "screens/common/client_event_list.hpp"

#include <utility>

#include "backend/encoding.hpp"
#include "core/event_list.hpp"
#include "core/record_fields.hpp"
#include "screens/common/opened_event.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kListFade = 500;
constexpr port::Millis kFillDelay = 500;
constexpr double kTailSpace = 60;

}  // namespace

double ClientEventList::createList(const std::function<void(engine::Container&)>& header) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, look_.title);
  addMenuButton();
  if (header) header(content);
  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = look_.listId,
                                                         .x = kit.ScreenCenterX,
                                                         .y = top,
                                                         .anchorY = 0,
                                                         .width = kit.dCW,
                                                         .height = kit.ScreenBottom - top,
                                                         .horizontalScroll = false});
  content.insert(scroll_);
  // Stays invisible until fadeListInSoon, so the cards are not seen being added.
  scroll_->setAlpha(0);
  return top;
}

void ClientEventList::destroy(const engine::SceneEvent& /*event*/) {
  // With scroll_ null, addTail and a late fade-in leave the list alone. listed_ needs no clearing
  // here, as its weak pointers keep no card alive.
  scroll_.reset();
  cardTouch_.reset();
}

void ClientEventList::fetchEvents(const char* waitText) {
  app_.qx().waitOn(waitText);
  callGetEvents();
}

void ClientEventList::callGetEvents() {
  const std::string me = core::textOf(app_.session().myData, "objectId");
  app_.backend().callFunctionTaking("getEvents", {{"ownerId", backend::pointer("_User", me)}},
                                    viewLifetime().guard([this](backend::Result& result) { onEvents(result); }));
}

// ok() is tested first, so the response is moved only out of a successful answer. The wait overlay
// is still up when eventsStored runs.
void ClientEventList::onEvents(backend::Result& result) {
  // An answer without an event list fails as the call would: the cards in
  // memory stay. The list is moved out of the answer, not copied.
  if (!result.ok() || !core::storeEventList(app_.session(), std::move(result.response), app_.printNote())) {
    // RETRY asks again, the wait overlay behind the alert; CANCEL leaves
    // the list as it was.
    app_.connectionErrorOrBack(viewLifetime().guard([this] { callGetEvents(); }),
                               viewLifetime().guard([this] { fetchAbandoned(); }));
    return;
  }
  eventsStored();
}

void ClientEventList::emptyScroll() {
  for (const auto& object : listed_) {
    if (auto alive = object.lock()) alive->removeSelf();
  }
  listed_.clear();
}

// The tail's top edge sits 60 below y, so 145 gives 205. It goes through keep so that emptyScroll
// removes it with the cards.
void ClientEventList::addTail(double y) {
  if (!scroll_) return;
  engine::TextStyle blank;
  auto tail = app_.display().newText("", blank, &scroll_->content());
  tail->setAnchor(0.5, 0);
  tail->setPosition(app_.qx().dCW / 2, y + kTailSpace);
  keep(tail);
}

// The fade starts 500 ms after the call and lasts another 500, so the list is fully visible after
// about 1000. A list already in view stays so until the delay ends, then fades in anew.
void ClientEventList::fadeListInSoon() {
  app_.runtime().timers().after(
      kFillDelay,
      [this] {
        app_.qx().waitOff();
        if (!scroll_) return;
        scroll_->setAlpha(0);
        app_.runtime().transitions().to(scroll_, {{engine::Prop::Alpha, 1}}, {.time = kListFade});
      },
      &viewLifetime());
}

bool ClientEventList::tapevent(std::size_t index, const engine::TouchEvent& event) {
  return cardTouch_.handle(app_, container(), scroll_.get(), index, event,
                           [this](std::size_t opened) { openEvent(opened); });
}

void ClientEventList::openEvent(std::size_t index) {
  // A false result cancels the opening and this screen stays. The copy comes before the fade, so
  // it is done by the time the next scene opens.
  if (!copyOpenedEvent(app_, index)) return;
  app_.qx().FadeOut(kFade, look_.opens);
}

}  // namespace screens
