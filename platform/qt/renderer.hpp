#pragma once

#include <QRectF>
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

  // How many objects the last draw painted (groups not counted); what lay
  // outside the clips was skipped.
  int objectsDrawn() const { return drawn_; }

 private:
  void drawObject(QPainter& painter, const engine::DisplayObject& object, double parentAlpha,
                  const QTransform& toTarget, bool applyMask);
  void drawOwnPixels(QPainter& painter, const engine::DisplayObject& object);
  // The walk before the painting: the pictures the object would draw.
  void wantOwnPixels(const engine::DisplayObject& object);
  void drawMasked(QPainter& painter, const engine::DisplayObject& object, double parentAlpha,
                  const QTransform& toTarget);

  const FontBook& fonts_;
  ImageCache& images_;
  double pixelsPerUnit_ = 1;
  QTransform contentToTarget_;
  QRectF visible_;  // in the target's pixels: what the clips let show
  int drawn_ = 0;
  bool collecting_ = false;  // walking to find the pictures, painting nothing
};

// The map from an object's own coordinates to content units, taken from the
// engine's localToContent (which is affine).
QTransform localTransform(const engine::DisplayObject& object);
// The map from an object's own coordinates to its parent's, as the engine
// places it (one step of localTransform).
QTransform parentTransform(const engine::DisplayObject& object);

}  // namespace desktop
