/*
 * Builds one labelled button from the two frames of sheet 7, centres it on (x, y) in the group and
 * hands it back to the caller.
 */
#include "screens/common/gold_row_button.hpp"

#include <utility>

#include "qxlibs/qx.hpp"

namespace screens {

engine::ButtonPtr addGoldRowButton(core::App& app, engine::Group& group, double x, double y, const std::string& id,
                                   const std::string& text, std::function<void()> onRelease) {
  engine::ButtonOptions options{
      .id = id,
      .x = x,
      .y = y,
      .sheet = app.qx().mySheets[7],
      .normalFrame = "begin_box_up@2x",
      .pressedFrame = "begin_box_down@2x",
      .label = {.text = text, .font = "FuturaLT", .fontSize = 16, .color = qx::kAccent, .pressedColor = {1, 1, 1, 1}},
      .onRelease = [onRelease = std::move(onRelease)](engine::Button&) {
        // Calling an empty std::function throws, so a button given no action does nothing when
        // released.
        if (onRelease) onRelease();
      }};
  auto button = engine::Button::create(app.runtime(), std::move(options));
  group.insert(button);
  return button;
}

}  // namespace screens
