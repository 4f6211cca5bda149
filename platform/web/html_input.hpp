#pragma once

#include <functional>
#include <string>

#include "platform/port/native_controls.hpp"
#include "platform/web/page_control.hpp"
#include "platform/web/page_inputs.hpp"

namespace web {

// What a text field and a text box of the page share: an element over the
// canvas where its placement maps to (hidden while placed invisible, faded
// by its alpha, taking no touch while wholly transparent), its look (the
// app's font at a size in content units, its colour, a background or
// none), the keyboard focus and the edit events.
class HtmlInput : public PageControl {
 public:
  HtmlInput(PageInputs& page, bool multiline);
  ~HtmlInput() override;
  HtmlInput(const HtmlInput&) = delete;
  HtmlInput& operator=(const HtmlInput&) = delete;

  int pageId() const override { return id_; }

  // Places the element again where its placement now maps to.
  void replace();
  // An edit event for the app.
  void tell(const port::TextEditEvent& event) const;

 protected:
  void placeAt(const port::NativePlacement& placement);
  void setElementText(const std::string& text);
  std::string elementText() const;
  void setLookFontSize(double contentUnits);
  void setLookColor(port::Color color);
  void setLookAlign(port::TextAlign align);
  void setLookBackground(bool hasBackground);
  void focusElement(bool focused);
  void listen(std::function<void(const port::TextEditEvent&)> listener) { listener_ = std::move(listener); }

 private:
  void restyle();

  PageInputs& page_;
  int id_;
  port::NativePlacement placement_;
  bool placed_ = false;
  double fontSize_ = 14;  // content units
  port::Color color_{0, 0, 0, 1};
  port::TextAlign align_ = port::TextAlign::Left;
  bool hasBackground_ = true;
  std::function<void(const port::TextEditEvent&)> listener_;
};

}  // namespace web
