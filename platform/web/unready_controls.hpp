#pragma once

#include <string>

#include "platform/port/native_controls.hpp"

namespace web {

// Controls this device does not show yet: each keeps what it is given, so
// that the app reads back what it set, and shows nothing. The device says
// once that they are not on it yet.
class UnreadyTextField final : public port::TextField {
 public:
  void place(const port::NativePlacement&) override {}
  void setText(const std::string& text) override { text_ = text; }
  std::string text() const override { return text_; }
  void setPlaceholder(const std::string&) override {}
  void setSecure(bool) override {}
  void setKeyboard(port::KeyboardType) override {}
  void setFontSize(double) override {}
  void setTextColor(port::Color) override {}
  void setAlign(port::TextAlign) override {}
  void setHasBackground(bool) override {}
  void setReturnKey(const std::string&) override {}
  void setFocus(bool) override {}
  void setListener(std::function<void(const port::TextEditEvent&)>) override {}

 private:
  std::string text_;
};

class UnreadyTextBox final : public port::TextBox {
 public:
  void place(const port::NativePlacement&) override {}
  void setText(const std::string& text) override { text_ = text; }
  std::string text() const override { return text_; }
  void setEditable(bool) override {}
  void setFontSize(double) override {}
  void setTextColor(port::Color) override {}
  void setHasBackground(bool) override {}
  void setFocus(bool) override {}
  void setListener(std::function<void(const port::TextEditEvent&)>) override {}

 private:
  std::string text_;
};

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
