/*
 * Sends a single-line field's settings to its page element. Secure entry and keyboard kind are
 * kept here because one browser call sets both.
 */
#include "platform/web/html_text_field.hpp"

#include "platform/web/browser_input_calls.hpp"

namespace web {

void HtmlTextField::setPlaceholder(const std::string& placeholder) {
  web_input_set_placeholder(pageId(), placeholder.c_str());
}

void HtmlTextField::setSecure(bool secure) {
  secure_ = secure;
  applyKind();
}

void HtmlTextField::setKeyboard(port::KeyboardType type) {
  keyboard_ = type;
  applyKind();
}

void HtmlTextField::setReturnKey(const std::string& label) { web_input_set_return_key(pageId(), label.c_str()); }

// Sends both settings each time, so that changing one keeps the other: setSecure(true) after
// Numeric sends 1 and 2.
void HtmlTextField::applyKind() {
  int keyboard = 0;
  switch (keyboard_) {
    case port::KeyboardType::Default:
      keyboard = 0;
      break;
    case port::KeyboardType::Email:
      keyboard = 1;
      break;
    case port::KeyboardType::Numeric:
      keyboard = 2;
      break;
    case port::KeyboardType::NumbersAndPunctuation:
      keyboard = 3;
      break;
  }
  web_input_set_kind(pageId(), secure_ ? 1 : 0, keyboard);
}

}  // namespace web
