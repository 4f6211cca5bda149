/*
 * Looks up a position for a text query, or an address for a position, on a Nominatim server.
 * forward and reverse build the URL, request adds the headers, and the parse functions turn the
 * HTTP response into a result whose error is empty on success. useSession decides whether requests
 * also carry the backend's session token.
 */
#include "platform/geocoding/nominatim_geocoder.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/geocoding/url_parts.hpp"
#include "platform/port/json_reader.hpp"

namespace geocoding {
namespace {

// Scheme, host and port alike (an empty or unreadable URL matches nothing).
bool sameOrigin(const std::string& a, const std::string& b) {
  const auto x = originOf(a);
  // Two empty optionals compare equal, so x is tested first; otherwise two unreadable URLs would
  // match.
  return x && x == originOf(b);
}

// Returns an empty string when the body is worth reading. Transport errors come first, as there is
// then no answer whose status could be judged.
std::string failure(const port::HttpResponse& response) {
  if (!response.completed()) return response.transportError;
  if (response.status != 200) return "geocoder answered HTTP " + std::to_string(response.status);
  return {};
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  // Missing, not a string and empty all count as absent, which lets firstOf go on to its next key.
  if (found == object.end() || !found->is_string() || found->get<std::string>().empty()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

template <class... Keys>
std::optional<std::string> firstOf(const nlohmann::json& object, Keys... keys) {
  // The fold runs from left to right and keeps the first value found, so the order of the keys is
  // their order of preference.
  std::optional<std::string> value;
  ((value = value ? value : text(object, keys)), ...);
  return value;
}

// Takes a JSON number or a string holding one. The whole string must be used up: "12.5" gives
// 12.5, while "12.5N" and "" give nothing.
std::optional<double> number(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  if (found->is_number()) return found->get<double>();
  if (found->is_string()) {
    const std::string s = found->get<std::string>();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() && *end == '\0') return v;
  }
  return std::nullopt;
}

// A latitude and longitude that name a place ("1705", "nan" and "inf" read as
// numbers but do not).
bool isOnTheGlobe(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
         std::fabs(longitude) <= 180;
}

}  // namespace

port::PostalAddress addressFromNominatim(const nlohmann::json& place) {
  port::PostalAddress a;
  if (!place.is_object()) return a;
  // The name stands outside the address object, so it is kept even when the address is missing.
  a.placeName = text(place, "name");
  const auto found = place.find("address");
  if (found == place.end() || !found->is_object()) return a;
  const nlohmann::json& address = *found;
  a.houseNumber = text(address, "house_number");
  a.street = firstOf(address, "road", "pedestrian", "footway");
  // An address with both "town" and "municipality" gives the town, since the search stops at the
  // first key present.
  a.city = firstOf(address, "city", "town", "village", "hamlet", "municipality");
  a.district = firstOf(address, "suburb", "neighbourhood", "quarter", "city_district");
  // "US-CA" gives "CA"; without it the state's name stands.
  if (auto iso = text(address, "ISO3166-2-lvl4")) {
    const auto dash = iso->find('-');
    // A code without a dash is kept whole.
    a.regionCode = dash == std::string::npos ? *iso : iso->substr(dash + 1);
  } else {
    a.regionCode = text(address, "state");
  }
  a.county = text(address, "county");
  a.country = text(address, "country");
  a.postalCode = text(address, "postcode");
  return a;
}

port::ForwardGeocodeResult parseSearchAnswer(const port::HttpResponse& response) {
  port::ForwardGeocodeResult result;
  result.error = failure(response);
  if (!result.error.empty()) return result;
  const auto answer = port::readJson(response.body);
  if (!answer.is_array()) {
    result.error = "geocoder answer is not a list";
  } else if (answer.empty()) {
    result.error = "no place found";
    // Lets a caller tell a search without hits from a failed one, although both set error.
    result.notFound = true;
  } else {
    // Just the first hit is read. If it is not an object, number finds no key and the answer
    // counts as having no position.
    const auto lat = number(answer.front(), "lat");
    const auto lon = number(answer.front(), "lon");
    if (lat && lon && isOnTheGlobe(*lat, *lon)) {
      result.position = {*lat, *lon};
    } else {
      result.error = "geocoder answer has no position";
    }
  }
  return result;
}

port::ReverseGeocodeResult parseReverseAnswer(const port::HttpResponse& response) {
  port::ReverseGeocodeResult result;
  result.error = failure(response);
  if (!result.error.empty()) return result;
  const auto answer = port::readJson(response.body);
  if (!answer.is_object()) {
    result.error = "geocoder answer is not an object";
  } else if (auto error = text(answer, "error")) {
    result.error = *error;
  } else {
    // An object without address details still counts as a success, with those fields unset.
    result.address = addressFromNominatim(answer);
  }
  return result;
}

void NominatimGeocoder::useSession(std::string serverUrl, std::function<std::string()> sessionToken) {
  // Compared once, here, and the outcome is used by each later request. The token itself is
  // fetched anew through the function each time, so a change of session is picked up.
  sameOriginAsBackend_ = sameOrigin(baseUrl_, serverUrl);
  sessionToken_ = std::move(sessionToken);
}

port::HttpRequest NominatimGeocoder::request(std::string url) const {
  port::HttpRequest request;
  request.url = std::move(url);
  request.headers = {{"Accept", "application/json"}};
  if (!userAgent_.empty()) request.headers.emplace_back("User-Agent", userAgent_);
  // The token goes out only when the geocoder shares scheme, host and port with the backend, so a
  // geocoder elsewhere does not receive it.
  if (sameOriginAsBackend_ && sessionToken_) {
    std::string token = sessionToken_();
    if (!token.empty()) request.headers.emplace_back("X-Parse-Session-Token", std::move(token));
  }
  request.timeoutMs = 15000;
  return request;
}

void NominatimGeocoder::forward(const std::string& query,
                                std::function<void(const port::ForwardGeocodeResult&)> done) {
  // One hit is enough, as parseSearchAnswer reads no more than the first.
  const std::string url = urlWithQuery(baseUrl_, "search", {{"q", query}, {"format", "jsonv2"}, {"limit", "1"}});
  // The callback holds done and not the geocoder, so handling the answer does not touch this
  // object. An empty done drops the answer.
  http_.send(request(url), [done = std::move(done)](port::HttpResponse response) {
    if (done) done(parseSearchAnswer(response));
  });
}

void NominatimGeocoder::reverse(port::GeoPosition position,
                                std::function<void(const port::ReverseGeocodeResult&)> done) {
  // addressdetails asks for the "address" object that addressFromNominatim takes most of its
  // fields from.
  const std::string url = urlWithQuery(baseUrl_, "reverse",
                                       {{"lat", fixedSeven(position.latitude)},
                                        {"lon", fixedSeven(position.longitude)},
                                        {"format", "jsonv2"},
                                        {"addressdetails", "1"}});
  http_.send(request(url), [done = std::move(done)](port::HttpResponse response) {
    if (done) done(parseReverseAnswer(response));
  });
}

}  // namespace geocoding
