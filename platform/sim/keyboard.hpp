#pragma once

#include <memory>
#include <string>

#include "platform/sim/sim_control.hpp"

namespace sim {

class SimEditable;

// The keyboard focus of the simulated device, and typing into the field
// that has it.
//
// When the app moves the focus (setFocus, dropKeyboard) the focus changes at
// once and the Began / Ended events arrive as tasks on the loop, as the
// device reports them later. When the user does (the test, through these
// methods), every event is delivered at once, inside the call, in the order
// the device sends them: Ended to the field that loses the focus, Began to
// the one that gains it, then Changed / Submitted / Ended.
class Keyboard {
 public:
  explicit Keyboard(std::shared_ptr<ControlRegistry> registry) : registry_(std::move(registry)) {}

  SimEditable* focused() const;

  // The app's requests.
  static void request(const std::shared_ptr<ControlRegistry>& registry, int serial, bool focus);
  void drop();

  // The user's actions, by control serial. False when the control is gone or
  // takes no input (a read-only text box).
  bool focus(int serial);
  // Types code point by code point after the present text: one Changed each.
  bool type(int serial, const std::string& text);
  // Replaces the whole text at once: one Changed.
  bool replaceText(int serial, const std::string& text);
  // The return key.
  bool submit(int serial);
  // Leaves the field: Ended, and the keyboard goes away.
  bool endEditing(int serial);

 private:
  SimEditable* editable(int serial) const;
  std::shared_ptr<ControlRegistry> registry_;
};

}  // namespace sim
