/*
 * Keeps the scene's one container and passes it to the shared drawer functions, so makeContainer
 * has to run before addMenuButton or container().
 */
#include "screens/common/drawer_screen_base.hpp"

#include "screens/common/drawer_screen.hpp"

namespace screens {

void DrawerScreen::show(const engine::SceneEvent& event) {
  // Without a container there is nothing to place or slide.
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

void DrawerScreen::addMenuButton(std::function<void()> first) {
  screens::addMenuButton(app_, *container_, container_, std::move(first));
}

}  // namespace screens
