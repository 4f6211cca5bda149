#pragma once

namespace web {

// A native control that is an element of the page: the accessible mirror
// puts the element itself in its place in the reading order.
class PageControl {
 public:
  virtual ~PageControl() = default;
  // The element's number (its id on the page is "input-<number>").
  virtual int pageId() const = 0;
};

}  // namespace web
