/*
 * Moves the keyboard focus between simulated text controls and sends them their editing events.
 * The registry holds the focus as a serial, and controls are looked up again after events because
 * a listener may destroy them. Requests from the app post their events to the loop, while user
 * actions deliver them within the call. Typing, replacing and submitting take the focus first.
 */
#include "platform/sim/keyboard.hpp"

#include "platform/sim/sim_text_controls.hpp"

namespace sim {
namespace {

using Phase = port::TextEditEvent::Phase;

// Null for serial 0, for a control that is gone and for one that is not editable.
SimEditable* editableIn(const ControlRegistry& registry, int serial) {
  return dynamic_cast<SimEditable*>(registry.find(serial));
}

void post(const std::shared_ptr<ControlRegistry>& registry, int serial, Phase phase) {
  // Holds the registry weakly and the control by serial, so the task does nothing if either is
  // gone when it runs.
  registry->loop.post([weak = std::weak_ptr<ControlRegistry>(registry), serial, phase] {
    const auto shared = weak.lock();
    if (!shared) return;
    if (SimEditable* target = editableIn(*shared, serial)) target->deliver(phase);
  });
}

}  // namespace

SimEditable* Keyboard::editable(int serial) const { return editableIn(*registry_, serial); }

SimEditable* Keyboard::focused() const { return editable(registry_->focused); }

void Keyboard::request(const std::shared_ptr<ControlRegistry>& registry, int serial, bool focus) {
  const int before = registry->focused;
  if (focus) {
    if (before == serial) return;
    registry->focused = serial;
    // Moving from 3 to 5 queues Ended for 3 before Began for 5.
    if (before != 0) post(registry, before, Phase::Ended);
    post(registry, serial, Phase::Began);
  } else if (before == serial) {
    // Only the current holder can give up the focus, so a late request from a former holder
    // changes nothing.
    registry->focused = 0;
    post(registry, serial, Phase::Ended);
  }
}

void Keyboard::drop() {
  if (registry_->focused != 0) request(registry_, registry_->focused, false);
}

bool Keyboard::focus(int serial) {
  SimEditable* target = editable(serial);
  if (target == nullptr || !target->acceptsInput()) return false;
  const int before = registry_->focused;
  if (before == serial) return true;
  // Set before Ended is delivered, so that a listener already sees the new holder.
  registry_->focused = serial;
  if (SimEditable* previous = editable(before)) previous->deliver(Phase::Ended);
  // The listener above may have removed the target.
  target = editable(serial);
  if (target == nullptr) return false;
  target->deliver(Phase::Began);
  // True means the control survived its own Began listener.
  return editable(serial) != nullptr;
}

bool Keyboard::type(int serial, const std::string& text) {
  if (!focus(serial)) return false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // If a listener removes the field midway, the rest of the text is not typed.
    SimEditable* target = editable(serial);
    if (target == nullptr) return false;
    target->setContent(target->content() + text.substr(i, end - i));
    target->deliver(Phase::Changed);
    i = end;
  }
  return editable(serial) != nullptr;
}

bool Keyboard::replaceText(int serial, const std::string& text) {
  if (!focus(serial)) return false;
  SimEditable* target = editable(serial);
  if (target == nullptr) return false;
  target->setContent(text);
  target->deliver(Phase::Changed);
  return true;
}

bool Keyboard::submit(int serial) {
  if (!focus(serial)) return false;
  if (SimEditable* target = editable(serial)) {
    target->deliver(Phase::Submitted);
    return true;
  }
  return false;
}

bool Keyboard::endEditing(int serial) {
  SimEditable* target = editable(serial);
  if (target == nullptr) return false;
  // Without the focus there is nothing to end, so this succeeds without an event.
  if (registry_->focused != serial) return true;
  registry_->focused = 0;
  target->deliver(Phase::Ended);
  return true;
}

}  // namespace sim
