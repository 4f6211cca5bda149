/*
 * Turns the answer of an address lookup into the JSON record the app keeps, and reads that record
 * back as display text or as a position. putAddressParts writes the same keys that the text
 * functions read, while latitude and longitude are left to the caller. The sample address has the
 * same shape with the position filled in.
 */
#include "screens/common/postal_address.hpp"

#include <optional>
#include <utility>

#include "core/record_fields.hpp"

namespace screens {
namespace {

// An absent part erases its key, so a second lookup into the same record leaves no part of the
// first behind.
void put(nlohmann::json& address, const char* field, const std::optional<std::string>& part) {
  if (part) {
    address[field] = *part;
  } else {
    address.erase(field);
  }
}

// Street, city, region and postal code: the address after its house number.
std::string afterHouseNumber(const nlohmann::json& address) {
  // The separators are fixed: a part that reads as empty text still leaves its comma or blank in
  // the line.
  return core::textOf(address, "street") + ", " + core::textOf(address, "city") + ", " +
         core::textOf(address, "region") + " " + core::textOf(address, "postalCode");
}

}  // namespace

void putAddressParts(nlohmann::json& address, const port::PostalAddress& parts, AddressParts kept) {
  if (!address.is_object()) address = nlohmann::json::object();
  put(address, "name", kept.placeName ? parts.placeName : std::nullopt);
  put(address, "streetDetail", parts.houseNumber);
  put(address, "street", parts.street);
  // With cityFromDistrict, an answer with district "Civic Center" and no city stores "Civic
  // Center" as both city and cityDetail; without it, city is removed. A city in the answer wins
  // either way.
  put(address, "city", !parts.city && kept.cityFromDistrict ? parts.district : parts.city);
  put(address, "cityDetail", parts.district);
  put(address, "region", parts.regionCode);
  put(address, "regionDetail", parts.county);
  put(address, "country", parts.country);
  put(address, "postalCode", parts.postalCode);
}

std::string searchAddressText(const nlohmann::json& address) {
  return core::textOf(address, "streetDetail") + " " + afterHouseNumber(address);
}

std::string addressBoxText(const nlohmann::json& address) {
  const std::string number = core::textOf(address, "streetDetail");
  return (number.empty() ? std::string() : number + " ") + afterHouseNumber(address);
}

bool addressPosition(const nlohmann::json& address, port::GeoPosition& position) {
  if (!address.is_object()) return false;
  const auto latitude = address.find("latitude");
  const auto longitude = address.find("longitude");
  // One coordinate alone, or one kept as text, does not count as a position, and the caller's
  // `position` is then left untouched.
  if (latitude == address.end() || longitude == address.end() || !latitude->is_number() ||
      !longitude->is_number()) {
    return false;
  }
  position = {latitude->get<double>(), longitude->get<double>()};
  return true;
}

nlohmann::json simulatorSampleAddress(AddressParts kept) {
  nlohmann::json sample{{"latitude", 34.0522342},
                        {"longitude", -118.2436849},
                        {"name", "Los Angeles City Hall"},
                        {"streetDetail", "200"},
                        {"street", "N Spring St"},
                        {"city", "Los Angeles"},
                        {"cityDetail", "Civic Center"},
                        {"region", "CA"},
                        {"regionDetail", "Los Angeles County"},
                        {"country", "United States"},
                        {"postalCode", "90012"}};
  if (!kept.placeName) sample.erase("name");
  return sample;
}

}  // namespace screens
