#pragma once

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"

namespace web_app {

// What a browser test reads of the running app, in development builds only
// (GUARDAPP_TEST_SEAMS) and never in production mode: the page's
// guardappDev.scene() names the current screen, guardappDev.find(id) gives
// the page position of the middle of the shown object of that id, to tap
// there as a finger would, and guardappDev.signIn(email, password) signs
// an account in from the welcome menu as the sign-in screen does (the
// password handed over in the page, never in its address). Without it they
// all answer nothing. It starts the journeys' agent too (journey_agent.hpp).
void startDevelopmentHook(core::App& app, engine::Runtime& runtime, bool productionMode);

}  // namespace web_app
