#include "screens/info/insurance.hpp"

#include "core/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {

void Insurance::create(const engine::SceneEvent& /*event*/) {
  container_ = core::newDrawerContainer(app_, view());
  const double top = addScreenChrome(app_, *container_, "I |2| N |2| S |2| U |2| R |2| A |2| N |2| C |2| E");
  core::addMenuButton(app_, *container_, container_);
  addPageStack(app_, *container_, kPages, top);
}

void Insurance::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Will) {
    core::drawerScreenWillShow(app_, *container_);
  } else {
    core::drawerScreenDidShow(app_, container_);
  }
}

}  // namespace screens
