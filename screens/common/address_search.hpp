#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "platform/engine/group.hpp"
#include "platform/engine/lifetime.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/text.hpp"
#include "platform/port/geocoder.hpp"
#include "screens/common/postal_address.hpp"

namespace screens {

// The address search shared by the event's address overlay and the guard's
// home address screen: "Please enter your Address" over the search box, the
// text field whose return key searches, "No Results Found" (or, when the
// look-up cannot be made, the connection-error alert), the map and the
// address text under it. A search looks the typed text up, centres the map
// on the position found with one "Address" marker, writes the position into
// the record the screen names and looks up the nearest address, whose parts
// go into the same record and whose text replaces "Address will show here".
class AddressSearch {
 public:
  struct Options {
    // The record a search fills: the overlay's working copy, or GuardAddress.
    std::function<nlohmann::json&()> record;
    AddressParts kept;
    // A reverse lookup has answered: the screen offers its Done.
    std::function<void()> answered;
  };

  // Builds the search into `group` below `top` (the title bar's bottom edge),
  // the map centred on `centre`. Callbacks are guarded by `lifetime`, the
  // screen's view.
  AddressSearch(core::App& app, engine::Group& group, const engine::Lifetime& lifetime, double top,
                port::GeoPosition centre, Options options);

  // The search started by the field's return key.
  void search(const std::string& text);
  // Centres the map on a position found before, marks it and looks its
  // address up again.
  void showAgain(port::GeoPosition position);

  // The map and the field fade to `alpha` over `time`.
  void fade(double alpha, port::Millis time);
  void focus();
  // The bottom edge of the address text, for what a screen adds below.
  double bottom() const { return bottom_; }

 private:
  void reverseLookup(port::GeoPosition position);
  void onAddress(const port::ReverseGeocodeResult& result);

  core::App& app_;
  const engine::Lifetime& lifetime_;
  Options options_;
  std::shared_ptr<engine::TextFieldNode> field_;
  std::shared_ptr<engine::MapNode> map_;  // null on a device without maps
  engine::TextPtr noResults_;
  engine::TextPtr addressText_;
  double bottom_ = 0;
};

}  // namespace screens
