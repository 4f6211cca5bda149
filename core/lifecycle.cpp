// The app's lifecycle events; a resume starts the resume chain
// (core/resume_chain.hpp).

#include "core/app.hpp"
#include "core/event_countdown.hpp"
#include "core/resume_aware.hpp"

namespace core {

void App::onSystemEvent(port::LifecycleEvent event) {
  Session& s = session();
  switch (event) {
    case port::LifecycleEvent::Start:
      // Start and resume both clear the badge.
      device_.push().setBadge(0);
      break;
    case port::LifecycleEvent::Suspend:
      core::stopEventCoundown(*this);
      // An alert is dismissed only when the session holds one.
      if (s.network_alert) device_.nativeUi().dismissAlert(*s.network_alert);
      break;
    case port::LifecycleEvent::Resume:
      device_.push().setBadge(0);
      if (s.splashvideo) s.splashvideo->setVisible(false);
      // Only a current screen that is ResumeAware is told of the resume, and it is told before the
      // wait overlay goes up and loadNewConfig2 runs.
      if (auto* screen = scenes().currentAs<ResumeAware>()) screen->onResumed();
      qx_->waitOn("Refreshing Data...");
      loadNewConfig2();
      break;
    case port::LifecycleEvent::Exit:
      break;
  }
}

}  // namespace core
