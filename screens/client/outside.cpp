/*
 * Builds a map page from the session's settings and service areas, writes it to the documents
 * directory and opens it in a web view below the notice. create does all of this in order, since
 * the web view loads the file that createMapHtml has just written.
 */
#include "screens/client/outside.hpp"

#include "core/record_fields.hpp"
#include "screens/client/map_view.hpp"
#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr double kMapSize = 280;

}  // namespace

void Outside::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const core::Session& s = app_.session();
  const double top = addScreenChrome(app_, view(), "O |2| U |2| T |2| S |2| I |2| D |2| E |10| A |2| R |2| E |2| A");
  addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done", [this] {
    app_.device().nativeUi().dropKeyboard();
    app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide);
  });

  MapOptions options;
  options.zoomLevel = 9;
  options.lat = 34.042003;
  options.lon = -118.24858;
  // The library's address and key are settings of the backend's configuration.
  if (const std::string base = core::textOf(s.app_config, "mapsLibraryUrl"); !base.empty()) options.libraryBase = base;
  // The key may be empty: mapHtml then leaves the key parameter out of the library's URL.
  options.apiKey = core::textOf(s.app_config, "mapsApiKey");
  // Without an array of fences the page still shows the map, just with no rectangles.
  if (s.geo_fences.is_array()) {
    for (const auto& fence : s.geo_fences) options.fences.push_back(fenceOf(fence));
  }
  createMapHtml(options, app_.device().directories().documents);

  addEntryText(app_, view(),
               "Your Address for the Event is outside our current serviceable area, as we expand our areas we will "
               "let you know.",
               14, kit.ScreenCenterX, top + 50, {1, 1, 1, 1}, 300);
  web_ = app_.display().newWebView(kit.ScreenCenterX, top + 100 + kMapSize / 2, kMapSize, kMapSize, &view());
  // htmlFile keeps its default, a bare file name, so this path is the one createMapHtml wrote to.
  if (web_) web_->control().loadFile(app_.device().directories().documents / options.htmlFile);
}

void Outside::show(const engine::SceneEvent& event) {
  if (event.phase == engine::Phase::Did) app_.qx().waitOff();
}

void Outside::destroy(const engine::SceneEvent& /*event*/) { web_.reset(); }

}  // namespace screens
