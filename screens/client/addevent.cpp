/*
 * Builds and runs the form on which an event is put together: address, kind of guard, number of
 * agents, date and hours. The choices live in the session's setup_Event record, so create only
 * lays out the controls and show fills them from that record each time the screen has appeared.
 * Taps, the slider and the address and date calls write back to the record and redraw the part
 * they touch. Leaving for the options screen runs through setOptions, which checks the record, has
 * the backend name the address's time zone if it is not known, then asks whether the address lies
 * inside the served area. Both questions share one retry path, and their answers continue the
 * chain from callbacks.
 */
#include "screens/client/addevent.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "backend/encoding.hpp"
#include "core/booking_sliders.hpp"
#include "core/booking_texts.hpp"
#include "core/booking_time.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "screens/common/drawer_screen.hpp"
#include "screens/common/postal_address.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
constexpr port::Millis kSlide = 500;
constexpr port::Millis kTapAnimation = 500;
// One millisecond, so that show can use the same transitions in selectKind as a tap does, without
// any movement to be seen.
constexpr port::Millis kEntryAnimation = 1;
constexpr const char* kAddressPrompt = "Tap Here to Add an Address";
constexpr const char* kDatePrompt = "Tap Here to Set a Date and Time";
constexpr port::Color kWhite{1, 1, 1, 1};

// One row per kind. priceParam is a key into app_config, featureSwitch a key into app_newconfig,
// and the segment frames come from sheet 3.
struct Kind {
  const char* label;
  const char* photo;
  const char* priceParam;
  const char* featureSwitch;
  const char* segmentOff;
  const char* segmentOn;
};
// The row index is the kind number less one, and that number is stored as guardType. Moving a row
// would change what a stored number means, and also which segment, left to right, the kind sits
// on.
constexpr Kind kKinds[] = {
    {"GUARD", "gfx/guard_photo.png", "guardPrice", "guard", "left_segment@2x", "left_segment_s@2x"},
    {"EXECUTIVE", "gfx/security_photo.png", "executivePrice", "exec", "middle_segment@2x", "middle_segment_s@2x"},
    {"ARMED", "gfx/armed_photo.png", "armedPrice", "armed", "right_segment@2x", "right_segment_s@2x"},
};

// Kinds count from 1: kind 3 reads row 2, ARMED. A number outside 1 to 3, such as 0 or 7, falls
// back to row 0, GUARD, so the index stays within the table.
const Kind& kindOf(int kind) { return kKinds[(kind >= 1 && kind <= 3 ? kind : 1) - 1]; }

// Returns the JSON value rather than a double, so that what showRate stores as cost keeps the
// number type the configuration uses. A missing or non-numeric price becomes 0, which keeps the
// callers' get<double>() from throwing.
core::Record rateOf(const core::Record& config, int kind) {
  const auto found = config.find(kindOf(kind).priceParam);
  return found != config.end() && found->is_number() ? *found : core::Record(0);
}

bool kindAvailable(const core::Record& switches, int kind) {
  // A switch the backend does not send leaves the kind bookable.
  const auto found = switches.find(kindOf(kind).featureSwitch);
  // Only a boolean false closes a kind; a value of another type, such as the number 0, counts as
  // available too.
  return found == switches.end() || !found->is_boolean() || found->get<bool>();
}

// The zone's name in a "placeZone" answer: {result: {timeZoneName}}.
std::string zoneOfAnswer(const core::Record& response) {
  // On a JSON value that is not an object find gives end(), so an answer of another shape ends as
  // an empty name.
  const auto result = response.find("result");
  return result != response.end() ? core::textOf(*result, "timeZoneName") : std::string{};
}

