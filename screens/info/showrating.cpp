#include "screens/info/showrating.hpp"

#include <cmath>
#include <string>

#include "backend/encoding.hpp"
#include "core/event_list.hpp"
#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/event_card.hpp"
#include "screens/common/opened_event.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kListFade = 500;
constexpr port::Millis kFillDelay = 500;
constexpr double kListTop = 8;     // first card below the list's top edge
constexpr double kTailSpace = 60;  // under the last card

// A completed event with a guard to rate: the backend counts the guards who
// worked each event (`guardsWorked`); one that nobody worked is not offered.
bool awaitsRating(const core::Record& entry) {
  if (!entry.is_object() || core::textOf(entry, "status") != "Completed") return false;
  const auto worked = entry.find("guardsWorked");
  return worked == entry.end() || !worked->is_number() || worked->get<double>() > 0;
}

}  // namespace

void ShowRating::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "R |2| A |2| T |2| E |10| G |2| U |2| A |2| R |2| D |2| S");
  addMenuButton();

  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = "ratingList",
                                                         .x = kit.ScreenCenterX,
                                                         .y = top,
                                                         .anchorY = 0,
                                                         .width = kit.dCW,
                                                         .height = kit.ScreenBottom - top,
                                                         .horizontalScroll = false});
  content.insert(scroll_);
  scroll_->setAlpha(0);
  // Shown until the list is built, then exactly when no card is listed.
  noRatings_ = content.insert(kit.qxImageRect(6, kit.ScreenCenterX, top + 20, "no_new_ratings@2x", 0.5, 0));
}

// The old overlay is taken down before LoadEvents, which may put up its own; the other order would
// hide the loading message. At list_offset 0 the list is filled after the fade-in. Otherwise it is
// filled only if it is not yet fully opaque, so a list already on view is not rebuilt.
void ShowRating::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    DrawerScreen::show(event);
    return;
  }
  core::Session& s = app_.session();
  app_.qx().waitOff();
  resetBookingForm(s);
  fetching_ = false;
  if (s.refresheventdata) LoadEvents();
  if (s.list_offset == 0) {
    app_.qx().FadeIn(kFade, viewLifetime().guard([this] {
      // Checked when the fade ends: a fetch still running will fill the list, and one that has
      // already answered has cleared the flag, so the list is filled once more from the same
      // events.
      if (!fetching_) fill_scroll();
    }));
  } else {
    process_list(app_, container().shared_from_this());
    if (!fetching_ && scroll_ && scroll_->alpha() < 1) fill_scroll();
  }
}

// With scroll_ empty, a later fill_scroll returns at once instead of drawing into a view that is
// gone.
void ShowRating::destroy(const engine::SceneEvent& /*event*/) {
  scroll_.reset();
  noRatings_.reset();
  cardTouch_.reset();
  fetching_ = false;
}

void ShowRating::LoadEvents() {
  fetching_ = true;
  app_.qx().waitOn("Loading Events");
  callGetEvents();
}

void ShowRating::callGetEvents() {
  const std::string me = core::textOf(app_.session().myData, "objectId");
  app_.backend().callFunctionTaking("getEvents", {{"ownerId", backend::pointer("_User", me)}},
                                    viewLifetime().guard([this](backend::Result& result) { onEvents(result); }));
}

void ShowRating::onEvents(backend::Result& result) {
  core::Session& s = app_.session();
  // An answer without an event list fails as the call would.
  if (!result.ok() || !core::storeEventList(s, std::move(result.response), app_.printNote())) {
    // RETRY asks again; the wait overlay stays behind the alert. Should a
    // suspend take the alert away, the overlay goes and the list drawn from
    // the events in memory keeps the screen usable (the resume reloads).
    app_.connectionError(viewLifetime().guard([this] { callGetEvents(); }), viewLifetime().guard([this] {
                           fetching_ = false;
                           fill_scroll();
                         }));
    return;
  }
  s.refresheventdata = false;
  fetching_ = false;
  fill_scroll();
}

// Can be called repeatedly, as it removes the earlier cards first. The wait overlay is not taken
// down here but by the timer at the end, after the cards are in place.
void ShowRating::fill_scroll() {
  if (!scroll_) return;
  emptyScroll();
  const core::Record& events = app_.session().myEventData;
  // The last element of the array gets no card: four elements give i from 1 to 3. The test for an
  // empty array keeps the unsigned subtraction from wrapping round to a huge count.
  const std::size_t count = events.is_array() && !events.empty() ? events.size() - 1 : 0;
  double y = kListTop;
  std::size_t cards = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    if (!awaitsRating(events[i - 1])) continue;
    // The card gets i and not its place among the cards: if events 1 and 3 are completed, the
    // second card carries 3 and opens the right record.
    addCard(i, y);
    y += kCardSpacing;
    ++cards;
  }
  if (noRatings_) noRatings_->setVisible(cards == 0);

  engine::TextStyle blank;
  auto tail = app_.display().newText("", blank, &scroll_->content());
  tail->setAnchor(0.5, 0);
  // After the loop y is one spacing past the last card, so that is taken off again before the
  // card's height and the tail space are added. The empty text extends the scrollable area below
  // the last card.
  tail->setPosition(app_.qx().dCW / 2, y - kCardSpacing + kCardHeight + kTailSpace);
  listed_.push_back(tail);

  // Tying the timer to the view's lifetime keeps it from acting on a view that has ended; scroll_
  // is still tested, since destroy empties it.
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

// The card of the rating list: the date at the event's place, the rating
// sign at its lower right, and no countdown, corner icon or stamp.
void ShowRating::addCard(std::size_t index, double y) {
  const EventCard card = newEventCard(
      app_, scroll_->content(), app_.session().myEventData[index - 1], app_.qx().dCW / 2, y,
      [this, index](const engine::TouchEvent& touch) { return tapevent(index, touch); },
      {.corner = CardCorner::None,
       .status = CardStatus::None,
       .stampWhenCancelled = false,
       .lowerRightFrame = "rate_icon@2x",
       .lowerRightSheet = 6,
       .id = "rate" + std::to_string(index)});
  listed_.push_back(card.group);
}

// The list holds weak references, so an object that has already gone is skipped rather than
// removed a second time.
void ShowRating::emptyScroll() {
  for (const auto& object : listed_) {
    if (auto alive = object.lock()) alive->removeSelf();
  }
  listed_.clear();
}

bool ShowRating::tapevent(std::size_t index, const engine::TouchEvent& event) {
  return cardTouch_.handle(app_, container(), scroll_.get(), index, event,
                           [this](std::size_t opened) { openEvent(opened); });
}

// The rating screen works on the event copied into the session, so the fade starts only if that
// copy succeeded; otherwise the list stays open.
void ShowRating::openEvent(std::size_t index) {
  if (!copyOpenedEvent(app_, index)) return;
  app_.qx().FadeOut(kFade, "rating");
}

}  // namespace screens
