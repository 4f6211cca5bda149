#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/touch_event.hpp"
#include "platform/port/geometry.hpp"

namespace engine {

class Group;
class Stage;

// A mask image laid over an object: only where the mask is white the object
// shows (and is drawn). Scales and offsets are in the object's local units.
struct MaskSpec {
  std::string file;  // absolute path of the mask image
  double scaleX = 1;
  double scaleY = 1;
  double x = 0;
  double y = 0;
};

// The base of everything in the display tree. An object stands at (x, y) in
// its parent's coordinates; its local box of width x height lies around that
// point as the anchors say (0.5, 0.5 centres it, 0, 0 puts its top-left corner
// there). Scale and rotation (degrees, clockwise) apply about that point.
//
// Objects are shared: the tree holds its children, screens hold what they
// need. An object removed from the tree is inert: it is drawn nowhere, gets no
// touches and its transitions end, but a late callback holding it is safe.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject();

  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double x) { x_ = x; }
  void setY(double y) { y_ = y; }
  void setPosition(double x, double y) { x_ = x; y_ = y; }

  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double anchorX, double anchorY) { anchorX_ = anchorX; anchorY_ = anchorY; }

  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double s) { xScale_ = s; }
  void setYScale(double s) { yScale_ = s; }
  void setScale(double s) { xScale_ = s; yScale_ = s; }

  double rotation() const { return rotation_; }
  void setRotation(double degrees) { rotation_ = degrees; }

  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // clamped to 0..1

  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  // Receives touches even while invisible or fully transparent.
  bool isHitTestable() const { return hitTestable_; }
  void setHitTestable(bool hitTestable) { hitTestable_ = hitTestable; }

  // A modal layer (a pop-up's shade, the wait overlay): while it is shown
  // and drawn, the native controls beneath it in the stacking order are
  // hidden, since the device draws native controls above the whole tree.
  bool isModal() const { return modal_; }
  void setModal(bool modal) { modal_ = modal; }

  const std::string& id() const { return id_; }
  void setId(std::string id) { id_ = std::move(id); }

  // Size of the local box before scaling; groups have none of their own.
  virtual port::Size size() const { return {}; }
  double width() const { return size().width; }
  double height() const { return size().height; }

  // The local box, in the object's own coordinates.
  port::Rect localBox() const;

  // The tree.
  Group* parent() const { return parent_; }
  // The stage this object is shown on, or null when it is not on one.
  Stage* stage() const;
  // Takes the object out of its parent. Removing what is already out of the
  // tree does nothing.
  void removeSelf();
  void toFront();
  void toBack();

  // Bounds on the stage, in content units (the box of every corner after all
  // transforms). Groups report the union of their children's bounds.
  virtual port::Rect contentBounds() const;
  port::Point localToContent(port::Point local) const;
  port::Point contentToLocal(port::Point content) const;

  // Alpha times the alpha of every ancestor.
  double effectiveAlpha() const;
  // Visible itself and through every ancestor, and on a stage.
  bool isShown() const;

  void setTouchListener(TouchListener listener) { touchListener_ = std::move(listener); }
  bool hasTouchListener() const { return static_cast<bool>(touchListener_); }
  // A tap at its middle does what it is for, though it is no button (a
  // list's card): a device's keyboard reaches and presses it as a button.
  bool actsOnTap() const { return actsOnTap_; }
  void setActsOnTap(bool actsOnTap) { actsOnTap_ = actsOnTap; }
  // Calls the listener with `event` aimed at this object; false without one.
  bool dispatchTouch(TouchEvent event);

  void setMask(MaskSpec mask) { mask_ = std::move(mask); }
  void clearMask() { mask_.reset(); }
  const std::optional<MaskSpec>& mask() const { return mask_; }

  // A short kind name ("group", "rect", "image", "text", ...) and a one-line
  // description of what it shows, for dumps and searches.
  virtual const char* kind() const = 0;
  virtual std::string describe() const { return {}; }

  // Whether a point on the stage falls on this object (its own box; a group:
  // any child). Ignores visibility.
  virtual bool containsPoint(port::Point content) const;

 protected:
  DisplayObject() = default;

  // Called when the object joins or leaves a stage, directly or through an
  // ancestor.
  virtual void onStageChanged(Stage* /*stage*/) {}

 private:
  friend class Group;
  friend class Stage;  // a stage is its own stage
  void notifyStage(Stage* stage);

  double x_ = 0;
  double y_ = 0;
  double anchorX_ = 0.5;
  double anchorY_ = 0.5;
  double xScale_ = 1;
  double yScale_ = 1;
  double rotation_ = 0;
  double alpha_ = 1;
  bool visible_ = true;
  bool hitTestable_ = false;
  bool modal_ = false;
  bool actsOnTap_ = false;
  std::string id_;
  Group* parent_ = nullptr;
  Stage* stage_ = nullptr;
  TouchListener touchListener_;
  std::optional<MaskSpec> mask_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

}  // namespace engine
