/*
 * Shows the agents of one event, with their photos, timelines and arrival code, and keeps that
 * picture current. Entry to the screen settles which event is meant, loads it behind a wait
 * overlay and starts a refresh that repeats every minute without the overlay. Each usable answer
 * updates the code, merges the event's times into the local copy and then rebuilds the rows from
 * nothing. A row can offer a replacement, which goes from a question to a backend call and ends in
 * a fresh load. Callbacks are guarded by the view's lifetime, because answers and timers may
 * arrive late.
 */
#include "screens/client/event_agents.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "backend/encoding.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"
#include "screens/common/gold_row_button.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/common/service_refusal.hpp"
#include "screens/onboarding/guard_avatar.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;
// Added to the loop's uptime in tick, so it must stay in milliseconds: 60,000 is one minute.
constexpr port::Millis kRefreshMs = 60'000;
constexpr double kCodeBlock = 96;  // the arrival code's block under the title
constexpr double kRowTop = 14;     // an agent's name, from the row's top
constexpr double kLineStep = 18;   // between two lines of a timeline
constexpr double kTextLeft = 84;
constexpr double kAvatarX = 44;

// The anchor is 0 across and 0.5 down, so x is the line's left edge and y its vertical middle.
// Lines given the same x therefore align on the left whatever their font size.
engine::TextPtr text(core::App& app, engine::Group& group, const std::string& words, double size, double x, double y,
                     port::Color color, const std::string& id) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = size;
  style.color = color;
  auto line = app.display().newText(words, style, &group);
  line->setAnchor(0, 0.5);
  line->setPosition(x, y);
  line->setId(id);
  return line;
}

// "Rating 4.8", or "No rating yet".
std::string ratingLine(const core::Record& agent) {
  // A missing, non-numeric, zero or negative rating reads as none. Written as a negated "greater
  // than", the test turns away NaN as well.
  const auto rating = agent.find("guardRating");
  if (rating == agent.end() || !rating->is_number() || !(rating->get<double>() > 0)) return "No rating yet";
  char words[32];
  std::snprintf(words, sizeof words, "Rating %.1f", rating->get<double>());
  return words;
}

// "123 456": the six digits in two groups, as they are read out.
std::string spacedCode(const std::string& code) {
  // Another length passes through unchanged, so an empty code shows as blank. The size test also
  // protects substr(3), which throws on a string shorter than three characters.
  return code.size() == 6 ? code.substr(0, 3) + " " + code.substr(3) : code;
}

}  // namespace

void EventAgents::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  // Cleared with each new view because the refresh timer is bound to the view's lifetime; left
  // true, it would keep show from starting a timer for the new view.
  ticking_ = false;
  const double top = addScreenChrome(app_, view(), "A |2| G |2| E |2| N |2| T |2| S");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "back_up@2x", "back_down@2x", "back", [this] { back(); });
  addEntryText(app_, view(), "ARRIVAL CODE", 12, kit.ScreenCenterX, top + 18, qx::kAccent);
  code_ = addEntryText(app_, view(), "", 30, kit.ScreenCenterX, top + 46);
  code_->setId("arrivalCode");
  addEntryText(app_, view(), "Agents type it when their position cannot check them in.", 11, kit.ScreenCenterX,
               top + 80, {1, 1, 1, 0.85});
  // The list starts 96 + 8 = 104 below top, and its height takes off the same 104, so it ends
  // exactly at ScreenBottom. Change both together.
  list_ = engine::ScrollView::create(app_.runtime(), {.id = "agentList",
                                                      .x = kit.ScreenCenterX,
                                                      .y = top + kCodeBlock + 8,
                                                      .anchorX = 0.5,
                                                      .anchorY = 0,
                                                      .width = kit.dCW,
                                                      .height = kit.ScreenBottom - top - kCodeBlock - 8,
                                                      .verticalScroll = true,
                                                      .horizontalScroll = false});
  view().insert(list_);
}

