#include "core/resume_chain.hpp"

#include "core/app.hpp"
#include "core/record_fields.hpp"
#include "core/resume_aware.hpp"
#include "core/resume_routes.hpp"
#include "core/startup_data.hpp"

namespace core {

void ResumeChain::stepFailed(std::function<void()> retry) {
  // Every step alike: the wait overlay stays on under the alert and through
  // the retry. CANCEL gives the refresh up: the user is back on the screen
  // it was on, with what it had before the resume. A suspend that takes
  // the alert away leaves the overlay for the next resume, which starts the
  // chain again from its first step.
  app_.connectionErrorOrBack(
      std::move(retry), [this] { settle(); }, [] {});
}

void ResumeChain::loadNewConfig2() {
  app_.backend().queryObjects(
      "orvikconfig", {},
      app_.lifetime().guard(
          [this](const backend::Result &result) { onGetNewConfig2(result); }));
}

void ResumeChain::onGetNewConfig2(const backend::Result &result) {
  if (!result.ok()) {
    stepFailed([this] { loadNewConfig2(); });
    return;
  }
  readFeatureSwitches(app_.session(), result);
  loadConfig2();
}

void ResumeChain::loadConfig2() {
  app_.backend().fetchConfig(app_.lifetime().guard(
      [this](const backend::Result &result) { readconfig2(result); }));
}

void ResumeChain::readconfig2(const backend::Result &result) {
  if (!result.ok()) {
    stepFailed([this] { loadConfig2(); });
    return;
  }
  readConfigParams(app_.session(), result);
  if (app_.versionGate()) {
    app_.gotoScene("version");
    return;
  }
  if (!resumeSkipsUserFetch(app_.scenes().currentName())) {
    resumeFetchUser();
    return;
  }
  settle();
}

void ResumeChain::resumeFetchUser() {
  // Nobody has signed in since the app started (say on the password-reset
  // screen): there is no session to fetch the user with, so the refresh
  // ends here rather than offering a RETRY that cannot succeed.
  if (!app_.signedIn()) {
    app_.qx().waitOff();
    return;
  }
  app_.backend().fetchCurrentUser(app_.lifetime().guard(
      [this](const backend::Result &result) { onResumeUser(result); }));
}

void ResumeChain::onResumeUser(const backend::Result &result) {
  if (!result.ok()) {
    stepFailed([this] { resumeFetchUser(); });
    return;
  }
  app_.session().myData =
      result.response.is_object() ? result.response : Record::object();
  if (textOf(app_.session().myData, "UserType") == "Client")
    app_.finishPendingOrder();
  // The route looks at the screen that is current when the timer fires.
  app_.runtime().timers().after(
      1000,
      [this] {
        if (textOf(app_.session().myData, "UserType") == "Client") {
          resumeRouteClient();
        } else {
          resumeRouteGuard();
        }
      },
      &app_.lifetime());
}

void ResumeChain::resumeRouteClient() {
  Session &s = app_.session();
  if (clientResumesHome(app_.scenes().currentName(), s.updateMode)) {
    s.refresheventdata = true;
    app_.gotoScene("showevents");
  } else {
    app_.qx().waitOff();
  }
}

void ResumeChain::resumeRouteGuard() {
  Session &s = app_.session();
  if (guardResumesHome(app_.scenes().currentName(), s.myData)) {
    s.refresheventdata = true;
    app_.gotoScene("showjobs");
  } else {
    app_.qx().waitOff();
  }
}

void ResumeChain::settle() {
  app_.qx().waitOff();
  if (auto *screen = app_.scenes().currentAs<ResumeAware>())
    screen->onResumeSettled();
}

} // namespace core
