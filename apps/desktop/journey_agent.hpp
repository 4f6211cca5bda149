#pragma once

// A test seam of the desktop device: with --journey-agent the app takes
// commands from a driver (journeys/run.js) and plays them on its own window
// as a person would use it. Nothing here calls a screen: taps, drags and
// keys are mouse and key events delivered to the window's widgets (the
// drawing, a native field, an alert's button), and what is read back is
// what the window shows (the display tree's texts, the native controls,
// the open alerts). Never part of a user's run: refused in production mode,
// and driven only through the standard input of the process that started
// the app (no socket another program could reach). What it asks of the
// screen is every device's (apps/common/journey_view.hpp); the events, the
// widgets and the standard input are this device's own.
//
// Protocol: one JSON command a line on standard input; each gets one answer
// line on standard output, `@journey {"ok":true|false, ...}`, when it is
// done. Commands ("do"):
//
//   wait     {scene?, text?, contains?, image?, id?, gone?, ms}  until the
//                                        scene is up and the text (or the
//                                        picture, of that id) shown; with
//                                        gone, until it is not
//   tap      {text | id | at:[x,y], near?, dx?, dy?, until?, ms?}  the alert button, text or
//                                        object of that id (front-most, or
//                                        the one nearest the text `near`),
//                                        or a point in content units;
//                                        dx, dy move off its middle; with
//                                        until, a second tap when that
//                                        scene has not come in 3 s
//   type     {field, text, submit?}      into the field of that placeholder
//                                        (or object name), replacing its text
//   key      {key}                       Return, Tab, Backtab, Escape
//   drag     {text | id | at, by:[dx,dy]}  a finger moved over 10 steps
//   wheel    {text | id | at, notches}   the mouse wheel turned there
//   back     {}                          the hardware back key (none here)
//   shot     {file}                      what the window shows, alerts on top
//   session  {key}                       a value of the session ("myData/email")
//   dump     {}                          the diagnostics of this moment
//   quit     {}
//
// A wait that runs out answers ok:false with the diagnostics in "dump".

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/qt/desktop_device.hpp"

namespace desktop_app {

class JourneyAgent final : public QObject {
 public:
  JourneyAgent(core::App& app, engine::Runtime& runtime, desktop::DesktopDevice& device);
  ~JourneyAgent() override;

 private:
  using Json = nlohmann::json;

  void readInput();
  void runNext();
  void answer(Json reply);
  void fail(const std::string& error, bool withDump = true);

  // Commands; each ends with answer() or fail(), perhaps later.
  void waitFor(const Json& command);
  void tap(const Json& command);
  void type(const Json& command);
  void key(const Json& command);
  void drag(const Json& command);
  void wheel(const Json& command);
  void shot(const Json& command);
  void saveShot(const Json& command);
  void session(const Json& command);

  // Polls `ready` every 100 ms until it holds (then `done`) or `ms` passed
  // (then a failure saying `what`).
  void poll(int ms, std::string what, std::function<bool()> ready, std::function<void()> done);

  Json dump() const;

  core::App& app_;
  engine::Runtime& runtime_;
  desktop::DesktopDevice& device_;
  QSocketNotifier input_;
  std::string buffer_;
  std::deque<Json> queue_;
  bool busy_ = false;
  QTimer poller_;
};

}  // namespace desktop_app
