#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include "platform/engine/painter.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/window/image_cache.hpp"

namespace desktop {

// The engine's painter on a QPainter: rectangles, pictures and sheet frames
// from the image cache, texts in the app's fonts, clips, and mask layers as
// images of their own. A picture that cannot be read shows as a tinted box
// with a cross.
class QtPainter final : public engine::Painter {
 public:
  // `pixelsPerUnit` (the target's pixels per content unit) picks the sheets'
  // image variants.
  QtPainter(QPainter& target, const FontBook& fonts, ImageCache& images, double pixelsPerUnit);

  void drawRect(const engine::Placement& at, const port::Rect& box, const port::Color& fill,
                const port::Color& stroke, double strokeWidth) override;
  void drawPicture(const engine::Placement& at, const port::Rect& box,
                   const std::filesystem::path& file) override;
  void drawFrame(const engine::Placement& at, const port::Rect& box,
                 const engine::ImageSheet* sheet, int frame) override;
  void drawText(const engine::Placement& at, const port::Rect& box, const std::string& text,
                const engine::TextStyle& style) override;
  void pushClip(const engine::Affine& toSurface, const port::Rect& box) override;
  void popClip() override;
  void pushMask(const engine::PixelArea& area) override;
  void popMask(const engine::MaskSpec& mask, const engine::Affine& objectToLayer) override;

 private:
  // A mask layer being drawn, with the painter on it (both stay where they
  // are while the stack grows).
  struct Layer {
    std::unique_ptr<QImage> image;
    QPoint at;  // on the surface below
    std::unique_ptr<QPainter> painter;
  };

  // The painter of the surface drawn on now, placed for `at`.
  QPainter& placed(const engine::Placement& at);
  QPainter& surface();

  QPainter& target_;
  const FontBook& fonts_;
  ImageCache& images_;
  double pixelsPerUnit_;
  std::vector<Layer> layers_;
};

QTransform toQTransform(const engine::Affine& a);

}  // namespace desktop
