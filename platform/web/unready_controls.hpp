#pragma once

#include "platform/port/native_controls.hpp"

namespace web {

// A control this device does not show yet: it shows nothing. The device
// says once that it is not on it yet.
class UnreadyWebView final : public port::WebView {
 public:
  void place(const port::NativePlacement&) override {}
  void loadFile(const std::filesystem::path&) override {}
};

}  // namespace web
