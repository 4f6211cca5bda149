#pragma once

#include "platform/port/native_controls.hpp"

namespace web {

// Controls this device does not show yet: each shows nothing. The device
// says once that they are not on it yet.
class UnreadyWebView final : public port::WebView {
 public:
  void place(const port::NativePlacement&) override {}
  void loadFile(const std::filesystem::path&) override {}
};

class UnreadyMapView final : public port::MapView {
 public:
  void place(const port::NativePlacement&) override {}
  void setCenter(double, double, bool) override {}
  void addMarker(double, double, const std::string&, const std::string&) override {}
  void removeAllMarkers() override {}
};

}  // namespace web
