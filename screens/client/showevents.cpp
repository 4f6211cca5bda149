#include "screens/client/showevents.hpp"

#include <cmath>
#include <string>

#include "backend/encoding.hpp"
#include "core/event_dates.hpp"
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
constexpr double kListTop = 8;       // first card below the list's top edge
constexpr double kTailSpace = 60;    // under the new-event button

}  // namespace

void ShowEvents::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "E |2| V |2| E |2| N |2| T |2| S");
  addMenuButton();

  auto reload = kit.buttonWidget(
      4, &content, 0, 0, "reload_up@2x", "reload_down@2x",
      [this](engine::Button&) {
        if (app_.session().list_offset > 0) return;
        UpdateEvents();
      },
      {.id = "reload"});
  const port::Size size = reload->image() ? reload->image()->size() : port::Size{};
  reload->setPosition(kit.ScreenRight - size.width / 2, kit.ScreenTop + size.height / 2);

  scroll_ = engine::ScrollView::create(app_.runtime(), {.id = "eventList",
                                                         .x = kit.ScreenCenterX,
                                                         .y = top,
                                                         .anchorY = 0,
                                                         .width = kit.dCW,
                                                         .height = kit.ScreenBottom - top,
                                                         .horizontalScroll = false});
  content.insert(scroll_);
  scroll_->setAlpha(0);
}

void ShowEvents::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    DrawerScreen::show(event);
    return;
  }
  core::Session& s = app_.session();
  // Whatever booking was under way is forgotten here.
  resetBookingForm(s);

  if (s.refresheventdata) {
    LoadEvents();
    app_.qx().FadeIn(kFade);
    return;
  }
  app_.qx().waitOff();
  if (s.list_offset == 0) {
    app_.qx().FadeIn(kFade, viewLifetime().guard([this] { redraw(); }));
  } else {
    process_list(app_, container().shared_from_this());
    if (scroll_->alpha() < 1) redraw();
  }
}

void ShowEvents::destroy(const engine::SceneEvent& /*event*/) {
  scroll_.reset();
  cardTouch_.reset();
}

void ShowEvents::redraw() {
  if (app_.session().refresheventdata) return;
  fill_scroll();
}

void ShowEvents::LoadEvents() { fetch("Loading Events"); }
void ShowEvents::UpdateEvents() { fetch("Updating Events"); }

void ShowEvents::fetch(const char* waitText) {
  app_.qx().waitOn(waitText);
  callGetEvents();
}

void ShowEvents::callGetEvents() {
  const std::string me = core::textOf(app_.session().myData, "objectId");
  app_.backend().callFunctionTaking("getEvents", {{"ownerId", backend::pointer("_User", me)}},
                                    viewLifetime().guard([this](backend::Result& result) { onEvents(result); }));
}

void ShowEvents::onEvents(backend::Result& result) {
  core::Session& s = app_.session();
  // An answer without an event list fails as the call would: the cards in
  // memory stay.
  if (!result.ok() || !core::storeEventList(s, std::move(result.response), app_.printNote())) {
    // RETRY asks again; the wait overlay stays behind the alert. Should a
    // suspend take the alert away, the overlay goes so that the cards and
    // the reload button are usable again (the resume then reloads the list).
    app_.connectionError(viewLifetime().guard([this] { callGetEvents(); }),
                         viewLifetime().guard([this] { app_.qx().waitOff(); }));
    return;
  }
  emptyScroll();
  fill_scroll();
  s.refresheventdata = false;
}

void ShowEvents::fill_scroll() {
  if (!scroll_) return;
  core::stopEventCoundown(app_);
  qx::QX& kit = app_.qx();
  const core::Record& events = app_.session().myEventData;
  const double middle = kit.dCW / 2;
  engine::Group& list = scroll_->content();
  double y = kListTop;

  const std::size_t count = events.is_array() && !events.empty() ? events.size() - 1 : 0;
  if (count == 0) {
    engine::TextStyle style;
    style.fontSize = 16;
    style.align = engine::TextAlign::Center;
    auto text = app_.display().newText(kEmptyText, style, &list);
    text->setAnchor(0.5, 0);
    text->setPosition(middle, y + 20);
    listed_.push_back(text);
    auto ornament = list.insert(kit.qxImageRect(1, middle, text->y() + text->height() + 12, "gold_T_00010", 0.5, 0));
    listed_.push_back(ornament);
    y = ornament->y() + ornament->height() + 30;
  } else {
    for (std::size_t i = 1; i <= count; ++i) {
      const EventCard card = newEventCard(
          app_, list, events[i - 1], middle, y,
          [this, i](const engine::TouchEvent& touch) { return tapevent(i, touch); },
          {.id = "event" + std::to_string(i)});
      listed_.push_back(card.group);
      statusLines_[i] = card.statusLine;
      y += kCardSpacing;
    }
    core::setEventCoundown(app_);
  }

  auto button = kit.buttonWidget(3, nullptr, middle, 0, "new_event_up@2x", "new_event_down@2x",
                                 [this](engine::Button&) { newEvent(); }, {.id = "newEvent"});
  list.insert(button);
  const double buttonHeight = button->image() ? button->image()->height() : 35;
  button->setY(y + 10 + buttonHeight / 2);
  listed_.push_back(button);
  engine::TextStyle blank;
  auto tail = app_.display().newText("", blank, &list);
  tail->setAnchor(0.5, 0);
  tail->setPosition(middle, button->y() + buttonHeight / 2 + kTailSpace);
  listed_.push_back(tail);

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

void ShowEvents::emptyScroll() {
  for (const auto& object : listed_) {
    if (auto alive = object.lock()) alive->removeSelf();
  }
  listed_.clear();
  statusLines_.clear();
}

void ShowEvents::updateEventTime() {
  const core::Record& events = app_.session().myEventData;
  if (!events.is_array() || events.empty()) return;
  for (std::size_t i = 1; i < events.size(); ++i) {
    const auto line = statusLines_.find(i);
    if (line == statusLines_.end()) continue;
    if (auto text = line->second.lock()) text->setText(cardStatusText(events[i - 1], CardStatus::CountdownOrCancelled));
  }
}

bool ShowEvents::tapevent(std::size_t index, const engine::TouchEvent& event) {
  return cardTouch_.handle(app_, container(), scroll_.get(), index, event,
                           [this](std::size_t opened) { openEvent(opened); });
}

void ShowEvents::openEvent(std::size_t index) {
  if (!copyOpenedEvent(app_, index)) return;
  app_.qx().FadeOut(kFade, "eventsetup");
}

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
