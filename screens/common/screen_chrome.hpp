#pragma once

#include <string>

#include "core/app.hpp"

namespace screens {

// The blurred background (swallowing touches), the header bar and the
// title bar with the spaced title centred on it, into `group`. Returns the
// title bar's bottom edge, where the page's own content starts.
double addScreenChrome(core::App& app, engine::Group& group, const std::string& title);

}  // namespace screens
