#pragma once

#include "platform/engine/affine.hpp"
#include "platform/engine/display_object.hpp"
#include "platform/engine/painter.hpp"
#include "platform/port/geometry.hpp"

namespace engine {

// The surface a display tree is drawn on.
struct RenderTarget {
  Affine contentToSurface;  // content units to the surface's pixels
  int width = 0;            // the surface, in pixels
  int height = 0;
  port::Rect visible;       // what of it can show (the device's own clip), in pixels
};

// Draws `root` and what it holds onto `painter`, the one walk of the
// display tree every device shares:
//  - children in stacking order, each placed as the engine places it
//    (localToContent) and then by `contentToSurface`;
//  - what is invisible or wholly transparent is skipped with all it holds,
//    and alpha multiplies down the tree;
//  - a container clips what it holds to its box;
//  - what lies wholly outside what can show is not drawn (the cards of a long
//    list beyond its clip, a screen slid off);
//  - a masked object is drawn into a layer of its bounds and cut by its mask;
//  - native nodes are left out: the device shows real controls for them.
// Nothing is kept between frames: each call draws the whole tree as it
// stands. Returns how many objects were drawn (groups not counted).
int renderTree(const DisplayObject& root, const RenderTarget& target, Painter& painter);

}  // namespace engine
