#include "screens/info/showrating.hpp"

#include <string>

#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/event_card.hpp"
#include "screens/common/opened_event.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr double kListTop = 8;  // first card below the list's top edge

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
  const double top = createList();
  // Shown until the list is built, then exactly when no card is listed.
  noRatings_ = container().insert(kit.qxImageRect(6, kit.ScreenCenterX, top + 20, "no_new_ratings@2x", 0.5, 0));
}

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
      if (!fetching_) fill_scroll();
    }));
  } else {
    process_list(app_, container().shared_from_this());
    if (!fetching_ && scroll() && scroll()->alpha() < 1) fill_scroll();
  }
}

void ShowRating::destroy(const engine::SceneEvent& event) {
  ClientEventList::destroy(event);
  noRatings_.reset();
  fetching_ = false;
}

void ShowRating::LoadEvents() {
  fetching_ = true;
  fetchEvents("Loading Events");
}

void ShowRating::eventsStored() {
  app_.session().refresheventdata = false;
  fetching_ = false;
  fill_scroll();
}

// CANCEL, or a suspend taking the alert away: the overlay goes and the list drawn
// from the events in memory keeps the screen usable (the resume reloads).
void ShowRating::fetchAbandoned() {
  fetching_ = false;
  fill_scroll();
}

void ShowRating::fill_scroll() {
  if (!scroll()) return;
  emptyScroll();
  const core::Record& events = app_.session().myEventData;
  const std::size_t count = events.is_array() && !events.empty() ? events.size() - 1 : 0;
  double y = kListTop;
  std::size_t cards = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    if (!awaitsRating(events[i - 1])) continue;
    addCard(i, y);
    y += kCardSpacing;
    ++cards;
  }
  if (noRatings_) noRatings_->setVisible(cards == 0);
  addTail(y - kCardSpacing + kCardHeight);
  fadeListInSoon();
}

// The card of the rating list: the date at the event's place, the rating
// sign at its lower right, and no countdown, corner icon or stamp.
void ShowRating::addCard(std::size_t index, double y) {
  const EventCard card = newEventCard(
      app_, scroll()->content(), app_.session().myEventData[index - 1], app_.qx().dCW / 2, y,
      [this, index](const engine::TouchEvent& touch) { return tapevent(index, touch); },
      {.corner = CardCorner::None,
       .status = CardStatus::None,
       .stampWhenCancelled = false,
       .lowerRightFrame = "rate_icon@2x",
       .lowerRightSheet = 6,
       .id = "rate" + std::to_string(index)});
  keep(card.group);
}

}  // namespace screens
