#pragma once

#include <memory>

#include "platform/port/native_controls.hpp"
#include "platform/qt/maps/map_widget.hpp"
#include "platform/qt/controls/placed_control.hpp"

namespace desktop {

// The map control on the map widget: tiles from `tiles` when given (see
// TileCache::create and Settings::mapTiles), else the offline drawing.
// Animated moves ease over MapWidget::kEaseMs.
class QtMapView final : public port::MapView, public PlacedControl {
 public:
  QtMapView(DeviceWindow& window, port::EventLoop& loop,
            std::unique_ptr<TileCache> tiles = nullptr);

  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void setCenter(double latitude, double longitude, bool animated) override;
  void addMarker(double latitude, double longitude, const std::string& title,
                 const std::string& subtitle) override;
  void removeAllMarkers() override;

  MapWidget* map() const { return static_cast<MapWidget*>(widget()); }
};

}  // namespace desktop
