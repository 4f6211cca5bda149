#pragma once

#include <functional>
#include <optional>
#include <string>

namespace port {

struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// A structured address; any part may be missing from an answer.
struct PostalAddress {
  std::optional<std::string> placeName;
  std::optional<std::string> houseNumber;
  std::optional<std::string> street;
  std::optional<std::string> city;
  std::optional<std::string> district;     // neighbourhood within the city
  std::optional<std::string> regionCode;   // state in its short form, "CA"
  std::optional<std::string> county;
  std::optional<std::string> country;
  std::optional<std::string> postalCode;
};

struct ForwardGeocodeResult {
  std::string error;  // empty on success
  GeoPosition position;
  // With an error: the service answered and knows no such place. Without
  // it the look-up could not be made (no connection, a failing service).
  bool notFound = false;
};

struct ReverseGeocodeResult {
  std::string error;  // empty on success
  PostalAddress address;
};

// The device's address lookup. Completions run on the app thread. A seam so
// that tests answer lookups by hand and the desktop asks a geocoding service
// (the local backend's offline one by default).
class Geocoder {
 public:
  virtual ~Geocoder() = default;
  virtual void forward(const std::string& query,
                       std::function<void(const ForwardGeocodeResult&)> done) = 0;
  virtual void reverse(GeoPosition position,
                       std::function<void(const ReverseGeocodeResult&)> done) = 0;
  // The app's backend (its server URL) and the signed-in user's session
  // token as it stands at each lookup (empty: nobody). A geocoder on that
  // backend's own origin asks as that user; any other never sees the token.
  virtual void useSession(std::string serverUrl, std::function<std::string()> sessionToken) {
    (void)serverUrl;
    (void)sessionToken;
  }
};

}  // namespace port
