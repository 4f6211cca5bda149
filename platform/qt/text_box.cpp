/*
 * Joins a QPlainTextEdit to the port's text box: edits and focus changes become events for the
 * listener, and style settings are kept here and applied together. Each setter stores its value
 * and calls restyle(), which passes all of them to the widget. The widget pointer is tested before
 * use because it can be null.
 */
#include "platform/qt/text_box.hpp"

#include <QPlainTextEdit>

#include "platform/qt/device_window.hpp"
#include "platform/qt/focus_watcher.hpp"
#include "platform/qt/widget_style.hpp"

namespace desktop {

QtTextBox::QtTextBox(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts)
    : PlacedControl(window, loop, new QPlainTextEdit()) {
  QPlainTextEdit* edit = textEdit();
  edit->setFont(fonts.font("Roboto-Thin"));
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
    // setPlainText emits textChanged before it returns, so the flag set around it in setText keeps
    // the app's own changes from being reported as edits.
    if (!settingText_) report(port::TextEditEvent::Phase::Changed);
  });
  focusWatcher_ = watchFocus(edit, [this](bool in) {
    report(in ? port::TextEditEvent::Phase::Began : port::TextEditEvent::Phase::Ended);
  });
  restyle();
}

QtTextBox::~QtTextBox() {
  delete focusWatcher_;
  // The handlers capture this, so they are cut off in case the widget outlives the box.
  if (QWidget* edit = widget()) QObject::disconnect(edit, nullptr, nullptr, nullptr);
}

QPlainTextEdit* QtTextBox::textEdit() const { return static_cast<QPlainTextEdit*>(widget()); }

void QtTextBox::report(port::TextEditEvent::Phase phase) {
  QPlainTextEdit* edit = textEdit();
  if (edit == nullptr) return;
  // The text is copied now, so the listener gets it as it was at this event.
  port::TextEditEvent event{phase, edit->toPlainText().toStdString()};
  deliver([this, event] {
    if (listener_) listener_(event);
  });
}

void QtTextBox::setText(const std::string& text) {
  QPlainTextEdit* edit = textEdit();
  if (edit == nullptr) return;
  settingText_ = true;
  edit->setPlainText(QString::fromStdString(text));
  settingText_ = false;
}

std::string QtTextBox::text() const {
  QPlainTextEdit* edit = textEdit();
  return edit != nullptr ? edit->toPlainText().toStdString() : std::string();
}

void QtTextBox::setEditable(bool editable) {
  if (QPlainTextEdit* edit = textEdit()) edit->setReadOnly(!editable);
}

void QtTextBox::setFontSize(double contentUnits) {
  fontSize_ = contentUnits;
  restyle();
}

void QtTextBox::setTextColor(port::Color color) {
  color_ = color;
  restyle();
}

void QtTextBox::setHasBackground(bool hasBackground) {
  hasBackground_ = hasBackground;
  if (QPlainTextEdit* edit = textEdit()) {
    edit->setFrameShape(hasBackground ? QFrame::StyledPanel : QFrame::NoFrame);
  }
  restyle();
}

void QtTextBox::setFocus(bool focused) {
  QPlainTextEdit* edit = textEdit();
  if (edit == nullptr) return;
  if (focused) {
    // Giving focus up passes it to the window, and only if this editor holds it, so another
    // control's focus is not disturbed.
    edit->setFocus(Qt::OtherFocusReason);
  } else if (edit->hasFocus() && window() != nullptr) {
    window()->setFocus(Qt::OtherFocusReason);
  }
}

void QtTextBox::scaleChanged(double widgetPixelsPerUnit) {
  if (widgetPixelsPerUnit == pixelsPerUnit_) return;
  pixelsPerUnit_ = widgetPixelsPerUnit;
  restyle();
}

void QtTextBox::restyle() {
  // The font size is kept in content units and multiplied here: 12 units at 1.5 pixels per unit
  // give 18 pixels.
  if (QWidget* edit = widget()) styleTextWidget(*edit, fontSize_ * pixelsPerUnit_, color_, hasBackground_);
}

}  // namespace desktop
