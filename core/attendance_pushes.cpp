/*
 * Handles attendance notifications by showing an alert for the payload's kind and acting once a
 * button is pressed. onAttendancePush returns true as soon as the alert is raised, before the user
 * answers, so the callbacks hold their own copy of the event id. Only "stillcoming" goes on to the
 * backend, through sendStillComing, which can repeat itself after a lost connection. A suspend
 * that takes the first alert away triggers no action.
 */
#include "core/attendance_pushes.hpp"

#include <string>

#include "backend/encoding.hpp"
#include "core/app.hpp"
#include "core/event_countdown.hpp"
#include "core/push_payload.hpp"
#include "core/record_fields.hpp"

namespace core {
namespace {

// A text of the payload, read where `custom` is read.
std::string pushText(const nlohmann::json& payload, const char* field) {
  if (!payload.is_object()) return {};
  // An empty value at the top level counts as missing, so the search goes on in "data", which may
  // be an object or JSON written as text.
  if (std::string value = textOf(payload, field); !value.empty()) return value;
  const auto data = payload.find("data");
  if (data == payload.end()) return {};
  if (data->is_object()) return textOf(*data, field);
  if (data->is_string()) {
    // With exceptions switched off, malformed text gives a discarded value, read here as no text,
    // instead of throwing out of the notification handler.
    const nlohmann::json parsed = nlohmann::json::parse(data->get<std::string>(), nullptr, false);
    return parsed.is_discarded() ? std::string{} : textOf(parsed, field);
  }
  return {};
}

bool isClient(App& app) { return textOf(app.session().myData, "UserType") == "Client"; }

void sendStillComing(App& app, const std::string& jobId, bool coming) {
  const nlohmann::json params = {{"jobId", backend::pointer("ClientEvent", jobId)}, {"coming", coming}};
  app.backend().callFunction(
      "stillcoming", params, app.lifetime().guard([&app, jobId, coming](const backend::Result& result) {
        if (!result.ok() && result.lostInTransit()) {
          // The wait overlay is still up from the YES or NO, so RETRY sends the same answer
          // without raising it again. The two-callback form also runs the second one when a
          // suspend removes the alert, so the overlay goes then too.
          app.connectionErrorOrBack([&app, jobId, coming] { sendStillComing(app, jobId, coming); },
                                    [&app] { app.qx().waitOff(); });
          return;
        }
        app.qx().waitOff();
        if (!result.ok()) {
          app.showAlert(
              {"Still coming?", result.errorText().empty() ? "Please try again." : result.errorText(), {"OK"}});
          return;
        }
        app.session().refresheventdata = true;
        mytestfunction(app);
      }));
}

}  // namespace

bool onAttendancePush(App& app, const nlohmann::json& payload) {
  const std::string kind = customOf(payload);
  const std::string eventId = pushText(payload, "eventId");
  if (kind == "checkedin" || kind == "ontheway" || kind == "noshow") {
    const char* title = kind == "checkedin"  ? "Agent Checked In"
                        : kind == "ontheway" ? "Agent On The Way"
                                             : "Agent Not Checked In";
    const char* text = kind == "checkedin" ? "An agent has checked in at your event."
                       : kind == "ontheway"
                           ? "An agent is on the way to your event."
                           : "An agent has not checked in 10 minutes after the start. You can find a replacement.";
    app.showAlert({title, text, {"OK"}}, [&app, eventId](port::AlertResult result) {
      // The user type is checked when OK is pressed, not when the notification arrives, as the
      // signed-in user may have changed meanwhile. The alert itself shows for any user.
      if (result.dismissed() || eventId.empty() || !isClient(app)) return;
      app.session().agentsEventId = eventId;
      app.qx().FadeOut(400, "agents");
    });
    return true;
  }
  if (kind == "stillcoming") {
    app.showAlert(
        {"Still coming?", "Your job starts within 24 hours. Please confirm that you are still coming.", {"YES", "NO"}},
        [&app, eventId](port::AlertResult result) {
          // A dismissal must leave here: further down, anything but button 1 (YES) is sent as not
          // coming.
          if (result.dismissed() || eventId.empty()) return;
          app.qx().waitOn("Sending Data ...");
          sendStillComing(app, eventId, result.buttonIndex == 1);
        });
    return true;
  }
  if (kind == "jobreminder" || kind == "placereleased") {
    const bool reminder = kind == "jobreminder";
    app.showAlert(
        {reminder ? "Job Reminder" : "Place Released",
         reminder ? "Your job starts within 2 hours." : "Your place at a job has been given to another agent.",
         {"OK"}},
        [&app](port::AlertResult result) {
          if (result.dismissed()) return;
          app.session().refresheventdata = true;
          mytestfunction(app);
        });
    return true;
  }
  // Any other kind is left to the caller, with nothing shown or changed.
  return false;
}

}  // namespace core
