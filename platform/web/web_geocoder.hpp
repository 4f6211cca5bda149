#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/geocoding/nominatim_geocoder.hpp"
#include "platform/port/geocoder.hpp"
#include "platform/port/http.hpp"

namespace web {

// Address look-ups through fetch to the backend's own geocoder, on the
// page's origin (the API's: /geocode), read as on the desktop. The browser
// names the client itself.
class WebGeocoder final : public port::Geocoder {
 public:
  explicit WebGeocoder(port::HttpClient& http);

  void forward(const std::string& query, std::function<void(const port::ForwardGeocodeResult&)> done) override {
    service_.forward(query, std::move(done));
  }
  void reverse(port::GeoPosition position, std::function<void(const port::ReverseGeocodeResult&)> done) override {
    service_.reverse(position, std::move(done));
  }
  void useSession(std::string serverUrl, std::function<std::string()> sessionToken) override {
    service_.useSession(std::move(serverUrl), std::move(sessionToken));
  }

 private:
  geocoding::NominatimGeocoder service_;
};

}  // namespace web
