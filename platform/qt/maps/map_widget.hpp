#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include "platform/qt/maps/map_tiles.hpp"

namespace desktop {

// A map around the centre at a fixed zoom: tiles from a tile cache when it
// has one, each square without its tile (on its way, failed, or no cache)
// drawn as the plain offline grid; the centre marked, and pins with their
// titles on top.
class MapWidget final : public QWidget {
 public:
  struct Marker {
    double latitude = 0;
    double longitude = 0;
    std::string title;
    std::string subtitle;
  };

  static constexpr int kZoom = 15;

  explicit MapWidget(QWidget* parent = nullptr);

  // Takes the tiles to draw (null: the offline drawing only).
  void setTiles(std::unique_ptr<TileCache> tiles);
  TileCache* tiles() const { return tiles_.get(); }

  // Animated, the centre eases there over kEaseMs; else it jumps.
  void setCenter(double latitude, double longitude, bool animated = false);
  static constexpr int kEaseMs = 300;
  void addMarker(Marker marker);
  void removeAllMarkers();

  double centerLatitude() const { return latitude_; }
  double centerLongitude() const { return longitude_; }
  const std::vector<Marker>& markers() const { return markers_; }

  // Where a place is drawn, in the widget's pixels.
  QPointF toWidget(double latitude, double longitude) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void moveTo(double latitude, double longitude);

  std::unique_ptr<TileCache> tiles_;
  QVariantAnimation ease_;
  double latitude_ = 0;
  double longitude_ = 0;
  std::vector<Marker> markers_;
};

// Web Mercator world pixels (256 a tile) of a place at a zoom.
QPointF worldPixel(double latitude, double longitude, int zoom);

}  // namespace desktop
