#pragma once

#include <functional>
#include <string>

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/button.hpp"

namespace screens {

// The blurred background (swallowing touches), the header bar and the
// title bar with the spaced title centred on it, into `group`. Returns the
// title bar's bottom edge, where the page's own content starts.
double addScreenChrome(core::App& app, engine::Group& group, const std::string& title);

enum class Corner { TopLeft, TopRight };

// A header button in a top corner of the visible area; `id` tells it apart.
engine::ButtonPtr addCornerButton(core::App& app, engine::Group& view, Corner corner, int sheet, const std::string& up,
                                  const std::string& down, const std::string& id, std::function<void()> onRelease);

// A line of "Roboto-Thin" text centred on (x, y), wrapped when `wrapWidth` is
// not 0.
engine::TextPtr addEntryText(core::App& app, engine::Group& group, const std::string& text, double fontSize, double x,
                             double y, port::Color color = {1, 1, 1, 1}, double wrapWidth = 0);

}  // namespace screens
