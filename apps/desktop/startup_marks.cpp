#include "startup_marks.hpp"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "platform/qt/media/video_surface.hpp"

namespace desktop_app {

namespace {

// Once the first frame is seen, every poll runs the caller's interactive_ test on the event loop's
// thread, so a smaller value sharpens the mark but adds work to the very start being measured.
constexpr int kPollMs = 2;
// How long the still screen sits before its memory is read, and how long
// its CPU is watched after that.
constexpr int kSettleMs = 2000;
// The percentage is divided by the time really elapsed, so changing this alters how long the use
// is averaged over, not the scale of the result.
constexpr int kIdleWatchMs = 3000;

// Set once while the program loads, so there is a usable origin even if noteMainStarted() is not
// called; that call then replaces it with the later, exact moment.
std::chrono::steady_clock::time_point mainStarted = std::chrono::steady_clock::now();

// User plus system time used by the whole process, all its threads together, since it began. A
// single value includes the cost of the start, so measureIdle() uses the difference of two calls.
double cpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Joins the whole seconds and the microseconds of a timeval: 1 s and 250000 us give 1.25.
  // Dividing by the double 1e6 keeps the fraction.
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/status ("VmRSS", "Threads"), as a number; -1 when
// it cannot be read.
double statusField(const std::string& name) {
  // Opened anew on each call because the kernel writes this text when it is read; two calls
  // therefore describe two slightly different moments.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon is part of the match, so a name cannot match a longer field that merely begins
    // with it, and rfind from position 0 tests only the start of the line. For "VmRSS:   123290
    // kB" stod skips the blanks, stops at the unit and gives 123290.
    if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
  }
  // Reached when no line matched, and also when the file could not be opened, since getline then
  // fails at once.
  return -1;
}

// Whether a library whose file name holds `part` is mapped into the process.
bool mapsLibrary(const char* part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.find(part, slash) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// Changes only the shared origin: a StartupMarks that already exists keeps the copy it took in its
// constructor.
void noteMainStarted() { mainStarted = std::chrono::steady_clock::now(); }

StartupMarks::StartupMarks(QWidget& window, std::function<bool()> interactive, std::function<const char*()> scene,
                           std::function<void()> done)
    : window_(window),
      interactive_(std::move(interactive)),
      scene_(std::move(scene)),
      done_(std::move(done)),
      main_(mainStarted) {
  // Paints of the window's native children too (the intro video's surface).
  QCoreApplication::instance()->installEventFilter(this);
  poll();
}

// Uses the steady clock, so a change of the system time during the start cannot bend a mark, and a
// double count of milliseconds, so 41.2 ms is not cut to 41.
double StartupMarks::sinceMainMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - main_).count();
}

// A paint that shows what the app drew, not the black of a window whose
// first screen has nothing yet: the intro video's surface with a picture,
// or the window on a screen past the splash (where no video showed one).
bool StartupMarks::showsContent(QObject* watched) const {
  if (const auto* video = dynamic_cast<const desktop::VideoSurface*>(watched)) {
    return video->isVisible() && !video->frame().isNull();
  }
  if (watched != &window_) return false;
  const std::string_view scene = scene_();
  return !scene.empty() && scene != "splash";
}

bool StartupMarks::eventFilter(QObject* watched, QEvent* event) {
  if (!firstFrame_ && event->type() == QEvent::Paint && showsContent(watched)) {
    firstFrame_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Marked once the paint is done: the next turn of the loop.
    QTimer::singleShot(0, this, [this] {
      std::fprintf(stderr, "startup-mark first-frame ms=%.1f\n", sinceMainMs());
    });
  }
  return false;
}

// Re-arms itself with a new single-shot timer after each failed test, so at most one poll is
// pending however long interactive_ takes. Once the test succeeds the chain ends, which is why the
// interactive mark is printed once.
void StartupMarks::poll() {
  // The order matters: an app that is already quiet before its window has drawn does not count as
  // interactive, and interactive_ is not even asked until then.
  if (firstFrame_ && interactive_()) {
    std::fprintf(stderr, "startup-mark interactive ms=%.1f scene=%s\n", sinceMainMs(), scene_());
    // The pause keeps work left over from the start out of the idle figures. Returning without
    // re-arming ends the polling, which would otherwise show up as CPU use on the still screen.
    QTimer::singleShot(kSettleMs, this, [this] { measureIdle(); });
    return;
  }
  QTimer::singleShot(kPollMs, this, [this] { poll(); });
}

void StartupMarks::measureIdle() {
  std::fprintf(stderr, "startup-mark memory rss-mb=%.1f peak-mb=%.1f threads=%.0f\n", statusField("VmRSS") / 1024.0,
               statusField("VmHWM") / 1024.0, statusField("Threads"));
  std::fprintf(stderr, "startup-mark libraries media=%d gl=%d web=%d\n", mapsLibrary("libQt6Multimedia") ? 1 : 0,
               mapsLibrary("libGL") || mapsLibrary("libEGL") ? 1 : 0, mapsLibrary("libQt6WebEngine") ? 1 : 0);
  const double cpuBefore = cpuSeconds();
  const auto before = std::chrono::steady_clock::now();
  QTimer::singleShot(kIdleWatchMs, this, [this, cpuBefore, before] {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    std::fprintf(stderr, "startup-mark idle-cpu percent=%.2f\n", 100.0 * (cpuSeconds() - cpuBefore) / wall);
    if (done_) done_();
  });
}

}  // namespace desktop_app