void EventAgents::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did || !hasView()) return;
  core::Session& s = app_.session();
  // A set agentsEventId takes precedence over the event being set up. The flag is kept as a member
  // because back clears the session's id before choosing where to go.
  fromNotification_ = !s.agentsEventId.empty();
  eventId_ = fromNotification_ ? s.agentsEventId : core::textOf(s.setup_Event, "objectId");
  event_ = core::Record::object();
  // With no matching entry event_ stays an empty object, and its times come from the service's
  // answer. The loop does not stop at a match, so the last of several duplicates would win.
  if (s.myEventData.is_array()) {
    for (const core::Record& entry : s.myEventData) {
      if (entry.is_object() && core::textOf(entry, "objectId") == eventId_) event_ = entry;
    }
  }
  app_.qx().FadeIn(kFade);
  fetch(false);
  // A view can be shown more than once; without the flag each showing would add another timer
  // chain and multiply the requests.
  if (!ticking_) {
    ticking_ = true;
    tick();
  }
}

// Each run books the next one without waiting for the fetch's answer, so a failed request does not
// end the refresh.
void EventAgents::tick() {
  port::EventLoop& loop = app_.device().loop();
  loop.postAt(loop.uptimeMs() + kRefreshMs, viewLifetime().guard([this] {
    fetch(true);
    tick();
  }));
}

void EventAgents::fetch(bool quietly) {
  // With no event there is nothing to ask for; returning before waitOn matters, as no answer would
  // come to lift the overlay.
  if (eventId_.empty()) return;
  if (!quietly) app_.qx().waitOn("Loading Agents");
  app_.backend().callFunction(
      "getattendance", {{"jobId", backend::pointer("ClientEvent", eventId_)}},
      viewLifetime().guard([this, quietly](const backend::Result& result) { onAttendance(result, quietly); }));
}

void EventAgents::onAttendance(const backend::Result& result, bool quietly) {
  if (!result.ok()) {
    if (quietly) return;  // the next refresh tries again; what is shown stays
    // The overlay is left on here: a retry goes through fetch again, and the other choice lifts it
    // before leaving.
    if (result.lostInTransit()) {
      app_.connectionErrorOrBack(viewLifetime().guard([this] { fetch(false); }), viewLifetime().guard([this] {
                                   app_.qx().waitOff();
                                   back();
                                 }));
      return;
    }
    app_.qx().waitOff();
    app_.showAlert({"Agents", serviceRefusal(result).value_or("Your agents could not be read."), {"OK"}},
                   viewLifetime().guard([this](port::AlertResult) { back(); }));
    return;
  }
  app_.qx().waitOff();
  const auto answer = result.response.find("result");
  if (answer == result.response.end() || !answer->is_object()) return;
  code_->setText(spacedCode(core::textOf(*answer, "arrivalCode")));
  // The event's times and zone as the service keeps them: the list in
  // memory may not hold an event a notification opened.
  if (const auto times = answer->find("event"); times != answer->end() && times->is_object()) {
    // Must happen before fill, which builds the place's clock and the job's times from event_.
    // Null values are skipped so that they don't overwrite what the list's entry already holds.
    for (const char* field : {"eventSeconds", "eventLength", "timeZone", "timeZoneName"}) {
      if (const auto value = times->find(field); value != times->end() && !value->is_null()) event_[field] = *value;
    }
  }
  const auto agents = answer->find("agents");
  fill(agents != answer->end() && agents->is_array() ? *agents : core::Record::array());
}

