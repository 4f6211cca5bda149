/*
 * Reports a widget's focus changes to a callback, true for gained and false for lost, by way of an
 * event filter.
 */
#include "platform/qt/focus_watcher.hpp"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace desktop {
namespace {

class FocusFilter final : public QObject {
 public:
  FocusFilter(QObject* parent, std::function<void(bool)> changed)
      : QObject(parent), changed_(std::move(changed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) changed_(true);
    if (event->type() == QEvent::FocusOut) changed_(false);
    // The base returns false, so the widget still handles the event.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(bool)> changed_;
};

}  // namespace

// The filter is the widget's child and goes with it; deleting it sooner ends the reports.
QObject* watchFocus(QWidget* widget, std::function<void(bool)> changed) {
  auto* filter = new FocusFilter(widget, std::move(changed));
  widget->installEventFilter(filter);
  return filter;
}

}  // namespace desktop
