#pragma once

#include <functional>
#include <string>

#include "platform/port/native_controls.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/controls/placed_control.hpp"
#include "platform/qt/controls/widget_style.hpp"

class QLineEdit;

namespace desktop {

// A single-line field as a QLineEdit. Keyboard kinds become input hints (and
// a digits validator for Numeric); the return key's label means nothing on a
// desktop keyboard. Began and Ended follow the keyboard focus, Changed the
// user's edits (not the app's setText), Submitted the return key.
class QtTextField final : public port::TextField, public PlacedControl {
 public:
  QtTextField(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts);
  ~QtTextField() override;

  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void setText(const std::string& text) override;
  std::string text() const override;
  void setPlaceholder(const std::string& placeholder) override;
  void setSecure(bool secure) override;
  void setKeyboard(port::KeyboardType type) override;
  void setFontSize(double contentUnits) override;
  void setTextColor(port::Color color) override;
  void setAlign(port::TextAlign align) override;
  void setHasBackground(bool hasBackground) override;
  void setReturnKey(const std::string& /*label*/) override {}
  void setFocus(bool focused) override;
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override {
    listener_ = std::move(listener);
  }

  QLineEdit* lineEdit() const;
  bool takesTyping() const override { return true; }

 private:
  void scaleChanged(double widgetPixelsPerUnit) override;
  // `handOver`: the focus went to another field, which keeps it whatever
  // the app does about this one's end.
  void report(port::TextEditEvent::Phase phase, bool handOver = false);
  void restyle();

  TextLook look_;
  std::function<void(const port::TextEditEvent&)> listener_;
  QPointer<QObject> focusWatcher_;  // goes with the widget if the window goes first
};

}  // namespace desktop