// `sheet` indexes mySheets directly and has to be a number the array holds. The handler is wrapped
// because the callers have no use for the Button argument. The group gets the button, and the
// caller keeps the returned pointer to change the label later.
engine::ButtonPtr textBox(core::App& app, engine::Group& group, int sheet, const char* frame, double x, double y,
                          const char* id, const char* text, std::function<void()> onRelease) {
  engine::ButtonOptions options{.id = id,
                                .x = x,
                                .y = y,
                                .sheet = app.qx().mySheets[static_cast<std::size_t>(sheet)],
                                .normalFrame = frame,
                                .label = {.text = text, .font = "Roboto-Thin", .fontSize = 14, .color = kWhite,
                                          .pressedColor = qx::kAccent},
                                .onRelease = [onRelease = std::move(onRelease)](engine::Button&) { onRelease(); }};
  auto button = engine::Button::create(app.runtime(), std::move(options));
  group.insert(button);
  return button;
}

}  // namespace

void AddEvent::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  const double top = addScreenChrome(app_, view(), "C |2| R |2| E |2| A |2| T |2| E |20| E |2| V |2| E |2| N |2| T");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel",
                  [this] { app_.qx().FadeOut(kFade, "showevents"); });

  addressBox_ = textBox(app_, view(), 3, "location_box@2x", kit.ScreenCenterX, top + 24, "addressBox", kAddressPrompt,
                        [this] { openOverlay("locationevent"); });

  // The photos: GUARD's in the middle, the other two off to the right.
  const double photoY = top + 48 + 130;
  for (int i = 0; i < 3; ++i) {
    photos_[static_cast<std::size_t>(i)] = display.newImageRect(kKinds[i].photo, 320, 260, &view());
    // The waiting photos stand one content width to the right, the same spot selectKind sends a
    // leaving photo to, so each one comes in from there.
    photos_[static_cast<std::size_t>(i)]->setPosition(kit.ScreenCenterX + (i == 0 ? 0 : kit.dCW), photoY);
    photos_[static_cast<std::size_t>(i)]->setAlpha(i == 0 ? 1 : 0);
  }

  // The footer with the segments, the agents slider and the date box.
  auto footer = view().insert(kit.qxImageRect(3, kit.ScreenCenterX, kit.ScreenBottom, "slider_footer@2x", 0.5, 1));
  // The footer is anchored at its bottom edge, so y less the height is its top edge. The slider,
  // the segments and the row of figures are all placed from this value.
  const double footerTop = footer->y() - footer->height();
  dateBox_ = textBox(app_, view(), 4, "black_box@2x", kit.ScreenCenterX, kit.ScreenBottom - 22, "dateBox", kDatePrompt,
                     [this] { openOverlay("setdate"); });
  // The slider works in its own units: agentsOfSlider turns them into a count here, and show uses
  // sliderOfAgents for the way back. The listener ignores the phase, so every report it gets
  // updates the text and the session.
  slider_ = engine::Slider::create(app_.runtime(),
                                   {.id = "agentsSlider",
                                    .x = kit.ScreenCenterX,
                                    .y = footerTop + 34,
                                    .width = 270,
                                    .sheet = kit.mySheets[3],
                                    .handleFrame = "slider@2x",
                                    .value = 0,
                                    .stands = core::agentsOfSlider,
                                    .listener = [this](engine::Slider&, engine::SliderPhase, int value) {
                                      setAgents(core::agentsOfSlider(value));
                                    }});
  view().insert(slider_);

  auto segments = display.newGroup(&view());
  const double segmentY = footerTop - 16;
  for (int i = 0; i < 3; ++i) {
    const int kind = i + 1;
    const auto index = static_cast<std::size_t>(i);
    // With i - 1 as the factor the segments stand at -103, 0 and 103 from the centre. Only the
    // first starts switched on, matching the photo that starts in the middle.
    segments_[index] = engine::Switch::create(app_.runtime(), {.id = std::string("kind") + kKinds[i].label,
                                                               .x = kit.ScreenCenterX + (i - 1) * 103.0,
                                                               .y = segmentY,
                                                               .style = engine::SwitchStyle::Radio,
                                                               .sheet = kit.mySheets[3],
                                                               .offFrame = kKinds[i].segmentOff,
                                                               .onFrame = kKinds[i].segmentOn,
                                                               .initiallyOn = i == 0,
                                                               .onRelease = [this, kind](engine::Switch&) {
                                                                 // The true marks a choice by the user, which also
                                                                 // resets the attire.
                                                                 selectKind(kind, kTapAnimation, true);
                                                               }});
    segments->insert(segments_[index]);
  }
  for (int i = 0; i < 3; ++i) {
    engine::TextStyle style;
    style.fontSize = 12;
    style.align = engine::TextAlign::Center;
    style.color = i == 0 ? qx::kOnAccent : qx::kAccent;
    segmentLabels_[static_cast<std::size_t>(i)] = display.newText(kKinds[i].label, style, &view());
    // The labels are not part of the segments, so they repeat the same spacing of 103; a change to
    // one needs the other.
    segmentLabels_[static_cast<std::size_t>(i)]->setPosition(kit.ScreenCenterX + (i - 1) * 103.0, segmentY);
  }

  // The agent count at the left, the order group (rate and set options) at the right.
  const double rowY = segmentY - 48;
  engine::TextStyle figures;
  figures.fontSize = 40;
  figures.align = engine::TextAlign::Center;
  agents_ = display.newText("1", figures, &view());
  agents_->setPosition(kit.ScreenLeft + 52, rowY - 6);
  engine::TextStyle small;
  small.fontSize = 10;
  small.align = engine::TextAlign::Center;
  small.color = qx::kAccent;
  agentsWord_ = display.newText(core::agentWord(1), small, &view());
  agentsWord_->setPosition(agents_->x(), rowY + 20);

  // Button, line and rate share one group so that showOrderGroup can hide them together when a
  // kind cannot be booked.
  orderGroup_ = display.newGroup(&view());
  const double right = kit.ScreenRight - 10;
  auto setOptionsButton = kit.buttonWidget(3, orderGroup_.get(), right - 76, rowY, "set_options_up@2x",
                                           "set_options_down@2x", [this](engine::Button&) { setOptions(); },
                                           {.id = "setOptions"});
  orderGroup_->insert(kit.qxImageRect(6, right - 152 - 8, rowY, "rph_line@2x", 1, 0.5));
  auto rateBox = orderGroup_->insert(kit.qxImageRect(6, right - 152 - 20, rowY, "rph_box@2x", 1, 0.5));
  engine::TextStyle rateStyle;
  rateStyle.fontSize = 13;
  rateStyle.align = engine::TextAlign::Center;
  rate_ = display.newText(core::hourlyRateText(0), rateStyle, orderGroup_.get());
  // The rate box is anchored at its right edge, so its middle lies half its width to the left of
  // x.
  rate_->setPosition(rateBox->x() - rateBox->width() / 2, rowY);
  (void)setOptionsButton;

  unavailable_ = view().insert(kit.qxImageRect(9, kit.ScreenCenterX, photoY, "currently_unavailable@2x"));
  unavailable_->setScale(0.8);
  unavailable_->setVisible(false);
}

