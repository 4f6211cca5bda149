#include "core/event_countdown.hpp"

#include "core/app.hpp"
#include "core/job_list_screen.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

constexpr port::Millis kTick = 60'000;

}  // namespace

void setEventCoundown(App& app) {
  app.session().eTimer = app.runtime().timers().every(kTick, [&app] { eventcountdown(app); }, 0, &app.lifetime());
}

void eventcountdown(App& app) {
  Session& s = app.session();
  // One more than the closing entries of the kind's list.
  const std::size_t t = textOf(s.myData, "UserType") == "Client" ? 2 : 4;
  if (!s.myEventData.is_array() || s.myEventData.size() < t) return;
  for (std::size_t i = 0; i + t - 1 < s.myEventData.size(); ++i) {
    Record& entry = s.myEventData[i];
    if (entry.is_object() && entry.contains("diff") && entry["diff"].is_number()) {
      entry["diff"] = entry["diff"].get<std::int64_t>() - 60;
    }
  }
  const std::string& current = app.scenes().currentName();
  if (current == "showjobs" || current == "accepted") {
    if (auto* list = app.scenes().currentAs<JobListScreen>()) list->updateEventTime();
  }
}

void mytestfunction(App& app) {
  const std::string& current = app.scenes().currentName();
  if (current == "showjobs" || current == "accepted") {
    if (auto* list = app.scenes().currentAs<JobListScreen>()) list->UpdateJobs();
  } else if (current == "approval") {
    app.session().refresheventdata = true;
    app.gotoScene("showjobs");
  }
}

}  // namespace core
