/*
 * Lays out the top of a page from the screen's upper edge downwards: the title bar hangs from the
 * measured height of the header, and the returned edge follows from both.
 */
#include "screens/common/screen_chrome.hpp"

#include "screens/common/drawer_screen.hpp"

namespace screens {

double addScreenChrome(core::App& app, engine::Group& group, const std::string& title) {
  const engine::Display& display = app.display();
  qx::QX& kit = app.qx();

  auto background = display.newImageRect("gfx/bg_blur.png", 420, 610, &group);
  background->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  background->setTouchListener(onBgTouch);

  auto header = group.insert(kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop, "header_keel@2x", 0.5, 0));
  auto titleBar =
      group.insert(kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop + header->height(), "title@2x", 0.5, 0));
  const double bottom = titleBar->y() + titleBar->height();

  auto words = display.newGroup(&group);
  kit.modText(*words, title, 14, 0, bottom - 6, "Roboto-Thin", "center", qx::kAccent);
  // The title is drawn around x 0 and measured before it is moved, so the shift cancels any offset
  // of its real middle: a middle at 20 puts the group 20 left of the screen's centre. An empty
  // title has nothing to measure and stays put.
  const port::Rect bounds = words->contentBounds();
  if (!bounds.empty()) words->setX(kit.ScreenCenterX - bounds.center().x);
  return bottom;
}

}  // namespace screens
