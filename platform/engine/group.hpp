#pragma once

#include <memory>
#include <vector>

#include "platform/engine/display_object.hpp"

namespace engine {

// Holds children in stacking order: the last child is drawn on top.
class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> create() { return std::shared_ptr<Group>(new Group()); }
  // Children that outlive their group are left without a parent.
  ~Group() override;

  // Puts `child` on top of the group's children, taking it out of any other
  // parent first. Returns the child for chaining.
  template <class T>
  std::shared_ptr<T> insert(std::shared_ptr<T> child) {
    insertAt(children_.size(), child);
    return child;
  }
  // Puts `child` at `index` (0 is the bottom; past the end means the top).
  void insertAt(std::size_t index, DisplayPtr child);
  void remove(DisplayObject& child);
  void removeAll();

  std::size_t numChildren() const { return children_.size(); }
  const std::vector<DisplayPtr>& children() const { return children_; }
  // Position of `child` among the children, or -1.
  int indexOf(const DisplayObject& child) const;

  port::Rect contentBounds() const override;
  bool containsPoint(port::Point content) const override;
  const char* kind() const override { return "group"; }

 protected:
  Group() = default;
  // The children have been told already when this runs; subclasses that
  // override it should still call it.
  void onStageChanged(Stage* stage) override;

 private:
  friend class DisplayObject;
  std::vector<DisplayPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// A group with a box of its own: its children show, and take touches, only
// inside that box.
class Container : public Group {
 public:
  static std::shared_ptr<Container> create(double width, double height) {
    return std::shared_ptr<Container>(new Container(width, height));
  }

  port::Size size() const override { return {width_, height_}; }
  void setSize(double width, double height) { width_ = width; height_ = height; }

  port::Rect contentBounds() const override;
  bool containsPoint(port::Point content) const override;
  const char* kind() const override { return "container"; }

 private:
  Container(double width, double height) : width_(width), height_(height) {}
  double width_;
  double height_;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace engine
