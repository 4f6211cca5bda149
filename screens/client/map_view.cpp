#include "screens/client/map_view.hpp"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace screens {
namespace {

double numberOf(const nlohmann::json& record, const char* field) {
  const auto found = record.is_object() ? record.find(field) : record.end();
  return found != record.end() && found->is_number() ? found->get<double>() : 0.0;
}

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

// A corner as the script takes it: only the characters of two numbers and
// their comma survive, so that no other text reaches the script.
std::string cornerText(const std::string& corner) {
  std::string kept;
  for (char c : corner) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == ',' || c == '-' || c == '+') kept += c;
  }
  return kept;
}

}  // namespace

std::string fenceNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14g", value);
  std::string written(text);
  if (written.find('e') == std::string::npos) return written == "-0" ? "0" : written;
  // Very small or large: plain digits, trailing zeros dropped.
  std::snprintf(text, sizeof text, "%.14f", value);
  written = text;
  while (!written.empty() && written.back() == '0') written.pop_back();
  if (!written.empty() && written.back() == '.') written.pop_back();
  return written;
}

MapFence fenceOf(const nlohmann::json& catchment) {
  return {fenceNumber(numberOf(catchment, "top")) + "," + fenceNumber(numberOf(catchment, "left")),
          fenceNumber(numberOf(catchment, "bottom")) + "," + fenceNumber(numberOf(catchment, "right"))};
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
  page += "    center: new google.maps.LatLng(" + fenceNumber(o.lat) + ", " + fenceNumber(o.lon) + "),\n";
  page += "    zoom: " + fenceNumber(o.zoomLevel) + ",\n";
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
    page += "  new google.maps.Rectangle({ strokeColor: \"#FF0000\", strokeOpacity: 0.8, strokeWeight: 2, "
            "fillColor: \"#FF0000\", fillOpacity: 0.35, map: map, bounds: new google.maps.LatLngBounds("
            "new google.maps.LatLng(" + cornerText(fence.TopLeft) + "), new google.maps.LatLng(" + cornerText(fence.BottomRight) + ")) });\n";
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
