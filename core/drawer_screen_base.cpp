/*
 * Ties a screen's show phases to its drawer container. makeContainer must run before
 * addMenuButton, which dereferences the container; show does nothing while there is none.
 */
#include "core/drawer_screen_base.hpp"

#include "core/drawer_screen.hpp"

namespace core {

void DrawerScreen::show(const engine::SceneEvent& event) {
  if (!container_) return;
  if (event.phase == engine::Phase::Will) {
    drawerScreenWillShow(app_, *container_);
  } else {
    drawerScreenDidShow(app_, container_);
  }
}

engine::Container& DrawerScreen::makeContainer() {
  container_ = newDrawerContainer(app_, view());
  return *container_;
}

void DrawerScreen::addMenuButton() { core::addMenuButton(app_, *container_, container_); }

}  // namespace core
