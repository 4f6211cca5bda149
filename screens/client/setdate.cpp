/*
 * Lets the user pick an event's day, start time and duration from wheels and a slider. A repeating
 * timer calls readWheels, which turns the wheels' positions into selection_; chosenStart and
 * dateText derive the start and its text from that, for the date box as well as for Done.
 * press_done checks the start against the wall clock, stores it in setup_Event and passes it to
 * the parent, while press_cancel just closes. place_ and days_ must be filled before dateText is
 * first called in create, as chosenStart indexes days_.
 */
#include "screens/client/setdate.hpp"

#include "core/booking_sliders.hpp"
#include "core/event_dates.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr port::Millis kReadPeriod = 1000;
constexpr const char* kMinuteLabels[] = {"00", "15", "30", "45"};
// Used as the hour wheel's start index, which counts from 1: the labels run from 1 to 12, so index
// 6 is the label "6".
constexpr int kOpeningHour = 6;  // 6:00 PM on the first day
constexpr const char* kLocalTimesNote = "Times are local to the event's address";

// Both ends are included: numbers(1, 12) gives the twelve labels "1" to "12".
std::vector<std::string> numbers(int from, int to) {
  std::vector<std::string> labels;
  for (int i = from; i <= to; ++i) labels.push_back(std::to_string(i));
  return labels;
}

}  // namespace

void SetDate::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  const double top = addScreenChrome(app_, view(), "S |2| E |2| T |10| D |2| A |2| T |2| E");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel",
                  [this] { press_cancel(); });
  addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done", [this] { press_done(); });

  // The duration: the slider in the footer, the figure above it.
  auto footer = view().insert(kit.qxImageRect(3, kit.ScreenCenterX, kit.ScreenBottom, "slider_footer@2x", 0.5, 1));
  // The footer is anchored at its bottom edge, so its y less its height is its upper edge, from
  // which the slider and the figures are placed.
  const double footerTop = footer->y() - footer->height();
  // Must agree with the "3" first shown in hoursText_; from then on the slider's listener changes
  // both together.
  hours_ = 3;
  slider_ = engine::Slider::create(app_.runtime(),
                                   {.id = "hoursSlider",
                                    .x = kit.ScreenCenterX,
                                    .y = footerTop + 52,
                                    .width = 270,
                                    .sheet = kit.mySheets[3],
                                    .handleFrame = "slider@2x",
                                    .value = 0,
                                    .stands = core::hoursOfSlider,
                                    .listener = [this](engine::Slider&, engine::SliderPhase, int value) {
                                      hours_ = core::hoursOfSlider(value);
                                      hoursText_->setText(std::to_string(hours_));
                                    }});
  view().insert(slider_);
  engine::TextStyle figures;
  figures.fontSize = 40;
  figures.align = engine::TextAlign::Center;
  hoursText_ = display.newText("3", figures, &view());
  hoursText_->setPosition(kit.ScreenCenterX, footerTop - 48);
  engine::TextStyle small;
  small.fontSize = 10;
  small.align = engine::TextAlign::Center;
  small.color = qx::kAccent;
  display.newText("HOURS", small, &view())->setPosition(kit.ScreenCenterX, footerTop - 20);

  // The day list from 6 hours ahead, then the four wheels at the first
  // day, 6:00 PM.
  selection_ = {};
  place_.emplace(app_.device().calendar(), app_.session().setup_Event);
  days_ = core::offeredDays(place_->calendar(), app_.device().loop().wallClock());
  std::vector<std::string> dayLabels;
  for (const core::OfferedDay& day : days_) dayLabels.push_back(day.label);
  picker_ = engine::PickerWheel::create(
      app_.runtime(), {.id = "datePicker",
                       .x = kit.ScreenCenterX,
                       .y = top + 60 + 111,
                       .columns = {{.labels = dayLabels, .width = 140, .align = engine::TextAlign::Left},
                                   {.labels = numbers(1, 12), .width = 55, .startIndex = kOpeningHour},
                                   {.labels = {std::begin(kMinuteLabels), std::end(kMinuteLabels)}, .width = 55},
                                   {.labels = {"AM", "PM"}, .width = 60, .startIndex = 2}},
                       .rowHeight = 40,
                       .sheet = kit.mySheets[4],
                       .backgroundFrame = "wheel_bg@2x",
                       .overlayFrame = "wheel_top@2x",
                       .fontSize = 18,
                       .color = qx::kAccent});
  view().insert(picker_);

  // The date box shows the choice and does nothing when pressed.
  engine::ButtonOptions box{.id = "dateBox",
                            .x = kit.ScreenCenterX,
                            .y = top + 30,
                            .sheet = kit.mySheets[4],
                            .normalFrame = "black_box@2x",
                            .label = {.text = dateText(), .font = "Roboto-Thin", .fontSize = 14}};
  dateBox_ = engine::Button::create(app_.runtime(), std::move(box));
  view().insert(dateBox_);
  if (!place_->known()) {
    engine::TextStyle note = small;
    note.fontSize = 12;
    auto line = display.newText(kLocalTimesNote, note, &view());
    line->setId("localTimes");
    line->setPosition(kit.ScreenCenterX, top + 60 + 111 + 124);
  }

  // Read here as well, so that the box matches the wheels before the timer's first tick a second
  // later.
  readWheels();
  readTimer_ = app_.runtime().timers().every(kReadPeriod, [this] { readWheels(); }, 0, &viewLifetime());
}