// Rows are stacked by a running y, as their heights differ. With two timeline steps and no button,
// lineY goes from 56 to 92, the divider sits at 100 and the next row begins 112 lower; a button
// adds 36 to that.
void EventAgents::fill(const core::Record& agents) {
  for (const engine::DisplayPtr& row : rows_) {
    if (row) row->removeSelf();
  }
  rows_.clear();
  const engine::Display& display = app_.display();
  const core::PlaceClock place(app_.device().calendar(), event_);
  const core::JobTimes times = core::jobTimesOf(event_);
  const auto now = static_cast<std::int64_t>(std::floor(app_.device().loop().wallClock()));
  const port::Color gold = qx::kAccent;
  double y = 0;
  int index = 0;
  for (const core::Record& record : agents) {
    if (!record.is_object()) continue;
    ++index;
    const core::Record agent = record.value("agent", core::Record::object());
    const std::string guardId = core::textOf(agent, "objectId");
    const std::string name = core::textOf(agent, "firstName");
    auto row = display.newGroup();
    list_->insert(row);
    rows_.push_back(row);
    row->setPosition(0, y);
    row->setId("agent" + std::to_string(index));

    engine::ImagePtr picture = addGuardAvatar(app_, *row, kAvatarX, kRowTop + 26);
    const auto photo = agent.find("userPhoto");
    // Without a file that has a text url, the picture from addGuardAvatar stays as it is. The
    // guard's id in the file name keeps different guards' photos apart.
    if (photo != agent.end() && backend::isFile(*photo) && (*photo)["url"].is_string()) {
      const std::string url = (*photo)["url"].get<std::string>();
      app_.qx().LoadRemoteImage(picture, "agent-" + guardId + ".jpg", url, qx::Dir::Temporary,
                                app_.backend().fileAccessHeaders(url));
    }
    text(app_, *row, name.empty() ? std::string("Agent") : name, 17, kTextLeft, kRowTop, gold, "agentName");
    text(app_, *row, ratingLine(agent), 12, kTextLeft, kRowTop + 20, {1, 1, 1, 0.85}, "agentRating");
    double lineY = kRowTop + 42;
    for (const std::string& step : core::agentTimeline(record, place.calendar())) {
      text(app_, *row, step, 13, kTextLeft, lineY, {1, 1, 1, 1}, "agentStep");
      lineY += kLineStep;
    }
    // The id is required as well, since the request names the guard by a pointer built from it.
    if (core::replaceableAt(record, times, now) && !guardId.empty()) {
      lineY += 16;
      addGoldRowButton(app_, *row, app_.qx().dCW / 2, lineY, "findReplacement", "FIND A REPLACEMENT",
                       [this, guardId, name] { replaceTapped(guardId, name); });
      lineY += 20;
    }
    auto divider = app_.qx().qxImageRect(4, app_.qx().dCW / 2, lineY + 8, "divider@2x");
    row->insert(divider);
    y += lineY + 20;
  }
  // Counts the rows made, not the array's size, so an answer holding no usable record also gets
  // the notice.
  if (index == 0) {
    auto row = display.newGroup();
    list_->insert(row);
    rows_.push_back(row);
    addEntryText(app_, *row, "No agent has accepted this event yet.", 14, app_.qx().dCW / 2, 30)->setId("noAgents");
    y = 60;
  }
  list_->setScrollHeight(y + 20);
}

void EventAgents::replaceTapped(const std::string& guardId, const std::string& name) {
  app_.showAlert({"Find a Replacement",
                  (name.empty() ? std::string("This agent") : name) +
                      " has not checked in. Release the place and offer the job to other guards?",
                  {"YES", "NO"}},
                 viewLifetime().guard([this, guardId](port::AlertResult result) {
                   // Only button 1, YES as the first label, goes on; NO or another result changes
                   // nothing.
                   if (result.buttonIndex != 1) return;
                   app_.qx().waitOn("Finding a Replacement");
                   sendReplacement(guardId);
                 }));
}

void EventAgents::sendReplacement(const std::string& guardId) {
  const nlohmann::json params = {{"jobId", backend::pointer("ClientEvent", eventId_)},
                                 {"guard", backend::pointer("_User", guardId)}};
  app_.backend().callFunction(
      "findreplacement", params, viewLifetime().guard([this, guardId](const backend::Result& result) {
        // The overlay raised in replaceTapped is still on, so a retry sends the request again
        // without raising it; declining lifts it.
        if (!result.ok() && result.lostInTransit()) {
          app_.connectionErrorOrBack(viewLifetime().guard([this, guardId] { sendReplacement(guardId); }),
                                     viewLifetime().guard([this] { app_.qx().waitOff(); }));
          return;
        }
        app_.qx().waitOff();
        if (!result.ok()) {
          app_.showAlert({"Find a Replacement", serviceRefusal(result).value_or("Please try again."), {"OK"}});
        } else {
          app_.showAlert({"Find a Replacement", "The job has been offered again to the guards nearby.", {"OK"}});
        }
        // Runs after a refusal as well as a success, so the rows show where the service stands
        // either way.
        fetch(false);
      }));
}

void EventAgents::back() {
  core::Session& s = app_.session();
  // Forgetting the id lets the next showing fall back to setup_Event, unless a new id has been set
  // by then.
  s.agentsEventId.clear();
  app_.qx().FadeOut(kFade, fromNotification_ ? "showevents" : "eventsetup");
}

}  // namespace screens
