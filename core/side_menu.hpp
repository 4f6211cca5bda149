#pragma once

#include <string>

namespace core {

// The side-menu drawer beneath every screen, as the app's start-up and
// sign-in see it. Its implementation keeps the drawer in the session
// (main_container, myname, myavatar, list_offset).
class SideMenu {
 public:
  virtual ~SideMenu() = default;
  // Builds the drawer for the user kind (UserType of the signed-in user)
  // and puts it beneath every screen.
  virtual void setup_list(const std::string& userType) = 0;
};

}  // namespace core
