#pragma once

#include <string>

#include "platform/engine/display.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/text.hpp"

namespace qx {

// What is shown during network work: a dimming layer that swallows every
// touch, the info box with a spinner and a line of text. Built hidden; one
// hide undoes any number of shows.
class WaitOverlay {
 public:
  // `sheet1` holds the box and the spinner frames; `content` is the content
  // area, whose centre everything is laid out around.
  WaitOverlay(const engine::Display& display, const engine::SheetPtr& sheet1, port::Size content);

  void show(const std::string& text);
  void hide();
  bool isShown() const { return shown_; }

  // Everything above, for putting it on the stage.
  const engine::GroupPtr& group() const { return group_; }
  const engine::ImagePtr& box() const { return box_; }
  const engine::TextPtr& text() const { return text_; }
  const engine::SpritePtr& spinner() const { return spinner_; }

 private:
  void setShown(bool shown);
  void placeText();

  engine::GroupPtr group_;
  engine::RectPtr shade_;
  engine::ImagePtr box_;
  engine::SpritePtr spinner_;
  engine::TextPtr text_;
  double centreX_ = 0;
  bool shown_ = false;
};

}  // namespace qx
