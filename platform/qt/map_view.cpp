/*
 * Passes map calls on to the MapWidget that the constructor hands to PlacedControl. The widget is
 * looked up again for each call and the call is dropped when map() gives null.
 */
#include "platform/qt/map_view.hpp"

namespace desktop {

QtMapView::QtMapView(DeviceWindow& window, port::EventLoop& loop)
    : PlacedControl(window, loop, new MapWidget()) {}

void QtMapView::setCenter(double latitude, double longitude, bool /*animated*/) {
  if (MapWidget* m = map()) m->setCenter(latitude, longitude);
}

void QtMapView::addMarker(double latitude, double longitude, const std::string& title,
                          const std::string& subtitle) {
  if (MapWidget* m = map()) m->addMarker({latitude, longitude, title, subtitle});
}

void QtMapView::removeAllMarkers() {
  if (MapWidget* m = map()) m->removeAllMarkers();
}

}  // namespace desktop
