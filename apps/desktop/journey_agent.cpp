/*
 * Plays a journey on the desktop window: reads commands from stdin, one JSON object a line, and
 * answers each with one "@journey" line on stdout. readInput queues the commands and runNext takes
 * them one at a time. busy_ is set there and cleared only in answer(), so each handler must end in
 * exactly one answer() or fail(), at once or from a timer; with none the queue stands still. The
 * handlers that wait share the single poller_, which works because only one command runs at a
 * time.
 */
#include "journey_agent.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include "common/journey_view.hpp"

namespace desktop_app {
namespace {

using Json = nlohmann::json;

// The same step RestWatch counts with, so its limits in milliseconds hold.
constexpr int kPollMs = journey::RestWatch::kPollMs;
constexpr int kDefaultWaitMs = 10000;
constexpr int kDragSteps = 10;
constexpr int kDragStepMs = 16;
constexpr int kShotSettleMs = 2000;
// Half the time a tap with "until" has: the second click comes after 30 polls, the failure after
// 60.
constexpr int kSecondTapPolls = 30;  // 3 s

// The visible alert boxes of the window, oldest first.
std::vector<QMessageBox*> openAlerts(QWidget& window) {
  std::vector<QMessageBox*> boxes;
  for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
    if (box->isVisible()) boxes.push_back(box);
  }
  return boxes;
}

// The widget a person's click at `at` (window pixels) lands on, and the
// press and release there; the widget's class, or "drawing" for the window
// itself (which Qt would name by its base class, QWidget).
std::string clickAt(QWidget& window, QPoint at) {
  QWidget* target = window.childAt(at);
  // Where no child widget stands, the click belongs to the window, which shows the drawing.
  if (target == nullptr) target = &window;
  const QPointF local = target->mapFrom(&window, QPointF(at));
  const QPointF global = window.mapToGlobal(QPointF(at));
  // The press reports the left button as held and the release reports none, as Qt does for a real
  // click.
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  if (target == &window) return "drawing";
  std::string name = target->metaObject()->className();
  // Adds the parents up to the window, so that the answer tells which part of the screen took the
  // click.
  for (QWidget* up = target->parentWidget(); up != nullptr && up != &window; up = up->parentWidget()) {
    name += std::string(" in ") + up->metaObject()->className();
  }
  return name;
}

void clickWidget(QWidget& widget) {
  // Sends straight to the widget, whatever lies over it; clickAt instead finds the widget from the
  // place.
  const QPointF local = QRectF(widget.rect()).center();
  const QPointF global = widget.mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

void sendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  // The key code serves shortcuts and editing keys, while the text is what a field inserts, so a
  // letter can be sent as text with key code 0.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&target, &release);
}

std::string str(const QString& text) { return text.toStdString(); }

}  // namespace

JourneyAgent::JourneyAgent(core::App& app, engine::Runtime& runtime, desktop::DesktopDevice& device)
    : app_(app), runtime_(runtime), device_(device), input_(STDIN_FILENO, QSocketNotifier::Read) {
  QObject::connect(&input_, &QSocketNotifier::activated, this, [this] { readInput(); });
  poller_.setInterval(kPollMs);
  // Tells the driver that commands are now read. The flush matters because stdout is buffered when
  // it goes to a pipe.
  std::printf("@journey {\"ok\":true,\"ready\":true}\n");
  std::fflush(stdout);
}

JourneyAgent::~JourneyAgent() = default;

