#include "screens/client/locationevent.hpp"

#include "core/record_fields.hpp"
#include "screens/client/overlay_parents.hpp"
#include "screens/client/postal_address.hpp"
#include "screens/common/screen_chrome.hpp"
#include "screens/entry/entry_chrome.hpp"

namespace screens {
namespace {

constexpr port::Millis kSlide = 500;
constexpr port::Millis kFade = 400;
constexpr double kFieldHeight = 24;
constexpr port::GeoPosition kDefaultCentre{37.331692, -122.030456};
constexpr const char* kMarkerTitle = "Address";

}  // namespace

void LocationEvent::create(const engine::SceneEvent& /*event*/) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();
  confirmed_ = false;
  working_ = app_.session().setup_Event.value("address", nlohmann::json::object());
  if (!working_.is_object()) working_ = nlohmann::json::object();

  const double top = addScreenChrome(app_, view(), "L |2| O |2| C |2| A |2| T |2| I |2| O |2| N");
  addCornerButton(app_, view(), Corner::TopLeft, 1, "cancel_up@2x", "cancel_down@2x", "cancel",
                  [this] { press_cancel(); });
  done_ = addCornerButton(app_, view(), Corner::TopRight, 1, "done_up@2x", "done_down@2x", "done",
                          [this] { press_done(); });
  done_->setVisible(app_.device().info().isSimulator);

  addEntryText(app_, view(), "Please enter your Address", 14, kit.ScreenCenterX, top + 22, qx::kAccent);
  const double boxY = top + 52;
  auto box = view().insert(kit.qxImageRect(3, kit.ScreenCenterX, boxY, "location_address_box@2x"));
  view().insert(kit.qxImageRect(3, kit.ScreenCenterX - box->width() / 2 + 18, boxY, "search_icon@2x"));
  field_ = display.newTextField(kit.ScreenCenterX + 14, boxY, box->width() - 48, kFieldHeight, &view());
  if (field_) {
    port::TextField& control = field_->control();
    control.setTextColor({1, 1, 1, 1});
    control.setHasBackground(false);
    control.setFontSize(kFieldHeight * 0.75);
    control.setReturnKey("search");
    control.setListener(viewLifetime().guard([this](const port::TextEditEvent& event) {
      if (event.phase == port::TextEditEvent::Phase::Submitted) search(event.text);
    }));
    field_->setAlpha(0);
  }
  noResults_ = addEntryText(app_, view(), "No Results Found", 14, kit.ScreenCenterX, boxY + 30, {1, 1, 1, 1});
  noResults_->setVisible(false);

  const double mapTop = boxY + 48;
  const double mapSize = 280;
  map_ = display.newMapView(kit.ScreenCenterX, mapTop + mapSize / 2, mapSize, mapSize, &view());
  port::GeoPosition centre = kDefaultCentre;
  addressPosition(app_.session().setup_Event.value("address", nlohmann::json::object()), centre);
  if (map_) {
    map_->control().setCenter(centre.latitude, centre.longitude, false);
    map_->setAlpha(0);
  }
  addressText_ = addEntryText(app_, view(), "Address will show here", 14, kit.ScreenCenterX, mapTop + mapSize + 22,
                              {1, 1, 1, 1}, 300);
}

void LocationEvent::show(const engine::SceneEvent& event) {
  if (event.parent != nullptr) parent_ = event.parent;
  if (event.phase != engine::Phase::Did) return;
  engine::Transitions& transitions = app_.runtime().transitions();
  if (map_) transitions.to(map_, {{engine::Prop::Alpha, 1}}, {.time = kFade});
  if (field_) transitions.to(field_, {{engine::Prop::Alpha, 1}}, {.time = kFade});

  const core::Record& setup = app_.session().setup_Event;
  port::GeoPosition confirmed;
  if (core::wholeOf(setup, "setupaddress", 0) == 1 && addressPosition(working_, confirmed)) {
    if (map_) map_->control().addMarker(confirmed.latitude, confirmed.longitude, kMarkerTitle, "");
    reverseLookup(confirmed);
    return;
  }
  if (field_) field_->control().setFocus(true);
  // The development simulator starts from a known address, ready for Done.
  if (app_.device().info().isSimulator && core::wholeOf(setup, "setupaddress", 0) == 0) {
    working_ = simulatorSampleAddress();
  }
}

void LocationEvent::hide(const engine::SceneEvent& event) {
  if (event.phase != engine::Phase::Did || !confirmed_) return;
  confirmed_ = false;
  if (auto* parent = dynamic_cast<AddressParent*>(parent_)) parent->gotAddress();
}

void LocationEvent::destroy(const engine::SceneEvent& /*event*/) {
  parent_ = nullptr;
  done_.reset();
  field_.reset();
  map_.reset();
  noResults_.reset();
  addressText_.reset();
}

void LocationEvent::search(const std::string& text) {
  app_.device().nativeUi().dropKeyboard();
  noResults_->setVisible(false);
  app_.device().geocoder().forward(
      text, viewLifetime().guard([this, text](const port::ForwardGeocodeResult& result) {
        if (!result.error.empty()) {
          noResults_->setVisible(true);
          return;
        }
        const port::GeoPosition position = result.position;
        if (map_) {
          map_->control().setCenter(position.latitude, position.longitude, true);
          map_->control().removeAllMarkers();
          map_->control().addMarker(position.latitude, position.longitude, kMarkerTitle, text);
        }
        working_["latitude"] = position.latitude;
        working_["longitude"] = position.longitude;
        reverseLookup(position);
      }));
}

void LocationEvent::reverseLookup(port::GeoPosition position) {
  app_.device().geocoder().reverse(
      position, viewLifetime().guard([this](const port::ReverseGeocodeResult& result) { onAddress(result); }));
}

void LocationEvent::onAddress(const port::ReverseGeocodeResult& result) {
  // No answer: the previous address text and Done stay as they were.
  if (!result.error.empty()) return;
  putAddressParts(working_, result.address);
  addressText_->setText(searchAddressText(working_));
  done_->setVisible(true);
}

void LocationEvent::press_done() {
  core::Record& setup = app_.session().setup_Event;
  setup["address"] = working_;
  setup["setupaddress"] = 1;
  confirmed_ = true;
  close();
}

void LocationEvent::press_cancel() {
  confirmed_ = false;
  close();
}

void LocationEvent::close() {
  app_.device().nativeUi().dropKeyboard();
  app_.scenes().hideOverlay(engine::SceneEffect::SlideDown, kSlide);
}

}  // namespace screens
