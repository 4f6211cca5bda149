/*
 * Draws a client's events as a scrolling list of cards, keeps their status lines current and
 * starts a new booking. On show, a raised refresheventdata flag in the session leads to a fetch;
 * otherwise the cards are drawn from myEventData in memory. A stored answer ends in eventsStored,
 * which empties the list, fills it again and lowers the flag, while fetchAbandoned only takes the
 * wait overlay away. Cards are numbered from 1, card i showing element i - 1, and updateEventTime
 * relies on the same numbering.
 */
#include "screens/client/showevents.hpp"

#include <string>

#include "core/event_dates.hpp"
#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/email_confirmation_notice.hpp"
#include "screens/common/event_card.hpp"
#include "screens/common/opened_event.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr double kListTop = 8;  // first card below the list's top edge
constexpr double kHeadingSpace = 24;  // the past events' heading and the gap under it

// Still to come or under way: neither cancelled, completed nor over by the
// clock (`diff`, the seconds to the start, and the length in hours).
bool isComing(const core::Record& entry) {
  if (!entry.is_object()) return false;
  const std::string status = core::textOf(entry, "status");
  if (status == "Cancelled" || status == "Completed" || status == "CompletedWithRating") return false;
  // An event counts until its end: one that began an hour ago with a length of 3 gives -3600 +
  // 10800 = 7200, still coming. At exactly 0 it is over.
  return core::wholeOf(entry, "diff") + core::wholeOf(entry, "eventLength") * 3600 > 0;
}

}  // namespace

void ShowEvents::create(const engine::SceneEvent& /*event*/) {
  createList([this](engine::Container& header) {
    qx::QX& kit = app_.qx();
    auto reload = kit.buttonWidget(
        4, &header, 0, 0, "reload_up@2x", "reload_down@2x",
        [this](engine::Button&) {
          if (app_.session().list_offset > 0) return;
          UpdateEvents();
        },
        {.id = "reload"});
    // The position is the button's centre, so half its size brings the top-right corner to that of
    // the visible area.
    const port::Size size = reload->image() ? reload->image()->size() : port::Size{};
    reload->setPosition(kit.ScreenRight - size.width / 2, kit.ScreenTop + size.height / 2);
  });
}

void ShowEvents::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    DrawerScreen::show(event);
    return;
  }
  core::Session& s = app_.session();
  // Whatever booking was under way is forgotten here.
  resetBookingForm(s);

  // The flag stays up until eventsStored, so after a failed fetch the next show asks again.
  if (s.refresheventdata) {
    LoadEvents();
    app_.qx().FadeIn(kFade);
    return;
  }
  app_.qx().waitOff();
  if (s.list_offset == 0) {
    app_.qx().FadeIn(kFade, viewLifetime().guard([this] { redraw(); }));
  } else {
    // The Will phase put the container at list_offset, so process_list finds x away from 0 and
    // slides the drawer shut.
    process_list(app_, container().shared_from_this());
    if (scroll() && scroll()->alpha() < 1) redraw();
  }
}

void ShowEvents::redraw() {
  if (app_.session().refresheventdata) return;
  fill_scroll();
}

void ShowEvents::LoadEvents() { fetchEvents("Loading Events"); }
void ShowEvents::UpdateEvents() { fetchEvents("Updating Events"); }

void ShowEvents::eventsStored() {
  // fill_scroll only appends, so the old cards have to go first.
  emptyScroll();
  fill_scroll();
  app_.session().refresheventdata = false;
}

// CANCEL, or a suspend taking the alert away: the overlay goes so that the cards
// and the reload button are usable again (the resume then reloads the list).
void ShowEvents::fetchAbandoned() { app_.qx().waitOff(); }

