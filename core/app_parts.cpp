/*
 * Builds the concrete side menu and notification handler behind their interfaces, so callers
 * depend only on the interfaces.
 */
#include "core/app_parts.hpp"

#include "core/notifications.hpp"
#include "core/side_menu_drawer.hpp"

namespace core {

std::unique_ptr<SideMenu> makeSideMenu(App& app) { return std::make_unique<SideMenuDrawer>(app); }
std::unique_ptr<NotificationHandler> makeNotificationHandler(App& app) { return std::make_unique<Notifications>(app); }

}  // namespace core