void JourneyAgent::readInput() {
  char chunk[4096];
  // One read for each activation; if more is waiting, the notifier fires again.
  const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
  if (got <= 0) {
    // The driver has gone: so does the app.
    input_.setEnabled(false);
    QApplication::quit();
    return;
  }
  buffer_.append(chunk, static_cast<std::size_t>(got));
  std::size_t end;
  // Only whole lines are taken. A chunk that ends in the middle of a command leaves that part in
  // buffer_ until the next read completes it.
  while ((end = buffer_.find('\n')) != std::string::npos) {
    const std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (line.empty()) continue;
    Json command = Json::parse(line, nullptr, false);
    // A line that is no JSON object becomes a command runNext does not know, so it is answered
    // with a failure in its turn and the driver does not wait in vain.
    if (command.is_discarded() || !command.is_object()) command = Json{{"do", "bad"}, {"line", line}};
    if (command.value("do", "") == "quit") {
      // Quitting goes before whatever is still waiting (a wait, a picture),
      // and no window can refuse it (quit() first asks each to close).
      std::printf("@journey {\"ok\":true}\n");
      std::fflush(stdout);
      QCoreApplication::exit(0);
      return;
    }
    queue_.push_back(std::move(command));
  }
  // Does nothing while a command is still running; its answer() starts the next one.
  runNext();
}

void JourneyAgent::runNext() {
  if (busy_ || queue_.empty()) return;
  // A copy, because the queue's own entry is removed on the next line.
  const Json command = queue_.front();
  queue_.pop_front();
  // Set before the handler is called, as some handlers answer before they return.
  busy_ = true;
  device_.window().wake();
  const std::string what = command.value("do", "");
  if (what == "wait") return waitFor(command);
  if (what == "tap") return tap(command);
  if (what == "type") return type(command);
  if (what == "key") return key(command);
  if (what == "drag") return drag(command);
  if (what == "wheel") return wheel(command);
  if (what == "shot") return shot(command);
  if (what == "session") return session(command);
  if (what == "dump") return answer({{"ok", true}, {"dump", dump()}});
  if (what == "back") return fail("this device has no hardware back key", false);
  fail("unknown command: " + command.dump(), false);
}

