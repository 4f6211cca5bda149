#pragma once

#include <memory>
#include <string>

#include "platform/engine/display_object.hpp"
#include "platform/port/native_controls.hpp"

namespace engine {

// A native control standing in the display tree. It follows the tree's
// position, scale, alpha and visibility, but the device draws it above
// everything else. The stage keeps its placement up to date at each frame;
// once off the stage it is hidden at once.
class NativeNodeBase : public DisplayObject {
 public:
  ~NativeNodeBase() override;

  port::Size size() const override { return {width_, height_}; }
  void setSize(double width, double height) { width_ = width; height_ = height; }

  // Where the control should stand now (hidden when not on a stage, or
  // while a modal layer covers it).
  port::NativePlacement placement() const;
  // Set by the stage at each frame: a shown modal layer lies above it.
  void setUnderModal(bool under) { underModal_ = under; }
  bool isUnderModal() const { return underModal_; }
  // Pushes the placement to the device when it changed since the last push.
  void syncPlacement();

  virtual port::NativeControl& baseControl() = 0;

 protected:
  NativeNodeBase(double width, double height) : width_(width), height_(height) {}
  void onStageChanged(Stage* stage) override;

 private:
  double width_;
  double height_;
  bool placed_ = false;
  bool underModal_ = false;
  port::NativePlacement last_;
  Stage* attachedTo_ = nullptr;  // the stage that keeps its placement
};

template <class Control>
class NativeNode final : public NativeNodeBase {
 public:
  static std::shared_ptr<NativeNode> create(std::unique_ptr<Control> control, double width,
                                            double height, const char* kindName) {
    return std::shared_ptr<NativeNode>(new NativeNode(std::move(control), width, height, kindName));
  }

  Control& control() { return *control_; }
  const Control& control() const { return *control_; }
  port::NativeControl& baseControl() override { return *control_; }

  const char* kind() const override { return kind_; }

 private:
  NativeNode(std::unique_ptr<Control> control, double width, double height, const char* kindName)
      : NativeNodeBase(width, height), control_(std::move(control)), kind_(kindName) {}
  std::unique_ptr<Control> control_;
  const char* kind_;
};

using TextFieldNode = NativeNode<port::TextField>;
using TextBoxNode = NativeNode<port::TextBox>;
using WebViewNode = NativeNode<port::WebView>;
using VideoNode = NativeNode<port::VideoPlayer>;
using MapNode = NativeNode<port::MapView>;

}  // namespace engine
