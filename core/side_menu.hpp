#pragma once

#include <functional>
#include <string>

namespace core {

// How far a screen slides to uncover the drawer.
inline constexpr double kDrawerOffset = 280;

// The side-menu drawer beneath every screen, as the rest of the app sees it.
// Its display objects are its own: screens and the core reach them only
// through these calls.
class SideMenu {
 public:
  virtual ~SideMenu() = default;
  // Builds the drawer for the user kind (UserType of the signed-in user)
  // and puts it beneath every screen, replacing any earlier one.
  virtual void setup_list(const std::string& userType) = 0;
  // The name under the drawer's picture.
  virtual void setName(const std::string& name) = 0;
  // Shows or hides the drawer beneath the screens: a screen that moves its
  // content out of the way hides it so that it does not show through.
  virtual void setShown(bool shown) = 0;
  // Takes the drawer away (sign-out); a later setup_list builds it anew.
  virtual void remove() = 0;
  // How the open drawer closes (the screen over it slides back): set by the
  // screen that opened it, cleared when it closes. The back key runs it.
  virtual void setCloser(std::function<void()> close) = 0;
};

}  // namespace core
