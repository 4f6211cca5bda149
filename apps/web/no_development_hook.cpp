#include "development_hook.hpp"

namespace web_app {

// A shipped build has no hook.
void startDevelopmentHook(core::App& /*app*/, engine::Runtime& /*runtime*/, bool /*productionMode*/) {}

}  // namespace web_app