void ShowEvents::fill_scroll() {
  if (!scroll()) return;
  core::stopEventCoundown(app_);
  qx::QX& kit = app_.qx();
  const core::Record& events = app_.session().myEventData;
  const double middle = kit.dCW / 2;
  engine::Group& list = scroll()->content();
  double y = kListTop;

  // The array's last element gets no card: 4 elements give a count of 3, drawn from elements 0 to
  // 2. Testing for empty first keeps the unsigned size() - 1 from wrapping round.
  const std::size_t count = events.is_array() && !events.empty() ? events.size() - 1 : 0;
  if (count == 0) {
    engine::TextStyle style;
    style.fontSize = 16;
    style.align = engine::TextAlign::Center;
    auto text = app_.display().newText(kEmptyText, style, &list);
    text->setAnchor(0.5, 0);
    text->setPosition(middle, y + 20);
    keep(text);
    auto ornament = list.insert(kit.qxImageRect(1, middle, text->y() + text->height() + 12, "gold_T_00010", 0.5, 0));
    keep(ornament);
    y = ornament->y() + ornament->height() + 30;
  } else {
    bool comingAbove = false;
    bool parted = false;
    for (std::size_t i = 1; i <= count; ++i) {
      // The backend lists the coming events first; a heading parts them
      // from the past and cancelled ones below.
      const bool coming = isComing(events[i - 1]);
      // The heading comes once, before the first past event below a coming one: coming, coming,
      // past puts it above the third card. A list of past events alone gets none.
      if (comingAbove && !coming && !parted) {
        parted = true;
        engine::TextStyle style;
        style.fontSize = 12;
        style.align = engine::TextAlign::Center;
        style.color = qx::kAccent;
        auto heading = app_.display().newText(kPastHeading, style, &list);
        heading->setAnchor(0.5, 0);
        heading->setPosition(middle, y + 2);
        heading->setId("pastEvents");
        keep(heading);
        y += kHeadingSpace;
      }
      comingAbove = comingAbove || coming;
      const EventCard card = newEventCard(
          app_, list, events[i - 1], middle, y,
          [this, i](const engine::TouchEvent& touch) { return tapevent(i, touch); },
          {.id = "event" + std::to_string(i)});
      keep(card.group);
      statusLines_[i] = card.statusLine;
      y += kCardSpacing;
    }
    core::setEventCoundown(app_);
  }

  auto button = kit.buttonWidget(3, nullptr, middle, 0, "new_event_up@2x", "new_event_down@2x",
                                 [this](engine::Button&) { newEvent(); }, {.id = "newEvent"});
  list.insert(button);
  const double buttonHeight = button->image() ? button->image()->height() : 35;
  // The button's height is known only once it exists, hence the late setY. With y = 100 and a
  // height of 35 its top is at 110, its centre at 127.5 and its bottom, passed to addTail, at 145.
  button->setY(y + 10 + buttonHeight / 2);
  keep(button);
  addTail(button->y() + buttonHeight / 2);
  fadeListInSoon();
  noticeUnconfirmedEmailOnce(app_);
}

void ShowEvents::emptyScroll() {
  ClientEventList::emptyScroll();
  statusLines_.clear();
}

void ShowEvents::updateEventTime() {
  const core::Record& events = app_.session().myEventData;
  if (!events.is_array() || events.empty()) return;
  for (std::size_t i = 1; i < events.size(); ++i) {
    // A card with no line in the map, or whose text went with the view, is passed over.
    const auto line = statusLines_.find(i);
    if (line == statusLines_.end()) continue;
    if (auto text = line->second.lock()) text->setText(cardStatusText(events[i - 1], CardStatus::CountdownOrCancelled));
  }
}

// show has already reset the booking form, so these values are set afresh before addevent opens.
void ShowEvents::newEvent() {
  core::Record& setup = app_.session().setup_Event;
  setup["lang"] = core::Record::array({"English"});
  setup["attire"] = 3;
  setup["jobType"] = 2;
  setup["guardType"] = 1;
  setup["cpr"] = "Yes";
  setup["gender"] = "either";
  app_.qx().FadeOut(kFade, "addevent");
}

}  // namespace screens
