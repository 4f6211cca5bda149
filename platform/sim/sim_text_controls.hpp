#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/port/native_controls.hpp"
#include "platform/sim/sim_control.hpp"

namespace sim {

// The part of a text field or a text box that the keyboard edits.
class SimEditable : public SimControl {
 public:
  const std::string& content() const { return text_; }
  // Whether it holds the keyboard focus.
  bool hasFocus() const;
  // A read-only text box takes no typing.
  virtual bool acceptsInput() const { return true; }

  // Sets the text as the user's keyboard does, without an event.
  void setContent(std::string text) { text_ = std::move(text); }
  // Calls the app's listener at once with the current text. The listener
  // may destroy this control: touch nothing of it afterwards.
  void deliver(port::TextEditEvent::Phase phase);

 protected:
  using SimControl::SimControl;
  void listen(std::function<void(const port::TextEditEvent&)> listener) {
    listener_ = std::move(listener);
  }
  // The app's setFocus: the focus moves now, the events follow on the loop.
  void requestFocus(bool focused);

 private:
  std::string text_;
  std::function<void(const port::TextEditEvent&)> listener_;
};

class SimTextField final : public port::TextField, public SimEditable {
 public:
  explicit SimTextField(const std::shared_ptr<ControlRegistry>& registry)
      : SimEditable(ControlKind::TextField, registry) {}

  void place(const port::NativePlacement& placement) override { recordPlacement(placement); }
  void setText(const std::string& text) override { setContent(text); }
  std::string text() const override { return content(); }
  void setPlaceholder(const std::string& placeholder) override { placeholder_ = placeholder; }
  void setSecure(bool secure) override { secure_ = secure; }
  void setKeyboard(port::KeyboardType type) override { keyboard_ = type; }
  void setFontSize(double contentUnits) override { fontSize_ = contentUnits; }
  void setTextColor(port::Color color) override { color_ = color; }
  void setAlign(port::TextAlign align) override { align_ = align; }
  void setHasBackground(bool hasBackground) override { hasBackground_ = hasBackground; }
  void setReturnKey(const std::string& label) override { returnKey_ = label; }
  void setFocus(bool focused) override { requestFocus(focused); }
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override {
    listen(std::move(listener));
  }

  const std::string& placeholder() const { return placeholder_; }
  bool isSecure() const { return secure_; }
  port::KeyboardType keyboard() const { return keyboard_; }
  double fontSize() const { return fontSize_; }
  port::Color textColor() const { return color_; }
  port::TextAlign align() const { return align_; }
  bool hasBackground() const { return hasBackground_; }
  const std::string& returnKey() const { return returnKey_; }

 protected:
  std::string details() const override;

 private:
  std::string placeholder_;
  bool secure_ = false;
  port::KeyboardType keyboard_ = port::KeyboardType::Default;
  double fontSize_ = 0;
  port::Color color_{0, 0, 0, 1};
  port::TextAlign align_ = port::TextAlign::Left;
  bool hasBackground_ = true;
  std::string returnKey_;
};

// Read only until the app makes it editable, as on the phones.
class SimTextBox final : public port::TextBox, public SimEditable {
 public:
  explicit SimTextBox(const std::shared_ptr<ControlRegistry>& registry)
      : SimEditable(ControlKind::TextBox, registry) {}

  void place(const port::NativePlacement& placement) override { recordPlacement(placement); }
  void setText(const std::string& text) override { setContent(text); }
  std::string text() const override { return content(); }
  void setEditable(bool editable) override { editable_ = editable; }
  void setFontSize(double contentUnits) override { fontSize_ = contentUnits; }
  void setTextColor(port::Color color) override { color_ = color; }
  void setHasBackground(bool hasBackground) override { hasBackground_ = hasBackground; }
  void setFocus(bool focused) override { requestFocus(focused); }
  void setListener(std::function<void(const port::TextEditEvent&)> listener) override {
    listen(std::move(listener));
  }

  bool isEditable() const { return editable_; }
  bool acceptsInput() const override { return editable_; }
  double fontSize() const { return fontSize_; }
  port::Color textColor() const { return color_; }
  bool hasBackground() const { return hasBackground_; }

 protected:
  std::string details() const override;

 private:
  bool editable_ = false;
  double fontSize_ = 0;
  port::Color color_{0, 0, 0, 1};
  bool hasBackground_ = true;
};

}  // namespace sim
