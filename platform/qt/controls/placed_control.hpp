#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/port/event_loop.hpp"
#include "platform/port/native_controls.hpp"

namespace desktop {

class DeviceWindow;

// The part every native control shares: a child widget of the device window
// standing where its placement (content units) maps to, shown while placed
// visible, faded by its alpha. Events for the app go through the loop, so
// the app never receives them inside one of its own calls, and none arrives
// after the control is gone.
class PlacedControl {
 public:
  // Takes the widget; it becomes a child of the window, hidden until placed.
  PlacedControl(DeviceWindow& window, port::EventLoop& loop, QWidget* widget);
  PlacedControl(const PlacedControl&) = delete;
  PlacedControl& operator=(const PlacedControl&) = delete;
  virtual ~PlacedControl();

  void applyPlacement(const port::NativePlacement& placement);
  // Places the widget again (the window's mapping changed).
  void replace();
  // The window is being destroyed, and its children with it.
  void windowGone();

  QWidget* widget() const { return widget_.data(); }
  const port::NativePlacement& placement() const { return placement_; }
  // What the control shows now, for a screenshot, when grabbing its widget
  // does not show it (video, web content drawn outside the widget's own
  // painting); a null image: grabbing the widget serves.
  virtual QImage picture() const { return {}; }
  // Whether the control takes typed text, and so a place in the window's
  // Tab order.
  virtual bool takesTyping() const { return false; }

 protected:
  // Called on each placement with the window's pixels per content unit, for
  // controls whose look is sized in content units.
  virtual void scaleChanged(double /*widgetPixelsPerUnit*/) {}
  // Runs `event` on the app thread later, unless this control is gone.
  // With `handOver` (the focus went from this control to another text
  // control), a keyboard drop the app asks for meanwhile leaves the focus
  // where the user put it.
  void deliver(std::function<void()> event, bool handOver = false);
  // Whether the focus is now on another of the window's text controls.
  bool focusOnOtherTextControl() const;
  // A text control's focus changes, as Began and Ended go to the app.
  void noteFocus(bool in);

  DeviceWindow* window() const { return window_; }

 private:
  DeviceWindow* window_;
  port::EventLoop& loop_;
  QPointer<QWidget> widget_;
  port::NativePlacement placement_;
  bool placed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace desktop
