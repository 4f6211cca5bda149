#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/affine.hpp"
#include "platform/engine/display_object.hpp"
#include "platform/engine/image_sheet.hpp"
#include "platform/engine/text.hpp"
#include "platform/port/geometry.hpp"

namespace engine {

// Where a drawing lands: the map from the object's own coordinates to the
// pixels of the surface drawn on, and its opacity (its own alpha times that
// of every ancestor).
struct Placement {
  Affine toSurface;
  double alpha = 1;
};

// A whole-pixel area of the surface drawn on.
struct PixelArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// What a device draws with. The engine's render walk (render_walk.hpp)
// decides what shows, in which order, where and how transparent; a device
// only puts pixels down. Every box is in the object's own coordinates and
// `at.toSurface` takes it to the surface's pixels.
class Painter {
 public:
  virtual ~Painter() = default;

  // A rectangle filled with `fill`, then, when `strokeWidth` > 0, its edge
  // stroked with `stroke` (the line centred on the edge, mitred corners).
  virtual void drawRect(const Placement& at, const port::Rect& box, const port::Color& fill,
                        const port::Color& stroke, double strokeWidth) = 0;
  // A picture file stretched over the box. A file that cannot be read draws
  // as the device's placeholder (a tinted box with a cross).
  virtual void drawPicture(const Placement& at, const port::Rect& box,
                           const std::filesystem::path& file) = 0;
  // Frame `frame` (from 1) of an image sheet stretched over the box, from
  // the sheet's file variant for the surface's density. A null sheet, an
  // unknown frame or a file that cannot be read draws the placeholder.
  virtual void drawFrame(const Placement& at, const port::Rect& box, const ImageSheet* sheet,
                         int frame) = 0;
  // A text in its box: lines split at "\n" and wrapped at the style's wrap
  // width, each aligned in the box as the style says, the first line's top
  // at the box's top.
  virtual void drawText(const Placement& at, const port::Rect& box, const std::string& text,
                        const TextStyle& style) = 0;

  // What is drawn until the matching popClip shows only inside `box`
  // (within any clip already pushed).
  virtual void pushClip(const Affine& toSurface, const port::Rect& box) = 0;
  virtual void popClip() = 0;

  // What is drawn until the matching popMask goes into a new transparent
  // layer of `area`'s size instead, whose pixel (0, 0) is the surface's
  // pixel (area.x, area.y); the placements passed meanwhile are in the
  // layer's pixels. popMask keeps of the layer only what lies under the
  // white of the mask image (its luminance is the alpha: `mask.file`,
  // centred on (mask.x, mask.y) and scaled by mask.scaleX/scaleY in the
  // object's own coordinates, which `objectToLayer` maps to the layer's
  // pixels), then lays the layer on the surface at `area`.
  virtual void pushMask(const PixelArea& area) = 0;
  virtual void popMask(const MaskSpec& mask, const Affine& objectToLayer) = 0;
};

}  // namespace engine