void SetDate::show(const engine::SceneEvent& event) {
  if (event.parent != nullptr) parent_ = event.parent;
}

void SetDate::destroy(const engine::SceneEvent& /*event*/) {
  // The timer goes first, as its callback uses the picker and the date box released below.
  app_.runtime().timers().cancel(readTimer_);
  readTimer_ = {};
  parent_ = nullptr;
  place_.reset();
  picker_.reset();
  slider_.reset();
  hoursText_.reset();
  dateBox_.reset();
}

void SetDate::readWheels() {
  if (!picker_) return;
  const std::vector<engine::PickerValue> values = picker_->values();
  // With any other number of values the previous selection stands.
  if (values.size() == 4) {
    // Indexes count from 1, and max treats a lower one as the first row. Indexes 3, 6, 2 and 2
    // give day 2 (the third offered), hour label 6, minutes (2 - 1) * 15 = 15, and PM.
    selection_.day = static_cast<std::size_t>(std::max(values[0].index, 1) - 1);
    selection_.hourLabel = std::max(values[1].index, 1);
    selection_.minutes = (std::max(values[2].index, 1) - 1) * 15;
    selection_.pm = values[3].index == 2;
  }
  dateBox_->setLabel(dateText());
}

core::StartFields SetDate::chosenStart() const {
  // A day past the end is held to the last one: with 5 days, 7 becomes 4. The list must not be
  // empty, or at() throws.
  const core::OfferedDay& day = days_.at(std::min(selection_.day, days_.size() - 1));
  return {day.weekday, day.month, day.day, core::hourOfDay(selection_.hourLabel, selection_.pm), selection_.minutes};
}

std::string SetDate::dateText() const {
  const core::StartFields start = chosenStart();
  if (!place_) return core::longDateLine(start);
  // The zone is asked for at the chosen instant, not now, because daylight saving may differ
  // between the two.
  return core::longDateLine(start, std::nullopt,
                            place_->zoneShown(place_->instantOf(app_.device().loop().wallClock(), start)));
}

void SetDate::press_done() {
  const core::StartFields start = chosenStart();
  // One reading of the clock serves both calls below, so the start is worked out and judged
  // against the same moment.
  const double now = app_.device().loop().wallClock();
  if (!core::startsFarEnoughAhead(place_->instantOf(now, start), now)) {
    // The overlay stays and keeps reading the wheels.
    app_.showAlert({"Set Tima and Date", "Events can only be setup at least 6 hours in advance", {"OK"}});
    return;
  }
  app_.runtime().timers().cancel(readTimer_);
  core::Record& setup = app_.session().setup_Event;
  // The session is filled before showdate, so the parent can already read it there; the duration
  // is not stored here and goes only through showdate.
  setup["time"] = core::timeRecord(start);
  setup["setuptime"] = 1;
  if (auto* parent = dynamic_cast<DateParent*>(parent_)) parent->showdate(dateText(), std::to_string(hours_));
  close();
}

void SetDate::press_cancel() {
  // destroy cancels the same handle again, since it is not cleared here or in press_done.
  app_.runtime().timers().cancel(readTimer_);
  close();
}

void SetDate::close() { app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide); }

}  // namespace screens
