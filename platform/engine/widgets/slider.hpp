#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/widgets/widget_support.hpp"

namespace engine {

class Slider;

enum class SliderPhase { Began, Moved, Ended };

struct SliderOptions {
  std::string id = "slider";
  // The centre of the track, unless the anchors say otherwise.
  double x = 0;
  double y = 0;
  double anchorX = 0.5;
  double anchorY = 0.5;
  double width = 200;
  SheetPtr sheet{};
  FrameRef handleFrame{};
  // The track: end caps at their own width, the middle stretched between.
  FrameRef leftFrame{};
  FrameRef middleFrame{};
  FrameRef rightFrame{};
  int value = 50;  // 0..100
  // What a value stands for (a number of agents, of hours): a step of the
  // keyboard or the wheel goes to the next value that stands for another.
  // Without it a step is 5.
  std::function<int(int value)> stands{};
  std::function<void(Slider&, SliderPhase, int value)> listener{};
};

// A horizontal slider: the handle's centre travels the track's width, from
// value 0 at the left end to 100 at the right. A touch anywhere on the track
// puts the handle under the finger and drags it.
class Slider : public Group {
 public:
  static std::shared_ptr<Slider> create(WidgetContext context, SliderOptions options);

  int value() const { return value_; }
  // Places the handle; no listener call.
  void setValue(int value);
  // One step up (direction > 0) or down, as a key or a wheel notch moves
  // it: up to the first value that stands for more, down to the lowest
  // that stands for less. The listener hears Began and Ended at the new
  // value; at an end nothing moves and it hears nothing.
  void step(int direction);

  const ImagePtr& handle() const { return handle_; }

  const char* kind() const override { return "slider"; }
  std::string describe() const override { return std::to_string(value_); }

 private:
  explicit Slider(SliderOptions options);
  void onStageChanged(Stage* stage) override;
  bool onTouch(const TouchEvent& event);
  void followFinger(const TouchEvent& event);

  SliderOptions options_;
  double left_ = 0;   // x of value 0, in the slider's coordinates
  double centreY_ = 0;
  ImagePtr handle_;
  int value_ = 0;
  std::optional<int> touchId_;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace engine
