/*
 * Reports a widget's focus changes through an event filter that only listens, so the widget still
 * handles its events; being the widget's child, the filter is deleted along with it.
 */
#include "platform/qt/controls/focus_watcher.hpp"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace desktop {
namespace {

bool windowOnly(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
         reason == Qt::MenuBarFocusReason;
}

class FocusFilter final : public QObject {
 public:
  FocusFilter(QObject* parent, std::function<void(bool)> changed)
      : QObject(parent), changed_(std::move(changed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      // The type check above makes this cast valid, since both event types carry a QFocusEvent.
      if (!windowOnly(static_cast<QFocusEvent*>(event)->reason())) {
        changed_(event->type() == QEvent::FocusIn);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(bool)> changed_;
};

}  // namespace

QObject* watchFocus(QWidget* widget, std::function<void(bool)> changed) {
  auto* filter = new FocusFilter(widget, std::move(changed));
  // Qt drops a deleted filter by itself, so deleting the returned object ends the watch.
  widget->installEventFilter(filter);
  return filter;
}

}  // namespace desktop
