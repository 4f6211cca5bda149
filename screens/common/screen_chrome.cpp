/*
 * Draws what screens have in common: the background with header and title, the buttons in the top
 * corners and centred text. addScreenChrome returns the y at which the title bar ends, so that a
 * screen can start its content there.
 */
#include "screens/common/screen_chrome.hpp"

#include "screens/common/drawer_screen.hpp"

namespace screens {

double addScreenChrome(core::App& app, engine::Group& group, const std::string& title) {
  const engine::Display& display = app.display();
  qx::QX& kit = app.qx();

  // Added first, so that whatever joins the group later lies above it and gets its touches before
  // the background swallows them.
  auto background = display.newImageRect("gfx/bg_blur.png", 420, 610, &group);
  background->setPosition(kit.ScreenCenterX, kit.ScreenCenterY);
  background->setTouchListener(onBgTouch);

  auto header = group.insert(kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop, "header_keel@2x", 0.5, 0));
  auto titleBar =
      group.insert(kit.qxImageRect(1, kit.ScreenCenterX, kit.ScreenTop + header->height(), "title@2x", 0.5, 0));
  const double bottom = titleBar->y() + titleBar->height();

  auto words = display.newGroup(&group);
  kit.modText(*words, title, 14, 0, bottom - 6, "Roboto-Thin", "center", qx::kAccent);
  const port::Rect bounds = words->contentBounds();
  // The title is drawn around x 0, measured, and its group then moved: if its bounds centre on 4
  // and the screen on 160, the group goes to 156. Empty bounds have no centre to align.
  if (!bounds.empty()) words->setX(kit.ScreenCenterX - bounds.center().x);
  return bottom;
}

engine::ButtonPtr addCornerButton(core::App& app, engine::Group& view, Corner corner, int sheet, const std::string& up,
                                  const std::string& down, const std::string& id, std::function<void()> onRelease) {
  qx::QX& kit = app.qx();
  const assets::SheetDescriptor* info = kit.mySheetsInfo.at(static_cast<std::size_t>(sheet));
  const double width = info != nullptr ? info->getFrameWidth(up) : 0;
  const double height = info != nullptr ? info->getFrameHeight(up) : 0;
  // The button is placed by its centre, so half its size keeps it flush with the corner: an `up`
  // frame 40 wide stands 20 units in from the side. The `down` frame is not measured.
  const double x = corner == Corner::TopLeft ? kit.ScreenLeft + width / 2 : kit.ScreenRight - width / 2;
  return kit.buttonWidget(sheet, &view, x, kit.ScreenTop + height / 2, up, down,
                          [onRelease = std::move(onRelease)](engine::Button&) { onRelease(); }, {.id = id});
}

engine::TextPtr addEntryText(core::App& app, engine::Group& group, const std::string& text, double fontSize, double x,
                             double y, port::Color color, double wrapWidth) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = fontSize;
  style.align = engine::TextAlign::Center;
  style.wrapWidth = wrapWidth;
  style.color = color;
  auto line = app.display().newText(text, style, &group);
  // No anchor is set here, so (x, y) refers to the engine's default anchor point of the text.
  line->setPosition(x, y);
  return line;
}

}  // namespace screens