void AddEvent::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  core::Session& s = app_.session();
  core::Record& setup = s.setup_Event;
  outOfArea_ = false;
  // The rate and the order group are set here for kind 1 because selectKind returns early when the
  // stored kind is 1, before it would reach them.
  rate_->setText(core::hourlyRateText(rateOf(s.app_config, 1).get<double>()));
  showOrderGroup(1);
  if (core::intOf(setup, "setupaddress", 0) == 1) addressBox_->setLabel(addressBoxText(setup["address"]));
  showDateLine();
  // GUARD first, without animation, then the kind chosen before (back from
  // the options screen), leaving the attire as it was chosen.
  selected_ = 1;
  selectKind(core::intOf(setup, "guardType", 1), kEntryAnimation, false);
  // Keeps the figure and the slider within 1 to 20: a stored 0 shows as 1, a stored 35 as 20.
  const int agents = std::clamp(core::intOf(setup, "numagents", 1), 1, 20);
  agents_->setText(std::to_string(agents));
  agentsWord_->setText(core::agentWord(agents));
  slider_->setValue(core::sliderOfAgents(agents));
  // Last, so that the form is filled in before the curtain starts to open.
  app_.qx().FadeIn(kFade);
}

// Lets go of the view's objects. The selected kind and the out-of-area mark are not touched, since
// show sets both afresh.
void AddEvent::destroy(const engine::SceneEvent& /*event*/) {
  photos_ = {};
  segments_ = {};
  segmentLabels_ = {};
  orderGroup_.reset();
  unavailable_.reset();
  rate_.reset();
  agents_.reset();
  agentsWord_.reset();
  slider_.reset();
  addressBox_.reset();
  dateBox_.reset();
}

