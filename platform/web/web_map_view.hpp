#pragma once

#include <functional>

#include "platform/port/native_controls.hpp"

namespace web {

// The map: an element of the page over the canvas (browser_map.js), placed
// where the control stands, panned by a finger and pinched by two.
class WebMapView final : public port::MapView {
 public:
  // `toPage` maps a rectangle in content units to CSS pixels of the page.
  explicit WebMapView(std::function<port::Rect(const port::Rect&)> toPage);
  ~WebMapView() override;
  WebMapView(const WebMapView&) = delete;
  WebMapView& operator=(const WebMapView&) = delete;

  void place(const port::NativePlacement& placement) override;
  void setCenter(double latitude, double longitude, bool animated) override;
  void addMarker(double latitude, double longitude, const std::string& title, const std::string& subtitle) override;
  void removeAllMarkers() override;

 private:
  int id_;
  std::function<port::Rect(const port::Rect&)> toPage_;
};

}  // namespace web
