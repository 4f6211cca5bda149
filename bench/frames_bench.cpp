// The two long lists, the events list (showevents) and the jobs list
// (showjobs), with 100 and 500 cards: the time to fill the list on the
// simulated device, and the time per frame while the list is dragged and
// flung, in the engine (touch dispatch and hit testing, transitions, the
// scroll view's layout) and in the desktop device's renderer drawing the
// same tree offscreen at the window's default size. Prints JSON rows.
//
//   frames_bench --resources DIR [--rounds N]
//
// DIR holds the app's drawn sheets and fonts (build/<preset>/resources).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>

#include "core/app.hpp"
#include "core/event_list.hpp"
#include "core/job_list.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/qt/window/device_window.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/window/image_cache.hpp"
#include "platform/qt/qt_environment.hpp"
#include "platform/qt/window/renderer.hpp"
#include "platform/qt/settings.hpp"
#include "platform/sim/driver.hpp"
#include "platform/sim/sim_device.hpp"
#include "qxlibs/content_area.hpp"
#include "screens/client/showevents.hpp"
#include "screens/guard/showjobs.hpp"
#include "screens/screen_registry.hpp"
#include "stats.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr std::int64_t kNow = 1799179200;  // the simulated device's clock at start
constexpr port::Millis kFrameMs = 16;

