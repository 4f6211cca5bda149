#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/geocoder.hpp"

// An address as the app keeps it (`address` of setup_Event, GuardAddress):
// the position and the parts the address lookup answers with.
namespace screens {

// How a lookup's answer is kept. An event keeps the place's name; a guard's
// home address has none, and takes the district as its city when the
// answer names no city.
struct AddressParts {
  bool placeName = true;
  bool cityFromDistrict = false;
};

// Puts the parts of a lookup's answer into `address`; a part the answer
// lacks is removed, so that it reads as absent.
void putAddressParts(nlohmann::json& address, const port::PostalAddress& parts, AddressParts kept = {});

// The line under the search's map: house number, street, city, state and
// postal code, a missing part as empty text ("200 N Spring St, Los Angeles, CA 90012").
std::string searchAddressText(const nlohmann::json& address);

// The address as the booking form's address box shows it: the same, but the
// house number and its blank only when there is one.
std::string addressBoxText(const nlohmann::json& address);

// The position of an address record, when it has both coordinates.
bool addressPosition(const nlohmann::json& address, port::GeoPosition& position);

// The address the development simulator starts the search with, kept as
// `kept` says.
nlohmann::json simulatorSampleAddress(AddressParts kept = {});

}  // namespace screens
