#pragma once

#include <QTransform>

#include "platform/qt/font_book.hpp"
#include "platform/qt/image_cache.hpp"

class QPainter;

namespace engine {
class DisplayObject;
}

namespace desktop {

// Paints a display tree with QPainter: rectangles, pictures and sheet
// frames, texts, clipping containers and masks, with alpha multiplied down
// the tree and each object placed exactly where the engine's localToContent
// says. Native nodes are left out: the device shows real widgets for them.
// A picture that cannot be read shows as a tinted box with a cross.
class Renderer {
 public:
  Renderer(const FontBook& fonts, ImageCache& images) : fonts_(fonts), images_(images) {}

  // Draws `root` and what it holds; `contentToTarget` maps content units to
  // the painter's pixels, whose density (`pixelsPerUnit`) picks the image
  // variants.
  void draw(QPainter& painter, const engine::DisplayObject& root,
            const QTransform& contentToTarget, double pixelsPerUnit);

 private:
  void drawObject(QPainter& painter, const engine::DisplayObject& object, double parentAlpha,
                  const QTransform& contentToTarget, bool applyMask);
  void drawOwnPixels(QPainter& painter, const engine::DisplayObject& object);
  void drawMasked(QPainter& painter, const engine::DisplayObject& object, double parentAlpha,
                  const QTransform& contentToTarget);

  const FontBook& fonts_;
  ImageCache& images_;
  double pixelsPerUnit_ = 1;
};

// The map from an object's own coordinates to content units, taken from the
// engine's localToContent (which is affine).
QTransform localTransform(const engine::DisplayObject& object);

}  // namespace desktop
