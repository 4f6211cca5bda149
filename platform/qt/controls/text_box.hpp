#pragma once

#include <functional>
#include <string>

#include "platform/port/native_controls.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/controls/placed_control.hpp"
#include "platform/qt/controls/widget_style.hpp"

class QPlainTextEdit;

namespace desktop {

// Multi-line text as a QPlainTextEdit, editable or read only. Began and Ended
// follow the keyboard focus, Changed the user's edits (not the app's setText).
class QtTextBox final : public port::TextBox, public PlacedControl {
 public:
  QtTextBox(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts);
  ~QtTextBox() override;

  void place(const port::NativePlacement& placement) override { applyPlacement(placement); }
  void setText(const std::string& text) override;
  std::string text() const override;
  void setEditable(bool editable) override;
  void setFontSize(double contentUnits) override;
  void setTextColor(port::Color color) override;
  void setHasBackground(bool hasBackground) override;
  void setFocus(bool focused) override;
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override {
    listener_ = std::move(listener);
  }

  QPlainTextEdit* textEdit() const;
  // Read-only text (a policy page, the comments of an event) is no field.
  bool takesTyping() const override;

 private:
  void scaleChanged(double widgetPixelsPerUnit) override;
  // `handOver`: the focus went to another text control.
  void report(port::TextEditEvent::Phase phase, bool handOver = false);
  void restyle();

  TextLook look_;
  bool settingText_ = false;
  std::function<void(const port::TextEditEvent&)> listener_;
  QPointer<QObject> focusWatcher_;  // goes with the widget if the window goes first
};

}  // namespace desktop