void JourneyAgent::answer(Json reply) {
  // Indent -1 keeps the reply on one line, which the driver reads as one answer. Bytes that are
  // not valid UTF-8 are replaced instead of making dump() throw.
  std::printf("@journey %s\n", reply.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
  std::fflush(stdout);
  busy_ = false;
  // Goes through the event loop so that the present handler returns first and a long queue does
  // not nest calls.
  QTimer::singleShot(0, this, [this] { runNext(); });
}

void JourneyAgent::fail(const std::string& error, bool withDump) {
  // A failure is an answer like any other and lets the queue go on.
  Json reply = {{"ok", false}, {"error", error}};
  if (withDump) reply["dump"] = dump();
  answer(std::move(reply));
}

void JourneyAgent::poll(int ms, std::string what, std::function<bool()> ready, std::function<void()> done) {
  // Looks once before any waiting, so a condition that already holds costs no time.
  if (ready()) return done();
  // Shared, because the callback below is const and could not change a counter of its own.
  auto waited = std::make_shared<int>(0);
  // Removes the callback of the wait before; otherwise both would run at each timeout.
  poller_.disconnect();
  QObject::connect(&poller_, &QTimer::timeout, this,
                   [this, ms, waited, what = std::move(what), ready = std::move(ready), done = std::move(done)] {
                     *waited += kPollMs;
                     if (ready()) {
                       // Stopped before done(), which may start the same timer again, as tap does
                       // for "until".
                       poller_.stop();
                       done();
                     } else if (*waited >= ms) {
                       // The condition is looked at once more before giving up. With ms 250 the
                       // looks come at 0, 100, 200 and 300 ms, and the last one decides.
                       poller_.stop();
                       fail("gave up after " + std::to_string(ms) + " ms waiting for " + what);
                     }
                   });
  poller_.start();
}

using journey::Target;
using journey::targetOf;

void JourneyAgent::waitFor(const Json& command) {
  const std::string scene = command.value("scene", "");
  const Target target = targetOf(command);
  const bool gone = command.value("gone", false);
  const int ms = command.value("ms", kDefaultWaitMs);
  const std::string image = command.value("image", "");
  auto shows = [this, target, image] {
    // A picture decides alone: with an image named, texts, alerts and fields are not searched.
    if (!image.empty()) return journey::pictureShown(runtime_.stage(), target, image);
    if (journey::drawingShows(runtime_.stage(), target)) return true;
    // Without a text there is nothing to compare with the alerts and fields below.
    if (target.text.empty()) return false;
    const auto match = [&target](const std::string& shown) { return journey::matches(target, shown); };
    for (QMessageBox* box : openAlerts(device_.window())) {
      if (match(str(box->text())) || match(str(box->windowTitle())) || match(str(box->informativeText()))) {
        return true;
      }
      for (QAbstractButton* button : box->buttons()) {
        if (match(str(button->text()))) return true;
      }
    }
    for (QLineEdit* edit : device_.window().findChildren<QLineEdit*>()) {
      // Fields that hide their input are passed over, so a wait cannot be used to find out a
      // password.
      if (edit->isVisible() && edit->echoMode() == QLineEdit::Normal && match(str(edit->text()))) return true;
    }
    return false;
  };
  const std::string what = journey::waitWords(command);
  poll(ms, what,
       [this, scene, shows, gone] {
         // The scene must be up in both cases. With gone false the target must show, with gone
         // true it must not; a wait for a scene alone has an empty target, which counts as shown.
         return journey::sceneUp(app_, scene) && shows() != gone;
       },
       [this] { answer({{"ok", true}, {"scene", app_.scenes().currentName()}}); });
}

void JourneyAgent::tap(const Json& command) {
  const Target target = targetOf(command);
  const int ms = command.value("ms", kDefaultWaitMs);
  const std::string what = !target.text.empty() ? "\"" + target.text + "\"" : !target.id.empty() ? "id " + target.id : "a point";
  // The alert's button, when an alert is up: while one is, nothing else
  // takes a click.
  auto alertButton = [this, target]() -> QAbstractButton* {
    for (QMessageBox* box : openAlerts(device_.window())) {
      for (QAbstractButton* button : box->buttons()) {
        // The whole label must match; the target's contains is not used for alert buttons.
        if (!target.text.empty() && str(button->text()) == target.text) return button;
      }
    }
    return nullptr;
  };
  const bool point = command.contains("at");
  // Shared by the two callbacks below, so that done asks the very watch that did the polling.
  auto watch = std::make_shared<journey::RestWatch>(app_, runtime_, target, point);
  // An alert's button ends the wait at once, without the watch having to find the screen at rest.
  poll(ms, what, [alertButton, watch] { return alertButton() != nullptr || watch->poll(); },
       [this, command, alertButton, watch, point, what] {
         if (QAbstractButton* button = alertButton()) {
           clickWidget(*button);
           return answer({{"ok", true}, {"alert", true}});
         }
         // The watch sees only the stage and may report rest under an alert, so the alerts are
         // asked about again before the click.
         if (!openAlerts(device_.window()).empty()) return fail("an alert is up; it has no button " + what);
         port::Point at;
         if (point) {
           at = {command["at"].at(0).get<double>(), command["at"].at(1).get<double>()};
         } else {
           if (!watch->middle(at)) return fail("no longer shown: " + what);
         }
         // An offset from the middle: a place along a slider's track.
         at.x += command.value("dx", 0.0);
         at.y += command.value("dy", 0.0);
         // Targets are in content units and clicks in window pixels; the point is rounded because
         // childAt takes whole pixels.
         const QPointF widgetAt = device_.window().contentToWidget().map(QPointF(at.x, at.y));
         const QPoint pixel(static_cast<int>(std::lround(widgetAt.x())), static_cast<int>(std::lround(widgetAt.y())));
         if (!device_.window().rect().contains(pixel)) return fail(what + " lies outside the window");
         const std::string widget = clickAt(device_.window(), pixel);
         const std::string until = command.value("until", "");
         if (until.empty()) return answer({{"ok", true}, {"widget", widget}});
         // A tap that should open a screen: when nothing happens a person
         // taps once more; the answer says so, for the journey's page.
         auto polls = std::make_shared<int>(0);
         // The wait that led here has stopped the poller, so it is free for this second one.
         poller_.disconnect();
         QObject::connect(&poller_, &QTimer::timeout, this, [this, until, pixel, polls, widget] {
           ++*polls;
           if (app_.scenes().currentName() == until) {
             poller_.stop();
             // The scene is checked before the second click of the same poll. A scene found at
             // poll 30 therefore came from the first tap, and "again" is true only from poll 31.
             return answer({{"ok", true}, {"again", *polls > kSecondTapPolls}, {"widget", widget}});
           }
           // Clicks the same pixel without looking for the target again.
           if (*polls == kSecondTapPolls) clickAt(device_.window(), pixel);
           if (*polls >= 2 * kSecondTapPolls) {
             poller_.stop();
             fail("two taps did not open " + until);
           }
         });
         poller_.start();
       });
}

void JourneyAgent::type(const Json& command) {
  const QString field = QString::fromStdString(command.value("field", ""));
  const QString text = QString::fromStdString(command.value("text", ""));
  const bool submit = command.value("submit", false);
  const int ms = command.value("ms", kDefaultWaitMs);
  // Used at each poll and again for the typing, so no widget pointer is kept between polls.
  auto find = [this, field]() -> QWidget* {
    // "#N": the N-th field shown, in reading order (a field without a
    // placeholder).
    if (field.startsWith('#')) {
      std::vector<QWidget*> shown;
      for (QWidget* w : device_.window().findChildren<QWidget*>()) {
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr)) {
          shown.push_back(w);
        }
      }
      // Top to bottom, then left to right: fields at (10, 40), (200, 40) and (10, 90) are #1, #2
      // and #3. The positions are relative to each field's parent.
      std::sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        const QRect ra = a->geometry();
        const QRect rb = b->geometry();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
      });
      // toInt gives 0 for what is not a number, and the range check turns that into no field.
      const int index = field.mid(1).toInt();
      return index >= 1 && index <= static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(index - 1)] : nullptr;
    }
    // A field is known by its placeholder or its object name; single-line fields are searched
    // before multi-line ones.
    for (QLineEdit* edit : device_.window().findChildren<QLineEdit*>()) {
      if (edit->isVisible() && (edit->placeholderText() == field || edit->objectName() == field)) return edit;
    }
    for (QPlainTextEdit* edit : device_.window().findChildren<QPlainTextEdit*>()) {
      if (edit->isVisible() && (edit->placeholderText() == field || edit->objectName() == field)) return edit;
    }
    return nullptr;
  };
  poll(ms, "the field \"" + str(field) + "\"", [find] { return find() != nullptr; },
       [this, find, text, submit] {
         // Cannot be null here: done runs straight after find succeeded, with no events handled in
         // between.
         QWidget* widget = find();
         if (!openAlerts(device_.window()).empty()) return fail("an alert is up over the field");
         device_.window().activateWindow();
         // The click gives the field the focus as a person's would, before the keys arrive.
         clickWidget(*widget);
         // As a person replaces what a field holds: select it all, then type.
         sendKey(*widget, Qt::Key_A, Qt::ControlModifier);
         sendKey(*widget, Qt::Key_Delete);
         // One press and release for each character, so the field's handlers see the text grow as
         // it does under typing.
         for (const QChar c : text) sendKey(*widget, 0, Qt::NoModifier, QString(c));
         if (submit) sendKey(*widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
         answer({{"ok", true}});
       });
}

