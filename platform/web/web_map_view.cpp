/*
 * Forwards the map control's calls to the page's JavaScript, naming the map by a number. The
 * constructor creates the page's map under that number and the destructor removes it.
 */
#include "platform/web/web_map_view.hpp"

#include <utility>

#include "platform/web/browser_map_calls.hpp"

namespace web {
namespace {

// Counts up and is not reused, so a number left from a destroyed map cannot name a newer one.
int nextId = 1;

}  // namespace

WebMapView::WebMapView(std::function<port::Rect(const port::Rect&)> toPage)
    : id_(nextId++), toPage_(std::move(toPage)) {
  web_map_create(id_);
}

WebMapView::~WebMapView() { web_map_destroy(id_); }

void WebMapView::place(const port::NativePlacement& placement) {
  const port::Rect page = toPage_(placement.frame);
  web_map_place(id_, page.xMin, page.yMin, page.width(), page.height(), placement.alpha, placement.visible ? 1 : 0);
}

void WebMapView::setCenter(double latitude, double longitude, bool animated) {
  web_map_center(id_, latitude, longitude, animated ? 1 : 0);
}

void WebMapView::addMarker(double latitude, double longitude, const std::string& title,
                           const std::string& subtitle) {
  web_map_add_marker(id_, latitude, longitude, title.c_str(), subtitle.c_str());
}

void WebMapView::removeAllMarkers() { web_map_remove_markers(id_); }

}  // namespace web
