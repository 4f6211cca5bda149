/*
 * Wraps a QPlainTextEdit as the app's multi-line text control and turns its signals and focus
 * changes into text events. An event carries the text as it stood at the change, and goes through
 * deliver, so the listener hears of it later from the loop. The look is kept in one record,
 * applied again when the font size, colour, background or window scale changes. The widget may go
 * before this object does, hence the null checks.
 */
#include "platform/qt/controls/text_box.hpp"

#include <QPlainTextEdit>

#include "platform/qt/window/device_window.hpp"
#include "platform/qt/controls/focus_watcher.hpp"
#include "platform/qt/controls/widget_style.hpp"

namespace desktop {

QtTextBox::QtTextBox(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts)
    : PlacedControl(window, loop, new QPlainTextEdit()) {
  QPlainTextEdit* edit = textEdit();
  edit->setFont(fonts.font("Roboto-Thin"));
  // textChanged fires for setPlainText as well as for typing, so the flag raised in setText keeps
  // the app's own changes out.
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
    if (!settingText_) report(port::TextEditEvent::Phase::Changed);
  });
  // Tab moves on to the next field, as it does from a single-line one.
  edit->setTabChangesFocus(true);
  focusWatcher_ = watchFocus(edit, [this](bool in) {
    noteFocus(in);
    if (in) {
      report(port::TextEditEvent::Phase::Began);
    } else {
      // Where the focus went is read now; by the time the event runs it may have moved again.
      report(port::TextEditEvent::Phase::Ended, focusOnOtherTextControl());
    }
  });
  restyle();
}

QtTextBox::~QtTextBox() {
  // The widget outlives this destructor, so the watcher and the connections, whose lambdas hold
  // this, are removed first.
  delete focusWatcher_.data();
  if (QWidget* edit = widget()) QObject::disconnect(edit, nullptr, nullptr, nullptr);
}

QPlainTextEdit* QtTextBox::textEdit() const { return static_cast<QPlainTextEdit*>(widget()); }

void QtTextBox::report(port::TextEditEvent::Phase phase, bool handOver) {
  QPlainTextEdit* edit = textEdit();
  if (edit == nullptr) return;
  port::TextEditEvent event{phase, edit->toPlainText().toStdString()};
  deliver(
      [this, event] {
        // The listener is looked up when the event runs, so one set in the meantime receives it.
        if (listener_) listener_(event);
      },
      handOver);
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

bool QtTextBox::takesTyping() const {
  QPlainTextEdit* edit = textEdit();
  return edit != nullptr && !edit->isReadOnly();
}

void QtTextBox::setEditable(bool editable) {
  if (QPlainTextEdit* edit = textEdit()) edit->setReadOnly(!editable);
}

void QtTextBox::setFontSize(double contentUnits) {
  look_.fontSize = contentUnits;
  restyle();
}

void QtTextBox::setTextColor(port::Color color) {
  look_.color = color;
  restyle();
}

void QtTextBox::setHasBackground(bool hasBackground) {
  look_.hasBackground = hasBackground;
  if (QPlainTextEdit* edit = textEdit()) {
    // The frame is not part of the palette that restyle sets, so it has to follow the flag
    // separately.
    edit->setFrameShape(hasBackground ? QFrame::StyledPanel : QFrame::NoFrame);
  }
  restyle();
}

void QtTextBox::setFocus(bool focused) { setControlFocus(textEdit(), window(), focused); }

void QtTextBox::scaleChanged(double widgetPixelsPerUnit) {
  // This runs on each placement; an unchanged scale returns before the font and palette are set
  // again.
  if (widgetPixelsPerUnit == look_.pixelsPerUnit) return;
  look_.pixelsPerUnit = widgetPixelsPerUnit;
  restyle();
}

void QtTextBox::restyle() {
  look_.applyTo(widget());
}

}  // namespace desktop
