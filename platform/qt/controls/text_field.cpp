/*
 * Wraps a QLineEdit as the app's single-line text control. Typing, the return key and focus
 * changes each become an event holding the current text, which deliver hands to the listener later
 * from the loop. Setters act on the widget directly, while size, colour and background are also
 * kept in a record, so that restyle can apply them again when the window's scale changes. The
 * widget may go before this object does, hence the null checks.
 */
#include "platform/qt/controls/text_field.hpp"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "platform/qt/window/device_window.hpp"
#include "platform/qt/controls/focus_watcher.hpp"
#include "platform/qt/controls/widget_style.hpp"

namespace desktop {

QtTextField::QtTextField(DeviceWindow& window, port::EventLoop& loop, const FontBook& fonts)
    : PlacedControl(window, loop, new QLineEdit()) {
  QLineEdit* edit = lineEdit();
  edit->setFont(fonts.font("Roboto-Thin"));
  // textEdited fires for the user's typing but not for setText, so no guard flag is needed here,
  // unlike in QtTextBox.
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [this](const QString&) { report(port::TextEditEvent::Phase::Changed); });
  QObject::connect(edit, &QLineEdit::returnPressed, edit,
                   [this] { report(port::TextEditEvent::Phase::Submitted); });
  focusWatcher_ = watchFocus(edit, [this](bool in) {
    noteFocus(in);
    if (in) {
      report(port::TextEditEvent::Phase::Began);
    } else {
      // A field at rest shows the start of a text longer than itself.
      if (QLineEdit* line = lineEdit()) line->setCursorPosition(0);
      // Whether another text control took the focus is settled now, not when the event is
      // delivered.
      report(port::TextEditEvent::Phase::Ended, focusOnOtherTextControl());
    }
  });
  restyle();
}

QtTextField::~QtTextField() {
  // The widget goes after this object: nothing of it may call back here.
  delete focusWatcher_.data();
  // Null for signal, receiver and slot drops every connection made from the widget, including the
  // lambdas above that hold this.
  if (QWidget* edit = widget()) QObject::disconnect(edit, nullptr, nullptr, nullptr);
}

// The constructor gave the base a QLineEdit, so the cast holds; once the widget is gone this
// returns null.
QLineEdit* QtTextField::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

void QtTextField::report(port::TextEditEvent::Phase phase, bool handOver) {
  QLineEdit* edit = lineEdit();
  if (edit == nullptr) return;
  // text() returns the real characters even when the echo mode shows them as dots.
  port::TextEditEvent event{phase, edit->text().toStdString()};
  deliver(
      [this, event] {
        if (listener_) listener_(event);
      },
      handOver);
}

void QtTextField::setText(const std::string& text) {
  QLineEdit* edit = lineEdit();
  if (edit == nullptr) return;
  edit->setText(QString::fromStdString(text));
  // setText leaves the cursor at the end; a field not in use shows the start.
  if (!edit->hasFocus()) edit->setCursorPosition(0);
}

std::string QtTextField::text() const {
  QLineEdit* edit = lineEdit();
  return edit != nullptr ? edit->text().toStdString() : std::string();
}

void QtTextField::setPlaceholder(const std::string& placeholder) {
  if (QLineEdit* edit = lineEdit()) edit->setPlaceholderText(QString::fromStdString(placeholder));
}

void QtTextField::setSecure(bool secure) {
  if (QLineEdit* edit = lineEdit()) {
    edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
  }
}

void QtTextField::setKeyboard(port::KeyboardType type) {
  QLineEdit* edit = lineEdit();
  if (edit == nullptr) return;
  // Takes off the digits rule left by an earlier Numeric; otherwise a field switched to Email
  // would still refuse letters.
  edit->setValidator(nullptr);
  switch (type) {
    case port::KeyboardType::Email:
      edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
      break;
    case port::KeyboardType::Numeric:
      edit->setInputMethodHints(Qt::ImhDigitsOnly);
      // Hints only advise an input method, so the validator is what stops letters from a physical
      // keyboard: 12 passes, 12a does not. The star admits an empty field, which matters because
      // Qt holds back returnPressed while the validator is not satisfied.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      break;
    case port::KeyboardType::NumbersAndPunctuation:
      edit->setInputMethodHints(Qt::ImhPreferNumbers);
      break;
    case port::KeyboardType::Default:
      edit->setInputMethodHints(Qt::ImhNone);
      break;
  }
}

void QtTextField::setFontSize(double contentUnits) {
  look_.fontSize = contentUnits;
  restyle();
}

void QtTextField::setTextColor(port::Color color) {
  look_.color = color;
  restyle();
}

void QtTextField::setAlign(port::TextAlign align) {
  QLineEdit* edit = lineEdit();
  if (edit == nullptr) return;
  switch (align) {
    case port::TextAlign::Left:
      // setAlignment replaces both directions at once, so each case repeats the vertical centring.
      edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      break;
    case port::TextAlign::Center:
      edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      break;
    case port::TextAlign::Right:
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      break;
  }
}

void QtTextField::setHasBackground(bool hasBackground) {
  look_.hasBackground = hasBackground;
  if (QLineEdit* edit = lineEdit()) edit->setFrame(hasBackground);
  restyle();
}

void QtTextField::setFocus(bool focused) { setControlFocus(lineEdit(), window(), focused); }

void QtTextField::scaleChanged(double widgetPixelsPerUnit) {
  // Placements that leave the scale alone need no new font or palette.
  if (widgetPixelsPerUnit == look_.pixelsPerUnit) return;
  look_.pixelsPerUnit = widgetPixelsPerUnit;
  restyle();
}

void QtTextField::restyle() {
  // The font size is multiplied by the scale: 14 units at 1.5 pixels per unit give 21 pixels. A
  // null widget is ignored there, so the setters need no check before calling this.
  look_.applyTo(widget());
}

}  // namespace desktop
