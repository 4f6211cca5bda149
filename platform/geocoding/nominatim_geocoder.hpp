#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/port/geocoder.hpp"
#include "platform/port/http.hpp"

namespace geocoding {

// Address lookup against an OSM-compatible geocoding service with
// Nominatim's API: GET <base>/search?q=...&format=jsonv2&limit=1 for a place,
// GET <base>/reverse?lat=..&lon=..&format=jsonv2&addressdetails=1 for an
// address. Requests go through the device's HTTP client, so completions run
// on the app thread. A service on the app's own backend (the local offline
// look-up) gets the signed-in user's session with each request. Any device
// with an HTTP client uses it (the desktop over libcurl, the web over fetch).
class NominatimGeocoder final : public port::Geocoder {
 public:
  // `userAgent` names the client to the service, as Nominatim's usage policy
  // asks; empty sends none (a browser names itself and refuses the header).
  NominatimGeocoder(port::HttpClient& http, std::string baseUrl, std::string userAgent = {})
      : http_(http), baseUrl_(std::move(baseUrl)), userAgent_(std::move(userAgent)) {}

  void forward(const std::string& query,
               std::function<void(const port::ForwardGeocodeResult&)> done) override;
  void reverse(port::GeoPosition position,
               std::function<void(const port::ReverseGeocodeResult&)> done) override;
  void useSession(std::string serverUrl, std::function<std::string()> sessionToken) override;

 private:
  port::HttpRequest request(std::string url) const;

  port::HttpClient& http_;
  std::string baseUrl_;
  std::string userAgent_;
  bool sameOriginAsBackend_ = false;
  std::function<std::string()> sessionToken_;
};

// The answers of such a service, read into the port's types. Errors name
// what went wrong; an empty error means success.
port::ForwardGeocodeResult parseSearchAnswer(const port::HttpResponse& response);
port::ReverseGeocodeResult parseReverseAnswer(const port::HttpResponse& response);
// A Nominatim "address" object (and the place's name) as a postal address.
port::PostalAddress addressFromNominatim(const nlohmann::json& place);

}  // namespace geocoding
