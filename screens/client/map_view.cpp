#include "screens/client/map_view.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/plain_decimal.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

// A text as a JavaScript string literal (JSON's quoting is valid there);
// a "</" could end the script element, so its slash is escaped.
std::string scriptText(const std::string& text) {
  std::string quoted = nlohmann::json(text).dump();
  std::string safe;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    safe += quoted[i];
    if (quoted[i] == '<' && i + 1 < quoted.size() && quoted[i + 1] == '/') safe += '\\';
  }
  return safe;
}

// An option that must read "true" or "false" in the script.
std::string flag(const std::string& value) { return value == "true" ? "true" : "false"; }

// A query value: letters, digits and -._~ as they are, the rest escaped.
std::string queryValue(const std::string& text) {
  std::string out;
  char buffer[4];
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

// A corner's "latitude,longitude" text as two numbers; nothing unless it
// is exactly that, so that no other text reaches the script.
struct Corner {
  double latitude = 0;
  double longitude = 0;
};
std::optional<Corner> cornerOf(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto number = [](const std::string& part) -> std::optional<double> {
    if (part.empty() || std::isspace(static_cast<unsigned char>(part.front())) != 0) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    if (end != part.c_str() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
  };
  const auto latitude = number(text.substr(0, comma));
  const auto longitude = number(text.substr(comma + 1));
  if (!latitude || !longitude) return std::nullopt;
  return Corner{*latitude, *longitude};
}

// The bounds of a fence: the map library takes its first corner as the
// south-west one and its second as the north-east one, so the corners are
// put in that order whichever edge the stored record calls its top (a
// north-first record handed over as it stands gives bounds that hold no
// point, and no rectangle is drawn).
std::optional<std::string> boundsOf(const MapFence& fence) {
  const auto a = cornerOf(fence.TopLeft);
  const auto b = cornerOf(fence.BottomRight);
  if (!a || !b) return std::nullopt;
  const auto point = [](double latitude, double longitude) {
    return "new google.maps.LatLng(" + core::plainDecimal(latitude) + "," + core::plainDecimal(longitude) + ")";
  };
  return "new google.maps.LatLngBounds(" +
         point(std::min(a->latitude, b->latitude), std::min(a->longitude, b->longitude)) + ", " +
         point(std::max(a->latitude, b->latitude), std::max(a->longitude, b->longitude)) + ")";
}

}  // namespace

MapFence fenceOf(const nlohmann::json& catchment) {
  return {core::plainDecimal(core::realOf(catchment, "top")) + "," + core::plainDecimal(core::realOf(catchment, "left")),
          core::plainDecimal(core::realOf(catchment, "bottom")) + "," + core::plainDecimal(core::realOf(catchment, "right"))};
}

std::string mapHtml(const MapOptions& o) {
  std::string src = o.libraryBase + "/maps/api/js?sensor=true&language=" + queryValue(o.language);
  if (!o.apiKey.empty()) src += "&key=" + queryValue(o.apiKey);
  std::string page;
  page += "<!DOCTYPE html>\n<html>\n<head>\n";
  page += "<meta name=\"viewport\" content=\"initial-scale=1.0, user-scalable=no\" />\n";
  page += "<style type=\"text/css\">\n  html { height: 100% }\n  body { height: 100%; margin: 0; padding: 0 }\n"
          "  #map_canvas { height: 100% }\n</style>\n";
  page += "<script type=\"text/javascript\" src=" + nlohmann::json(src).dump() + "></script>\n";
  page += "<script type=\"text/javascript\">\n";
  page += "function initialize() {\n";
  page += "  var options = {\n";
  page += "    center: new google.maps.LatLng(" + core::plainDecimal(o.lat) + ", " + core::plainDecimal(o.lon) + "),\n";
  page += "    zoom: " + core::plainDecimal(o.zoomLevel) + ",\n";
  page += "    disableDoubleClickZoom: !" + flag(o.zoomAllowed) + ",\n";
  page += "    scrollwheel: " + flag(o.zoomAllowed) + ",\n";
  page += "    draggable: " + flag(o.draggable) + ",\n";
  page += "    disableDefaultUI: " + flag(o.disableDefaultUI) + ",\n";
  page += "    zoomControl: !" + flag(o.disableDefaultUI) + ",\n";
  page += "    mapTypeId: google.maps.MapTypeId[" + scriptText(o.mapTypeId) + "]\n";
  page += "  };\n";
  page += "  var map = new google.maps.Map(document.getElementById(\"map_canvas\"), options);\n";
  if (o.showStyling == "true") {
    page += "  var styles = [\n"
            "    { stylers: [ { saturation: -80 } ] },\n"
            "    { featureType: \"road\", elementType: \"geometry\", stylers: [ { hue: \"#00ffee\" }, { saturation: 50 } ] },\n"
            "    { featureType: \"poi.business\", elementType: \"labels\", stylers: [ { visibility: \"off\" } ] }\n"
            "  ];\n";
    page += "  var styled = new google.maps.StyledMapType(styles, { name: \"Styled Map\" });\n";
    page += "  map.mapTypes.set(\"map_style\", styled);\n  map.setMapTypeId(\"map_style\");\n";
  }
  for (const MapFence& fence : o.fences) {
    const std::optional<std::string> bounds = boundsOf(fence);
    if (!bounds) continue;
    page += "  new google.maps.Rectangle({ strokeColor: \"#FF0000\", strokeOpacity: 0.8, strokeWeight: 2, "
            "fillColor: \"#FF0000\", fillOpacity: 0.35, map: map, bounds: " + *bounds + " });\n";
  }
  page += "}\n</script>\n</head>\n";
  page += "<body onload=\"initialize()\">\n  <div id=\"map_canvas\" style=\"width:100%; height:100%\"></div>\n";
  page += "</body>\n</html>\n";
  return page;
}

void createMapHtml(const MapOptions& options, const std::filesystem::path& documents) {
  const std::filesystem::path name = std::filesystem::path(options.htmlFile).filename();
  std::ofstream(documents / (name.empty() ? std::filesystem::path("map.html") : name), std::ios::trunc)
      << mapHtml(options);
}

}  // namespace screens