// Serves both a tap and the entry from show. The segment and label colours are brought in line
// every time; the photos and the session change only when the kind differs from the selected one.
void AddEvent::selectKind(int kind, port::Millis animation, bool byUser) {
  if (kind < 1 || kind > 3) kind = 1;
  const auto chosen = static_cast<std::size_t>(kind - 1);
  // From show no segment has been tapped, so the right one has to be switched on here; one that is
  // on already is left alone.
  if (segments_[chosen] && !segments_[chosen]->isOn()) segments_[chosen]->setState(true);
  for (std::size_t i = 0; i < 3; ++i) {
    if (segmentLabels_[i]) segmentLabels_[i]->setColor(i == chosen ? qx::kOnAccent : qx::kAccent);
  }
  // Choosing the selected kind again stops here: nothing slides, and guardType, cost and attire
  // keep their values.
  if (kind == selected_) return;

  engine::Transitions& transitions = app_.runtime().transitions();
  const qx::QX& kit = app_.qx();
  // selected_ has to be 1 to 3 here. It is, because show sets it to 1 first and the only other
  // value comes from the range check above.
  const auto& leaving = photos_[static_cast<std::size_t>(selected_ - 1)];
  const auto& coming = photos_[chosen];
  // Quick taps overlap: choosing kind 2 and then 3 within half a second finds photo 2 still coming
  // in when it has to leave. Without the cancel, two transitions would pull at the same position
  // and opacity.
  transitions.cancelAll(*leaving);
  transitions.cancelAll(*coming);
  transitions.to(leaving, {{engine::Prop::X, kit.ScreenCenterX + kit.dCW}, {engine::Prop::Alpha, 0}},
                 {.time = animation});
  transitions.to(coming, {{engine::Prop::X, kit.ScreenCenterX}, {engine::Prop::Alpha, 1}}, {.time = animation});

  selected_ = kind;
  core::Record& setup = app_.session().setup_Event;
  setup["guardType"] = kind;
  showRate(kind);
  // Attire depends on the kind, so a tap puts it back to 3 for kind 1 and to 1 for kinds 2 and 3.
  // From show byUser is false, and the stored attire survives.
  if (byUser) setup["attire"] = kind == 1 ? 3 : 1;
  showOrderGroup(kind);
}

void AddEvent::showRate(int kind) {
  const core::Record rate = rateOf(app_.session().app_config, kind);
  rate_->setText(core::hourlyRateText(rate.get<double>()));
  app_.session().setup_Event["cost"] = rate;
}

// Exactly one of the two is visible: the order group, or the notice over the photo. The segments
// stay in view, so another kind can still be chosen.
void AddEvent::showOrderGroup(int kind) {
  const bool available = kindAvailable(app_.session().app_newconfig, kind);
  orderGroup_->setVisible(available);
  unavailable_->setVisible(!available);
}

