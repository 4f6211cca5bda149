#pragma once

#include <memory>

#include "core/notification_handler.hpp"
#include "core/side_menu.hpp"

namespace core {

class App;

// The parts of the app that the entry module plugs in at start-up; null
// while a part is not there.
std::unique_ptr<SideMenu> makeSideMenu(App& app);
std::unique_ptr<NotificationHandler> makeNotificationHandler(App& app);

}  // namespace core
