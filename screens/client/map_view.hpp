#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// mapView: the service-area page shown by the out-of-area notice, an HTML
// page drawn by the maps JavaScript library in a web view.
namespace screens {

struct MapFence {
  // "top,left" and "bottom,right" of the record; the page hands the library
  // their south-west and north-east corners, whichever edge is the top.
  std::string TopLeft;
  std::string BottomRight;
};

struct MapOptions {
  std::string language = "";
  double zoomLevel = 11;
  std::string disableDefaultUI = "true";
  std::string draggable = "true";
  std::string zoomAllowed = "true";
  std::string mapTypeId = "ROADMAP";
  std::string showStyling = "false";
  double lat = 37.450876;
  double lon = -122.156689;
  std::string htmlFile = "map.html";
  std::vector<MapFence> fences;
  // Where the library is loaded from, and the key it may ask for ("" for none).
  std::string libraryBase = "https://maps.googleapis.com";
  std::string apiKey = "";
};

// The fence of one service-area record (top, left, bottom, right).
MapFence fenceOf(const nlohmann::json& catchment);

// The page for `options`.
std::string mapHtml(const MapOptions& options);
// Writes the page to `htmlFile` in `documents`, replacing any earlier one.
void createMapHtml(const MapOptions& options, const std::filesystem::path& documents);

}  // namespace screens