double msSince(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

json place(int i) {
  return {{"objectId", "e" + std::to_string(i)},
          {"guardType", 1 + i % 3},
          {"numGuards", 1 + i % 5},
          {"streetDetail", std::to_string(100 + i)},
          {"street", "N Spring St"},
          {"city", "Los Angeles"},
          {"cityDetail", "Downtown"},
          {"region", "CA"},
          {"regionDetail", "Los Angeles County"},
          {"country", "US"},
          {"postalCode", "90012"},
          {"eventSeconds", kNow + 3600 * (i + 2)},
          {"timeZone", -28800},
          {"eventLength", 4},
          {"jobType", 1 + i % 4},
          {"status", i % 7 == 3 ? "Cancelled" : "Pending"},
          {"baseCost", 35},
          {"attire", 3},
          {"CPR", "Yes"},
          {"language", {"English"}}};
}

// A Client's "getEvents" answer of `count` events.
json eventsAnswer(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(place(i));
  list.push_back({{"servertime", kNow}});
  return {{"result", list}};
}

// A guard's "getJobs" answer of `count` available jobs.
json jobsAnswer(int count) {
  json list = json::array();
  json ids = json::array();
  for (int i = 0; i < count; ++i) {
    json job = place(i);
    job["status"] = "Pending";
    ids.push_back(job["objectId"]);
    list.push_back(std::move(job));
  }
  list.push_back({{"servertime", kNow}});
  list.push_back(ids);
  list.push_back(json::array());
  return list;
}

struct Figures {
  std::vector<double> fill, engineFrames, rendererFrames;
  double scrolled = 0;  // how far the list moved, in content units
  int drawn = 0;        // objects the renderer painted in the last frame
};

// The app on a simulated device of the window's pixels, signed in as
// `user` with its list in memory, on `scene`; the desktop device's renderer
// draws the same tree into an offscreen window.
class ListRun {
 public:
  ListRun(const std::filesystem::path& resources, const desktop::Settings& window)
      : device_(config(resources, window)),
        runtime_(device_, qx::contentAreaFor(device_.screen())),
        driver_(device_, runtime_),
        fonts_(resources),
        renderer_(fonts_, images_),
        window_(window.windowWidth, window.windowHeight, renderer_) {
    device_.setContentSize(runtime_.stage().contentSize());
    core::AppOptions options;
    options.notifications = nullptr;
    app_ = std::make_unique<core::App>(runtime_, std::move(options));
    screens::registerScreens(*app_);
    // Started as a launch starts it (the splash asks the simulated network,
    // which never answers); the list's screen is then opened directly.
    app_->start();
    run(200);
    window_.setFramesRunning(false);
    window_.setStage(&runtime_.stage());
    target_ = QImage(window_.size() * window_.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    target_.setDevicePixelRatio(window_.devicePixelRatio());
  }
  ~ListRun() {
    window_.setStage(nullptr);
    app_.reset();
  }

  core::Session& session() { return app_->session(); }
  const port::Calendar& calendar() const { return device_.calendar(); }

  void open(const std::string& scene) {
    session().refresheventdata = false;
    session().list_offset = 0;
    app_->scenes().gotoScene(scene);
    run(3000);
  }
  template <class Screen>
  Screen* screen() {
    return app_->scenes().currentAs<Screen>();
  }
  // Lets the clock run in frames.
  void run(port::Millis ms) {
    for (port::Millis done = 0; done < ms; done += kFrameMs) device_.advance(kFrameMs);
  }

  // Drags the list up and flings it, several times, one frame at a time:
  // each frame the engine's time (the touch, then the frame's work) and the
  // renderer's drawing of it.
  void scroll(int flings, Figures& figures) {
    const port::Size content = runtime_.stage().contentSize();
    const double startY = listY();
    const double x = content.width / 2;
    for (int fling = 0; fling < flings; ++fling) {
      double y = content.height * 0.8;
      driver_.pressAt({x, y});
      for (int frame = 0; frame < 30; ++frame) {
        y -= 12;
        const auto began = Clock::now();
        driver_.moveTo({x, y});
        device_.advance(kFrameMs);
        figures.engineFrames.push_back(msSince(began));
        figures.rendererFrames.push_back(draw());
      }
      driver_.release();
      for (int frame = 0; frame < 40; ++frame) {
        const auto began = Clock::now();
        device_.advance(kFrameMs);
        figures.engineFrames.push_back(msSince(began));
        figures.rendererFrames.push_back(draw());
      }
    }
    figures.scrolled = startY - listY();
    figures.drawn = renderer_.objectsDrawn();
  }

  // Where the list's content stands (the first scroll view on the stage).
  double listY() {
    const engine::DisplayPtr found = driver_.findId("eventList");
    const engine::DisplayPtr jobs = found ? found : driver_.findId("jobList");
    const auto* view = dynamic_cast<const engine::ScrollView*>(jobs.get());
    return view != nullptr ? view->content().y() : 0;
  }

  // One paint of the window, as its screen shows it; in milliseconds.
  double draw() {
    const auto began = Clock::now();
    window_.render(&target_);
    return msSince(began);
  }

 private:
  static sim::SimConfig config(const std::filesystem::path& resources, const desktop::Settings& window) {
    sim::SimConfig config;
    config.resources = resources;
    config.screen = {window.windowWidth, window.windowHeight};
    return config;
  }

  sim::SimDevice device_;
  engine::Runtime runtime_;
  sim::Driver driver_;
  desktop::FontBook fonts_;
  desktop::ImageCache images_;
  desktop::Renderer renderer_;
  desktop::DeviceWindow window_;
  QImage target_;
  std::unique_ptr<core::App> app_;
};

void printRows(const std::string& list, int cards, const Figures& figures) {
  const std::string what = list + ", " + std::to_string(cards) + " cards: ";
  json fill = bench::row(what + "fill (simulated device)", figures.fill, cards == 500 ? "<= 5 ms" : "");
  std::printf("%s\n", fill.dump().c_str());
  // A frame of 60 a second leaves 16.7 ms, of which the engine's frame
  // and the renderer's are half each, whatever the list holds.
  json engine = bench::row(what + "frame while scrolling (engine)", figures.engineFrames, "p99 <= 8 ms");
  engine["p99"] = bench::percentile(figures.engineFrames, 0.99);
  engine["note"] = "p99 " + std::to_string(bench::percentile(figures.engineFrames, 0.99)).substr(0, 5) +
                   " ms; scrolled " + std::to_string(static_cast<int>(figures.scrolled)) + " units";
  std::printf("%s\n", engine.dump().c_str());
  json renderer =
      bench::row(what + "frame while scrolling (renderer, offscreen)", figures.rendererFrames, "p99 <= 8 ms");
  renderer["p99"] = bench::percentile(figures.rendererFrames, 0.99);
  renderer["note"] = "p99 " + std::to_string(bench::percentile(figures.rendererFrames, 0.99)).substr(0, 5) +
                     " ms; " + std::to_string(figures.drawn) + " objects painted";
  std::printf("%s\n", renderer.dump().c_str());
}

// Fills the list `rounds` times (emptied before each), then scrolls it.
template <class Screen>
Figures measure(ListRun& run, const std::string& scene, int rounds, int flings) {
  Figures figures;
  run.open(scene);
  Screen* screen = run.screen<Screen>();
  if (screen == nullptr) {
    std::fprintf(stderr, "frames_bench: %s did not open\n", scene.c_str());
    std::exit(1);
  }
  for (int round = 0; round < rounds; ++round) {
    screen->emptyScroll();
    const auto began = Clock::now();
    screen->fill_scroll();
    figures.fill.push_back(msSince(began));
    run.run(1200);  // the list fades in
  }
  run.draw();  // the pictures decoded once, as the screen's first frame does
  run.scroll(flings, figures);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  std::filesystem::path resources;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--resources") resources = argv[i + 1];
  }
  if (resources.empty()) {
    std::fprintf(stderr, "frames_bench: --resources DIR is needed\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  desktop::prepareQtEnvironment();
  QApplication qtApp(argc, argv);
  const desktop::Settings window;  // the window's default size
  const int flings = std::max(2, rounds / 2);

  for (const int cards : {100, 500}) {
    {
      ListRun run(resources, window);
      run.session().myData = {{"objectId", "c1"}, {"UserType", "Client"}, {"firstName", "Ann"},
                              {"lastName", "Lee"}, {"sessionToken", "r:bench"}};
      core::storeEventList(run.session(), eventsAnswer(cards));
      printRows("events list", cards, measure<screens::ShowEvents>(run, "showevents", rounds, flings));
    }
    {
      ListRun run(resources, window);
      run.session().myData = {{"objectId", "g1"}, {"UserType", "Guard"}, {"Approved", true},
                              {"firstName", "Bo"}, {"lastName", "Kim"}, {"sessionToken", "r:bench"}};
      if (!core::storeJobList(run.session(), jobsAnswer(cards), run.calendar())) {
        std::fprintf(stderr, "frames_bench: the job list was not taken\n");
        return 1;
      }
      printRows("jobs list", cards, measure<screens::ShowJobs>(run, "showjobs", rounds, flings));
    }
  }
  return 0;
}
