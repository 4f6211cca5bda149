/*
 * Builds the look-up address from the origin the page was loaded from plus a fixed path;
 * JavaScript returns that origin in a malloc'd buffer, which is copied and then freed.
 */
#include "platform/web/web_geocoder.hpp"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace web {
namespace {

// clang-format off
EM_JS(char*, web_page_origin, (), {
  var origin = window.location.origin;
  var length = lengthBytesUTF8(origin) + 1;
  var at = _malloc(length);
  stringToUTF8(origin, at, length);
  return at;
});
// clang-format on

std::string backendGeocoder() {
  char* origin = web_page_origin();
  std::string url = std::string(origin) + "/geocode";
  std::free(origin);
  return url;
}

}  // namespace

WebGeocoder::WebGeocoder(port::HttpClient& http) : service_(http, backendGeocoder()) {}

}  // namespace web