void JourneyAgent::key(const Json& command) {
  const std::string name = command.value("key", "");
  // Keys go where the focus is, or to the window itself when no widget has it.
  QWidget* target = device_.window().focusWidget();
  if (target == nullptr) target = &device_.window();
  if (name == "Return") {
    sendKey(*target, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  } else if (name == "Tab") {
    sendKey(*target, Qt::Key_Tab);
  } else if (name == "Backtab") {
    // Qt reports Shift+Tab as Backtab with Shift held.
    sendKey(*target, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (name == "Escape") {
    sendKey(*target, Qt::Key_Escape);
  } else {
    return fail("unknown key: " + name, false);
  }
  answer({{"ok", true}});
}

void JourneyAgent::drag(const Json& command) {
  const Target target = targetOf(command);
  port::Point from;
  // A given point goes before the target. Unlike a tap, a drag does not wait: the target must be
  // shown already.
  if (command.contains("at")) {
    from = {command["at"].at(0).get<double>(), command["at"].at(1).get<double>()};
  } else {
    const engine::DisplayPtr found = journey::pick(runtime_.stage(), target);
    if (!found) return fail("nothing to drag");
    from = found->contentBounds().center();
  }
  const double dx = command["by"].at(0).get<double>();
  const double dy = command["by"].at(1).get<double>();
  // Taken once, so the whole drag is mapped in the same way.
  const QTransform toWidget = device_.window().contentToWidget();
  auto mouse = [this, toWidget](QEvent::Type type, port::Point at, Qt::MouseButtons buttons) {
    const QPointF p = toWidget.map(QPointF(at.x, at.y));
    QMouseEvent event(type, p, device_.window().mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    // Sent to the window itself and not to a child widget, so the drag works on the drawing.
    QApplication::sendEvent(&device_.window(), &event);
  };
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int i = 1; i <= kDragSteps; ++i) {
    // Each point is reckoned from the start, so rounding does not add up. With by [0, -200] the
    // third move stands 60 above the start.
    const port::Point at{from.x + dx * i / kDragSteps, from.y + dy * i / kDragSteps};
    // Spread over timers so that the app handles other events between the moves, as in a real
    // drag.
    QTimer::singleShot(i * kDragStepMs, this, [mouse, at] { mouse(QEvent::MouseMove, at, Qt::LeftButton); });
  }
  // The release comes at 176 ms, after the last move at 160. The answer waits for it, which keeps
  // the next command out of the drag.
  QTimer::singleShot((kDragSteps + 1) * kDragStepMs, this, [this, mouse, from, dx, dy] {
    mouse(QEvent::MouseButtonRelease, {from.x + dx, from.y + dy}, Qt::NoButton);
    answer({{"ok", true}});
  });
}

void JourneyAgent::wheel(const Json& command) {
  port::Point at{0, 0};
  // With "at" the target is not looked for.
  if (command.contains("at")) {
    at = {command["at"].at(0).get<double>(), command["at"].at(1).get<double>()};
  } else if (const engine::DisplayPtr found = journey::pick(runtime_.stage(), targetOf(command))) {
    at = found->contentBounds().center();
  } else {
    return fail("nothing to turn the wheel over");
  }
  // Off the middle: a column of a picker, say.
  at.x += command.value("dx", 0.0);
  at.y += command.value("dy", 0.0);
  // Notches of a mouse wheel; a positive number turns it towards the
  // person, scrolling down.
  const int notches = command.value("notches", 1);
  const QPointF p = device_.window().contentToWidget().map(QPointF(at.x, at.y));
  // Qt counts 120 for one notch, and a negative angle scrolls down: 2 notches give -240.
  QWheelEvent event(p, device_.window().mapToGlobal(p), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&device_.window(), &event);
  // Answers 300 ms later, so the next command does not run at once on a list the wheel has just
  // set moving.
  QTimer::singleShot(300, this, [this] { answer({{"ok", true}}); });
}

void JourneyAgent::shot(const Json& command) {
  // The picture a person would look at: once a fade or slide has ended, or
  // as things are after a couple of seconds.
  auto settled = [this] { return journey::settled(app_, runtime_); };
  // A screen already at rest is taken at once, without starting the poller.
  if (settled()) return saveShot(command);
  auto waited = std::make_shared<int>(0);
  poller_.disconnect();
  QObject::connect(&poller_, &QTimer::timeout, this, [this, command, settled, waited] {
    *waited += kPollMs;
    // After 20 polls the picture is taken even if something still moves; a shot does not fail for
    // that.
    if (!settled() && *waited < kShotSettleMs) return;
    poller_.stop();
    saveShot(command);
  });
  poller_.start();
}

void JourneyAgent::saveShot(const Json& command) {
  const QString file = QString::fromStdString(command.value("file", ""));
  QImage image = device_.window().snapshot();
  {
    // An alert is a box of its own over the window: drawn where it stands.
    QPainter painter(&image);
    // The painter lives in this block so that it has finished with the image before it is saved.
    for (QMessageBox* box : openAlerts(device_.window())) {
      const QImage picture = box->grab().toImage();
      // The grab is in device pixels and is brought back to window units: 600 by 300 at ratio 2
      // becomes 300 by 150, drawn at (250, 225) in a window of 800 by 600.
      const QSizeF size = QSizeF(picture.size()) / picture.devicePixelRatio();
      const QPointF at((device_.window().width() - size.width()) / 2, (device_.window().height() - size.height()) / 2);
      painter.drawImage(QRectF(at, size), picture);
    }
  }
  // save() picks the format from the file's ending and gives false when it cannot write.
  if (file.isEmpty() || !image.save(file)) return fail("cannot write the screenshot " + str(file), false);
  answer({{"ok", true}});
}

void JourneyAgent::session(const Json& command) {
  Json value;
  std::string error;
  if (!journey::sessionValue(app_, command.value("key", ""), value, error)) return fail(error, false);
  answer({{"ok", true}, {"value", std::move(value)}});
}

JourneyAgent::Json JourneyAgent::dump() const {
  Json out = journey::stageDump(app_, runtime_);
  Json fields = Json::array();
  for (QLineEdit* edit : device_.window().findChildren<QLineEdit*>()) {
    if (!edit->isVisible()) continue;
    // A secure field's text never leaves the app.
    const bool secure = edit->echoMode() != QLineEdit::Normal;
    // For a hidden field the dump still tells whether it is empty, which is often what a failed
    // sign-in step needs.
    fields.push_back({{"placeholder", str(edit->placeholderText())},
                      {"text", secure ? std::string(edit->text().isEmpty() ? "" : "(hidden)") : str(edit->text())}});
  }
  for (QPlainTextEdit* edit : device_.window().findChildren<QPlainTextEdit*>()) {
    if (edit->isVisible()) fields.push_back({{"placeholder", str(edit->placeholderText())}, {"text", str(edit->toPlainText())}});
  }
  out["fields"] = std::move(fields);
  Json alerts = Json::array();
  for (QMessageBox* box : openAlerts(device_.window())) {
    Json buttons = Json::array();
    // The labels are listed as tap compares them, so a step can copy them.
    for (QAbstractButton* button : box->buttons()) buttons.push_back(str(button->text()));
    alerts.push_back({{"title", str(box->windowTitle())}, {"text", str(box->text())},
                      {"detail", str(box->informativeText())}, {"buttons", std::move(buttons)}});
  }
  out["alerts"] = std::move(alerts);
  // The widgets over the drawing, which take the clicks where they stand
  // (a click goes to any that is not hidden, seen or not).
  Json widgets = Json::array();
  // Only direct children, each with the number of its own.
  for (QObject* child : device_.window().children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Windows of their own, such as the alerts listed above, are left out.
    if (widget == nullptr || widget->isHidden() || widget->isWindow()) continue;
    const QRect g = widget->geometry();
    // The rectangle is in window pixels, while the places of texts and ids are in content units.
    widgets.push_back({{"class", widget->metaObject()->className()}, {"name", str(widget->objectName())},
                       {"rect", {g.x(), g.y(), g.width(), g.height()}}, {"visible", widget->isVisible()},
                       {"children", widget->children().size()}});
  }
  out["widgets"] = std::move(widgets);
  return out;
}

}  // namespace desktop_app
