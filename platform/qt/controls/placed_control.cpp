/*
 * Keeps a native widget on the device window in step with its placement. Placements are stored and
 * then turned into geometry, opacity and stacking order; events from the widget go the other way,
 * posted to the loop instead of run at once. Once the window is gone, placing does nothing.
 */
#include "platform/qt/controls/placed_control.hpp"

#include <QApplication>
#include <QGraphicsOpacityEffect>

#include "platform/qt/window/device_window.hpp"

namespace desktop {

PlacedControl::PlacedControl(DeviceWindow& window, port::EventLoop& loop, QWidget* widget)
    : window_(&window), loop_(loop), widget_(widget) {
  widget->setParent(&window);
  widget->hide();
  window.addControl(this);
}

PlacedControl::~PlacedControl() {
  *alive_ = false;
  if (window_ != nullptr) window_->removeControl(this);
  delete widget_.data();
}

void PlacedControl::applyPlacement(const port::NativePlacement& placement) {
  placement_ = placement;
  placed_ = true;
  replace();
}

void PlacedControl::replace() {
  if (!placed_ || widget_.isNull() || window_ == nullptr) return;
  const bool shown = placement_.visible && placement_.alpha > 0;
  if (!shown) {
    widget_->hide();
    return;
  }
  scaleChanged(window_->widgetPixelsPerUnit());
  // Rounds outward to whole pixels: an edge pair of 10.2 and 20.7 becomes 10 and 21.
  widget_->setGeometry(window_->contentRectToWidget(placement_.frame).toAlignedRect());
  if (placement_.alpha < 1) {
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect());
    if (effect == nullptr) {
      effect = new QGraphicsOpacityEffect(widget_.data());
      widget_->setGraphicsEffect(effect);
    }
    effect->setOpacity(placement_.alpha);
  } else if (widget_->graphicsEffect() != nullptr) {
    // Qt deletes the old effect here, so an opaque widget paints directly again.
    widget_->setGraphicsEffect(nullptr);
  }
  widget_->show();
  widget_->raise();
}

void PlacedControl::windowGone() { window_ = nullptr; }

void PlacedControl::deliver(std::function<void()> event, bool handOver) {
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), event = std::move(event), handOver] {
    auto a = alive.lock();
    // The control may be destroyed while the event waits in the loop; the flag is checked before
    // `this` is touched.
    if (!a || !*a) return;
    if (handOver && window_ != nullptr) {
      window_->duringHandOver(event);
    } else {
      event();
    }
  });
}

bool PlacedControl::focusOnOtherTextControl() const {
  // Qt names the widget taking the focus before the one losing it hears so.
  QWidget* focused = QApplication::focusWidget();
  return window_ != nullptr && focused != widget_.data() && window_->isTypingWidget(focused);
}

void PlacedControl::noteFocus(bool in) {
  if (in && window_ != nullptr) window_->noteTypingFocus(widget_.data());
}

}  // namespace desktop
