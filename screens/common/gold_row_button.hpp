#pragma once

#include <functional>
#include <string>

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/widgets/button.hpp"

namespace screens {

// A wide row button with a worded label in the button font, gold on the
// dark row, white while pressed: the steps of a job (ON MY WAY, CHECK IN)
// and what the Client does for its agents. Centred on (x, y) in `group`.
engine::ButtonPtr addGoldRowButton(core::App& app, engine::Group& group, double x, double y, const std::string& id,
                                   const std::string& text, std::function<void()> onRelease);

}  // namespace screens
