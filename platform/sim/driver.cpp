/*
 * Turns what a user would do into calls on a running engine and the simulated native controls. The
 * lookups by text, image name or id all filter through findAll and keep its last match, while
 * presses, moves, taps and drags all end in touchAt, which numbers the finger and passes the point
 * on to the runtime. Native fields, videos and alerts bypass the stage and are reached through the
 * device's native UI. A gesture has to open with a Began phase, since the later phases reuse the
 * finger number and release needs a finger that is down.
 */
#include "platform/sim/driver.hpp"

#include <algorithm>

#include "platform/engine/tree_search.hpp"
#include "platform/sim/tree_dump.hpp"

namespace sim {
namespace {

// Empty when the object is neither an image nor a sprite, when a sprite has no sheet, or when its
// sheet has no such frame; findImage counts that as no match.
std::string imageName(const engine::DisplayObject& object) {
  if (const auto* image = dynamic_cast<const engine::Image*>(&object)) return image->fill().name();
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&object)) {
    if (sprite->sheet()) {
      if (const auto* frame = sprite->sheet()->frame(sprite->sheetFrame())) return frame->name;
    }
  }
  return {};
}

const engine::Text* asText(const engine::DisplayObject& object) {
  return dynamic_cast<const engine::Text*>(&object);
}

}  // namespace

Driver::Driver(SimDevice& device, engine::Runtime& runtime) : device_(device), runtime_(runtime) {}

// Matches come back in the order the tree walk visits them, and callers rely on that: the last one
// is what is drawn on top. The result holds shared pointers, so a found object stays alive even if
// the app takes it off the stage afterwards.
std::vector<engine::DisplayPtr> Driver::findAll(
    const std::function<bool(const engine::DisplayObject&)>& match, FindOptions options) const {
  std::vector<engine::DisplayPtr> found;
  engine::forEachInTree(
      runtime_.stage().shared_from_this(),
      [&](const engine::DisplayPtr& object) {
        if (match(*object)) found.push_back(object);
      },
      options.includeHidden);
  return found;
}

namespace {
engine::DisplayPtr frontMost(const std::vector<engine::DisplayPtr>& found) {
  return found.empty() ? nullptr : found.back();
}
}  // namespace

engine::DisplayPtr Driver::findText(std::string_view text, FindOptions options) const {
  return frontMost(findAll(
      [text](const engine::DisplayObject& o) {
        const engine::Text* t = asText(o);
        return t != nullptr && t->text() == text;
      },
      options));
}

engine::DisplayPtr Driver::findTextContaining(std::string_view part, FindOptions options) const {
  return frontMost(findAll(
      [part](const engine::DisplayObject& o) {
        const engine::Text* t = asText(o);
        return t != nullptr && t->text().find(part) != std::string::npos;
      },
      options));
}

engine::DisplayPtr Driver::findImage(std::string_view name, FindOptions options) const {
  return frontMost(findAll(
      [name](const engine::DisplayObject& o) {
        const std::string shown = imageName(o);
        // The empty check keeps a search for "" from matching every object that has no image name.
        return !shown.empty() && shown == name;
      },
      options));
}

engine::DisplayPtr Driver::findId(std::string_view id, FindOptions options) const {
  return frontMost(
      findAll([id](const engine::DisplayObject& o) { return !o.id().empty() && o.id() == id; },
              options));
}

std::vector<std::string> Driver::shownTexts() const {
  std::vector<std::string> texts;
  for (const engine::DisplayPtr& object :
       findAll([](const engine::DisplayObject& o) { return asText(o) != nullptr; })) {
    texts.push_back(asText(*object)->text());
  }
  return texts;
}

// The engine gets pixels, but fingerAt_ keeps the content point, because release sends it through
// this same mapping again.
void Driver::send(port::RawTouch::Phase phase, port::Point point) {
  const port::Point pixel = runtime_.stage().mapping().contentToPixel(point);
  fingerAt_ = point;
  runtime_.onTouch(port::RawTouch{phase, touchId_, pixel.x, pixel.y});
}

void Driver::touchAt(double x, double y, port::RawTouch::Phase phase) {
  using Phase = port::RawTouch::Phase;
  // The number grows only here, so the Moved and Ended phases that follow carry the id of the
  // finger that began: the first finger is 1, the next 2.
  if (phase == Phase::Began) {
    ++touchId_;
    fingerDown_ = true;
  }
  send(phase, {x, y});
  // Cleared after the send, so app code that runs inside the touch still sees the finger as down.
  if (phase == Phase::Ended || phase == Phase::Cancelled) fingerDown_ = false;
}

void Driver::pressAt(port::Point point) { touchAt(point.x, point.y, port::RawTouch::Phase::Began); }

void Driver::moveTo(port::Point point) { touchAt(point.x, point.y, port::RawTouch::Phase::Moved); }

void Driver::release() {
  // Lifts the finger where it was last sent, and does nothing when none is down, so a second
  // release sends no stray Ended.
  if (fingerDown_) touchAt(fingerAt_.x, fingerAt_.y, port::RawTouch::Phase::Ended);
}

void Driver::tapAt(port::Point point) {
  pressAt(point);
  release();
}

namespace {
// Leaves `centre` untouched and returns false for empty bounds, so callers must check the result
// before they touch anything.
bool centreOf(const engine::DisplayObject& object, port::Point& centre) {
  const port::Rect bounds = object.contentBounds();
  if (bounds.empty()) return false;
  centre = bounds.center();
  return true;
}
}  // namespace

