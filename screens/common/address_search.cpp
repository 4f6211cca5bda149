/*
 * Turns a typed address into a position and a postal address, and shows them on a map with a line
 * of text below. The return key starts search, whose forward lookup writes latitude and longitude
 * into the record; reverseLookup then asks for the nearest address, and onAddress fills in its
 * parts and tells the screen. showAgain joins the same path at the reverse lookup, for a position
 * already known. The record is reached through options_.record() at each write, not kept here. The
 * map and the field start invisible until fade is called, and the code allows for either being
 * null.
 */
#include "screens/common/address_search.hpp"

#include <utility>

#include "screens/common/screen_chrome.hpp"

namespace screens {
namespace {

constexpr double kFieldHeight = 24;
constexpr double kMapSize = 280;
constexpr double kPromptBelow = 22;     // the prompt's centre, below the title bar
constexpr double kBoxBelow = 62;        // the search box's centre, clear of the prompt
constexpr double kNoResultsBelow = 37;  // from the box's centre, between box and map
constexpr double kMapBelow = 48;        // the map's top, from the box's centre
constexpr const char* kMarkerTitle = "Address";

}  // namespace

// app and lifetime are kept by reference and used again by later searches, so both must outlive
// this object.
AddressSearch::AddressSearch(core::App& app, engine::Group& group, const engine::Lifetime& lifetime, double top,
                             port::GeoPosition centre, Options options)
    : app_(app), lifetime_(lifetime), options_(std::move(options)) {
  qx::QX& kit = app_.qx();
  const engine::Display& display = app_.display();

  addEntryText(app_, group, "Please enter your Address", 14, kit.ScreenCenterX, top + kPromptBelow, qx::kAccent);
  // The layout hangs from top: with top = 50 the prompt is centred at 72, the box at 112, the map
  // runs from 160 to 440 and the address line is centred at 462.
  const double boxY = top + kBoxBelow;
  auto box = group.insert(kit.qxImageRect(3, kit.ScreenCenterX, boxY, "location_address_box@2x"));
  group.insert(kit.qxImageRect(3, kit.ScreenCenterX - box->width() / 2 + 18, boxY, "search_icon@2x"));
  // The field leaves room for the icon: in a box 300 wide it is 252 wide, starting 38 from the
  // left edge and ending 10 before the right.
  field_ = display.newTextField(kit.ScreenCenterX + 14, boxY, box->width() - 48, kFieldHeight, &group);
  if (field_) {
    port::TextField& control = field_->control();
    control.setTextColor({1, 1, 1, 1});
    control.setHasBackground(false);
    control.setFontSize(kFieldHeight * 0.75);
    control.setReturnKey("search");
    control.setListener(lifetime_.guard([this](const port::TextEditEvent& event) {
      if (event.phase == port::TextEditEvent::Phase::Submitted) search(event.text);
    }));
    field_->setAlpha(0);
  }
  noResults_ = addEntryText(app_, group, "No Results Found", 14, kit.ScreenCenterX, boxY + kNoResultsBelow,
                            {1, 1, 1, 1});
  noResults_->setVisible(false);

  const double mapTop = boxY + kMapBelow;
  map_ = display.newMapView(kit.ScreenCenterX, mapTop + kMapSize / 2, kMapSize, kMapSize, &group);
  if (map_) {
    map_->control().setCenter(centre.latitude, centre.longitude, false);
    map_->setAlpha(0);
  }
  const double textY = mapTop + kMapSize + 22;
  addressText_ =
      addEntryText(app_, group, "Address will show here", 14, kit.ScreenCenterX, textY, {1, 1, 1, 1}, 300);
  bottom_ = textY + addressText_->height() / 2;
}

void AddressSearch::search(const std::string& text) {
  app_.device().nativeUi().dropKeyboard();
  noResults_->setVisible(false);
  app_.device().geocoder().forward(
      text, lifetime_.guard([this, text](const port::ForwardGeocodeResult& result) {
        if (!result.error.empty()) {
          // notFound is looked at only when error is set, and it decides between the text and the
          // alert. Either way the map and the record stay as they are.
          if (result.notFound) {
            noResults_->setVisible(true);
          } else {
            // Not reached: RETRY searches again, CANCEL leaves the search as
            // it was before.
            app_.connectionErrorOrBack(lifetime_.guard([this, text] { search(text); }), [] {});
          }
          return;
        }
        const port::GeoPosition position = result.position;
        if (map_) {
          map_->control().setCenter(position.latitude, position.longitude, true);
          // Without this each search would add another marker beside the old ones.
          map_->control().removeAllMarkers();
          map_->control().addMarker(position.latitude, position.longitude, kMarkerTitle, text);
        }
        nlohmann::json& record = options_.record();
        // Writing by key into a JSON array or string throws, so anything but an object is first
        // replaced by an empty one.
        if (!record.is_object()) record = nlohmann::json::object();
        record["latitude"] = position.latitude;
        record["longitude"] = position.longitude;
        reverseLookup(position);
      }));
}

void AddressSearch::showAgain(port::GeoPosition position) {
  if (map_) {
    map_->control().setCenter(position.latitude, position.longitude, false);
    map_->control().addMarker(position.latitude, position.longitude, kMarkerTitle, "");
  }
  // The coordinates are not written to the record on this path; only the address parts are, once
  // the lookup answers.
  reverseLookup(position);
}

void AddressSearch::reverseLookup(port::GeoPosition position) {
  app_.device().geocoder().reverse(
      position, lifetime_.guard([this](const port::ReverseGeocodeResult& result) { onAddress(result); }));
}

void AddressSearch::onAddress(const port::ReverseGeocodeResult& result) {
  // No answer: the previous address text and Done stay as they were.
  if (!result.error.empty()) return;
  putAddressParts(options_.record(), result.address, options_.kept);
  // The line shows the parts as answered, whatever the record keeps.
  nlohmann::json answered = nlohmann::json::object();
  putAddressParts(answered, result.address);
  addressText_->setText(searchAddressText(answered));
  // Called last, so the screen finds the record and the text already updated.
  if (options_.answered) options_.answered();
}

void AddressSearch::fade(double alpha, port::Millis time) {
  engine::Transitions& transitions = app_.runtime().transitions();
  if (map_) transitions.to(map_, {{engine::Prop::Alpha, alpha}}, {.time = time});
  if (field_) transitions.to(field_, {{engine::Prop::Alpha, alpha}}, {.time = time});
}

void AddressSearch::focus() {
  if (field_) field_->control().setFocus(true);
}

}  // namespace screens