void AddEvent::setAgents(int agents) {
  agents_->setText(std::to_string(agents));
  agentsWord_->setText(core::agentWord(agents));
  app_.session().setup_Event["numagents"] = agents;
}

void AddEvent::showdate(const std::string& dateText, const std::string& hoursText) {
  // The label shows the hours as they were given, while the session gets the whole number parsed
  // below.
  dateBox_->setLabel(dateText + "  (" + hoursText + " Hours)");
  int hours = 0;
  try {
    // stoi reads leading digits only, so "4.5" gives 4. Text without a number, or one too large
    // for an int, throws and ends as 0.
    hours = std::stoi(hoursText);
  } catch (const std::exception&) {
    hours = 0;
  }
  app_.session().setup_Event["numhours"] = hours;
}

void AddEvent::showDateLine() {
  const core::Record& setup = app_.session().setup_Event;
  // Until a date has been set the box keeps its prompt.
  if (core::intOf(setup, "setuptime", 0) != 1) return;
  dateBox_->setLabel(core::setupDateLine(app_.device().calendar(), setup, app_.device().loop().wallClock(),
                                         core::intOf(setup, "numhours", 0)));
}

void AddEvent::gotAddress() {
  outOfArea_ = false;
  core::Record& setup = app_.session().setup_Event;
  addressBox_->setLabel(addressBoxText(setup["address"]));
  // A new address, a new zone: asked at once, so that the picker works in
  // it. Should this fail, set-options asks again.
  setup["timeZoneName"] = nullptr;
  setup["timeZone"] = nullptr;
  // Redrawn at once so that the line does not stay in the old address's zone while the question is
  // out; it is drawn again when the new zone is known.
  showDateLine();
  askZone([this](bool known) {
    if (known) showDateLine();
  });
}

// Asks the backend for the zone of the present address, stores it in setup_Event and tells `done`
// whether the zone is known. `done` is not called when the address has changed in the meantime.
void AddEvent::askZone(std::function<void(bool known)> done) {
  const core::Record address = app_.session().setup_Event.value("address", core::Record::object());
  const core::Record position = backend::geoPoint(core::realOf(address, "latitude"), core::realOf(address, "longitude"));
  app_.backend().callFunction(
      "placeZone", {{"location", position}},
      viewLifetime().guard([this, position, done = std::move(done)](const backend::Result& result) {
        core::Record& setup = app_.session().setup_Event;
        const core::Record now = setup.value("address", core::Record::object());
        // The answer belongs to the position it was asked for. If address B was chosen while the
        // question for A was out, the positions differ and A's zone must not be written over B's
        // setup.
        if (backend::geoPoint(core::realOf(now, "latitude"), core::realOf(now, "longitude")) != position) return;
        const std::string zone = result.ok() ? zoneOfAnswer(result.response) : std::string{};
        // A zone the device's calendar cannot supply is not stored, as times could not be worked
        // out in it.
        if (!zone.empty() && app_.device().calendar().otherZone(zone) != nullptr) {
          setup["timeZoneName"] = zone;
          setup["timeZone"] = nullptr;
        }
        // Judged from the record and not from this one answer: if an earlier question for the same
        // address already stored the zone, a failed call here still reports it as known.
        done(core::PlaceClock(app_.device().calendar(), setup).known());
      }));
}

// Once the zone is known setOptions runs again from the top. Its start-time check then uses the
// address's clock, and it gets past the zone question to the area check.
void AddEvent::askZoneForOptions() {
  askZone([this](bool known) {
    if (known) {
      setOptions();
      return;
    }
    askAgain(&AddEvent::askZoneForOptions);
  });
}

