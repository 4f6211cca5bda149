#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/group.hpp"
#include "platform/engine/touch_event.hpp"
#include "platform/port/device_info.hpp"
#include "platform/port/geometry.hpp"

namespace engine {

class NativeNodeBase;
class Sprite;

// How the content area maps onto the screen: scaled to fit whole and
// centred (letterbox). The visible area can reach past the content area on
// the sides that the screen's shape leaves free; its edges are screenOrigin
// and contentSize minus screenOrigin.
struct ContentMapping {
  port::Size contentSize{320, 480};
  port::ScreenPixels screen;

  double pixelsPerUnit() const;
  // Left and top edge of the visible area in content units (0 or below).
  port::Point screenOrigin() const;
  port::Point pixelToContent(double pixelX, double pixelY) const;
  port::Point contentToPixel(port::Point content) const;
};

// The root of the display tree, and the dispatcher of touches to it.
//
// A new touch goes to the objects under it that have a touch listener, the
// front-most first, until one returns true. Objects that are hidden, fully
// transparent (unless hit-testable) or outside a clipping container are
// passed over. An object can take the focus of a touch: its later phases go
// to that object alone. `handOff` moves a touch's focus to another object
// (a scroll view taking over a drag): the old owner gets a Cancelled phase.
class Stage : public Group {
 public:
  static std::shared_ptr<Stage> create(ContentMapping mapping);
  // Takes every child off the stage first (native controls are hidden).
  ~Stage() override;

  const ContentMapping& mapping() const { return mapping_; }
  void setMapping(ContentMapping mapping) { mapping_ = mapping; }
  port::Size contentSize() const { return mapping_.contentSize; }

  void dispatch(TouchEvent event);

  void setFocus(int touchId, DisplayObject* object);
  DisplayObject* focus(int touchId) const;
  void handOff(int touchId, DisplayObject& newOwner);

  // The objects under a point that would be offered a touch, front-most first.
  std::vector<DisplayObject*> touchCandidates(port::Point content) const;

  // Advances sprites and native placements to the stage time; once per frame.
  void onFrame(port::Millis now);

  // Bookkeeping for objects that need the frame pulse while on this stage.
  void attachNative(NativeNodeBase* node);
  void detachNative(NativeNodeBase* node);
  void attachSprite(Sprite* sprite);
  void detachSprite(Sprite* sprite);
  port::Millis time() const { return time_; }

  const char* kind() const override { return "stage"; }

 private:
  explicit Stage(ContentMapping mapping);

  struct TouchState {
    std::weak_ptr<DisplayObject> focus;
    double xStart = 0;
    double yStart = 0;
    // The last phase seen, for the Cancelled phase that handOff sends.
    double x = 0;
    double y = 0;
    port::Millis time = 0;
  };
  // Offers `event` to the objects under it, front-most first.
  void offer(const TouchEvent& event);
  ContentMapping mapping_;
  std::unordered_map<int, TouchState> touches_;
  std::vector<NativeNodeBase*> natives_;
  std::vector<Sprite*> sprites_;
  port::Millis time_ = 0;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace engine
