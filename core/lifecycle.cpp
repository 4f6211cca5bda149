// The app's lifecycle events and the resume chain that refreshes the
// switches, the configuration and the user, then may take the user home.

#include "core/app.hpp"
#include "core/event_countdown.hpp"
#include "core/record_fields.hpp"
#include "core/resume_aware.hpp"
#include "core/resume_routes.hpp"
#include "core/startup_data.hpp"

namespace core {

void App::onSystemEvent(port::LifecycleEvent event) {
  Session& s = session();
  switch (event) {
    case port::LifecycleEvent::Start:
      device_.push().setBadge(0);
      break;
    case port::LifecycleEvent::Suspend:
      core::stopEventCoundown(*this);
      if (s.network_alert) device_.nativeUi().dismissAlert(*s.network_alert);
      break;
    case port::LifecycleEvent::Resume:
      device_.push().setBadge(0);
      if (s.splashvideo) s.splashvideo->setVisible(false);
      if (auto* screen = scenes().currentAs<ResumeAware>()) screen->onResumed();
      qx_->waitOn("Refreshing Data...");
      loadNewConfig2();
      break;
    case port::LifecycleEvent::Exit:
      break;
  }
}

void App::resumeStepFailed(std::function<void()> retry) {
  // Every step alike: the wait overlay stays on under the alert and through
  // the retry. CANCEL gives the refresh up: the user is back on the screen
  // it was on, with what it had before the resume. A suspend that takes
  // the alert away leaves the overlay for the next resume, which starts the
  // chain again from its first step.
  connectionErrorOrBack(
      std::move(retry),
      [this] {
        qx_->waitOff();
        if (auto* screen = scenes().currentAs<ResumeAware>()) screen->onResumeSettled();
      },
      [] {});
}

void App::loadNewConfig2() {
  backend_->queryObjects("orvikconfig", {}, lifetime_.guard([this](const backend::Result& result) {
                           onGetNewConfig2(result);
                         }));
}

void App::onGetNewConfig2(const backend::Result& result) {
  if (!result.ok()) {
    resumeStepFailed([this] { loadNewConfig2(); });
    return;
  }
  readFeatureSwitches(session(), result);
  loadConfig2();
}

void App::loadConfig2() {
  backend_->fetchConfig(lifetime_.guard([this](const backend::Result& result) { readconfig2(result); }));
}

void App::readconfig2(const backend::Result& result) {
  if (!result.ok()) {
    resumeStepFailed([this] { loadConfig2(); });
    return;
  }
  readConfigParams(session(), result);
  if (versionGate()) {
    gotoScene("version");
    return;
  }
  if (!resumeSkipsUserFetch(scenes().currentName())) {
    resumeFetchUser();
    return;
  }
  qx_->waitOff();
  if (auto* screen = scenes().currentAs<ResumeAware>()) screen->onResumeSettled();
}

void App::resumeFetchUser() {
  // Nobody has signed in since the app started (say on the password-reset
  // screen): there is no session to fetch the user with, so the refresh
  // ends here rather than offering a RETRY that cannot succeed.
  if (!signedIn()) {
    qx_->waitOff();
    return;
  }
  backend_->fetchCurrentUser(lifetime_.guard([this](const backend::Result& result) { onResumeUser(result); }));
}

void App::onResumeUser(const backend::Result& result) {
  if (!result.ok()) {
    resumeStepFailed([this] { resumeFetchUser(); });
    return;
  }
  session().myData = result.response.is_object() ? result.response : Record::object();
  if (textOf(session().myData, "UserType") == "Client") finishPendingOrder();
  // The route looks at the screen that is current when the timer fires.
  runtime_.timers().after(
      1000,
      [this] {
        if (textOf(session().myData, "UserType") == "Client") {
          resumeRouteClient();
        } else {
          resumeRouteGuard();
        }
      },
      &lifetime_);
}

void App::resumeRouteClient() {
  Session& s = session();
  if (clientResumesHome(scenes().currentName(), s.updateMode)) {
    s.refresheventdata = true;
    gotoScene("showevents");
  } else {
    qx_->waitOff();
  }
}

void App::resumeRouteGuard() {
  Session& s = session();
  if (guardResumesHome(scenes().currentName(), s.myData)) {
    s.refresheventdata = true;
    gotoScene("showjobs");
  } else {
    qx_->waitOff();
  }
}

}  // namespace core
