/*
 * Implements what the text controls share, focus and edit events, along with the description lines
 * for each kind. Focus is not stored in the control: the registry holds one serial, so focus moves
 * by changing that number through Keyboard.
 */
#include "platform/sim/sim_text_controls.hpp"

#include "platform/sim/keyboard.hpp"

namespace sim {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool SimEditable::hasFocus() const {
  const auto shared = registry();
  return shared && shared->focused == serial();
}

void SimEditable::deliver(port::TextEditEvent::Phase phase) {
  if (!listener_) return;
  const auto listener = listener_;  // survives the control's destruction by the listener
  listener(port::TextEditEvent{phase, text_});
}

void SimEditable::requestFocus(bool focused) {
  if (const auto shared = registry()) Keyboard::request(shared, serial(), focused);
}

std::string SimTextField::details() const {
  // Secure text shows one star per byte, so "abcd" becomes "****" and an accented letter in UTF-8
  // takes more than one.
  std::string line = "text=" + quoted(isSecure() ? std::string(content().size(), '*') : content());
  if (!placeholder_.empty()) line += " placeholder=" + quoted(placeholder_);
  if (secure_) line += " secure";
  if (hasFocus()) line += " focused";
  return line;
}

std::string SimTextBox::details() const {
  std::string line = "text=" + quoted(content());
  line += editable_ ? " editable" : " readonly";
  if (hasFocus()) line += " focused";
  return line;
}

}  // namespace sim
