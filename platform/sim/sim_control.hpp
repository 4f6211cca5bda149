#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/port/event_loop.hpp"
#include "platform/port/native_controls.hpp"

namespace sim {

enum class ControlKind { TextField, TextBox, WebView, VideoPlayer, MapView };
const char* kindName(ControlKind kind);

class SimControl;

// What the simulated native controls share: the live controls in creation
// order, the keyboard focus and the loop for answers they post. Controls
// hold it weakly, so one outliving its device is inert, not dangling.
struct ControlRegistry {
  explicit ControlRegistry(port::EventLoop& eventLoop) : loop(eventLoop) {}

  SimControl* find(int serial) const;

  port::EventLoop& loop;
  std::vector<SimControl*> live;
  int nextSerial = 1;
  int focused = 0;           // serial of the control with the keyboard, 0: none
  port::Millis videoAutoEndMs = 0;  // 0: videos play until the test ends them
};

// The part every simulated control has: its kind, a serial number (from 1,
// in creation order) and the last placement the engine gave it.
class SimControl {
 public:
  SimControl(const SimControl&) = delete;
  SimControl& operator=(const SimControl&) = delete;
  virtual ~SimControl();

  ControlKind kind() const { return kind_; }
  int serial() const { return serial_; }
  const port::NativePlacement& placement() const { return placement_; }
  // How often the engine placed it; 0 until the first placement.
  int placeCount() const { return placeCount_; }
  // Placed, visible and not fully transparent.
  bool isShown() const;

  // One line for dumps: kind, serial, what it holds, where it stands.
  std::string describe() const;

 protected:
  SimControl(ControlKind kind, const std::shared_ptr<ControlRegistry>& registry);
  void recordPlacement(const port::NativePlacement& placement);
  // Null once the device is gone.
  std::shared_ptr<ControlRegistry> registry() const { return registry_.lock(); }
  // What this kind of control holds, for describe().
  virtual std::string details() const = 0;

 private:
  ControlKind kind_;
  int serial_ = 0;
  std::weak_ptr<ControlRegistry> registry_;
  port::NativePlacement placement_;
  int placeCount_ = 0;
};

}  // namespace sim
