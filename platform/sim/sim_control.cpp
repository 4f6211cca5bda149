/*
 * Gives each control its serial and describes it for dumps. A control enters the registry's list
 * when constructed and leaves it when destroyed, so find does not meet a pointer to a destroyed
 * control.
 */
#include "platform/sim/sim_control.hpp"

#include <algorithm>
#include <cstdio>

namespace sim {

const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextField: return "textfield";
    case ControlKind::TextBox: return "textbox";
    case ControlKind::WebView: return "webview";
    case ControlKind::VideoPlayer: return "video";
    case ControlKind::MapView: return "map";
  }
  return "control";
}

SimControl* ControlRegistry::find(int serial) const {
  for (SimControl* control : live) {
    if (control->serial() == serial) return control;
  }
  return nullptr;
}

SimControl::SimControl(ControlKind kind, const std::shared_ptr<ControlRegistry>& registry)
    : kind_(kind), serial_(registry->nextSerial++), registry_(registry) {
  registry->live.push_back(this);
}

SimControl::~SimControl() {
  // The registry may already be gone, and then there is nothing to undo. Otherwise the focus is
  // cleared without an Ended event, as its receiver is being destroyed.
  if (auto shared = registry_.lock()) {
    std::erase(shared->live, this);
    if (shared->focused == serial_) shared->focused = 0;
  }
}

void SimControl::recordPlacement(const port::NativePlacement& placement) {
  placement_ = placement;
  ++placeCount_;
}

bool SimControl::isShown() const {
  return placeCount_ > 0 && placement_.visible && placement_.alpha > 0;
}

std::string SimControl::describe() const {
  std::string line = std::string(kindName(kind_)) + " #" + std::to_string(serial_);
  const std::string held = details();
  if (!held.empty()) line += " " + held;
  // Until the first placement the frame holds only defaults, so none is printed.
  if (placeCount_ == 0) return line + " not placed";
  char part[160];
  const port::Rect& f = placement_.frame;
  std::snprintf(part, sizeof part, " frame=(%g,%g)-(%g,%g)", f.xMin, f.yMin, f.xMax, f.yMax);
  line += part;
  if (placement_.alpha != 1) {
    std::snprintf(part, sizeof part, " alpha=%g", placement_.alpha);
    line += part;
  }
  if (!placement_.visible) line += " hidden";
  return line;
}

}  // namespace sim
