/*
 * Carries out the engine's drawing calls on a QPainter, or on the topmost mask layer while one is
 * open. Each draw goes through placed(), which sets the transform and opacity outright, so nothing
 * carries over from the draw before. Clips live in the saved states of the current surface's
 * painter, so each pushClip() needs its popClip() on the same surface. A mask layer collects its
 * drawing in an image of its own, which popMask() cuts to the mask and lays on the surface below.
 */
#include "platform/qt/window/qt_painter.hpp"

#include <algorithm>

#include <QPen>

#include "platform/qt/window/text_layout.hpp"

namespace desktop {
namespace {

QColor toQColor(const port::Color& c) {
  // QColor accepts only 0 to 1 here, so a channel of 1.2 is drawn as 1.
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(unit(c.r)), static_cast<float>(unit(c.g)),
                          static_cast<float>(unit(c.b)), static_cast<float>(unit(c.a)));
}

QRectF toQRect(const port::Rect& r) { return {r.xMin, r.yMin, r.width(), r.height()}; }

void drawPlaceholder(QPainter& painter, const QRectF& box) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 0, 160, 110));
  painter.drawRect(box);
  QPen pen(QColor(255, 0, 160, 220));
  // A cosmetic pen keeps its width in pixels, so the cross stays thin however the box is scaled.
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawLine(box.topLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomLeft());
}

}  // namespace

QTransform toQTransform(const engine::Affine& a) {
  return QTransform(a.m11, a.m12, a.m21, a.m22, a.dx, a.dy);
}

QtPainter::QtPainter(QPainter& target, const FontBook& fonts, ImageCache& images,
                     double pixelsPerUnit)
    : target_(target), fonts_(fonts), images_(images), pixelsPerUnit_(pixelsPerUnit) {}

QPainter& QtPainter::surface() { return layers_.empty() ? target_ : *layers_.back().painter; }

QPainter& QtPainter::placed(const engine::Placement& at) {
  QPainter& painter = surface();
  // Replaces the painter's transform instead of adding to it: `at` must map all the way to the
  // surface.
  painter.setTransform(toQTransform(at.toSurface));
  painter.setOpacity(at.alpha);
  return painter;
}

void QtPainter::drawRect(const engine::Placement& at, const port::Rect& box,
                         const port::Color& fill, const port::Color& stroke, double strokeWidth) {
  QPainter& painter = placed(at);
  const QRectF rect = toQRect(box);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toQColor(fill));
  painter.drawRect(rect);
  // Qt draws a pen of width 0 as a one-pixel line, so no stroke has to mean no second drawRect.
  // The stroke is centred on the edge: a width of 4 reaches 2 units outside the box.
  if (strokeWidth > 0) {
    QPen pen(toQColor(stroke));
    pen.setWidthF(strokeWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
  }
}

void QtPainter::drawPicture(const engine::Placement& at, const port::Rect& box,
                            const std::filesystem::path& file) {
  QPainter& painter = placed(at);
  if (const QImage& picture = images_.image(file); !picture.isNull()) {
    painter.drawImage(toQRect(box), picture);
    return;
  }
  drawPlaceholder(painter, toQRect(box));
}

void QtPainter::drawFrame(const engine::Placement& at, const port::Rect& box,
                          const engine::ImageSheet* sheet, int frame) {
  QPainter& painter = placed(at);
  if (sheet != nullptr) {
    const ImageCache::FrameSource source = images_.frame(*sheet, frame, pixelsPerUnit_);
    if (source.image != nullptr) {
      painter.drawImage(toQRect(box), *source.image, source.rect);
      return;
    }
  }
  drawPlaceholder(painter, toQRect(box));
}

