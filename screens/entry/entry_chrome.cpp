/*
 * Places the buttons and text lines of the entry screens; sizes come from the sheet's frame data,
 * so a button's position is known before it is made.
 */
#include "screens/entry/entry_chrome.hpp"

namespace screens {

engine::ButtonPtr addCornerButton(core::App& app, engine::Group& view, Corner corner, int sheet, const std::string& up,
                                  const std::string& down, const std::string& id, std::function<void()> onRelease) {
  qx::QX& kit = app.qx();
  const assets::SheetDescriptor* info = kit.mySheetsInfo.at(static_cast<std::size_t>(sheet));
  const double width = info != nullptr ? info->getFrameWidth(up) : 0;
  const double height = info != nullptr ? info->getFrameHeight(up) : 0;
  // The button is placed by its middle, so half its size keeps it flush with the corner: a frame
  // 60 wide has its middle 30 in from the left edge. Without sheet data both sizes are 0 and the
  // middle lands on the corner itself.
  const double x = corner == Corner::TopLeft ? kit.ScreenLeft + width / 2 : kit.ScreenRight - width / 2;
  // onRelease is called without a test, so it must hold a function.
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
  line->setPosition(x, y);
  return line;
}

}  // namespace screens
