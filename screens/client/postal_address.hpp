#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/geocoder.hpp"

// The event's address as the booking keeps it in `address` of setup_Event:
// the position and the nine parts the address lookup answers with.
namespace screens {

// Puts the nine parts of a lookup's answer into `address`; a part the
// answer lacks is removed, so that it reads as absent.
void putAddressParts(nlohmann::json& address, const port::PostalAddress& parts);

// The line under the search's map: house number, street, city, state and
// postal code, a missing part as empty text ("200 N Spring St, Los Angeles, CA 90012").
std::string searchAddressText(const nlohmann::json& address);

// The position of an address record, when it has both coordinates.
bool addressPosition(const nlohmann::json& address, port::GeoPosition& position);

// The address the development simulator starts the search with.
nlohmann::json simulatorSampleAddress();

}  // namespace screens
