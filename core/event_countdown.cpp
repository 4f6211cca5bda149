/*
 * Counts down the remaining times of the listed events on a repeating timer. Each tick changes the
 * session's event data first and then asks the current screen to redraw, if it is one of the
 * countdown lists. The timer handle lives in the session, so stopping works from anywhere that has
 * the app.
 */
#include "core/event_countdown.hpp"

#include <array>
#include <string_view>

#include "core/app.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

constexpr std::array<std::string_view, 3> kCountdownScreens{"showjobs", "accepted", "showevents"};

bool isCountdownScreen(std::string_view name) {
  for (std::string_view screen : kCountdownScreens) {
    if (screen == name) return true;
  }
  return false;
}

}  // namespace

void setEventCoundown(App& app) {
  app.session().eTimer =
      app.runtime().timers().every(kCountdownPeriod, [&app] { eventcountdown(app); }, 0, &app.lifetime());
}

void stopEventCoundown(App& app) {
  Session& s = app.session();
  // Without a running timer this does nothing, and the handle is reset after cancelling, so
  // repeated stops are harmless.
  if (!s.eTimer.valid()) return;
  app.runtime().timers().cancel(s.eTimer);
  s.eTimer = {};
}

void App::stopEventCoundown() { core::stopEventCoundown(*this); }

// The list ends with entries that are not events: one for a client, three for any other user type.
int trailingEntries(const std::string& userType) { return userType == "Client" ? 1 : 3; }

bool lowerRemainingTimes(Record& list, const std::string& userType, int seconds) {
  const std::size_t trailing = static_cast<std::size_t>(trailingEntries(userType));
  // This check also keeps the unsigned subtraction below from wrapping around. With four entries a
  // client has three events to lower, other users one.
  if (!list.is_array() || list.size() <= trailing) return false;
  const std::size_t events = list.size() - trailing;
  for (std::size_t i = 0; i < events; ++i) {
    Record& entry = list[i];
    if (!entry.is_object()) continue;
    const auto diff = entry.find("diff");
    if (diff == entry.end() || !diff->is_number()) continue;
    // Whole numbers stay whole and fractions stay fractions. Nothing stops at zero: 30 becomes -30
    // after a 60-second step.
    if (diff->is_number_float()) {
      *diff = diff->get<double>() - seconds;
    } else {
      *diff = diff->get<std::int64_t>() - seconds;
    }
  }
  return true;
}

void eventcountdown(App& app) {
  Session& s = app.session();
  if (!lowerRemainingTimes(s.myEventData, textOf(s.myData, "UserType"), 60)) return;
  // On any other screen the times still go down; a list shows them right
  // when it next draws.
  if (!isCountdownScreen(app.scenes().currentName())) return;
  if (auto* list = app.scenes().currentAs<CountdownList>()) list->updateEventTime();
}

void mytestfunction(App& app) {
  const std::string& current = app.scenes().currentName();
  if (current == "showjobs" || current == "accepted") {
    if (auto* list = app.scenes().currentAs<JobsList>()) list->UpdateJobs();
  } else if (current == "approval") {
    // Set before the move, so that the flag is already in place when showjobs opens.
    app.session().refresheventdata = true;
    app.gotoScene("showjobs");
  }
}

}  // namespace core
