#pragma once

#include <functional>

class QObject;
class QWidget;

namespace desktop {

// Calls `changed(true)` when `widget` gains the keyboard focus and
// `changed(false)` when it loses it, for as long as the widget lives or
// until the returned watcher is deleted. The window itself going to the
// background or coming back (another window activated, a menu or popup) is
// no change: the widget keeps its focus for when the user comes back.
QObject* watchFocus(QWidget* widget, std::function<void(bool)> changed);

}  // namespace desktop
