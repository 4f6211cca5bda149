/*
 * Decides whether a run may use the development options and starts those that were asked for.
 * refusedSeams only gives the reason for a refusal; startDevelopmentSeams tests production mode
 * again itself before it makes the agent, and hands the mode on to demoLogin. The caller must keep
 * the returned object, since the agent ends with it.
 */
#include "development_seams.hpp"

#include <cstdio>

#include "demo_sign_in.hpp"
#include "journey_agent.hpp"

namespace desktop_app {
namespace {

class StartedSeams final : public DevelopmentSeams {
 public:
  std::unique_ptr<JourneyAgent> journeyAgent;
};

}  // namespace

std::string refusedSeams(const std::vector<std::string>& args, const desktop::Settings& device, bool productionMode) {
  if (!productionMode) return {};
  // The first match is the one reported when several options are refused.
  if (device.clockStart || !device.timeZone.empty()) return "--clock and --time-zone are for development runs only";
  if (desktop::hasFlag(args, "journey-agent")) return "--journey-agent is for development runs only";
  if (device.position) return "--position is for development runs only";
  return {};
}

std::unique_ptr<DevelopmentSeams> startDevelopmentSeams(core::App& app, engine::Runtime& runtime,
                                                        desktop::DesktopDevice& device, QObject& owner,
                                                        const std::vector<std::string>& args, bool productionMode) {
  auto seams = std::make_unique<StartedSeams>();
  std::string demoError;
  if (std::optional<DemoLogin> demo = demoLogin(args, productionMode, &demoError)) {
    startDemoSignIn(app, owner, std::move(*demo));
  } else if (!demoError.empty()) {
    // A demo sign-in that cannot be had is told on stderr, and the start goes on without it.
    std::fprintf(stderr, "guardapp: %s\n", demoError.c_str());
  }
  if (desktop::hasFlag(args, "journey-agent") && !productionMode) {
    seams->journeyAgent = std::make_unique<JourneyAgent>(app, runtime, device);
  }
  return seams;
}

}  // namespace desktop_app
