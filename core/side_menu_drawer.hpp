#pragma once

#include <span>
#include <string>

#include "core/side_menu.hpp"
#include "platform/engine/widgets/button.hpp"

namespace core {

class App;

// One row of the drawer: its icon frame (sheet 3) and its label.
struct SideMenuRow {
  const char* icon;
  const char* label;
};

// The rows for a user kind, top to bottom; any kind but "Client" gets the
// Guard rows. The last row signs out.
std::span<const SideMenuRow> sideMenuItems(const std::string& userType);

// The drawer beneath every screen: the user's picture and name and one row
// per destination of the user's kind. It lives in the session
// (main_container, myname, myavatar) from sign-in until sign-out.
class SideMenuDrawer final : public SideMenu {
 public:
  explicit SideMenuDrawer(App& app) : app_(app) {}
  ~SideMenuDrawer() override;

  // Builds a new drawer for the user kind, replacing any earlier one, and
  // puts it beneath every screen.
  void setup_list(const std::string& userType) override;

  // A row released: ignored unless the drawer is open (list_offset 280);
  // else a plain change to the row's screen for the signed-in user's kind,
  // or the sign-out.
  void side_choice(engine::Button& row);

 private:
  void addAvatar(engine::Group& drawer, double nameBoxTop);

  App& app_;
};

// Signs the user out: the drawer goes, every other screen is discarded, the
// saved login stops signing in by itself, and the curtain fades to `menu`.
// No backend call.
void signOut(App& app);

}  // namespace core
