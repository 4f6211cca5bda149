#pragma once

// What a development build of guardapp adds for its tests and demos: the
// demo sign-in (demo_sign_in.hpp), the journey agent (journey_agent.hpp)
// and a pinned clock (--clock, --time-zone). A shipped build (configured
// with GUARDAPP_TEST_SEAMS off) compiles none of them in and refuses their
// options; a development build refuses them in production mode.

#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"
#include "platform/qt/settings.hpp"

namespace desktop_app {

// Keeps the seams that were started for as long as it lives.
class DevelopmentSeams {
 public:
  virtual ~DevelopmentSeams() = default;
};

// Why this run may not have what its command line asks for (a seam in a
// build without them, or in production mode), as a word for stderr; empty
// when it may.
std::string refusedSeams(const std::vector<std::string>& args, const desktop::Settings& device, bool productionMode);

// Starts the seams the command line asks for, on an app that has started.
std::unique_ptr<DevelopmentSeams> startDevelopmentSeams(core::App& app, engine::Runtime& runtime,
                                                        desktop::DesktopDevice& device, QObject& owner,
                                                        const std::vector<std::string>& args, bool productionMode);

}  // namespace desktop_app
