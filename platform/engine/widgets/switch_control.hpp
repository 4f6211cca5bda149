#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/widgets/widget_support.hpp"

namespace engine {

class Switch;

enum class SwitchStyle {
  Checkbox,  // a tap toggles it
  Radio,     // a tap turns it on and its radio siblings off
};

struct SwitchOptions {
  std::string id = "switch";
  double x = 0;
  double y = 0;
  double anchorX = 0.5;
  double anchorY = 0.5;
  SwitchStyle style = SwitchStyle::Checkbox;
  SheetPtr sheet{};
  FrameRef offFrame{};
  FrameRef onFrame{};
  bool initiallyOn = false;
  std::function<void(Switch&)> onPress{};
  // After a tap has changed the state (and a radio's siblings).
  std::function<void(Switch&)> onRelease{};
};

// An on/off control drawn from two sheet frames, at the off frame's size.
// Radio switches form a group with the radio switches among their siblings
// in one parent group: at most one of them is on.
class Switch : public Group {
 public:
  static std::shared_ptr<Switch> create(WidgetContext context, SwitchOptions options);

  bool isOn() const { return on_; }
  SwitchStyle style() const { return options_.style; }
  // Turning a radio on turns its siblings off. With `fireHandler` the
  // onRelease handler runs as after a tap.
  void setState(bool on, bool fireHandler = false);

  const ImagePtr& image() const { return image_; }

  const char* kind() const override { return "switch"; }
  std::string describe() const override { return on_ ? "on" : "off"; }

 private:
  explicit Switch(SwitchOptions options);
  void onStageChanged(Stage* stage) override;
  bool onTouch(const TouchEvent& event);
  void show(bool on);
  void turnOffRadioSiblings();

  SwitchOptions options_;
  int offFrame_ = 0;
  int onFrame_ = 0;
  ImagePtr image_;
  bool on_ = false;
  std::optional<int> touchId_;
};

using SwitchPtr = std::shared_ptr<Switch>;

}  // namespace engine
