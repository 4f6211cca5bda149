#pragma once

#include "platform/port/native_controls.hpp"
#include "platform/web/html_input.hpp"

namespace web {

// A single-line field as an <input>. Its keyboard kind and secure entry
// choose the element's type, inputmode and autocomplete, so that the phone
// shows the right keyboard (digits only for Numeric, as the page keeps
// other characters out); the return key's label becomes its enterkeyhint.
// Began and Ended follow the focus, Changed the person's edits (not the
// app's setText), Submitted the return key.
class HtmlTextField final : public port::TextField, public HtmlInput {
 public:
  explicit HtmlTextField(PageInputs& page) : HtmlInput(page, false) {}

  void place(const port::NativePlacement& placement) override { placeAt(placement); }
  void setText(const std::string& text) override { setElementText(text); }
  std::string text() const override { return elementText(); }
  void setPlaceholder(const std::string& placeholder) override;
  void setSecure(bool secure) override;
  void setKeyboard(port::KeyboardType type) override;
  void setFontSize(double contentUnits) override { setLookFontSize(contentUnits); }
  void setTextColor(port::Color color) override { setLookColor(color); }
  void setAlign(port::TextAlign align) override { setLookAlign(align); }
  void setHasBackground(bool hasBackground) override { setLookBackground(hasBackground); }
  void setReturnKey(const std::string& label) override;
  void setFocus(bool focused) override { focusElement(focused); }
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override { listen(std::move(listener)); }

 private:
  void applyKind();

  bool secure_ = false;
  port::KeyboardType keyboard_ = port::KeyboardType::Default;
};

}  // namespace web
