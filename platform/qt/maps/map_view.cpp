/*
 * Passes map calls on to the MapWidget that the constructor creates, including whether a move is
 * animated. Calls are dropped when map() gives null.
 */
#include "platform/qt/maps/map_view.hpp"

namespace desktop {

QtMapView::QtMapView(DeviceWindow& window, port::EventLoop& loop,
                     std::unique_ptr<TileCache> tiles)
    : PlacedControl(window, loop, new MapWidget()) {
  // Ownership of the cache moves to the widget; a null cache is passed on as it is.
  if (MapWidget* m = map()) m->setTiles(std::move(tiles));
}

void QtMapView::setCenter(double latitude, double longitude, bool animated) {
  if (MapWidget* m = map()) m->setCenter(latitude, longitude, animated);
}

void QtMapView::addMarker(double latitude, double longitude, const std::string& title,
                          const std::string& subtitle) {
  if (MapWidget* m = map()) m->addMarker({latitude, longitude, title, subtitle});
}

void QtMapView::removeAllMarkers() {
  if (MapWidget* m = map()) m->removeAllMarkers();
}

}  // namespace desktop
