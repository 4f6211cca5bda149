/*
 * Turns a pushed payload into what the user is told and where the app goes next. Events other than
 * remote ones pass to the installation; a remote one clears the badge, is offered to the
 * attendance handling, and otherwise becomes an alert, worded with the job's place and start when
 * the payload names a job. VIEW leads to viewNotifiedJob(), which leaves the wanted job's id in
 * the session for the job list, so the id has to be set before the list is updated or its scene
 * entered.
 */
#include "core/notifications.hpp"

#include "core/app.hpp"
#include "core/attendance_pushes.hpp"
#include "core/event_countdown.hpp"
#include "core/push_payload.hpp"
#include "core/place_clock.hpp"
#include "core/record_fields.hpp"

namespace core {

void resetBadge(App& app) {
  nlohmann::json params = nlohmann::json::object();
  const std::string userId = textOf(app.session().myData, "objectId");
  if (!userId.empty()) params["recipientId"] = userId;
  app.backend().callFunction("resetbadge", params, app.lifetime().guard([&app](const backend::Result& result) {
    app.print(result.ok() ? "badge reset" : "badge reset failed");
  }));
}

void Notifications::onNotification(const port::PushEvent& event) {
  if (event.type == port::PushEvent::Type::Remote) {
    onRemote(event.payload);
  } else {
    installation_.onNotification(event);
  }
}

void Notifications::onRemote(const nlohmann::json& payload) {
  app_.device().push().setBadge(0);
  resetBadge(app_);
  // A push that the attendance code takes as its own ends here, before any alert is looked up.
  if (onAttendancePush(app_, payload)) return;
  const std::optional<NotificationAlert> alert = notificationAlertFor(customOf(payload));
  if (!alert) return;
  if (alert->approves) {
    // The local user is marked approved before the alert shows, so that a VIEW or OK acts on the
    // new state. A record that is not an object yet is replaced first, since setting a key on a
    // string or number would throw.
    Record& user = app_.session().myData;
    if (!user.is_object()) user = Record::object();
    user["Approved"] = true;
  }
  // The alert's callbacks may run after this call has returned, so they hold the App rather than
  // this handler.
  App& app = app_;
  const std::optional<NotifiedJob> job = notifiedJobOf(payload);
  if (!job) {
    app_.showAlert({alert->title, alert->text, {"OK"}}, [&app](port::AlertResult result) {
      if (!result.dismissed()) mytestfunction(app);
    });
    return;
  }
  // Which job, on its place's clock; VIEW opens it. A cancelled job that
  // the list no longer holds (its time is over) is said to be cancelled.
  std::string ifGone;
  if (customOf(payload) == "cancelledjob") {
    ifGone = notifiedJobText("This job has been cancelled", *job, app_.device().calendar());
  }
  app_.showAlert({alert->title, notifiedJobText(alert->text, *job, app_.device().calendar()), {"OK", "VIEW"}},
                 [&app, id = job->eventId, title = alert->title, ifGone](port::AlertResult result) {
                   // Buttons count from 1, so VIEW is 2; an alert dismissed without a choice does
                   // nothing.
                   if (result.buttonIndex == 2) {
                     viewNotifiedJob(app, id, title, ifGone);
                   } else if (!result.dismissed()) {
                     mytestfunction(app);
                   }
                 });
}

std::string notifiedJobText(const std::string& text, const NotifiedJob& job, const port::Calendar& device) {
  std::string said = text + ":";
  if (!job.where.empty()) said += "\n" + job.where;
  // Without a numeric start the text ends after the place, rather than showing a date made from a
  // fallback value.
  if (job.start.contains("eventSeconds") && job.start["eventSeconds"].is_number()) {
    const PlaceClock place(device, job.start);
    const std::int64_t start = wholeOf(job.start, "eventSeconds");
    said += "\n" + longDateLine(place.start(start), std::nullopt, place.zoneShown(start));
  }
  return said;
}

void viewNotifiedJob(App& app, const std::string& jobId, const std::string& goneTitle, const std::string& ifGone) {
  Session& s = app.session();
  const std::string& current = app.scenes().currentName();
  // Both scenes can hold a job list, which is updated in place so that the guard stays on the
  // current one.
  if (current == "showjobs" || current == "accepted") {
    if (auto* list = app.scenes().currentAs<JobsList>()) {
      s.jobToView = jobId;
      s.jobToViewGone = {goneTitle, ifGone};
      list->UpdateJobs();
    }
    return;
  }
  // Only an approved guard has jobs to open; anyone else gets what OK does.
  if (!app.signedIn() || app.routeHome(s.myData) != "showjobs") {
    mytestfunction(app);
    return;
  }
  s.jobToView = jobId;
  s.jobToViewGone = {goneTitle, ifGone};
  s.refresheventdata = true;
  app.gotoScene("showjobs");
}

}  // namespace core
