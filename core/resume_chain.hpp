#pragma once

#include <functional>

#include "backend/backend_service.hpp"

namespace core {

class App;

// The chain a resume runs: the feature switches, then the configuration
// (and its version gate), then the user, then perhaps the way home. One
// step each, each started from the previous one's success; a step that
// fails offers RETRY (that step again) and CANCEL (the screen as it was).
// The app forwards its own names to it.
class ResumeChain {
public:
  explicit ResumeChain(App &app) : app_(app) {}

  void loadNewConfig2();
  void onGetNewConfig2(const backend::Result &result);
  void loadConfig2();
  void readconfig2(const backend::Result &result);
  void resumeFetchUser();
  void onResumeUser(const backend::Result &result);
  void resumeRouteClient();
  void resumeRouteGuard();

private:
  // The connection-error alert of a step.
  void stepFailed(std::function<void()> retry);
  // The refresh is over on the current screen: the wait overlay goes and
  // the screen hears of it.
  void settle();

  App &app_;
};

} // namespace core
