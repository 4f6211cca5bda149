#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app.hpp"
#include "platform/engine/scene.hpp"
#include "screens/entry/entry_field.hpp"

namespace screens {

// How the entry screens leave: their text fields fade to transparent while
// the curtain closes (400 ms each), then a plain change to `name`. A later
// call before the curtain has closed replaces the target. When there is no
// screen of that name the app keeps the user here: the fields come back and
// `refused` restores whatever else the screen had put away.
void leaveScene(core::App& app, engine::Scene& scene, const std::vector<FieldPtr>& fields, const std::string& name,
                std::function<void()> refused = {});

}  // namespace screens
