// The geocoding service's answers as every device reads them: a place
// search and an address look-up, each answered with any status and body.
// Checks that a position given to the app is a real place on the globe.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "platform/port/json_reader.hpp"
#include "platform/geocoding/nominatim_geocoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool search = input.ConsumeBool();
  port::HttpResponse response;
  if (input.ConsumeProbability<double>() < 0.05) response.transportError = "timeout";
  response.status = input.ConsumeBool() ? 200 : input.ConsumeIntegral<int>();
  response.body = input.ConsumeRemainingBytesAsString();

  if (search) {
    const port::ForwardGeocodeResult found = geocoding::parseSearchAnswer(response);
    if (found.error.empty()) {
      const port::GeoPosition at = found.position;
      if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude) || std::fabs(at.latitude) > 90 ||
          std::fabs(at.longitude) > 180) {
        std::abort();
      }
    }
  } else {
    const port::ReverseGeocodeResult found = geocoding::parseReverseAnswer(response);
    (void)found;
    (void)geocoding::addressFromNominatim(port::readJson(response.body));
  }
  return 0;
}
