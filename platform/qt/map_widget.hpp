#pragma once

#include <string>
#include <vector>

#include <QPointF>
#include <QWidget>

namespace desktop {

// A plain offline map: a Web Mercator grid around the centre at a fixed
// zoom, the centre marked, and pins with their titles. No tiles are fetched.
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

  void setCenter(double latitude, double longitude);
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
  double latitude_ = 0;
  double longitude_ = 0;
  std::vector<Marker> markers_;
};

// Web Mercator world pixels (256 a tile) of a place at a zoom.
QPointF worldPixel(double latitude, double longitude, int zoom);

}  // namespace desktop
