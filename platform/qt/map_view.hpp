#pragma once

#include "platform/port/native_controls.hpp"
#include "platform/qt/map_widget.hpp"
#include "platform/qt/placed_control.hpp"

namespace desktop {

// The map control on the plain offline map widget. Moves are not animated.
class QtMapView final : public port::MapView, public PlacedControl {
 public:
  QtMapView(DeviceWindow& window, port::EventLoop& loop);

  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void setCenter(double latitude, double longitude, bool animated) override;
  void addMarker(double latitude, double longitude, const std::string& title,
                 const std::string& subtitle) override;
  void removeAllMarkers() override;

  MapWidget* map() const { return static_cast<MapWidget*>(widget()); }
};

}  // namespace desktop
