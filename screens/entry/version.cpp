/*
 * Lays out a static notice: a blurred backdrop, a header, a title bar just beneath it, the spaced
 * title and one wrapped message. The view is complete after create; show then waits for the did
 * phase to take down the wait overlay and open the curtain.
 */
#include "screens/entry/version.hpp"

namespace screens {

void Version::create(const engine::SceneEvent& /*event*/) {
  const engine::Display& display = app_.display();
  qx::QX& kit = app_.qx();

  auto background = display.newImageRect("gfx/bg_blur.png", 420, 610, &view());
  background->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  background->setTouchListener([](const engine::TouchEvent&) { return true; });

  auto header = view().insert(kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop, "header_keel@2x", 0.5, 0));
  auto titleBar = view().insert(
      kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop + header->height(), "title@2x", 0.5, 0));

  // The spaced title, centred on the title bar.
  auto title = display.newGroup(&view());
  kit.modText(*title, "N |2| E |2| W |10| V |2| E |2| R |2| S |2| I |2| O |2| N", 14, 0,
              titleBar->y() + titleBar->height() - 6, "Roboto-Thin", "center", qx::kAccent);
  // The shift assumes the group still stands at x 0: with a screen centre of 160 and text centred
  // on 100, the group moves to 60. Empty bounds give no centre to align.
  const port::Rect bounds = title->contentBounds();
  if (!bounds.empty()) title->setX(kit.ScreenCenterX - bounds.center().x);

  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = 16;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = 230;
  auto message = display.newText(kMessage, style, &view());
  message->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
}

void Version::show(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did) return;
  app_.qx().waitOff();
  app_.qx().FadeIn(400);
}

}  // namespace screens
