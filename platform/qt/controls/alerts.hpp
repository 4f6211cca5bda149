#pragma once

#include <functional>
#include <map>

#include <QPointer>

#include "platform/port/event_loop.hpp"
#include "platform/port/native_ui.hpp"

class QMessageBox;
class QWidget;

namespace desktop {

// Alerts as window-modal message boxes, opened with open() so that Qt's
// event loop (and the app's) keeps running while one is up. Buttons keep the
// app's order; the completion gets the pressed button's 1-based index, or 0
// when the app dismissed the alert (or the user closed the box). Completions
// run through the loop, never inside the app's own call.
class Alerts {
 public:
  Alerts(QWidget& window, port::EventLoop& loop) : window_(window), loop_(loop) {}
  Alerts(const Alerts&) = delete;
  Alerts& operator=(const Alerts&) = delete;
  ~Alerts();

  port::AlertId show(const port::AlertSpec& spec, std::function<void(port::AlertResult)> done);
  void dismiss(port::AlertId id);

  // The box of an alert still up, for tests; null otherwise.
  QMessageBox* box(port::AlertId id) const;

 private:
  struct Open {
    QPointer<QMessageBox> box;
    std::function<void(port::AlertResult)> done;
  };
  void finish(port::AlertId id, int buttonIndex);

  QWidget& window_;
  port::EventLoop& loop_;
  std::map<port::AlertId, Open> open_;
  port::AlertId nextId_ = 1;
};

}  // namespace desktop
