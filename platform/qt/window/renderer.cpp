/*
 * Draws a frame in two walks over the same tree. The first, with PictureWants, only queues files
 * in the image cache; decodeWanted() then decodes them, and the second walk paints through
 * QtPainter. Both walks get the same target and density, so the files queued are the ones the
 * painting asks for.
 */
#include "platform/qt/window/renderer.hpp"

#include <QPainter>

#include "platform/engine/render_walk.hpp"
#include "platform/qt/window/qt_painter.hpp"

namespace desktop {
namespace {

// The walk before the painting: it paints nothing and asks the image cache
// for the pictures the painting will draw.
class PictureWants final : public engine::Painter {
 public:
  PictureWants(ImageCache& images, double pixelsPerUnit)
      : images_(images), pixelsPerUnit_(pixelsPerUnit) {}

  void drawRect(const engine::Placement&, const port::Rect&, const port::Color&,
                const port::Color&, double) override {}
  void drawPicture(const engine::Placement&, const port::Rect&,
                   const std::filesystem::path& file) override {
    images_.want(file);
  }
  void drawFrame(const engine::Placement&, const port::Rect&, const engine::ImageSheet* sheet,
                 int) override {
    if (sheet != nullptr) images_.want(*sheet, pixelsPerUnit_);
  }
  void drawText(const engine::Placement&, const port::Rect&, const std::string&,
                const engine::TextStyle&) override {}
  void pushClip(const engine::Affine&, const port::Rect&) override {}
  void popClip() override {}
  void pushMask(const engine::PixelArea&) override {}
  void popMask(const engine::MaskSpec& mask, const engine::Affine&) override {
    // The mask's file is first named when the layer closes, so it is queued here and not in
    // pushMask().
    images_.want(mask.file);
  }

 private:
  ImageCache& images_;
  double pixelsPerUnit_;
};

engine::Affine toAffine(const QTransform& t) {
  return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

}  // namespace

void Renderer::draw(QPainter& painter, const engine::DisplayObject& root,
                    const QTransform& contentToTarget, double pixelsPerUnit) {
  // Must come before both walks: each file is then looked at once for the pair, and a file changed
  // in between is taken up in the next frame.
  images_.beginFrame();
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  // What can show: the target, within the painter's clip.
  engine::RenderTarget target;
  target.contentToSurface = toAffine(contentToTarget);
  target.width = painter.device()->width();
  target.height = painter.device()->height();
  QRectF visible(0, 0, target.width, target.height);
  if (painter.hasClipping()) visible &= painter.clipBoundingRect();
  // Given as edges, not as a size: on an 800 by 600 target, a clip at (700, 500) of 200 by 200
  // leaves 700, 500, 800, 600.
  target.visible = {visible.left(), visible.top(), visible.left() + visible.width(),
                    visible.top() + visible.height()};

  PictureWants wants(images_, pixelsPerUnit);
  engine::renderTree(root, target, wants);
  images_.decodeWanted();
  QtPainter qtPainter(painter, fonts_, images_, pixelsPerUnit);
  // Only this walk's count is kept; the first one painted nothing.
  drawn_ = engine::renderTree(root, target, qtPainter);
  painter.restore();
}

}  // namespace desktop
