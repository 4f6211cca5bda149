#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/runtime.hpp"
#include "platform/sim/sim_device.hpp"

namespace sim {

struct FindOptions {
  bool includeHidden = false;  // also objects that are not shown
};

struct DragOptions {
  int steps = 10;             // Moved phases between Began and Ended
  port::Millis stepMs = 16;   // the clock advances this much before each
};

// Drives the app as its user: finds what is on the stage, touches it, types
// into native fields, and says what is shown.
//
// Searches walk the stage in drawing order and see only objects that are
// shown unless told otherwise; with several matches they give the
// front-most. Touches go in as device pixels through Runtime::onTouch, so
// whatever covers a point really takes its touches. A tap takes no time;
// a drag advances the clock between its steps.
class Driver {
 public:
  Driver(SimDevice& device, engine::Runtime& runtime);

  SimDevice& device() { return device_; }
  engine::Runtime& runtime() { return runtime_; }

  // Finding. Null when nothing matches.
  engine::DisplayPtr findText(std::string_view text, FindOptions options = {}) const;
  engine::DisplayPtr findTextContaining(std::string_view part, FindOptions options = {}) const;
  // An image by its file or sheet-frame name, or a sprite by its frame's.
  engine::DisplayPtr findImage(std::string_view name, FindOptions options = {}) const;
  engine::DisplayPtr findId(std::string_view id, FindOptions options = {}) const;
  // Every match, back to front.
  std::vector<engine::DisplayPtr> findAll(
      const std::function<bool(const engine::DisplayObject&)>& match,
      FindOptions options = {}) const;
  // The texts shown, back to front.
  std::vector<std::string> shownTexts() const;

  // Touching. Points are in content units. Tapping a native text field or
  // text box node gives it the keyboard, as the device does; the stage sees
  // no touch then.
  bool tap(const engine::DisplayObject& object);  // false when it has no area
  void tapAt(port::Point point);
  // Puts a finger down and keeps it there; moveTo and release continue it.
  bool press(const engine::DisplayObject& object);
  void pressAt(port::Point point);
  void moveTo(port::Point point);
  void release();
  bool drag(const engine::DisplayObject& object, double dx, double dy, DragOptions options = {});
  void dragFrom(port::Point from, double dx, double dy, DragOptions options = {});
  // One raw phase. Began starts a new finger; the other phases continue it.
  void touchAt(double x, double y, port::RawTouch::Phase phase);
  bool fingerDown() const { return fingerDown_; }

  // Native text entry (see Keyboard for the events each sends).
  SimTextField* textField(const std::string& placeholder) const;
  static SimTextField* simField(engine::TextFieldNode& node);
  static SimTextBox* simBox(engine::TextBoxNode& node);
  bool focus(SimEditable& field);
  bool type(SimEditable& field, const std::string& text);
  bool replaceText(SimEditable& field, const std::string& text);
  bool submit(SimEditable& field);
  bool endEditing(SimEditable& field);

  // Alerts and videos, as the user answers them.
  bool pressAlertButton(const std::string& label) { return ui().pressAlertButton(label); }
  // The newest video player alive, or null.
  SimVideoPlayer* video() const;
  bool finishVideo();
  bool failVideo(const std::string& message);

  // Time until nothing is pending and no transition runs, at most `limitMs`.
  bool settle(port::Millis limitMs = 60'000);

  // What is up.
  std::string sceneName() const;
  std::string overlayName() const;
  std::vector<engine::Transitions::Running> transitions() const;
  // The scene, the shown display tree, the native controls and open alerts.
  std::string dump(FindOptions options = {}) const;

 private:
  SimNativeUi& ui() const { return device_.nativeUi(); }
  void send(port::RawTouch::Phase phase, port::Point point);

  SimDevice& device_;
  engine::Runtime& runtime_;
  int touchId_ = 0;
  bool fingerDown_ = false;
  port::Point fingerAt_;
};

}  // namespace sim
