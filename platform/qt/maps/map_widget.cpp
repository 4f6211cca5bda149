/*
 * Draws the map around a centre held in degrees, projecting places to world pixels and shifting
 * them so that the centre falls in the middle of the widget. Changes to the centre, markers or
 * tiles only store state and ask for a repaint. Painting itself looks up the visible tiles, which
 * starts their loading, and the cache's callback asks for the next repaint when one arrives.
 */
#include "platform/qt/maps/map_widget.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

namespace desktop {

// At zoom 0 the world is 256 pixels wide and latitude 0, longitude 0 lands on (128, 128).
// Longitude is not wrapped here, unlike in tileAt().
QPointF worldPixel(double latitude, double longitude, int zoom) {
  const double size = 256.0 * std::pow(2.0, zoom);
  const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
  const double x = (longitude + 180.0) / 360.0 * size;
  const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * size;
  return {x, y};
}

MapWidget::MapWidget(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(false);
  ease_.setDuration(kEaseMs);
  ease_.setEasingCurve(QEasingCurve::InOutQuad);
  // The animated point carries latitude in x and longitude in y, matching the start and end values
  // set in setCenter().
  QObject::connect(&ease_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const QPointF at = value.toPointF();
    moveTo(at.x(), at.y());
  });
}

void MapWidget::setTiles(std::unique_ptr<TileCache> tiles) {
  tiles_ = std::move(tiles);
  if (tiles_) tiles_->setOnLoaded([this] { update(); });
  update();
}

void MapWidget::setCenter(double latitude, double longitude, bool animated) {
  // A running ease is stopped first, or its next step would overwrite a jump. The new one starts
  // from the current centre, so an interrupted move goes on from where it had got to.
  ease_.stop();
  if (!animated) {
    moveTo(latitude, longitude);
    return;
  }
  ease_.setStartValue(QPointF(latitude_, longitude_));
  ease_.setEndValue(QPointF(latitude, longitude));
  ease_.start();
}

void MapWidget::moveTo(double latitude, double longitude) {
  latitude_ = latitude;
  longitude_ = longitude;
  update();
}

void MapWidget::addMarker(Marker marker) {
  markers_.push_back(std::move(marker));
  update();
}

void MapWidget::removeAllMarkers() {
  markers_.clear();
  update();
}

QPointF MapWidget::toWidget(double latitude, double longitude) const {
  const QPointF centre = worldPixel(latitude_, longitude_, kZoom);
  const QPointF place = worldPixel(latitude, longitude, kZoom);
  return place - centre + QPointF(width() / 2.0, height() / 2.0);
}

void MapWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(236, 232, 222));

  // Tile edges as the grid.
  const QPointF centre = worldPixel(latitude_, longitude_, kZoom);
  // Where world pixel (0, 0) falls in the widget; usually far outside it, up and to the left.
  const QPointF origin = QPointF(width() / 2.0, height() / 2.0) - centre;
  painter.setPen(QPen(QColor(205, 200, 188), 1));
  // fmod keeps the sign, so a negative remainder is moved up by one tile: an origin of -1000 gives
  // -232, and the first line is drawn at 24.
  const double firstX = std::fmod(origin.x(), 256.0);
  const double firstY = std::fmod(origin.y(), 256.0);
  for (double x = firstX < 0 ? firstX + 256 : firstX; x < width(); x += 256) {
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
  }
  for (double y = firstY < 0 ? firstY + 256 : firstY; y < height(); y += 256) {
    painter.drawLine(QPointF(0, y), QPointF(width(), y));
  }

  // Tiles over the grid, where they are at hand.
  bool drewTile = false;
  if (tiles_) {
    const int count = 1 << kZoom;
    // With an origin of -1000 and a width of 300, left is floor(3.9) = 3 and right is floor(5.08)
    // = 5.
    const int left = static_cast<int>(std::floor(-origin.x() / kTileSize));
    const int top = static_cast<int>(std::floor(-origin.y() / kTileSize));
    const int right = static_cast<int>(std::floor((width() - origin.x()) / kTileSize));
    const int bottom = static_cast<int>(std::floor((height() - origin.y()) / kTileSize));
    // Rows stop at the top and bottom of the world, while columns wrap around it: column -1 asks
    // for tile 32767.
    for (int ty = std::max(top, 0); ty <= std::min(bottom, count - 1); ++ty) {
      for (int tx = left; tx <= right; ++tx) {
        const TileId id{kZoom, ((tx % count) + count) % count, ty};
        if (const QImage* image = tiles_->tile(id)) {
          // Placed by the unwrapped column, so a wrapped tile still lands beside its neighbour.
          const QRectF square(origin.x() + tx * double(kTileSize),
                              origin.y() + ty * double(kTileSize), kTileSize, kTileSize);
          painter.drawImage(square, *image);
          drewTile = true;
        }
      }
    }
  }

  // The centre.
  const QPointF mid(width() / 2.0, height() / 2.0);
  painter.setPen(QPen(QColor(90, 90, 90), 1));
  painter.drawLine(mid - QPointF(8, 0), mid + QPointF(8, 0));
  painter.drawLine(mid - QPointF(0, 8), mid + QPointF(0, 8));

  // Pins with their titles.
  for (const Marker& marker : markers_) {
    const QPointF at = toWidget(marker.latitude, marker.longitude);
    QPainterPath pin;
    // The tip sits on the place itself. The arc belongs to a circle of radius 8 centred 18 pixels
    // above; it starts at 210 degrees, close to (-7, -14), and sweeps clockwise over the top to
    // the mirrored point on the right.
    pin.moveTo(at);
    pin.lineTo(at + QPointF(-7, -14));
    pin.arcTo(QRectF(at.x() - 8, at.y() - 26, 16, 16), 210, -240);
    pin.closeSubpath();
    painter.setPen(QPen(QColor(120, 20, 20), 1));
    painter.setBrush(QColor(220, 50, 50));
    painter.drawPath(pin);
    if (!marker.title.empty()) {
      painter.setPen(Qt::black);
      painter.drawText(at + QPointF(10, -14), QString::fromStdString(marker.title));
    }
  }
  // The label depends on this paint alone, so it also shows while the first tiles are still
  // loading.
  if (!drewTile) {
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(rect().adjusted(4, 0, -4, -4), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("offline map"));
  }
}

}  // namespace desktop
