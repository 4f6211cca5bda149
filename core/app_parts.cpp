#include "core/app_parts.hpp"

namespace core {

// Neither the drawer nor the notification handling is built yet.
std::unique_ptr<SideMenu> makeSideMenu(App& /*app*/) { return nullptr; }
std::unique_ptr<NotificationHandler> makeNotificationHandler(App& /*app*/) { return nullptr; }

}  // namespace core
