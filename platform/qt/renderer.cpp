/*
 * Paints a tree of display objects onto a QPainter. draw walks the tree twice with the same
 * drawObject: the first walk, with collecting_ set, only tells the image cache which pictures are
 * wanted, and the second paints them. Transform and alpha are passed down as arguments, while
 * visible_, the area that can still show, is a member that containers narrow and put back. Masked
 * objects take a detour through drawMasked, which calls drawObject again on a layer. Both walks
 * must skip the same objects, or the cache is asked for the wrong pictures.
 */
#include "platform/qt/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/sprite.hpp"
#include "platform/engine/text.hpp"
#include "platform/qt/text_layout.hpp"

namespace desktop {
namespace {

constexpr double kEdgePixels = 4;

QColor toQColor(const port::Color& c, double alpha = 1) {
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(unit(c.r)), static_cast<float>(unit(c.g)),
                          static_cast<float>(unit(c.b)), static_cast<float>(unit(c.a * alpha)));
}

QRectF toQRect(const port::Rect& r) { return {r.xMin, r.yMin, r.width(), r.height()}; }

// Stands in for a picture that could not be had. The cosmetic pen keeps the cross equally thin at
// any scale.
void drawPlaceholder(QPainter& painter, const QRectF& box) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 0, 160, 110));
  painter.drawRect(box);
  QPen pen(QColor(255, 0, 160, 220));
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.drawLine(box.topLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomLeft());
}

void drawText(QPainter& painter, const engine::Text& text, const FontBook& fonts) {
  const engine::TextStyle& style = text.style();
  const QFont& font = fonts.font(style.font);
  const TextLayout layout = layoutText(font, style.fontSize, text.text(), style.wrapWidth);
  // A font size of zero would make the scale zero, and the divisions below would fail.
  if (layout.lines.empty() || style.fontSize <= 0) return;
  const QRectF box = toQRect(text.localBox());
  const double scale = style.fontSize / FontBook::kReferencePixels;

  painter.save();
  painter.translate(box.topLeft());
  // The font stays at its reference size and the painter is scaled, so the layout's lengths are
  // divided by scale. At scale 0.5, a box of 100 units and a line of 60 become 200 and 120, and
  // centring gives x = 40, which is 20 units.
  painter.scale(scale, scale);
  painter.setFont(font);
  painter.setPen(toQColor(style.color));
  const double boxWidth = box.width() / scale;
  double baseline = layout.ascent / scale;
  for (const TextLayout::Line& line : layout.lines) {
    const double lineWidth = line.width / scale;
    double x = 0;
    if (style.align == engine::TextAlign::Center) x = (boxWidth - lineWidth) / 2;
    if (style.align == engine::TextAlign::Right) x = boxWidth - lineWidth;
    painter.drawText(QPointF(x, baseline), line.text);
    baseline += layout.lineHeight / scale;
  }
  painter.restore();
}

}  // namespace

// Finds the matrix by mapping the origin and the two unit points. For an object at (10, 20) scaled
// by 2 they land on (10, 20), (12, 20) and (10, 22), which gives scale 2 and offset (10, 20).
QTransform localTransform(const engine::DisplayObject& object) {
  const port::Point o = object.localToContent({0, 0});
  const port::Point ex = object.localToContent({1, 0});
  const port::Point ey = object.localToContent({0, 1});
  return QTransform(ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y);
}

QTransform parentTransform(const engine::DisplayObject& object) {
  // As the engine maps a point to the parent: scale, then rotation
  // (clockwise on a screen whose y axis points down; quarter turns exact),
  // then translation.
  double turn = std::fmod(object.rotation(), 360.0);
  // fmod keeps the sign, so -90 becomes 270 here and meets the exact case below.
  if (turn < 0) turn += 360.0;
  double s = 0;
  double c = 1;
  if (turn == 90) {
    s = 1;
    c = 0;
  } else if (turn == 180) {
    c = -1;
  } else if (turn == 270) {
    s = -1;
    c = 0;
  } else if (turn != 0) {
    const double radians = turn * std::numbers::pi / 180.0;
    s = std::sin(radians);
    c = std::cos(radians);
  }
  const double sx = object.xScale();
  const double sy = object.yScale();
  // With rotation 90, scale 2 by 3 and position (5, 5), the point (1, 0) maps to (5, 7): it turns
  // downwards and is stretched by 2.
  return QTransform(sx * c, sx * s, -sy * s, sy * c, object.x(), object.y());
}

// drawObject replaces the painter's transform instead of adding to it, so contentToTarget must
// hold the whole mapping to the target's pixels.
void Renderer::draw(QPainter& painter, const engine::DisplayObject& root,
                    const QTransform& contentToTarget, double pixelsPerUnit) {
  pixelsPerUnit_ = pixelsPerUnit;
  contentToTarget_ = contentToTarget;
  images_.beginFrame();
  drawn_ = 0;
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  // What can show: the target, within the painter's clip.
  visible_ = QRectF(0, 0, painter.device()->width(), painter.device()->height());
  if (painter.hasClipping()) visible_ &= painter.clipBoundingRect();
  // Qt applies the left factor first: from the root to content units, then to the target.
  const QTransform toTarget = localTransform(root) * contentToTarget;
  // A walk that paints nothing first: the pictures this frame shows that
  // are not decoded yet are decoded together (a new screen's sheets), then
  // the frame is painted.
  collecting_ = true;
  drawObject(painter, root, 1.0, toTarget, true);
  collecting_ = false;
  images_.decodeWanted();
  drawObject(painter, root, 1.0, toTarget, true);
  painter.restore();
}

void Renderer::drawObject(QPainter& painter, const engine::DisplayObject& object,
                          double parentAlpha, const QTransform& toTarget, bool applyMask) {
  if (!object.isVisible()) return;
  // Native nodes are shown by widgets of their own, not painted here.
  if (dynamic_cast<const engine::NativeNodeBase*>(&object) != nullptr) return;
  // Alpha multiplies down the tree: 0.5 inside 0.5 paints at 0.25. At zero the whole subtree is
  // skipped.
  const double alpha = parentAlpha * object.alpha();
  if (alpha <= 0) return;
  const auto* group = dynamic_cast<const engine::Group*>(&object);
  const bool clips = group != nullptr && dynamic_cast<const engine::Container*>(&object) != nullptr;
  // What lies wholly outside what can show is not drawn: the cards of a
  // long list beyond its clip, a screen slid off. A group's bounds would
  // cost a walk of all it holds, so its children are looked at instead.
  QRectF box;
  if (group == nullptr || clips) {
    box = toTarget.mapRect(toQRect(object.localBox()));
    // A few pixels more for strokes and smoothing at the edges.
    if (!box.adjusted(-kEdgePixels, -kEdgePixels, kEdgePixels, kEdgePixels).intersects(visible_)) return;
  }
  if (applyMask && object.mask()) {
    if (collecting_) {
      images_.want(object.mask()->file);
      // applyMask is false so that the second call does not come back to this branch. It gets
      // parentAlpha, because it multiplies in the object's own alpha itself.
      drawObject(painter, object, parentAlpha, toTarget, false);
    } else {
      drawMasked(painter, object, parentAlpha, toTarget);
    }
    return;
  }

  if (!collecting_) {
    painter.setTransform(toTarget);
    painter.setOpacity(alpha);
  }

  if (group != nullptr) {
    const QRectF outerVisible = visible_;
    if (clips) {
      if (!collecting_) {
        painter.save();
        // Intersecting lets a nested container only shrink the clip. The save above lets the
        // restore after the children bring the outer clip back.
        painter.setClipRect(toQRect(object.localBox()), Qt::IntersectClip);
      }
      // For a rotated container, box is the upright rectangle around it, larger than the real
      // clip, so this may keep too much but does not drop what shows.
      visible_ &= box;
    }
    for (const engine::DisplayPtr& child : group->children()) {
      if (child) drawObject(painter, *child, alpha, parentTransform(*child) * toTarget, true);
    }
    if (clips) {
      if (!collecting_) painter.restore();
      visible_ = outerVisible;
    }
    return;
  }
  if (collecting_) {
    wantOwnPixels(object);
    return;
  }
  ++drawn_;
  drawOwnPixels(painter, object);
}

// Must ask for the same sheets and files, at the same scale, as drawOwnPixels uses.
void Renderer::wantOwnPixels(const engine::DisplayObject& object) {
  if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
    const engine::ImageFill& fill = image->fill();
    if (fill.sheet) {
      images_.want(*fill.sheet, pixelsPerUnit_);
    } else {
      images_.want(fill.file);
    }
  } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object)) {
    if (sprite->sheet()) images_.want(*sprite->sheet(), pixelsPerUnit_);
  }
}

void Renderer::drawOwnPixels(QPainter& painter, const engine::DisplayObject& object) {
  const QRectF box = toQRect(object.localBox());
  if (const auto* rect = dynamic_cast<const engine::RectShape*>(&object)) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(rect->fillColor()));
    painter.drawRect(box);
    // The stroke is centred on the box's edge: a width of 4 reaches 2 units outside it. It is a
    // second pass, so it lies over the fill.
    if (rect->strokeWidth() > 0 && rect->strokeColor().a > 0) {
      QPen pen(toQColor(rect->strokeColor()));
      pen.setWidthF(rect->strokeWidth());
      pen.setJoinStyle(Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box);
    }
    return;
  }
  if (const auto* image = dynamic_cast<const engine::Image*>(&object)) {
    const engine::ImageFill& fill = image->fill();
    if (fill.sheet) {
      const ImageCache::FrameSource source = images_.frame(*fill.sheet, fill.frame, pixelsPerUnit_);
      // A frame that cannot be had falls through to the placeholder.
      if (source.image != nullptr) {
        painter.drawImage(box, *source.image, source.rect);
        return;
      }
    } else if (const QImage& picture = images_.image(fill.file); !picture.isNull()) {
      painter.drawImage(box, picture);
      return;
    }
    drawPlaceholder(painter, box);
    return;
  }
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object)) {
    if (sprite->sheet()) {
      const ImageCache::FrameSource source =
          images_.frame(*sprite->sheet(), sprite->sheetFrame(), pixelsPerUnit_);
      if (source.image != nullptr) {
        painter.drawImage(box, *source.image, source.rect);
        return;
      }
    }
    drawPlaceholder(painter, box);
    return;
  }
  if (const auto* text = dynamic_cast<const engine::Text*>(&object)) {
    drawText(painter, *text, fonts_);
  }
}

void Renderer::drawMasked(QPainter& painter, const engine::DisplayObject& object,
                          double parentAlpha, const QTransform& toTarget) {
  // The object goes into a layer of its own bounds, the mask's alpha cuts it,
  // and the layer goes onto the target.
  const QRectF bounds = contentToTarget_.mapRect(toQRect(object.contentBounds()));
  // Rounded outwards to whole pixels, then cut to the device: bounds from -10.5 to 50.2 become -11
  // to 51, and then 0 to 51.
  const QRect area = bounds.toAlignedRect().intersected(
      QRect(0, 0, painter.device()->width(), painter.device()->height()));
  if (area.isEmpty()) return;

  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  // Moves the area's corner to the layer's origin: with the area at (100, 40), target pixel (105,
  // 40) is layer pixel (5, 0).
  const QTransform toLayer = toTarget * QTransform::fromTranslate(-area.x(), -area.y());
  {
    const QRectF outerVisible = visible_;
    // Inside the layer, culling has to use the layer's own coordinates; the outer value comes back
    // after the call.
    visible_ = QRectF(0, 0, area.width(), area.height());
    QPainter layerPainter(&layer);
    layerPainter.setRenderHints(painter.renderHints());
    drawObject(layerPainter, object, parentAlpha, toLayer, false);
    visible_ = outerVisible;

    const engine::MaskSpec& spec = *object.mask();
    const QImage& mask = images_.mask(spec.file);
    // The mask is first drawn on a clear image as large as the layer, so that what lies outside
    // the mask is cut away too. If the mask cannot be loaded, this stays clear and the object
    // vanishes.
    QImage cut(area.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    if (!mask.isNull()) {
      QPainter maskPainter(&cut);
      maskPainter.setRenderHint(QPainter::SmoothPixmapTransform);
      QTransform maskToLocal;
      // Points are scaled first, then moved, and the picture is centred on (x, y). A mask 100 wide
      // with scaleX 0.5 and x 20 spans -5 to 45.
      maskToLocal.translate(spec.x, spec.y);
      maskToLocal.scale(spec.scaleX, spec.scaleY);
      maskPainter.setTransform(maskToLocal * toLayer);
      maskPainter.drawImage(QPointF(-mask.width() / 2.0, -mask.height() / 2.0), mask);
    }
    // Drawing the object left its own transform and opacity on this painter.
    layerPainter.resetTransform();
    layerPainter.setOpacity(1);
    // Keeps the layer's colours and multiplies their alpha by the mask's.
    layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layerPainter.drawImage(0, 0, cut);
  }
  painter.save();
  painter.resetTransform();
  // The object's alpha is already in the layer, so applying it here would fade it twice.
  painter.setOpacity(1);
  painter.drawImage(area.topLeft(), layer);
  painter.restore();
}

}  // namespace desktop
