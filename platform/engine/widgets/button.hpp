#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/widgets/widget_support.hpp"

namespace engine {

class Button;

// A label on a button. A centred label stands at the button's centre; a
// left-aligned one starts `inset` units from the button's left edge, a
// right-aligned one ends `inset` units from its right edge. The offsets move
// it from there. No text, no label.
struct ButtonLabel {
  std::string text{};
  std::string font = TextStyle{}.font;
  double fontSize = 14;
  port::Color color{1, 1, 1, 1};
  port::Color pressedColor{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  double inset = 0;
  double xOffset = 0;
  double yOffset = 0;
};

struct ButtonOptions {
  std::string id = "button";
  double x = 0;
  double y = 0;
  // Where the button's box lies around (x, y); the default centres it.
  double anchorX = 0.5;
  double anchorY = 0.5;
  SheetPtr sheet{};
  FrameRef normalFrame{};
  FrameRef pressedFrame{};  // none: the normal frame stays while pressed
  ButtonLabel label{};
  std::function<void(Button&)> onPress{};
  std::function<void(Button&)> onRelease{};
  // Sees every phase of the button's touch before the button does. It may
  // hand the touch to a scroll view, which cancels it here.
  std::function<void(Button&, const TouchEvent&)> onEvent{};
};

// A two-state button drawn from sheet frames, at the normal frame's size.
// It keeps the touch that began on it: pressed while the finger is inside,
// released (onRelease) only when the finger lifts inside.
class Button : public Group {
 public:
  static std::shared_ptr<Button> create(WidgetContext context, ButtonOptions options);

  bool isPressed() const { return pressed_; }
  bool isEnabled() const { return enabled_; }
  // A disabled button lets touches pass to what lies beneath.
  void setEnabled(bool enabled);

  void setLabel(std::string text);
  // Null when the button was made without a label.
  const TextPtr& label() const { return label_; }
  const ImagePtr& image() const { return image_; }

  const char* kind() const override { return "button"; }
  std::string describe() const override { return label_ ? label_->text() : std::string{}; }

 private:
  Button(WidgetContext context, ButtonOptions options);
  void onStageChanged(Stage* stage) override;
  bool onTouch(const TouchEvent& event);
  bool follows(const TouchEvent& event) const;
  void track(const TouchEvent& event);
  void setPressed(bool pressed);

  ButtonOptions options_;
  int normalFrame_ = 0;
  int pressedFrame_ = 0;
  ImagePtr image_;
  TextPtr label_;
  bool enabled_ = true;
  bool pressed_ = false;
  std::optional<int> touchId_;  // the touch the button follows
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine
