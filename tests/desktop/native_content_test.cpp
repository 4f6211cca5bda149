// What the native controls show when given real content: the intro video
// drawn by the video player, a local page run by the web view.

#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include <QMediaPlayer>
#include <QPixmap>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "desktop_fixture.hpp"
#include "platform/qt/media/video_surface.hpp"

namespace desktop::testing {
namespace {

const std::filesystem::path kArt = ART_RESOURCE_DIR;

// How many distinct colours a sample grid of the image holds (up to `enough`).
int colours(const QImage& image, int enough = 8) {
  std::set<QRgb> seen;
  const int stepX = std::max(1, image.width() / 32);
  const int stepY = std::max(1, image.height() / 32);
  for (int y = 0; y < image.height(); y += stepY) {
    for (int x = 0; x < image.width(); x += stepX) {
      seen.insert(image.pixel(x, y) | 0xff000000u);
      if (static_cast<int>(seen.size()) >= enough) return enough;
    }
  }
  return static_cast<int>(seen.size());
}


class NativeContent : public DesktopTest {
 protected:
  void SetUp() override { start(320, 480); }
};

TEST_F(NativeContent, IntroVideoDrawsItsFrames) {
  const std::filesystem::path file = kArt / "Lumo_intro_2.mp4";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the art tool's video is missing: " << file;
  if (!QMediaPlayer().isAvailable()) GTEST_SKIP() << "no multimedia backend on this machine";

  auto video = runtime_->display().newVideo(0, 0, 320, 240, &runtime_->sceneLayer());
  auto* widget = dynamic_cast<VideoSurface*>(widgetOf(video->control()));
  ASSERT_NE(widget, nullptr);
  // The frames as the surface receives them; the last one converted as
  // the surface converts it.
  QVideoFrame last;
  int frames = 0;
  QObject::connect(widget->videoSink(), &QVideoSink::videoFrameChanged, widget, [&](const QVideoFrame& f) {
    if (!f.isValid()) return;
    ++frames;
    last = f;
  });
  std::vector<port::VideoEvent> events;
  video->control().setListener([&](const port::VideoEvent& e) { events.push_back(e); });
  pulse();
  EXPECT_TRUE(widget->isVisible());
  video->control().load(file);
  video->control().play();

  ASSERT_TRUE(processUntil([&] { return !events.empty(); }, 10000)) << "no Ready from the player";
  ASSERT_EQ(events.front().phase, port::VideoEvent::Phase::Ready) << events.front().errorMessage;
  ASSERT_TRUE(processUntil([&] { return frames >= 10; }, 10000)) << frames << " frames after 10 s";
  const QImage frame = videoFrameToImage(last);
  ASSERT_FALSE(frame.isNull()) << "a frame of a format the surface cannot convert";
  EXPECT_GT(colours(frame), 1) << "a frame of one colour";
  // The surface paints the frame itself: a grab of it shows the video.
  EXPECT_GT(colours(widget->grab().toImage()), 1) << "the surface shows no frame";
  pulse();
  const QImage shot = device_->window().grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString((temp() / "video.png").string())));

  // Played to its end (3 s), it says so once.
  ASSERT_TRUE(processUntil([&] { return events.size() >= 2; }, 15000));
  EXPECT_EQ(events[1].phase, port::VideoEvent::Phase::Ended) << events[1].errorMessage;
}

// A pause lets go of the player (the intro's stays paused for good); a
// later play goes on from there: frames again, no second Ready, then the
// end.
TEST_F(NativeContent, APausedVideoLetsGoAndPlaysOnWithoutASecondReady) {
  const std::filesystem::path file = kArt / "Lumo_intro_2.mp4";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the art tool's video is missing: " << file;
  if (!QMediaPlayer().isAvailable()) GTEST_SKIP() << "no multimedia backend on this machine";

  auto video = runtime_->display().newVideo(0, 0, 320, 240, &runtime_->sceneLayer());
  auto* widget = dynamic_cast<VideoSurface*>(widgetOf(video->control()));
  ASSERT_NE(widget, nullptr);
  int frames = 0;
  QObject::connect(widget->videoSink(), &QVideoSink::videoFrameChanged, widget, [&](const QVideoFrame& f) {
    if (f.isValid()) ++frames;
  });
  std::vector<port::VideoEvent> events;
  video->control().setListener([&](const port::VideoEvent& e) { events.push_back(e); });
  pulse();
  video->control().load(file);
  video->control().play();
  // The first frames and the ready event come on separate paths; on a busy
  // machine either may come first.
  ASSERT_TRUE(processUntil([&] { return frames >= 3 && !events.empty(); }, 10000))
      << frames << " frames and " << events.size() << " events after 10 s";
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events.front().phase, port::VideoEvent::Phase::Ready);

  video->control().pause();
  EXPECT_TRUE(widget->frame().isNull()) << "the paused video keeps its last frame";
  processUntil([] { return false; }, 1500);  // past the player's release
  const int pausedAt = frames;
  video->control().play();
  ASSERT_TRUE(processUntil([&] { return frames >= pausedAt + 3; }, 10000)) << "no frames after the play";
  ASSERT_TRUE(processUntil([&] { return events.size() >= 2; }, 15000));
  EXPECT_EQ(events[1].phase, port::VideoEvent::Phase::Ended) << events[1].errorMessage;
  EXPECT_EQ(events.size(), 2u);
}

// A map-like page: a red rectangle per place of an inline list, drawn by its
// script; the title says how many were drawn.
constexpr const char* kMapPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>loading</title>
<style>body{margin:0;background:#fff}#map{position:relative;width:300px;height:300px;background:#dde}
.place{position:absolute;width:20px;height:20px;background:#f00}</style></head>
<body><div id="map"></div>
<script>
const places = JSON.parse('[{"x":10,"y":20},{"x":120,"y":80},{"x":200,"y":240}]');
const map = document.getElementById('map');
for (const p of places) {
  const d = document.createElement('div');
  d.className = 'place';
  d.style.left = p.x + 'px';
  d.style.top = p.y + 'px';
  map.appendChild(d);
}
document.title = 'places:' + document.querySelectorAll('.place').length;
</script></body></html>)";

TEST_F(NativeContent, WebViewRunsALocalMapPage) {
  const std::filesystem::path page = temp() / "map.html";
  std::ofstream(page) << kMapPage;
  auto web = runtime_->display().newWebView(0, 0, 320, 480, &runtime_->sceneLayer());
  const PageLoad load = loadPage(*web, page);
  if (!load.crash.empty()) GTEST_SKIP() << "WebEngine cannot run offscreen here: " << load.crash;
  ASSERT_TRUE(load.failure.empty()) << load.failure;
  QWebEngineView* view = load.view;
  EXPECT_EQ(view->url(), QUrl::fromLocalFile(QString::fromStdString(page.string())));
  ASSERT_TRUE(processUntil([&] { return view->title() == "places:3"; }, 5000)) << view->title().toStdString();

  std::optional<QVariant> placed;
  view->page()->runJavaScript(
      "JSON.stringify([...document.querySelectorAll('.place')].map(d => "
      "[d.offsetLeft, d.offsetTop, getComputedStyle(d).backgroundColor]))",
      [&](const QVariant& result) { placed = result; });
  ASSERT_TRUE(processUntil([&] { return placed.has_value(); }, 5000));
  EXPECT_EQ(placed->toString().toStdString(),
            R"js([[10,20,"rgb(255, 0, 0)"],[120,80,"rgb(255, 0, 0)"],[200,240,"rgb(255, 0, 0)"]])js");
}

}  // namespace
}  // namespace desktop::testing