// A text field or text box is focused through the keyboard by its serial, and the result is then
// the keyboard's answer. Anything else, including a node whose control is not a simulated one, is
// touched at the centre of its bounds.
bool Driver::tap(const engine::DisplayObject& object) {
  const SimControl* native = nullptr;
  if (const auto* field = dynamic_cast<const engine::TextFieldNode*>(&object)) {
    native = dynamic_cast<const SimControl*>(&field->control());
  } else if (const auto* box = dynamic_cast<const engine::TextBoxNode*>(&object)) {
    native = dynamic_cast<const SimControl*>(&box->control());
  }
  if (native != nullptr) return ui().keyboard().focus(native->serial());
  port::Point centre;
  if (!centreOf(object, centre)) return false;
  tapAt(centre);
  return true;
}

bool Driver::press(const engine::DisplayObject& object) {
  port::Point centre;
  if (!centreOf(object, centre)) return false;
  pressAt(centre);
  return true;
}

void Driver::dragFrom(port::Point from, double dx, double dy, DragOptions options) {
  pressAt(from);
  // At least one step, which also keeps the division below from dividing by zero.
  const int steps = std::max(options.steps, 1);
  for (int i = 1; i <= steps; ++i) {
    // Time passes before the move, so the app's due tasks run between two touches. With the
    // default 10 steps of 16 ms a drag takes 160 ms, and the finger lifts with no pause after the
    // last move.
    if (options.stepMs > 0) device_.advance(options.stepMs);
    // Each point is worked out from the start, not from the previous point, so rounding does not
    // add up. With dx = 100 and 4 steps the moves land at 25, 50, 75 and 100; the last fraction is
    // exactly 1.
    const double f = static_cast<double>(i) / steps;
    moveTo({from.x + dx * f, from.y + dy * f});
  }
  release();
}

bool Driver::drag(const engine::DisplayObject& object, double dx, double dy, DragOptions options) {
  port::Point centre;
  if (!centreOf(object, centre)) return false;
  dragFrom(centre, dx, dy, options);
  return true;
}

SimTextField* Driver::textField(const std::string& placeholder) const {
  return ui().textField(placeholder);
}

// Null when the node's control is not the simulated kind; simBox does the same for text boxes.
SimTextField* Driver::simField(engine::TextFieldNode& node) {
  return dynamic_cast<SimTextField*>(&node.control());
}

SimTextBox* Driver::simBox(engine::TextBoxNode& node) {
  return dynamic_cast<SimTextBox*>(&node.control());
}

// The calls below hand over the serial, not the field, and the keyboard looks the control up by
// it.
bool Driver::focus(SimEditable& field) { return ui().keyboard().focus(field.serial()); }
bool Driver::type(SimEditable& field, const std::string& text) {
  return ui().keyboard().type(field.serial(), text);
}
bool Driver::replaceText(SimEditable& field, const std::string& text) {
  return ui().keyboard().replaceText(field.serial(), text);
}
bool Driver::submit(SimEditable& field) { return ui().keyboard().submit(field.serial()); }
bool Driver::endEditing(SimEditable& field) { return ui().keyboard().endEditing(field.serial()); }

SimVideoPlayer* Driver::video() const {
  const auto players = ui().controlsOf<SimVideoPlayer>();
  // Live controls are listed in creation order, so the last player is the newest.
  return players.empty() ? nullptr : players.back();
}

bool Driver::finishVideo() {
  SimVideoPlayer* player = video();
  return player != nullptr && player->finish();
}

bool Driver::failVideo(const std::string& message) {
  SimVideoPlayer* player = video();
  return player != nullptr && player->fail(message);
}

// Both conditions are needed: the loop can be empty while a transition still runs, and tasks can
// be pending with no transition. Both are asked again as the clock moves.
bool Driver::settle(port::Millis limitMs) {
  return device_.runUntil(
      [this] { return device_.loop().pendingCount() == 0 && runtime_.transitions().running().empty(); },
      limitMs);
}

std::string Driver::sceneName() const { return runtime_.scenes().currentName(); }

std::string Driver::overlayName() const { return runtime_.scenes().overlayName(); }

std::vector<engine::Transitions::Running> Driver::transitions() const {
  return runtime_.transitions().running();
}

// A missing scene or overlay name prints as "-", and the control and alert parts are left out when
// there are none. With includeHidden, both the tree and the control list also show what is hidden.
std::string Driver::dump(FindOptions options) const {
  std::string out = "scene: " + (sceneName().empty() ? std::string("-") : sceneName());
  out += "  overlay: " + (overlayName().empty() ? std::string("-") : overlayName());
  out += "  transitions: " + std::to_string(transitions().size()) + "\n";
  out += dumpTree(runtime_.stage(), options.includeHidden);

  const auto& controls = ui().controls();
  if (!controls.empty()) {
    out += "native controls:\n";
    for (const SimControl* control : controls) {
      if (!options.includeHidden && !control->isShown()) continue;
      out += "  " + control->describe() + "\n";
    }
  }
  const auto open = ui().openAlerts();
  if (!open.empty()) {
    out += "alerts:\n";
    for (const AlertRecord* alert : open) {
      out += "  \"" + alert->spec.title + "\" \"" + alert->spec.message + "\" [";
      for (std::size_t i = 0; i < alert->spec.buttons.size(); ++i) {
        // Puts the separator before every label but the first, so the buttons Yes and No print as
        // [Yes | No].
        out += (i == 0 ? "" : " | ") + alert->spec.buttons[i];
      }
      out += "]\n";
    }
  }
  return out;
}

}  // namespace sim