void QtPainter::drawText(const engine::Placement& at, const port::Rect& box,
                         const std::string& text, const engine::TextStyle& style) {
  QPainter& painter = placed(at);
  const QFont& font = fonts_.font(style.font);
  const TextLayout layout = layoutText(font, style.fontSize, text, style.wrapWidth);
  if (layout.lines.empty() || style.fontSize <= 0) return;
  const QRectF rect = toQRect(box);
  // The font is set at its reference size and the painter scaled, so layout measures are divided
  // by the scale. At half the reference size, a box 100 units wide is 200 wide in the painter's
  // units.
  const double scale = style.fontSize / FontBook::kReferencePixels;

  painter.save();
  painter.translate(rect.topLeft());
  painter.scale(scale, scale);
  painter.setFont(font);
  painter.setPen(toQColor(style.color));
  const double boxWidth = rect.width() / scale;
  double baseline = layout.ascent / scale;
  for (const TextLayout::Line& line : layout.lines) {
    const double lineWidth = line.width / scale;
    // Left alignment keeps 0. A centred line wider than its box gets a negative x and sticks out
    // equally on both sides.
    double x = 0;
    if (style.align == engine::TextAlign::Center) x = (boxWidth - lineWidth) / 2;
    if (style.align == engine::TextAlign::Right) x = boxWidth - lineWidth;
    painter.drawText(QPointF(x, baseline), line.text);
    baseline += layout.lineHeight / scale;
  }
  painter.restore();
}

void QtPainter::pushClip(const engine::Affine& toSurface, const port::Rect& box) {
  QPainter& painter = surface();
  // Set before save(), because the clip box is read in the current transform; restore() then
  // brings back the earlier clip.
  painter.setTransform(toQTransform(toSurface));
  painter.save();
  painter.setClipRect(toQRect(box), Qt::IntersectClip);
}

void QtPainter::popClip() { surface().restore(); }

void QtPainter::pushMask(const engine::PixelArea& area) {
  Layer layer;
  layer.image = std::make_unique<QImage>(area.width, area.height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and what is not drawn on must stay transparent.
  layer.image->fill(Qt::transparent);
  layer.at = QPoint(area.x, area.y);
  // A painter on a new image starts with default hints, so the layer takes over those of the
  // surface below to look the same.
  const QPainter::RenderHints hints = surface().renderHints();
  layer.painter = std::make_unique<QPainter>(layer.image.get());
  layer.painter->setRenderHints(hints);
  layers_.push_back(std::move(layer));
}

void QtPainter::popMask(const engine::MaskSpec& spec, const engine::Affine& objectToLayer) {
  if (layers_.empty()) return;
  // Taken off the stack first, so that surface() further down means the surface below this layer.
  Layer layer = std::move(layers_.back());
  layers_.pop_back();
  {
    QPainter& layerPainter = *layer.painter;
    const QImage& mask = images_.mask(spec.file);
    QImage cut(layer.image->size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    // Without a readable mask `cut` stays fully transparent, and the whole layer disappears.
    if (!mask.isNull()) {
      QPainter maskPainter(&cut);
      maskPainter.setRenderHint(QPainter::SmoothPixmapTransform);
      QTransform maskToLocal;
      maskToLocal.translate(spec.x, spec.y);
      maskToLocal.scale(spec.scaleX, spec.scaleY);
      // Qt applies the left factor first: the mask is scaled, moved to its place in the object,
      // then mapped to the layer. It is drawn around its own centre, so a mask 100 wide with
      // scaleX 2 and x 10 spans -90 to 110 in the object.
      maskPainter.setTransform(maskToLocal * toQTransform(objectToLayer));
      maskPainter.drawImage(QPointF(-mask.width() / 2.0, -mask.height() / 2.0), mask);
    }
    layerPainter.resetTransform();
    layerPainter.setOpacity(1);
    // Keeps the layer's pixels multiplied by the alpha of `cut`: alpha 0.5 leaves half, and 0
    // outside the mask's picture leaves nothing.
    layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layerPainter.drawImage(0, 0, cut);
    layer.painter.reset();  // the layer's pixels are final
  }
  QPainter& painter = surface();
  painter.save();
  // The layer is already in surface pixels, so it is laid down unscaled at its offset; the clip of
  // the surface below still applies.
  painter.resetTransform();
  painter.setOpacity(1);
  painter.drawImage(layer.at, *layer.image);
  painter.restore();
}

}  // namespace desktop
