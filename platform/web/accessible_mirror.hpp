#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/stage.hpp"
#include "platform/port/geometry.hpp"

// What a screen reader is told of the screen: the buttons, texts and fields
// shown, each with a role and a name, in reading order (top to bottom, then
// left to right). The page keeps a tree of elements in step with it beside
// the canvas.
namespace web {

struct MirrorEntry {
  enum class Role { Text, Heading, Button, Field };
  Role role = Role::Text;
  std::string name;   // a button's or a text's words; a field's come from its element
  port::Rect frame;   // content units
  int control = 0;    // a field's page element (PageControl), else 0
  bool disabled = false;  // a button that takes no touch now
  // What it stands for, to press where it is when it is pressed (not part of
  // what the page shows).
  std::weak_ptr<engine::DisplayObject> object;
  friend bool operator==(const MirrorEntry& a, const MirrorEntry& b) {
    return a.role == b.role && a.name == b.name && a.frame == b.frame && a.control == b.control &&
           a.disabled == b.disabled;
  }
};

// The entries of what `stage` shows now. Left out: what is invisible or wholly
// transparent, what a clipping container keeps out of sight, whatever lies
// under a shown modal layer, and the parts of a button (its picture, its
// label), which the button's one entry stands for. Native controls other
// than fields are left out too. A row of letters drawn one by one (a
// spaced-out title) reads as its words, as a heading.
std::vector<MirrorEntry> mirrorOf(engine::Stage& stage);

// A button's name for a listener: its label, or else the name of its
// picture in words ("sign_in_up@2x" is "Sign in"), or else its id.
std::string buttonNameOf(std::string_view label, std::string_view pictureName, std::string_view id);

}  // namespace web
