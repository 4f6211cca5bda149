#pragma once

#include <QTransform>

#include "platform/qt/window/font_book.hpp"
#include "platform/qt/window/image_cache.hpp"

class QPainter;

namespace engine {
class DisplayObject;
}

namespace desktop {

// Paints a display tree with QPainter through the engine's render walk
// (platform/engine/render_walk.hpp) and the desktop's painter (QtPainter).
// A first walk paints nothing: the pictures the frame shows that are not
// decoded yet are decoded together (a new screen's sheets), then the frame
// is painted.
class Renderer {
 public:
  Renderer(const FontBook& fonts, ImageCache& images) : fonts_(fonts), images_(images) {}

  // Draws `root` and what it holds; `contentToTarget` maps content units to
  // the painter's pixels, whose density (`pixelsPerUnit`) picks the image
  // variants.
  void draw(QPainter& painter, const engine::DisplayObject& root,
            const QTransform& contentToTarget, double pixelsPerUnit);

  // How many objects the last draw painted (groups not counted); what lay
  // outside the clips was skipped.
  int objectsDrawn() const { return drawn_; }

 private:
  const FontBook& fonts_;
  ImageCache& images_;
  int drawn_ = 0;
};

}  // namespace desktop
