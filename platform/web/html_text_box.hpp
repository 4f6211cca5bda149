#pragma once

#include "platform/port/native_controls.hpp"
#include "platform/web/html_input.hpp"

namespace web {

// Multi-line text as a <textarea>, editable or read only. The return key
// starts a new line; Began and Ended follow the focus, Changed the
// person's edits.
class HtmlTextBox final : public port::TextBox, public HtmlInput {
 public:
  explicit HtmlTextBox(PageInputs& page) : HtmlInput(page, true) {}

  void place(const port::NativePlacement& placement) override { placeAt(placement); }
  void setText(const std::string& text) override { setElementText(text); }
  std::string text() const override { return elementText(); }
  void setEditable(bool editable) override;
  void setFontSize(double contentUnits) override { setLookFontSize(contentUnits); }
  void setTextColor(port::Color color) override { setLookColor(color); }
  void setHasBackground(bool hasBackground) override { setLookBackground(hasBackground); }
  void setFocus(bool focused) override { focusElement(focused); }
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override { listen(std::move(listener)); }
};

}  // namespace web
