#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace desktop {

// How the desktop device is set up. Each setting comes from the command line
// or, failing that, from the environment:
//
//   --window-size=WxH       GUARDAPP_WINDOW_SIZE    window in logical pixels
//   --resources=DIR         GUARDAPP_RESOURCES      the app's shipped files
//   --documents=DIR         GUARDAPP_DOCUMENTS      kept between runs
//   --geocoder-url=URL      GUARDAPP_GEOCODER_URL   Nominatim-style service
//   --push-relay=URL        GUARDAPP_PUSH_RELAY     the backend's push relay
//   --map-tiles=TEMPLATE    GUARDAPP_MAP_TILES      map tiles, an http(s) URL
//                                                   with {z}, {x} and {y}; any
//                                                   OSM-compatible tile server
//                                                   one is allowed to use. Empty
//                                                   (the default): the offline
//                                                   map drawing only
//   --simulator=0|1         GUARDAPP_SIMULATOR      DeviceInfo::isSimulator
//   --insecure-credentials                          keychain may fall back to a
//                                                   plain settings file
//   --launch-args=FILE                              launch arguments as JSON
//   --push-payload=JSON                             launched by a notification
struct Settings {
  int windowWidth = 375;
  int windowHeight = 667;
  std::filesystem::path resources;   // empty: see defaultResources()
  std::filesystem::path documents;   // empty: the platform's app data folder
  std::string geocoderUrl = "https://nominatim.openstreetmap.org";
  std::string pushRelayUrl;
  std::string mapTiles;  // empty, or a usable tile URL template
  bool isSimulator = false;  // a development simulator skips the intro video and similar
  bool insecureCredentialFallback = false;
  nlohmann::json launchArguments = nlohmann::json::object();
};

// Reads the settings; unknown options are left to others. `error` receives
// a description of the first malformed setting (which then keeps its
// default); it may be null.
Settings parseSettings(const std::vector<std::string>& args, std::string* error = nullptr);

// <repo>/assets/resources when it exists, else "resources" next to the
// executable.
std::filesystem::path defaultResources();

}  // namespace desktop
