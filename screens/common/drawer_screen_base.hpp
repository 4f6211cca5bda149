#pragma once

#include <functional>

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/scene.hpp"

namespace screens {

// A screen reachable from the side-menu drawer: its content lives in one
// container that slides off the drawer and back, and its show handling
// follows the drawer's rules (the container at list_offset in "will", a fade
// in or the slide closing the drawer in "did"). Screens build their content
// into container() from create and call DrawerScreen::show when they
// override show.
class DrawerScreen : public engine::Scene {
 public:
  explicit DrawerScreen(core::App& app) : app_(app) {}

  void show(const engine::SceneEvent& event) override;

 protected:
  // Makes the content container; call first in create.
  engine::Container& makeContainer();
  // The header's menu button that opens and closes the drawer; add it after
  // the header so that it stands on top. `first` runs before each move.
  void addMenuButton(std::function<void()> first = {});
  engine::Container& container() const { return *container_; }

  core::App& app_;

 private:
  engine::ContainerPtr container_;
};

}  // namespace screens
