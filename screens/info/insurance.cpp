/*
 * Puts the notice together from shared parts, starting the page stack at the height that the title
 * chrome returns.
 */
#include "screens/info/insurance.hpp"

#include "screens/common/drawer_screen.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {

void Insurance::create(const engine::SceneEvent& /*event*/) {
  engine::Container& content = makeContainer();
  const double top = addScreenChrome(app_, content, "I |2| N |2| S |2| U |2| R |2| A |2| N |2| C |2| E");
  addMenuButton();
  addPageStack(app_, content, kPages, top);
}

}  // namespace screens
