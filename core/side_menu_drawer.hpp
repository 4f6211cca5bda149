#pragma once

#include <span>
#include <string>

#include "core/side_menu.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/text.hpp"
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
// per destination of the user's kind, from sign-in until sign-out.
class SideMenuDrawer final : public SideMenu {
 public:
  explicit SideMenuDrawer(App& app) : app_(app) {}
  ~SideMenuDrawer() override;

  // Builds a new drawer for the user kind, replacing any earlier one, and
  // puts it beneath every screen.
  void setup_list(const std::string& userType) override;
  void setName(const std::string& name) override;
  void setShown(bool shown) override;
  void remove() override;
  void setCloser(std::function<void()> close) override { closer_ = std::move(close); }

  // A row released: ignored unless the drawer is open (list_offset 280);
  // else a plain change to the row's screen for the signed-in user's kind,
  // or the sign-out.
  void side_choice(engine::Button& row);

  // The drawer's display objects, for tests.
  const engine::ContainerPtr& drawer() const { return main_container_; }
  const engine::TextPtr& nameText() const { return myname_; }
  const engine::GroupPtr& avatar() const { return myavatar_; }

 private:
  void addAvatar(engine::Group& drawer, double nameBoxTop);

  App& app_;
  engine::ContainerPtr main_container_;  // the drawer
  engine::TextPtr myname_;               // its name text
  engine::GroupPtr myavatar_;            // its picture
  std::function<void()> closer_;         // while it is open
};

}  // namespace core