// `ask` is the question to repeat, askZoneForOptions or testgeo. setOptions sets the counter to 0
// before each of them, so the first failure makes it 1 and asks again quietly, and the second
// makes it 2 and brings up the alert.
void AddEvent::askAgain(void (AddEvent::*ask)()) {
  core::Session& s = app_.session();
  ++s.loadretry;
  if (s.loadretry < 2) {
    (this->*ask)();  // one silent retry
    return;
  }
  // RETRY asks again (the counter stays, so each later failure shows the
  // alert again). Should a suspend take the alert away, the overlay goes and
  // the form is usable again.
  app_.connectionErrorOrBack(viewLifetime().guard([this, ask] { (this->*ask)(); }),
                             viewLifetime().guard([this] { app_.qx().waitOff(); }));
}

void AddEvent::alert(const char* title, const char* text) { app_.showAlert({title, text, {"OK"}}); }

// Entered by the button and again from askZoneForOptions, so each step has to work with the wait
// overlay up or down. The checks that need only the record come first; the backend is asked once
// they pass.
void AddEvent::setOptions() {
  core::Session& s = app_.session();
  const core::Record& setup = s.setup_Event;
  if (core::intOf(setup, "setuptime", 0) == 0) {
    alert("Setup Event", "You need to set up a time and date for your event");
    return;
  }
  // On the clock of the address once its zone is known (else the device's:
  // the rule is checked again when it is).
  const core::PlaceClock place(app_.device().calendar(), setup);
  const core::StartFields start = core::startFieldsOf(setup.value("time", core::Record::object()));
  const double now = app_.device().loop().wallClock();
  if (!core::startsFarEnoughAhead(place.instantOf(now, start), now)) {
    // On the second pass the overlay is still up from the zone question and would cover the form
    // behind the alert.
    app_.qx().waitOff();
    alert("Set Time and Date", "Events can only be setup at least 6 hours in advance");
    return;
  }
  if (core::intOf(setup, "setupaddress", 0) == 0) {
    alert("Setup Event", "You need to set up an address for your event");
    return;
  }
  if (core::intOf(setup, "numagents", 0) == 0) {
    alert("Setup Event", "You need to set up the number of guards for your event");
    return;
  }
  if (!place.known()) {
    app_.qx().waitOn("   Checking Address...");
    s.loadretry = 0;
    askZoneForOptions();
    return;
  }
  // The mark holds for the present address only: onRuntest sets it, and gotAddress and show clear
  // it.
  if (outOfArea_) {
    // Already answered for this address: no second question to the backend.
    app_.qx().waitOff();
    showOutside();
    return;
  }
  // After a zone question the overlay is already up; showing it twice does no harm, since one
  // waitOff hides it.
  app_.qx().waitOn("   Checking Address...");
  s.loadretry = 0;
  testgeo();
}

void AddEvent::testgeo() {
  const core::Record address = app_.session().setup_Event.value("address", core::Record::object());
  app_.backend().callFunction(
      "testgeo", {{"eventLocation", backend::geoPoint(core::realOf(address, "latitude"), core::realOf(address, "longitude"))}},
      viewLifetime().guard([this](const backend::Result& result) { onRuntest(result); }));
}

// Separates an answer from a failed call. Only the string "inside" leads on to the options screen;
// any other successful answer, even one without a result, counts as outside and is remembered. A
// failed call says nothing about the address, so it goes to the retry path and leaves the mark
// alone.
void AddEvent::onRuntest(const backend::Result& result) {
  if (result.ok()) {
    const auto answer = result.response.find("result");
    if (answer != result.response.end() && answer->is_string() && answer->get<std::string>() == "inside") {
      // The wait overlay stays up until the options screen takes it away.
      app_.qx().FadeOut(kFade, "eventsetup");
      return;
    }
    outOfArea_ = true;
    app_.qx().waitOff();
    showOutside();
    return;
  }
  askAgain(&AddEvent::testgeo);
}

void AddEvent::showOutside() { openOverlay("outside"); }

void AddEvent::openOverlay(const char* name) {
  app_.scenes().showOverlay(name, {.effect = engine::SceneEffect::FromBottom, .time = kSlide, .isModal = true});
}

}  // namespace screens
