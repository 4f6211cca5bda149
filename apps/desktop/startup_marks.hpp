#pragma once

#include <chrono>
#include <functional>

#include <QObject>

class QWidget;

namespace desktop_app {

// With --print-startup-marks the app tells on stderr, one line each, the
// moments of its start: the first frame that shows the app's content (the
// intro video's first picture, or a screen past the splash where the video
// showed none; not the black of the window before it), the first moment
// the app is interactive (a screen past the splash, nothing moving, no
// wait overlay: a tap is taken), and, once it has sat still a while, its
// resident memory, threads and the CPU it uses on the still screen:
//
//   startup-mark first-frame ms=41.2
//   startup-mark interactive ms=1012.0 scene=entry
//   startup-mark memory rss-mb=120.4 peak-mb=190.2 threads=18
//   startup-mark libraries media=0 gl=0 web=0
//   startup-mark idle-cpu percent=0.3
//
// The times count from main(); a harness that started the process adds
// what came before (tools/bench.sh reads them so). The interactive moment
// is seen by a poll every few milliseconds, so it is late by at most that.
class StartupMarks final : public QObject {
 public:
  // `window` is the device's window; `interactive` says whether the app
  // takes a tap now; `scene` names the screen shown. `done` runs once the
  // last mark is printed.
  StartupMarks(QWidget& window, std::function<bool()> interactive, std::function<const char*()> scene,
               std::function<void()> done);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double sinceMainMs() const;
  bool showsContent(QObject* watched) const;
  void poll();
  void measureIdle();

  QWidget& window_;
  std::function<bool()> interactive_;
  std::function<const char*()> scene_;
  std::function<void()> done_;
  std::chrono::steady_clock::time_point main_;
  bool firstFrame_ = false;
};

// Marks main()'s first moment; call it first thing.
void noteMainStarted();

}  // namespace desktop_app
